#include "PaintedText.h"

#include "Form.h"
#include "WinText.h"

namespace {

// As a static text of style SS_LEFT | SS_NOPREFIX draws its caption.
constexpr UINT kDrawFlags = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX;

}  // namespace

void PaintedText::Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize) {
    caption_ = caption;
    wide_ = Wide(caption);
    autoSize_ = autoSize;
    Place(form, bounds);
    FitToText();
}

void PaintedText::MakeLink() {
    link_ = true;
    MakeLinkFont();
    FitToText();
}

void PaintedText::ApplyDpi(int dpi) {
    Painted::ApplyDpi(dpi);
    MakeLinkFont();
    FitToText();
}

HFONT PaintedText::FontHandle() const { return link_ ? linkFont_.Handle() : Owner().WindowFont().Handle(); }

// An underlined link is the form's font underlined, so it follows the form's DPI as well.
void PaintedText::MakeLinkFont() {
    if (!link_) return;
    LOGFONTW lf{};
    GetObjectW(Owner().WindowFont().Handle(), sizeof(lf), &lf);
    lf.lfUnderline = TRUE;
    linkFont_ = Font(lf);
}

void PaintedText::Paint(HDC dc) const {
    RECT r = Rect();
    const HGDIOBJ old = SelectObject(dc, FontHandle());
    SetTextColor(dc, TextColor());
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, wide_.c_str(), static_cast<int>(wide_.size()), &r, kDrawFlags);
    SelectObject(dc, old);
}

void PaintedText::Click() {
    if (OnClick) OnClick();
}

void PaintedText::FitToText() {
    if (!autoSize_) return;
    const SIZE size = TextSize(FontHandle(), wide_);
    Bounds b = GetBounds();
    if (b.width == size.cx && b.height == size.cy) return;
    b.width = size.cx;
    b.height = size.cy;
    SetBounds(b);
}
