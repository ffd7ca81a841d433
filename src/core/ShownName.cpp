#include "ShownName.h"

#include "Hex.h"

namespace {

// The UTF-8 bytes of U+061C, U+200E-U+200F, U+202A-U+202E and U+2066-U+2069; the code point
// if `p` starts with one of them, else 0.
char32_t BidiControlAt(const std::string& text, std::size_t p) {
    const auto byte = [&](std::size_t n) { return p + n < text.size() ? static_cast<unsigned char>(text[p + n]) : 0u; };
    if (byte(0) == 0xD8 && byte(1) == 0x9C) return 0x061C;
    if (byte(0) != 0xE2 || (byte(1) != 0x80 && byte(1) != 0x81) || (byte(2) & 0xC0) != 0x80) return 0;
    const char32_t c = 0x2000 + ((byte(1) & 0x3F) << 6) + (byte(2) & 0x3F);
    const bool control = (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return control ? c : 0;
}

}  // namespace

std::string ShownName(const std::string& name) {
    std::string shown;
    for (std::size_t p = 0; p < name.size();) {
        if (const char32_t c = BidiControlAt(name, p)) {
            shown += "<U+" + Hex(c, 4, true) + ">";
            p += c == 0x061C ? 2 : 3;
        } else {
            shown += name[p++];
        }
    }
    return shown;
}
