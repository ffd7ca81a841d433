#include "Font.h"

#include "WinText.h"

Font::Font(const FontSpec& spec) {
    LOGFONTW lf{};
    lf.lfHeight = -spec.pixelHeight;  // negative: the character height, not the cell height
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = spec.charset;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, Wide(spec.face).c_str(), LF_FACESIZE);
    font_.Reset(CreateFontIndirectW(&lf));
}

Font::Font(const LOGFONTW& logFont) { font_.Reset(CreateFontIndirectW(&logFont)); }

SIZE TextSize(HFONT font, const std::wstring& text) {
    // Measured on a memory DC of the screen, which draws as a window's own DC does, without the
    // round trips to the wineserver that getting and releasing a window's DC take.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return {size.cx, tm.tmHeight};
}

bool FitToText(Bounds& bounds, HFONT font, const std::wstring& text) {
    const SIZE size = TextSize(font, text);
    if (bounds.width == size.cx && bounds.height == size.cy) return false;
    bounds.width = size.cx;
    bounds.height = size.cy;
    return true;
}
