/*
 * Tests whether a character survives conversion to the system's ANSI code page and back unchanged.
 */
#include "WinText.h"

#include "Win.h"

bool FitsAnsiCodePage(char32_t c) {
    if (IsSurrogate(c)) return false;
    std::wstring text;
    // U+1F600 becomes the pair D83D DE00, so the way back must give two units.
    if (c >= 0x10000) {
        text += static_cast<wchar_t>(HighSurrogateOf(c));
        text += static_cast<wchar_t>(LowSurrogateOf(c));
    } else {
        text += static_cast<wchar_t>(c);
    }
    // UTF-8 holds every character that gets here, and the conversion below would fail, since that
    // code page accepts no used-default pointer.
    if (GetACP() == CP_UTF8) return true;
    // Best-fit mapping would turn "é" into "e" without a word; the way back shows it.
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), bytes,
                                      sizeof(bytes), nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return false;
    wchar_t back[4];
    const int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, n, back, 4);
    return m == static_cast<int>(text.size()) && std::wstring(back, static_cast<std::size_t>(m)) == text;
}
