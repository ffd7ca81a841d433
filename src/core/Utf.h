#pragma once
// Text inside the program is UTF-8; Windows hands over and takes UTF-16. A file name on Windows
// may hold a lone surrogate, which UTF-8 cannot spell, so a lone surrogate is carried in the
// three-byte form UTF-8 would give its code unit (WTF-8): every UTF-16 name comes back
// unchanged, and a name that is valid UTF-16 gives plain UTF-8.
#include <string>

// A character beyond 16 bits is two UTF-16 units: a high surrogate, then a low one.
constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
// The two units of `c` (at least 0x10000).
constexpr char16_t HighSurrogateOf(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

std::string Utf8FromUtf16(const std::u16string& text);
// Malformed bytes (never produced by Utf8FromUtf16) each become U+FFFD.
std::u16string Utf16FromUtf8(const std::string& text);
