#pragma once
#include <string>

// The lowest `digits` hex digits of `value`, zero-padded: what identities and generated names
// need, without the C library's formatting engine, which alone would be a tenth of the release.
inline std::string Hex(unsigned long long value, int digits, bool upper = false) {
    const char* const set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int n = digits - 1; n >= 0; --n, value >>= 4) text[static_cast<std::size_t>(n)] = set[value & 15];
    return text;
}
