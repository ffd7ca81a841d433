#include <gtest/gtest.h>

#include "Utf.h"

namespace {

struct UtfCase {
    std::u16string wide;
    std::string utf8;
};

TEST(Utf, ConvertsBothWaysAndKeepsLoneSurrogates) {
    const UtfCase cases[] = {
        {u"", ""},
        {u"C:\\a.txt", "C:\\a.txt"},
        {u"café", "caf\xC3\xA9"},
        {u"表ソ能", "\xE8\xA1\xA8\xE3\x82\xBD\xE8\x83\xBD"},
        {u"😀", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        // A lone surrogate (possible in a Windows file name) keeps its code unit.
        {std::u16string(1, u'\xD83D') + u"x", "\xED\xA0\xBDx"},
        {u"x" + std::u16string(1, u'\xDE00'), "x\xED\xB8\x80"},
        {std::u16string{u'\xDE00', u'\xD83D'}, "\xED\xB8\x80\xED\xA0\xBD"},  // low before high: two lone ones
    };
    for (const UtfCase& c : cases) {
        EXPECT_EQ(Utf8FromUtf16(c.wide), c.utf8);
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.wide);
    }
}

TEST(Utf, MalformedBytesBecomeReplacementCharacters) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"\x80", u"\xFFFD"},
        {"a\xC3", u"a\xFFFD"},            // cut short
        {"\xC0\xAF", u"\xFFFD\xFFFD"},    // overlong "/": never a separator in disguise
        {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // beyond U+10FFFF
        {"\xFF" "a", u"\xFFFD" u"a"},
    };
    for (const auto& [bytes, wide] : cases) EXPECT_EQ(Utf16FromUtf8(bytes), wide) << bytes;
}

}  // namespace
