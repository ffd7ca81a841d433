#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Dbcs.h"

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    std::string line;
    Args expected;
};

TEST(SplitCommandLine, FollowsTheArgumentRules) {
    const SplitCase cases[] = {
        {"", {""}},
        {"prog.exe", {"prog.exe"}},
        {"\"C:\\Program Files\\T.exe\" C:\\a.txt", {"C:\\Program Files\\T.exe", "C:\\a.txt"}},
        {"p  a\tb\r\nc\x01" "d", {"p", "a", "b", "c", "d"}},
        {"p \"C:\\my files\\a.txt\" x", {"p", "C:\\my files\\a.txt", "x"}},
        {"p C:\\my\" \"files\\a.txt", {"p", "C:\\my files\\a.txt"}},
        // An empty pair before an argument is skipped.
        {"p \"\" C:\\a.txt", {"p", "C:\\a.txt"}},
        {"p \"\"C:\\a.txt", {"p", "C:\\a.txt"}},
        {"p \"\" \"\" b", {"p", "b"}},
        // An argument that comes out empty ends the list.
        {"p a \"", {"p", "a"}},
        // After a skipped pair a lone quote opens a group.
        {"p a \"\"\" b", {"p", "a", " b"}},
        // An unclosed quote runs to the end.
        {"p \"C:\\a b", {"p", "C:\\a b"}},
        {"p   ", {"p"}},
        // Double-byte characters are stepped over whole: the 0x22 after a lead byte... cannot
        // occur in Shift_JIS, but a lead byte swallows the next byte whatever it is.
        {"p C:\\\x83\x5C.txt", {"p", "C:\\\x83\x5C.txt"}},
        {"p \"\x83\x5C \x95\x5C\"", {"p", "\x83\x5C \x95\x5C"}},
        {"p \x83 x", {"p", "\x83 x"}},
        {"p a\x83", {"p", "a\x83"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line, DbcsTable::Cp932()), c.expected) << "line [" << c.line << "]";
    }
}

TEST(LooksLikePath, NeedsABackslashAnywhere) {
    EXPECT_TRUE(LooksLikePath("C:\\a.txt"));
    EXPECT_TRUE(LooksLikePath(".\\a.txt"));
    EXPECT_TRUE(LooksLikePath("\x83\x5C"));  // a plain byte search
    EXPECT_FALSE(LooksLikePath("a.txt"));
    EXPECT_FALSE(LooksLikePath("-x"));
    EXPECT_FALSE(LooksLikePath("C:/a.txt"));
}

}  // namespace
