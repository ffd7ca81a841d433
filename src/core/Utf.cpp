/*
 * Converts between UTF-16 and UTF-8 one character at a time, carrying lone surrogates through both
 * ways. Utf8FromUtf16 joins surrogate pairs and leaves the byte layout to Append; Utf16FromUtf8
 * checks each sequence before splitting large characters into pairs again. Neither reports an
 * error.
 */
#include "Utf.h"

namespace {

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf8FromUtf16(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = CombineSurrogates(c, text[i + 1]);
            ++i;
        }
        Append(out, c);
    }
    return out;
}

std::u16string Utf16FromUtf8(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = byte(i);
        int length = 0;
        char32_t c = 0, least = 0;
        // Bytes 80 to C1 and F5 to FF cannot start a character; they leave length at 0 and so
        // count as malformed.
        if (b < 0x80) length = 1, c = b;
        else if (b >= 0xC2 && b <= 0xDF) length = 2, c = b & 0x1F, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF) length = 3, c = b & 0x0F, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) length = 4, c = b & 0x07, least = 0x10000;
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (byte(i + k) & 0x3F);
        }
        // The lower bound refuses overlong forms: E0 80 80 decodes to 0, below 0x800. The upper
        // one refuses F4 90 80 80, which gives 0x110000.
        ok = ok && c >= least && c <= 0x10FFFF;
        if (!ok) {
            out += u'\xFFFD';
            // Skipping just one byte lets a valid character right after a broken lead byte still
            // be read.
            ++i;
            continue;
        }
        // U+1F600 becomes the units D83D DE00.
        if (c >= 0x10000) {
            out += HighSurrogateOf(c);
            out += LowSurrogateOf(c);
        } else {
            // A surrogate here is a lone one carried through from Utf8FromUtf16.
            out += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}
