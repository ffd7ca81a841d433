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
