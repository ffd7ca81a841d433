/*
 * Checks that ShownName writes invisible direction characters out as "<U+XXXX>", so that a file
 * name cannot be displayed in another order than it is stored. All other bytes, broken sequences
 * included, must come through unchanged.
 */
#include <gtest/gtest.h>

#include "ShownName.h"

namespace {

struct ShownCase {
    const char* what;
    std::string name, shown;
};

TEST(ShownName, SpellsOutTheDirectionalFormattingCharactersAndKeepsTheRest) {
    // The literals are split after "\xAE" because a hex escape takes in every hex digit that
    // follows: the "f" of "fdp" would become part of it. The neighbours row holds the characters
    // just outside the ranges, such as U+2065 and U+206A around U+2066 to U+2069, and so catches a
    // range that is one too wide.
    const ShownCase cases[] = {
        {"plain", "C:\\a\\report.pdf", "C:\\a\\report.pdf"},
        {"empty", "", ""},
        {"right-to-left override", "report\xE2\x80\xAE" "fdp.exe", "report<U+202E>fdp.exe"},
        {"in a folder's name", "sub\xE2\x80\xAE" "dir\\inner.txt", "sub<U+202E>dir\\inner.txt"},
        {"every one of them",
         "\xD8\x9C\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE"
         "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "<U+061C><U+200E><U+200F><U+202A><U+202B><U+202C><U+202D><U+202E><U+2066><U+2067><U+2068><U+2069>"},
        {"a pop in the name", "a\xE2\x81\xA9.txt", "a<U+2069>.txt"},
        // Their neighbours are letters, spaces and marks that stay as they are.
        {"neighbours", "\xE2\x80\x8D\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B",
         "\xE2\x80\x8D\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B"},
        {"Hebrew letters", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt"},
        {"Japanese and an emoji", "表ソ能😀.txt", "表ソ能😀.txt"},
        // A lone surrogate (WTF-8) and a cut sequence at the end are no controls.
        {"lone surrogate", "\xED\xA0\xBDx", "\xED\xA0\xBDx"},
        {"cut at the end", "a\xE2\x80", "a\xE2\x80"},
    };
    for (const ShownCase& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.what;
}

}  // namespace
