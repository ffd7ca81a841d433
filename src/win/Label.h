#pragma once
#include <functional>

#include "Control.h"
#include "Font.h"

// A static text. An auto-sized label takes the size of its text in its font.
class Label : public Control {
public:
    void Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize = true);
    void SetCaption(const std::string& caption);
    // Blue, underlined, hand cursor: an address that opens when clicked.
    void MakeLink();
    void SetOwnFont(const std::string& face, int pixelHeight);

    std::function<void()> OnClick;

    void Command(WORD notification) override;
    bool PaintsOwnColor() const override { return true; }
    COLORREF TextColor() const override { return link_ ? RGB(0, 0, 255) : GetSysColor(COLOR_BTNTEXT); }
    bool HandCursor() const override { return link_; }
    void ApplyDpi(int dpi) override;

private:
    void MakeOwnFont();
    void FitToText();

    bool autoSize_ = true;
    bool link_ = false;
    // A face of its own, its height at 96 DPI; none: the form's.
    std::string ownFace_;
    int ownHeight_ = 0;
    Font ownFont_;
};
