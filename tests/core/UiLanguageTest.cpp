/*
 * Table-driven tests for two text helpers: one picks Japanese or English from a setting and the
 * display language, the other fills numbered marks in a pattern. A failing row is reported and the
 * remaining rows still run.
 */
#include <gtest/gtest.h>

#include "UiLanguage.h"

namespace {

struct LanguageCase {
    const char* setting;
    bool displayIsJapanese;
    UiLanguage expected;
};

TEST(ChooseUiLanguage, TheSettingDecidesWhereItNamesALanguageElseTheDisplayLanguage) {
    // The longer texts are paired with the display that exposes a prefix match: "english" on a
    // Japanese display must give Japanese, where matching only "en" would give English.
    const LanguageCase cases[] = {
        {"", true, UiLanguage::Japanese},
        {"", false, UiLanguage::English},
        {"ja", false, UiLanguage::Japanese},
        {"JA", false, UiLanguage::Japanese},
        {"en", true, UiLanguage::English},
        {"En", true, UiLanguage::English},
        // Anything else is no choice: the display language decides.
        {"de", true, UiLanguage::Japanese},
        {"de", false, UiLanguage::English},
        {"english", true, UiLanguage::Japanese},
        {"jap", false, UiLanguage::English},
        {"ja ", false, UiLanguage::English},
        {"1", true, UiLanguage::Japanese},
    };
    for (const LanguageCase& c : cases) {
        // The message names both inputs because settings such as "de" appear once per display.
        EXPECT_EQ(ChooseUiLanguage(c.setting, c.displayIsJapanese), c.expected)
            << "\"" << c.setting << "\" on a " << (c.displayIsJapanese ? "Japanese" : "non-Japanese") << " display";
    }
}

struct FormatCase {
    const char* pattern;
    // Marks count from 1, so "%2" takes args[1]; an argument without a mark is dropped.
    std::vector<std::string> args;
    const char* expected;
};

TEST(FormatText, PutsEachArgumentWhereItsNumberStands) {
    // A mark beyond the arguments, like "%3" with one argument, and a lone final "%" stay as
    // written, while "%%" gives one "%".
    const FormatCase cases[] = {
        {"%1 に書き込めません", {"C:\\Tools\\Tailswap.INI"}, "C:\\Tools\\Tailswap.INI に書き込めません"},
        {"%2で置き換え(ｺﾋﾟｰ)", {"1", "Bak"}, "Bakで置き換え(ｺﾋﾟｰ)"},
        {"&%1 Change to .%2", {"3", "Zip"}, "&3 Change to .Zip"},
        // An argument is not searched again.
        {"Cannot save to %1.", {"C:\\%2\\a%1.INI"}, "Cannot save to C:\\%2\\a%1.INI."},
        {"100%% %1", {"done"}, "100% done"},
        {"%3 and %", {"a"}, "%3 and %"},
        {"no marks", {"a"}, "no marks"},
        {"%1%1", {"ab"}, "abab"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

}  // namespace
