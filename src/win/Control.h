#pragma once
#include <string>

#include "Win.h"

class Form;

// A child window on a form.
class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    HWND Handle() const { return hwnd_; }

    Bounds GetBounds() const;
    void SetBounds(const Bounds& bounds);
    void SetVisible(bool visible);
    bool Visible() const { return IsWindowVisible(hwnd_) != FALSE; }  // For tests.
    void SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled); }
    bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }  // For tests.
    void SetText(const std::string& text);
    std::string Text() const;
    void SetFont(HFONT font);

    // Called by the form's window procedure.
    virtual void Command(WORD /*notification*/) {}
    virtual bool PaintsOwnColor() const { return false; }
    // Places the control at the form's new DPI in the form's new font.
    virtual void ApplyDpi(int dpi);

protected:
    // `design` is the place in 96-DPI pixels; the window is made at the form's DPI.
    void CreateChild(Form& form, const wchar_t* windowClass, DWORD style, DWORD exStyle, const Bounds& design,
                     const std::string& text);
    const Form& Owner() const { return *form_; }
    HFONT font_ = nullptr;

private:
    HWND hwnd_ = nullptr;
    const Form* form_ = nullptr;
    Bounds design_{};  // where the layout puts it at 96 DPI
};
