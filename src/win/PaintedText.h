#pragma once
#include <functional>
#include <string>

#include "Font.h"
#include "Painted.h"

// A fixed text in the form's font, drawn as a static text of the same place draws it: on the
// form's face colour, without "&" taken for an access key, wrapped at word breaks where its
// width is fixed. An auto-sized one takes the size of its text.
class PaintedText : public Painted {
public:
    void Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize = true);
    // Blue, underlined, hand cursor: an address that opens when clicked.
    void MakeLink();

    std::function<void()> OnClick;

    const std::string& Text() const { return caption_; }
    HFONT FontHandle() const;
    COLORREF TextColor() const { return link_ ? RGB(0, 0, 255) : GetSysColor(COLOR_BTNTEXT); }

    void Paint(HDC dc) const override;
    bool HandCursor() const override { return link_; }
    void Click() override;
    void ApplyDpi(int dpi) override;

private:
    void MakeLinkFont();
    void FitToText();

    std::string caption_;
    std::wstring wide_;
    bool autoSize_ = true;
    bool link_ = false;
    Font linkFont_;
};
