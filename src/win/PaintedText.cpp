#include "PaintedText.h"

#include "Form.h"
#include "LinkColour.h"
#include "WinText.h"

namespace {

// As a static text of style SS_LEFT | SS_NOPREFIX draws its caption.
constexpr UINT kDrawFlags = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX;

Rgb SystemRgb(int index) {
    const COLORREF c = GetSysColor(index);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

bool HighContrast() {
    HIGHCONTRASTW scheme{};
    scheme.cbSize = sizeof(scheme);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(scheme), &scheme, 0) &&
           (scheme.dwFlags & HCF_HIGHCONTRASTON);
}

}  // namespace

void PaintedText::Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize) {
    caption_ = caption;
    facts_.name = Wide(caption);
    autoSize_ = autoSize;
    Place(form, bounds);
    FitToText();
}

void PaintedText::MakeLink(const std::string& address, const std::string& action) {
    facts_.kind = Kind::Link;
    facts_.value = Wide(address);
    facts_.action = Wide(action);
    MakeLinkFont();
    FitToText();
}

void PaintedText::ApplyDpi(int dpi) {
    Painted::ApplyDpi(dpi);
    MakeLinkFont();
    FitToText();
}

HFONT PaintedText::FontHandle() const { return IsLink() ? linkFont_.Handle() : Owner().WindowFont().Handle(); }

// An underlined link is the form's font underlined, so it follows the form's DPI as well.
void PaintedText::MakeLinkFont() {
    if (!IsLink()) return;
    LOGFONTW lf{};
    GetObjectW(Owner().WindowFont().Handle(), sizeof(lf), &lf);
    lf.lfUnderline = TRUE;
    linkFont_ = Font(lf);
}

COLORREF PaintedText::TextColor() const {
    if (!IsLink()) return GetSysColor(COLOR_BTNTEXT);
    const Rgb c = LinkColour({SystemRgb(COLOR_BTNFACE), SystemRgb(COLOR_BTNTEXT), SystemRgb(COLOR_HOTLIGHT), HighContrast()});
    return RGB(c.red, c.green, c.blue);
}

void PaintedText::Paint(HDC dc) const {
    RECT r = Rect();
    const HGDIOBJ old = SelectObject(dc, FontHandle());
    SetTextColor(dc, TextColor());
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, facts_.name.c_str(), static_cast<int>(facts_.name.size()), &r, kDrawFlags);
    SelectObject(dc, old);
}

void PaintedText::Click() {
    if (OnClick) OnClick();
}

void PaintedText::FitToText() {
    Bounds b = GetBounds();
    if (autoSize_ && ::FitToText(b, FontHandle(), facts_.name)) SetBounds(b);
}
