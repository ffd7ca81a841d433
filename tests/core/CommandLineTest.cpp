#include <gtest/gtest.h>

#include "CommandLine.h"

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
        // Characters beyond ASCII are never separators or quotes.
        {"p C:\\ソ.txt", {"p", "C:\\ソ.txt"}},
        {"p \"ソ 表\"", {"p", "ソ 表"}},
        {"p C:\\café.txt C:\\a¥b.txt", {"p", "C:\\café.txt", "C:\\a¥b.txt"}},
        {"p \"C:\\😀 🎉\\한국.txt\"", {"p", "C:\\😀 🎉\\한국.txt"}},
        {"p\u3000x", {"p\u3000x"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << "line [" << c.line << "]";
    }
}

TEST(LooksLikePath, NeedsABackslashAnywhere) {
    EXPECT_TRUE(LooksLikePath("C:\\a.txt"));
    EXPECT_TRUE(LooksLikePath(".\\a.txt"));
    EXPECT_TRUE(LooksLikePath("表\\a"));
    EXPECT_FALSE(LooksLikePath("表"));  // its Shift_JIS form held a 0x5C byte; its UTF-8 does not
    EXPECT_FALSE(LooksLikePath("a.txt"));
    EXPECT_FALSE(LooksLikePath("-x"));
    EXPECT_FALSE(LooksLikePath("C:/a.txt"));
}

}  // namespace
