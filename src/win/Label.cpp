#include "Label.h"

#include "Dpi.h"
#include "Form.h"
#include "WinText.h"

void Label::Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize, bool accessKey) {
    autoSize_ = autoSize;
    CreateChild(form, L"STATIC", WS_VISIBLE | SS_LEFT | (accessKey ? 0 : SS_NOPREFIX), 0, bounds, caption);
    FitToText();
}

void Label::CreateLine(Form& form, const Bounds& bounds, bool path) {
    autoSize_ = false;
    line_ = true;
    CreateChild(form, L"STATIC", WS_VISIBLE | SS_LEFT | SS_NOPREFIX | (path ? SS_PATHELLIPSIS : 0), 0, bounds,
                std::string());
    FitLineHeight();
}

void Label::SetCaption(const std::string& caption) {
    SetText(caption);
    if (!line_) FitToText();
    // Painted at the caller's next pump of messages (a run pumps right after showing a file),
    // not here: a paint forced here would redraw the whole form for every file.
}

// A face's letters reach above and below its nominal height: the line takes the font's own.
void Label::FitLineHeight() {
    Bounds b = GetBounds();
    const int height = TextSize(font_, std::wstring()).cy;
    if (b.height == height) return;
    b.height = height;
    SetBounds(b);
}

void Label::SetOwnFont(const FontSpec& spec) {
    ownSpec_ = spec;
    hasOwnSpec_ = true;
    MakeOwnFont();
    FitToText();
}

void Label::ApplyDpi(int dpi) {
    Control::ApplyDpi(dpi);
    MakeOwnFont();
    FitToText();
}

void Label::MakeOwnFont() {
    if (!hasOwnSpec_) return;
    const int dpi = Owner().CurrentDpi();
    // The control lets go of the old font before it is deleted.
    Font previous = std::move(ownFont_);
    ownFont_ = Font(FontSpec{ownSpec_.face, Dpi::Scale(ownSpec_.pixelHeight, dpi), ownSpec_.charset});
    SetFont(ownFont_.Handle());
}

void Label::FitToText() {
    if (line_) return FitLineHeight();
    Bounds b = GetBounds();
    if (!autoSize_ || !::FitToText(b, font_, Wide(Text()))) return;
    SetBounds(b);
    InvalidateRect(Handle(), nullptr, TRUE);
}
