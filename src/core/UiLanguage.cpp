/*
 * Settles the language by comparing names in lower-cased ASCII, the setting before the display
 * language, and fills the numbered marks of a text in one pass.
 */
#include "UiLanguage.h"

namespace {

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

UiLanguage ChooseUiLanguage(const std::string& setting, const std::string& displayLanguage) {
    const std::string key = AsciiLower(setting);
    if (key == "ja") return UiLanguage::Japanese;
    if (key == "en") return UiLanguage::English;
    return AsciiLower(displayLanguage) == "ja" ? UiLanguage::Japanese : UiLanguage::English;
}

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Past the end a NUL stands in, so a "%" that ends the pattern is copied.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '%' && next == '%') {
            text += '%';
            ++i;
        } else if (c == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
            // With the single argument "a", "%1%2" gives "a%2".
            text += args[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}
