#pragma once
// The Win32 calls take UTF-16; the program keeps UTF-8. These convert at the call.
#include <string>

#include "Utf.h"

inline std::wstring Wide(const std::string& utf8) {
    const std::u16string text = Utf16FromUtf8(utf8);
    return std::wstring(text.begin(), text.end());
}

inline std::string Utf8(const std::wstring& wide) {
    return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

inline std::string Utf8(const wchar_t* wide) { return wide ? Utf8(std::wstring(wide)) : std::string(); }

// True when the system's ANSI code page holds `c` exactly, without a look-alike.
bool FitsAnsiCodePage(char32_t c);
