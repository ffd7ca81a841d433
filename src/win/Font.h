#pragma once
#include <string>

#include "Handles.h"

// What a font is chosen by: face name, character height in pixels and character set (the set
// weighs more than the face when the system maps a font: Shift_JIS with a Western face gives a
// Japanese one).
struct FontSpec {
    std::string face;
    int pixelHeight;
    BYTE charset;
};

// A GDI font.
class Font {
public:
    Font() = default;
    explicit Font(const FontSpec& spec);
    explicit Font(const LOGFONTW& logFont);
    HFONT Handle() const { return static_cast<HFONT>(font_.Get()); }

private:
    Unique<HGDIOBJ, DeleteObjectRelease> font_;
};

// The width of `text` on one line in `font`, and the font's line height.
SIZE TextSize(HFONT font, const std::wstring& text);
// Gives `bounds` the size of `text` on one line in `font`; false where it had that size already
// (a run shows name after name of one width: such a text needs only its own repaint).
bool FitToText(Bounds& bounds, HFONT font, const std::wstring& text);
