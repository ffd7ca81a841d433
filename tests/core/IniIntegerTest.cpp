/*
 * Checks number parsing by a table of texts, each with the value or the default it must give.
 */
#include <gtest/gtest.h>

#include "IniInteger.h"

namespace {

struct IntCase {
    const char* text;
    int expected;
};

TEST(ParseIniInteger, ReadsDecimalAndHexOrGivesTheDefault) {
    // No row expects 10 as a parsed value, so a 10 always means the default.
    const int fallback = 10;
    // Hexadecimal may fill all 32 bits, so 0xFFFFFFFF gives -1, while decimal stops at the limits
    // of int. The lowest int is written as a subtraction because 2147483648 doesn't fit an int
    // literal.
    const IntCase cases[] = {
        {"", fallback},
        {"32", 32},
        {"0x20", 32},
        {"0X1f", 31},
        {"0x", fallback},  // too short to be hexadecimal: "0x" is not a number
        {"0x0", 0},
        {"$20", 32},
        {"-5", -5},
        {"+7", 7},
        {"  12", 12},
        {"12 ", fallback},
        {"abc", fallback},
        {"1.5", fallback},
        {"-", fallback},
        {"0xFFFFFFFF", -1},
        {"0x100000000", fallback},
        {"2147483647", 2147483647},
        {"2147483648", fallback},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", fallback},
        {"99999999999999999999999", fallback},
        {"7", 7},
    };
    for (const IntCase& c : cases) EXPECT_EQ(ParseIniInteger(c.text, fallback), c.expected) << "text [" << c.text << "]";
}

}  // namespace
