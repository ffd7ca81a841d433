#include <gtest/gtest.h>

#include "RecycleList.h"

namespace {

using namespace std::string_literals;

TEST(ToShellPathList, SeparatesByZeroAndEndsWithTwo) {
    EXPECT_EQ(ToShellPathList({"C:\\a.txt"}), u"C:\\a.txt\0\0"s);
    EXPECT_EQ(ToShellPathList({"C:\\a.txt", "C:\\b.doc"}), u"C:\\a.txt\0C:\\b.doc\0\0"s);
    // A ";" belongs to the path, not to the list.
    EXPECT_EQ(ToShellPathList({"C:\\x;y\\a;b.txt", "C:\\c.txt"}), u"C:\\x;y\\a;b.txt\0C:\\c.txt\0\0"s);
    EXPECT_EQ(ToShellPathList({}), u"\0\0"s);
    // Names outside any code page arrive as the shell's UTF-16, a pair for a character beyond it.
    EXPECT_EQ(ToShellPathList({"C:\\café.txt", "C:\\😀.txt"}), u"C:\\café.txt\0C:\\😀.txt\0\0"s);
}

}  // namespace
