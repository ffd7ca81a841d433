#include <gtest/gtest.h>

#include "RecycleList.h"

namespace {

using namespace std::string_literals;

TEST(ToShellPathList, SeparatesByZeroAndEndsWithTwo) {
    EXPECT_EQ(ToShellPathList({"C:\\a.txt"}), "C:\\a.txt\0\0"s);
    EXPECT_EQ(ToShellPathList({"C:\\a.txt", "C:\\b.doc"}), "C:\\a.txt\0C:\\b.doc\0\0"s);
    // A ";" belongs to the path, not to the list.
    EXPECT_EQ(ToShellPathList({"C:\\x;y\\a;b.txt", "C:\\c.txt"}), "C:\\x;y\\a;b.txt\0C:\\c.txt\0\0"s);
    EXPECT_EQ(ToShellPathList({}), "\0\0"s);
}

}  // namespace
