/*
 * Checks the choice between the Japanese and the English interface and the filling of numbered
 * marks in its texts. Both functions are tested as plain mappings from arguments to result, with
 * no state between the cases.
 */
#include <gtest/gtest.h>

#include "UiLanguage.h"

namespace {

struct LanguageCase {
    const char* setting;
    const char* display;  // the display language's ISO 639 name
    UiLanguage expected;
};

// The setting must match "ja" or "en" as a whole, in either case of letters: "jap" and "ja " with
// its space count as no choice, and the display language decides as it does for an empty setting.
TEST(ChooseUiLanguage, TheSettingDecidesWhereItNamesALanguageElseTheDisplayLanguage) {
    const LanguageCase cases[] = {
        {"", "ja", UiLanguage::Japanese},
        {"", "en", UiLanguage::English},
        // Every display language but Japanese gets English.
        {"", "de", UiLanguage::English},
        {"", "", UiLanguage::English},
        {"ja", "en", UiLanguage::Japanese},
        {"JA", "de", UiLanguage::Japanese},
        {"en", "ja", UiLanguage::English},
        {"En", "ja", UiLanguage::English},
        // Anything else is no choice: the display language decides.
        {"de", "ja", UiLanguage::Japanese},
        {"de", "en", UiLanguage::English},
        {"english", "ja", UiLanguage::Japanese},
        {"jap", "en", UiLanguage::English},
        {"ja ", "en", UiLanguage::English},
        {"1", "ja", UiLanguage::Japanese},
    };
    for (const LanguageCase& c : cases) {
        EXPECT_EQ(ChooseUiLanguage(c.setting, c.display), c.expected)
            << "\"" << c.setting << "\" on a display in \"" << c.display << "\"";
    }
}

struct FormatCase {
    const char* pattern;
    std::vector<std::string> args;
    const char* expected;
};

// The pattern is read once from left to right, so marks inside an inserted argument stay as text:
// "%1" filled with "C:\%2\a%1.INI" keeps both. "%%" gives one "%", and a mark without an argument,
// such as "%3" with one given, is left standing.
TEST(FormatText, PutsEachArgumentWhereItsNumberStands) {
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
