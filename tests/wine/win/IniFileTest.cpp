// A section read at once must give every key what a reading of that key alone gives: the
// profile functions themselves are the measure, on a file with the forms a hand-edited or an
// older program's file takes. (A comment line, ";...", is a name only to its own reading; the
// program asks for no such name.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "IniFile.h"
#include "WineTest.h"

namespace {

// What the profile functions give for one key read alone: a missing key gives each fallback back.
std::optional<std::string> OwnReading(const std::string& path, const char* key) {
    const auto read = [&](const wchar_t* fallback) {
        wchar_t buffer[2048];
        const DWORD n = GetPrivateProfileStringW(L"Option", wt::W(key).c_str(), fallback, buffer, 2048,
                                                 wt::W(path).c_str());
        return std::wstring(buffer, n);
    };
    const std::wstring value = read(L"0");
    if (value == L"0" && read(L"1") == L"1") return std::nullopt;
    return wt::U8(value);
}

TEST(IniFile, ASectionReadAtOnceGivesEachKeyWhatItsOwnReadingGives) {
    const std::string path = wt::NewTestFolder() + "\\Tailswap.INI";
    {
        std::ofstream file(wt::UnixPath(path), std::ios::binary);
        file << "[Option]\r\n"
                "MaskName1=Bak\r\n"
                "  MaskName2 =  spaced value  \r\n"
                "MaskName3=\"quoted\"\r\n"
                "MaskName4='single'\r\n"
                "MaskName5=\"mismatched'\r\n"
                "Lone=\"\r\n"
                "Inner=a \"b\" c\r\n"
                "masktype=7\r\n"
                "MaskType=9\r\n"
                "Empty=\r\n"
                "NoEquals\r\n"
                "Equals=a=b\r\n"
                ";Comment=c\r\n"
                "Tabbed\t=\ttab\t\r\n"
                "Long=" << std::string(3000, 'x') << "\r\n"
             << "[Main]\r\n"
                "Left=-5\r\n"
                "[option]\r\n"
                "Later=1\r\n";
    }
    const IniFile ini(path);
    ASSERT_TRUE(ini.WriteString("Option", "Japanese", "拡張子"));

    const IniSection section = ini.ReadSection("Option");
    for (const char* key : {"MaskName1", "MASKNAME1", "MaskName2", "MaskName3", "MaskName4", "MaskName5", "Lone",
                            "Inner", "MaskType", "Empty", "NoEquals", "Equals", "Tabbed", "Long",
                            "Japanese", "Left", "Later", "Missing"}) {
        EXPECT_EQ(section.Find(key), OwnReading(path, key)) << key;
    }
    EXPECT_EQ(section.ReadInteger("MaskType", 1), 7);
    EXPECT_EQ(section.ReadString("Missing", "Bak"), "Bak");
    EXPECT_EQ(ini.ReadSection("Main").ReadInteger("Left", 10), -5);
    EXPECT_EQ(ini.ReadSection("Nowhere").Find("Left"), std::nullopt);
}

}  // namespace
