/*
 * Holds the undo journal's text format to three promises: a journal written whole reads back
 * equal, a text that stops at any step tells what was done until then, and a text that breaks the
 * format gives no journal. The tests join the line builders' output into strings, and ReadJournal
 * turns these into an optional UndoJournal, empty for a refusal. The steps have a fixed order:
 * head, batch, then per file copying, perhaps replacing, and copied; then recycling and recycled,
 * ended, and last the undo lines. The tests share constants and helpers but no changing state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "UndoJournal.h"

namespace {

// Must stay an absolute path, since a relative program is refused. It must also not contain
// "batch": the refusal table cuts texts at the first place where that word stands, which has to be
// the batch line.
const std::string kProgram = "C:\\Tools\\Tailswap.exe";

// The two entries differ in every field, so a field dropped or swapped on the way shows up: one
// has an identity, size and time, the other has them empty or 0, and their two flags are set
// opposite ways. The offset is negative and no whole hour (-570 minutes is -9:30). The second path
// has a network root, a space, a semicolon and a character beyond ASCII.
UndoJournal Sample() {
    UndoJournal journal;
    journal.program = kProgram;
    journal.batchBegan = 133000000000000000ull;
    journal.batchEnded = 133000000012345678ull;
    journal.localOffsetMinutes = -570;
    journal.files.push_back({"C:\\d\\a.txt", "C:\\d\\a.Bak", "0a1b2c3d:00000000000000ff", 5, 132999999999999999ull,
                             SourceFate::kRecycled, true, false});
    journal.files.push_back({"\\\\server\\share\\ソ b;c.doc", "\\\\server\\share\\ソ b;c.Bak", "", 0, 0,
                             SourceFate::kKept, false, true});
    return journal;
}

TEST(UndoJournal, ReadsBackWhatItWrote) {
    // The second round stands for a batch that never ended: batchEnded 0 means no end, and every
    // source may or may not be gone.
    for (const bool cutShort : {false, true}) {
        UndoJournal journal = Sample();
        if (cutShort) {
            journal.batchEnded = 0;
            for (JournalFile& file : journal.files) file.fate = SourceFate::kMaybeGone;
        }
        const std::optional<UndoJournal> read = ReadJournal(WriteJournal(journal));
        // Has to be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(read) << cutShort;
        EXPECT_EQ(*read, journal) << cutShort;
        EXPECT_EQ(JournalProgram(WriteJournal(journal)), kProgram);
    }
}

// The identity is left empty. In a copied line that field may not be blank; the hand-written line
// further down has "-" there.
ConvertedFile Converted(const std::string& name, bool older = false) {
    return {"C:\\d\\" + name + ".txt", "C:\\d\\" + name + ".Bak", "", 5, 7, older, false};
}

// A replace-mode batch of a and b, written line by line as the batch goes, after an earlier
// batch's journal: the text read where the program was ended at each point tells exactly what
// had been done by then.
TEST(UndoJournal, TellsWhatWasDoneWhereverTheWritingStopped) {
    // A finished batch that began at time 10, by which the reading code below recognises it. The
    // new batch follows without a second head: one text holds several batches.
    const std::string earlier = JournalHead(kProgram) + BatchBeganLine(10, 0) + CopyingLine("C:\\e\\x.txt", "C:\\e\\x.Bak") +
                                CopiedLine({"C:\\e\\x.txt", "C:\\e\\x.Bak", "", 1, 1, false, false}) + BatchEndedLine(11);
    // Only b has a replacing line, and so only b's copied line may carry the older flag; without
    // the earlier line it would be refused. Once every file is undone the text reads as no journal
    // at all, and does not fall back to the earlier batch.
    const std::vector<std::string> lines = {BatchBeganLine(100, 60),
                                            CopyingLine("C:\\d\\a.txt", "C:\\d\\a.Bak"),
                                            CopiedLine(Converted("a")),
                                            CopyingLine("C:\\d\\b.txt", "C:\\d\\b.Bak"),
                                            ReplacingLine("C:\\d\\b.txt"),
                                            CopiedLine(Converted("b", true)),
                                            RecyclingLine(),
                                            RecycledLine("C:\\d\\a.txt"),
                                            RecycledLine("C:\\d\\b.txt"),
                                            BatchEndedLine(103),
                                            UndoingLine("C:\\d\\a.txt"),
                                            UndoneLine("C:\\d\\a.txt"),
                                            UndoingLine("C:\\d\\b.txt"),
                                            UndoneLine("C:\\d\\b.txt")};
    // What each prefix reads as: "earlier", or the new batch's files as source:fate[:undoing],
    // its unfinished ones as "~source", and "cut" where it tells no end.
    const std::vector<std::string> expected = {
        "earlier",                                  // the batch began
        "earlier",                                  // its first copy begun
        "a.txt:kept cut",                           // the first copy made
        "a.txt:kept ~b.txt cut",                    // the second begun
        "a.txt:kept ~b.txt+older cut",              // the file under its name may go
        "a.txt:kept b.txt:kept cut",                // the second made
        "a.txt:maybe b.txt:maybe cut",              // the sources offered to the Recycle Bin
        "a.txt:recycled b.txt:maybe cut",           // the first found gone
        "a.txt:recycled b.txt:recycled cut",        // the second
        "a.txt:recycled b.txt:recycled",            // the batch's end
        "a.txt:recycled:undoing b.txt:recycled",    // the undo began with the first file
        "b.txt:recycled",                           // the first is back
        "b.txt:recycled:undoing",                   // the second begun
        "none",                                     // all back
    };
    // The loop below uses one index for both lists, so a step added to one needs its reading in
    // the other.
    ASSERT_EQ(lines.size(), expected.size());
    const auto told = [](const std::optional<UndoJournal>& journal) -> std::string {
        if (!journal) return "none";
        if (journal->batchBegan == 10) return "earlier";
        std::string text;
        for (const JournalFile& f : journal->files) {
            // Indexed by the value of SourceFate, so the order here must follow the enum: kKept 0,
            // kRecycled 1, kMaybeGone 2.
            static const char* const fates[] = {"kept", "recycled", "maybe"};
            // substr(5) drops the folder "C:\d\", five characters, so "C:\d\a.txt" becomes
            // "a.txt". The paths of the new batch must keep a folder of that length.
            text += (text.empty() ? "" : " ") + f.source.substr(5) + ":" + fates[static_cast<int>(f.fate)] +
                    (f.undoBegun ? ":undoing" : "");
        }
        for (const JournalFile& f : journal->unfinished) text += " ~" + f.source.substr(5) + (f.olderTargetRecycled ? "+older" : "");
        if (journal->CutShort()) text += " cut";
        // Reached only for the new batch, whose offset is 60; the earlier one has 0 and has
        // returned by now.
        EXPECT_EQ(journal->localOffsetMinutes, 60);
        return text;
    };
    std::string text = earlier;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // A line half written reads as if its step had not been done.
        EXPECT_EQ(told(ReadJournal(text + lines[n].substr(0, lines[n].size() / 2))), n == 0 ? "earlier" : expected[n - 1])
            << "half of line " << n;
        text += lines[n];
        EXPECT_EQ(told(ReadJournal(text)), expected[n]) << "after line " << n;
    }
}

TEST(UndoJournal, RefusesEveryTextItWouldNotHaveWritten) {
    const std::string head = JournalHead(kProgram) + BatchBeganLine(10, 0);
    const std::string copying = CopyingLine("C:\\d\\a.txt", "C:\\d\\a.Bak");
    // Spelled out by hand, so that the rows can spoil one field at a time: size, a second number,
    // identity, older-target mark, source and target, parted by tabs.
    const std::string copied = "copied\t5\t7\t-\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n";
    const auto with = [&](const std::string& line) { return head + copying + line + "ended\t20\n"; };
    // If this good form were refused too, the rows made from it would pass without proving
    // anything, so the test stops here.
    ASSERT_TRUE(ReadJournal(with(copied))) << "the form the rows below spoil";
    // Several rows have a finished copy but no end line. That alone is no ground for refusal, as a
    // batch cut short reads well in the test above. The limits are missed by one: 841 minutes is
    // 14 * 60 + 1, and 18446744073709551616 is 2^64, one more than 64 bits hold. The end at 5 lies
    // before the beginning at 10.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"another head", "Tailswap undo 1" + with(copied).substr(with(copied).find('\n'))},
        {"no program", "Tailswap undo 2\n" + with(copied).substr(with(copied).find("batch"))},
        {"a relative program", "Tailswap undo 2\nprogram\tTailswap.exe\n" + with(copied).substr(with(copied).find("batch"))},
        {"a step before any batch", JournalHead(kProgram) + copying},
        {"a copy made without its beginning", head + copied + "ended\t20\n"},
        {"a copy made under another name than begun",
         head + copying + "copied\t5\t7\t-\t-\tC:\\d\\a.txt\tC:\\d\\a.Old\n"},
        {"a batch that ends before it began", head + copying + copied + "ended\t5\n"},
        {"an end at time 0", JournalHead(kProgram) + BatchBeganLine(0, 0) + copying + copied + "ended\t0\n"},
        {"a time with a sign", JournalHead(kProgram) + "batch\t+10\t0\n" + copying + copied},
        {"a time past 64 bits", JournalHead(kProgram) + "batch\t18446744073709551616\t0\n" + copying + copied},
        {"an offset past 14 hours", JournalHead(kProgram) + "batch\t10\t841\n" + copying + copied},
        {"an offset of -0", JournalHead(kProgram) + "batch\t10\t-0\n" + copying + copied},
        {"carriage returns", with("copied\t5\t7\t-\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\r\n")},
        {"a size with a leading zero", with("copied\t05\t7\t-\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"a size that is not a number", with("copied\t5x\t7\t-\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an unknown older-target mark", with("copied\t5\t7\t-\tyes\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an identity of other characters", with("copied\t5\t7\tZZ\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"an empty identity", with("copied\t5\t7\t\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"a field short", with("copied\t5\t7\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\n")},
        {"a field more", with("copied\t5\t7\t-\t-\tC:\\d\\a.txt\tC:\\d\\a.Bak\tx\n")},
        {"an unknown step", with(copied + "moved\tC:\\d\\a.txt\n")},
        {"a relative source", head + "copying\ta.txt\ta.Bak\n"},
        {"a copy in another folder", head + "copying\tC:\\d\\a.txt\tC:\\e\\a.Bak\n"},
        {"a path from the root of the current drive", head + "copying\t\\d\\a.txt\t\\d\\a.Bak\n"},
        {"a copy that is its source", head + "copying\tC:\\d\\a.txt\tC:\\d\\a.txt\n"},
        {"a control character in a path", head + "copying\tC:\\d\\a\x01.txt\tC:\\d\\a.Bak\n"},
        {"bytes that are not UTF-8", head + "copying\tC:\\d\\a\xff.txt\tC:\\d\\a.Bak\n"},
        {"a file named twice", head + copying + copied + copying + copied},
        {"a copy that is another file's source", head + copying + copied + "copying\tC:\\d\\a.Bak\tC:\\d\\a.Old\n"},
        {"a source recycled before the sources were offered", head + copying + copied + RecycledLine("C:\\d\\a.txt")},
        {"a source recycled twice",
         head + copying + copied + RecyclingLine() + RecycledLine("C:\\d\\a.txt") + RecycledLine("C:\\d\\a.txt")},
        {"a source recycled that was not copied", head + copying + copied + RecyclingLine() + RecycledLine("C:\\d\\b.txt")},
        {"a copy after the sources were offered", head + RecyclingLine() + copying + copied},
        {"a copy after the end", head + "ended\t20\n" + copying + copied},
        {"an older file replaced that was never said to go",
         head + copying + "copied\t5\t7\t-\tolder\tC:\\d\\a.txt\tC:\\d\\a.Bak\n"},
        {"an older file said to go twice", head + copying + ReplacingLine("C:\\d\\a.txt") + ReplacingLine("C:\\d\\a.txt")},
        {"an older file of a copy not begun", head + ReplacingLine("C:\\d\\a.txt")},
        {"two ends", with(copied) + "ended\t20\n"},
        {"an undo of a file not copied", with(copied) + UndoneLine("C:\\d\\b.txt")},
        {"a file undone twice", with(copied) + UndoneLine("C:\\d\\a.txt") + UndoneLine("C:\\d\\a.txt")},
        {"a batch step after the undo began", head + copying + copied + UndoingLine("C:\\d\\a.txt") + "ended\t20\n"},
    };
    for (const auto& c : cases) {
        // An EXPECT lets the remaining rows run after a failure, and the row's label tells which
        // text was accepted.
        EXPECT_FALSE(ReadJournal(c.text)) << c.what;
    }
}

TEST(UndoJournal, TellsWhoseItIs) {
    EXPECT_EQ(JournalProgram(WriteJournal(Sample())), kProgram);
    EXPECT_EQ(JournalProgram("Tailswap undo 2\nprogram\tTailswap.exe\n"), "");
    // The path looks complete, but without the newline nothing tells whether more of it was to
    // come, so no program is named.
    EXPECT_EQ(JournalProgram("Tailswap undo 2\nprogram\tC:\\Tools\\Tailswap.exe"), "") << "cut short";
    EXPECT_EQ(JournalProgram("not a journal"), "");
}

}  // namespace
