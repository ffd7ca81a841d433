#include <gtest/gtest.h>

#include "Dbcs.h"
#include "FileExt.h"

namespace {

const DbcsTable& cp932 = DbcsTable::Cp932();

// "ソ" and "表" in Shift_JIS: their second byte is "\" (0x5C).
const std::string kSo = "\x83\x5C";
const std::string kHyou = "\x95\x5C";

struct ExtCase {
    std::string path, ext, expected;
};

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
        // A trail byte 0x5C is not a folder separator: the dot before it still ends the name.
        {"C:\\data\\a." + kSo, "Bak", "C:\\data\\a.Bak"},
        {"C:\\" + kHyou + ".txt", "Bak", "C:\\" + kHyou + ".Bak"},
        {"C:\\v1." + kSo + "\\" + kHyou, "Bak", "C:\\v1." + kSo + "\\" + kHyou + ".Bak"},
        // A lead byte at the very end stands alone.
        {"C:\\a.b\x83", "Bak", "C:\\a.Bak"},
    };
    for (const ExtCase& c : cases) {
        EXPECT_EQ(ChangeFileExt(c.path, c.ext, cp932), c.expected) << "path " << c.path << " ext " << c.ext;
    }
}

TEST(ChangeFileExt, WithoutDoubleByteAwarenessTheTrailByteWouldCut) {
    // The same name read as single bytes: the 0x5C of "ソ" hides the dot.
    EXPECT_EQ(ChangeFileExt("C:\\a." + kSo, "Bak", DbcsTable()), "C:\\a." + kSo + ".Bak");
}

TEST(SameFileName, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(SameFileName("C:\\Data\\A.BAK", "c:\\data\\a.bak", cp932));
    EXPECT_FALSE(SameFileName("C:\\a.bak", "C:\\a.bak2", cp932));
    // 0x83 0x5C and 0x83 0x7C differ; the trail byte 0x61..0x7A must not be folded either:
    // 0x83 0x61 ("ヂ"?) and 0x83 0x41 are different characters.
    EXPECT_FALSE(SameFileName("\x83\x61", "\x83\x41", cp932));
    EXPECT_TRUE(SameFileName("\x83\x61x", "\x83\x61X", cp932));
}

struct PathCase {
    std::string path, name, dir;
};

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
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(ExtractFileName(c.path, cp932), c.name) << c.path;
        EXPECT_EQ(ExtractFileDir(c.path, cp932), c.dir) << c.path;
    }
}

}  // namespace
