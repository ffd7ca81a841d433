// The form in which a full path reaches the file calls. Wine reads paths of any length, so
// only this table shows a path past the limit that Windows would refuse.
#include <gtest/gtest.h>

#include <string>

#include "LongPath.h"
#include "Win.h"

namespace {

struct LongPathCase {
    const char* what;
    std::wstring full, expected;
};

// A path of exactly `length` characters: `start` and then a run of "a".
std::wstring OfLength(const std::wstring& start, std::size_t length) {
    return start + std::wstring(length - start.size(), L'a');
}

TEST(LongPath, OnlyAPathPastTheLimitGetsTheLongForm) {
    const std::size_t limit = MAX_PATH - 12;  // the first length that needs the prefix
    const LongPathCase cases[] = {
        {"short", L"C:\\data\\a.txt", L"C:\\data\\a.txt"},
        {"one below the limit", OfLength(L"C:\\d\\", limit - 1), OfLength(L"C:\\d\\", limit - 1)},
        {"at the limit", OfLength(L"C:\\d\\", limit), L"\\\\?\\" + OfLength(L"C:\\d\\", limit)},
        {"far past it", OfLength(L"C:\\d\\", 1000), L"\\\\?\\" + OfLength(L"C:\\d\\", 1000)},
        {"short share", L"\\\\server\\share\\a.txt", L"\\\\server\\share\\a.txt"},
        {"long share", OfLength(L"\\\\server\\share\\", limit),
         L"\\\\?\\UNC\\" + OfLength(L"\\\\server\\share\\", limit).substr(2)},
        {"already prefixed", L"\\\\?\\" + OfLength(L"C:\\d\\", 400), L"\\\\?\\" + OfLength(L"C:\\d\\", 400)},
        {"already prefixed share", L"\\\\?\\UNC\\" + OfLength(L"server\\share\\", 400),
         L"\\\\?\\UNC\\" + OfLength(L"server\\share\\", 400)},
    };
    for (const LongPathCase& c : cases) {
        EXPECT_TRUE(ForCall(c.full) == c.expected) << c.what;
    }
}

}  // namespace
