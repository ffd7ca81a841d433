#include <gtest/gtest.h>

#include "UndoJournal.h"

namespace {

UndoJournal Sample() {
    UndoJournal journal;
    journal.batchBegan = 133000000000000000ull;
    journal.batchEnded = 133000000012345678ull;
    journal.files.push_back({"C:\\d\\a.txt", "C:\\d\\a.Bak", "0a1b2c3d:00000000000000ff", 5, 132999999999999999ull,
                             true, true});
    journal.files.push_back({"\\\\server\\share\\ソ b;c.doc", "\\\\server\\share\\ソ b;c.Bak", "", 0, 0, false, false});
    return journal;
}

TEST(UndoJournal, ReadsBackWhatItWrote) {
    const UndoJournal journal = Sample();
    const std::optional<UndoJournal> read = ReadJournal(WriteJournal(journal));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, journal);
}

TEST(UndoJournal, RefusesEveryTextItWouldNotHaveWritten) {
    const std::string good = WriteJournal(Sample());
    const std::string line2 = "file\trecycled\t-\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n";
    const auto with = [](const std::string& fileLine) {
        return "Tailswap undo 1\nbatch\t10\t20\n" + fileLine + "end\t1\n";
    };
    ASSERT_TRUE(ReadJournal(with(line2))) << "the form the rows below spoil";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"cut short before its last line end", good.substr(0, good.size() - 1)},
        {"cut short before its end line", good.substr(0, good.rfind("end\t"))},
        {"another header", "Tailswap undo 2" + good.substr(good.find('\n'))},
        {"no files", "Tailswap undo 1\nbatch\t10\t20\nend\t0\n"},
        {"a count that does not match", "Tailswap undo 1\nbatch\t10\t20\n" + line2 + "end\t2\n"},
        {"a batch that ends before it began", "Tailswap undo 1\nbatch\t20\t10\n" + line2 + "end\t1\n"},
        {"a time with a sign", "Tailswap undo 1\nbatch\t+10\t20\n" + line2 + "end\t1\n"},
        {"a time past 64 bits", "Tailswap undo 1\nbatch\t10\t18446744073709551616\n" + line2 + "end\t1\n"},
        {"carriage returns", with("file\trecycled\t-\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\r\n")},
        {"a size with a leading zero", with("file\trecycled\t-\t05\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"a size that is not a number", with("file\trecycled\t-\t5x\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an unknown mode", with("file\tmoved\t-\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an unknown older-target mark", with("file\trecycled\tyes\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an identity of other characters", with("file\trecycled\t-\t5\t7\tZZ\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an empty identity", with("file\trecycled\t-\t5\t7\t\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"a field short", with("file\trecycled\t-\t5\t7\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"a field more", with("file\trecycled\t-\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\tx\n")},
        {"a relative source", with("file\trecycled\t-\t5\t7\t-\ta.txt\ta.Bak\n")},
        {"a path from the root of the current drive",
         with("file\trecycled\t-\t5\t7\t-\t\\d\\a.txt\t\\d\\a.Bak\n")},
        {"a path relative to a drive's current folder",
         with("file\trecycled\t-\t5\t7\t-\tC:d\\a.txt\tC:d\\a.Bak\n")},
        {"a copy in another folder", with("file\trecycled\t-\t5\t7\t-\tC:\\d\\a.txt\tC:\\e\\a.Bak\n")},
        {"a copy that is its source", with("file\trecycled\t-\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.txt\n")},
        {"a control character in a path", with("file\trecycled\t-\t5\t7\t-\tC:\\d\\a\x01.txt\tC:\\d\\a.Bak\n")},
        {"bytes that are not UTF-8", with("file\trecycled\t-\t5\t7\t-\tC:\\d\\a\xff.txt\tC:\\d\\a.Bak\n")},
        {"a file named twice",
         "Tailswap undo 1\nbatch\t10\t20\n" + line2 + line2 + "end\t2\n"},
        {"a copy that is another file's source",
         "Tailswap undo 1\nbatch\t10\t20\n" + line2 +
             "file\tkept\t-\t5\t7\t-\tC:\\d\\a.Bak\tC:\\d\\a.Old\nend\t2\n"},
        {"a line after the end", good + "end\t2\n"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadJournal(c.text)) << c.what;
    }
}

}  // namespace
