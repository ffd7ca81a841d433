/*
 * Checks the helpers that split a path and change its extension, each by a table of UTF-8 strings
 * whose results are compared byte by byte. Characters of two, three and four bytes are mixed with
 * ones whose Shift_JIS form holds a backslash byte, so a helper that cut inside a character would
 * show here. The cases share nothing but the three constants, and a failure prints the path it
 * came from.
 */
#include <gtest/gtest.h>

#include "FilePath.h"

namespace {

// In Shift_JIS the second byte of these is "\" (0x5C); names with them kept their extension
// boundary there and must keep it in UTF-8.
const std::string kSo = "ソ";
const std::string kHyou = "表";
const std::string kNou = "能";

struct ExtCase {
    std::string path, ext, expected;
};

// The extension begins at the last dot after the last backslash or drive colon, so
// "C:\ver1.2\notes" gains ".Bak" and is not cut at "ver1". The new extension is given without its
// dot, which the function adds: an empty one leaves "C:\data\report.".
TEST(ChangeFileExt, ReplacesTheLastExtensionOfTheFileName) {
    const ExtCase cases[] = {
        {"C:\\data\\report.txt", "Bak", "C:\\data\\report.Bak"},
        {"C:\\data\\a.tar.gz", "Bak", "C:\\data\\a.tar.Bak"},
        {"C:\\data\\README", "Bak", "C:\\data\\README.Bak"},
        {"C:\\ver1.2\\notes", "Bak", "C:\\ver1.2\\notes.Bak"},
        {"C:\\data\\report.txt", "", "C:\\data\\report."},
        {"C:report.txt", "Bak", "C:report.Bak"},
        {"C:.txt", "Bak", "C:.Bak"},
        {"C:\\data\\.profile", "Bak", "C:\\data\\.Bak"},
        {"C:\\data\\trailing.", "Bak", "C:\\data\\trailing.Bak"},
        {"", "Bak", ".Bak"},
        {"C:\\data\\a." + kSo, "Bak", "C:\\data\\a.Bak"},
        {"C:\\" + kHyou + ".txt", "Bak", "C:\\" + kHyou + ".Bak"},
        {"C:\\v1." + kSo + "\\" + kHyou, "Bak", "C:\\v1." + kSo + "\\" + kHyou + ".Bak"},
        {"C:\\" + kNou + "力.txt", "Bak", "C:\\" + kNou + "力.Bak"},
        // A stray byte that is no character of its own changes nothing.
        {"C:\\a.b\x83", "Bak", "C:\\a.Bak"},
        // Names outside any one code page.
        {"C:\\data\\café.txt", "Bak", "C:\\data\\café.Bak"},
        {"C:\\data\\résumé", "Bak", "C:\\data\\résumé.Bak"},
        {"C:\\data\\a¥b.txt", "Bak", "C:\\data\\a¥b.Bak"},
        {"C:\\Straße\\Øl.Å", "Bak", "C:\\Straße\\Øl.Bak"},
        {"C:\\αβγ.δ\\λόγος.txt", "Bak", "C:\\αβγ.δ\\λόγος.Bak"},
        {"C:\\한국어\\문서.hwp", "Bak", "C:\\한국어\\문서.Bak"},
        {"C:\\😀\\🎉.txt", "Bak", "C:\\😀\\🎉.Bak"},
        {"C:\\data\\a.txt", "🎉", "C:\\data\\a.🎉"},
        {"C:\\data\\€ – x.tar.gz", "Bak", "C:\\data\\€ – x.tar.Bak"},
    };
    for (const ExtCase& c : cases) {
        EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.expected) << "path " << c.path << " ext " << c.ext;
    }
}

struct PathCase {
    std::string path, name, dir;
};

// The folder loses its closing backslash except at a root: "C:\Tools\..." gives "C:\Tools", but
// "C:\Tailswap.exe" gives "C:\". "C:Tailswap.exe" gives "C:", the current folder of that drive,
// which is another place than its root.
TEST(PathParts, FileNameAndFolder) {
    const PathCase cases[] = {
        {"C:\\Tools\\Tailswap.exe", "Tailswap.exe", "C:\\Tools"},
        {"C:\\Tailswap.exe", "Tailswap.exe", "C:\\"},
        {"C:Tailswap.exe", "Tailswap.exe", "C:"},
        {"\\\\server\\share\\T.exe", "T.exe", "\\\\server\\share"},
        {"\\T.exe", "T.exe", "\\"},
        {"Tailswap.exe", "Tailswap.exe", ""},
        {"C:\\" + kSo + "\\T.exe", "T.exe", "C:\\" + kSo},
        {"C:\\dir\\" + kSo + ".exe", kSo + ".exe", "C:\\dir"},
        {"C:\\Users\\José\\Tools\\T.exe", "T.exe", "C:\\Users\\José\\Tools"},
        {"C:\\😀\\" + kHyou + ".exe", kHyou + ".exe", "C:\\😀"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path), c.dir) << c.path;
    }
}

// "C:a\b" hangs on the drive's current folder and "\a\b" on the current drive, so neither is full
// although each looks rooted. A digit is no drive letter.
TEST(IsFullPath, DrivesWithTheirRootAndShares) {
    for (const char* full : {"C:\\a.txt", "z:\\", "\\\\server\\share\\a", "\\\\?\\C:\\a"}) EXPECT_TRUE(IsFullPath(full)) << full;
    for (const char* relative : {"a\\b", "\\a\\b", "C:a\\b", "C:", "1:\\a", ""}) EXPECT_FALSE(IsFullPath(relative)) << relative;
}

}  // namespace
