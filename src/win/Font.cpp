#include "Font.h"

#include "WinText.h"

Font::Font(const std::string& face, int pixelHeight, bool underline) {
    LOGFONTW lf{};
    lf.lfHeight = -pixelHeight;  // negative: the character height, not the cell height
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, Wide(face).c_str(), LF_FACESIZE);
    font_.Reset(CreateFontIndirectW(&lf));
}
