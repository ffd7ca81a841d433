#pragma once
// Text inside the program is UTF-8; Windows hands over and takes UTF-16. A file name on Windows
// may hold a lone surrogate, which UTF-8 cannot spell, so a lone surrogate is carried in the
// three-byte form UTF-8 would give its code unit (WTF-8): every UTF-16 name comes back
// unchanged, and a name that is valid UTF-16 gives plain UTF-8.
#include <string>

std::string Utf8FromUtf16(const std::u16string& text);
// Malformed bytes (never produced by Utf8FromUtf16) each become U+FFFD.
std::u16string Utf16FromUtf8(const std::string& text);
