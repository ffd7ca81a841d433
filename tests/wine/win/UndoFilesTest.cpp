// The undo's side of the Win32 layer: the journal's own file, the one way to ask what stands under
// a name, and the Recycle Bin as the undo sees it, listed once, in the zone of the batch. Run in a
// zone east of UTC (TZ=Asia/Tokyo), where the shell tells deletion times in local time.
#include <gtest/gtest.h>

#include "Com.h"
#include "PathLook.h"
#include "Shell.h"
#include "UndoJournalFile.h"
#include "WinUndoFiles.h"
#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::W;
using wt::WriteBytes;

const char kProgram[] = "C:\\Tools\\Tailswap.exe";

ConvertedFile Converted(const std::string& dir, const std::string& name) {
    return {dir + "\\" + name + ".txt", dir + "\\" + name + ".Bak", "", 5, 7, false, true};
}

// One batch of one file, step by step, as the window tells the journal.
void Batch(UndoJournalFile& journal, const std::string& dir, const std::string& name, bool converts = true) {
    journal.BatchBegins(100, 540);
    const ConvertedFile file = Converted(dir, name);
    journal.CopyBegins(file.source, file.copy);
    if (converts) {
        journal.CopyMade(file);
        journal.SourcesOffered();
        journal.BatchConverted({true, {file}}, 200);
    }
    journal.BatchEnded();
}

std::string Sources(const std::optional<UndoJournal>& journal) {
    if (!journal) return "none";
    std::string text;
    for (const JournalFile& file : journal->files) text += file.source.substr(file.source.rfind('\\') + 1) + " ";
    return text + (journal->CutShort() ? "(cut short)" : "");
}

TEST(UndoJournalFile, EachStepIsOnDiskBeforeTheNextAndABatchThatConvertsNothingLeavesTheLastOne) {
    const std::string dir = wt::NewTestFolder();
    const std::string place = dir + "\\Tailswap.UNDO";
    UndoJournalFile journal({place}, kProgram);
    Batch(journal, dir, "a");
    const std::string first = ReadBytes(place);
    EXPECT_EQ(Sources(UndoJournalFile({place}, kProgram).Read()), "a.txt ");

    // Read by another start at each step of the next batch.
    const auto seen = [&] { return Sources(UndoJournalFile({place}, kProgram).Read()); };
    const ConvertedFile b = Converted(dir, "b");
    journal.BatchBegins(300, 540);
    EXPECT_EQ(ReadBytes(place), first) << "nothing written before a copy begins";
    journal.CopyBegins(b.source, b.copy);
    EXPECT_EQ(seen(), "a.txt ") << "a copy begun is not yet a batch to take back";
    journal.CopyMade(b);
    EXPECT_EQ(seen(), "b.txt (cut short)");
    journal.SourcesOffered();
    journal.BatchConverted({true, {b}}, 400);
    EXPECT_EQ(seen(), "b.txt ");
    journal.BatchEnded();
    EXPECT_TRUE(journal.Holds());

    const std::string second = ReadBytes(place);
    Batch(journal, dir, "c", false);
    EXPECT_EQ(ReadBytes(place), second) << "a batch that converted nothing took the journal";
    EXPECT_TRUE(journal.Holds());

    journal.Read();
    journal.Undoing(b.source);
    journal.Undone(b.source);
    EXPECT_EQ(seen(), "none") << "a file taken back is not offered again";
    journal.Keep(UndoJournal{});
    EXPECT_FALSE(Exists(place));
    EXPECT_FALSE(journal.Holds());
}

TEST(UndoJournalFile, TwoProgramsSharingAPlaceKeepAJournalEach) {
    const std::string dir = wt::NewTestFolder();
    const std::string shared = dir + "\\Tailswap.UNDO";
    UndoJournalFile first({shared}, "C:\\One\\Tailswap.exe"), second({shared}, "C:\\Two\\Tailswap.exe");
    Batch(first, dir, "a");
    const std::string firsts = ReadBytes(shared);
    Batch(second, dir, "b");
    EXPECT_EQ(ReadBytes(shared), firsts) << "the second program replaced the first one's journal";
    EXPECT_EQ(wt::NamesIn(dir, "*.UNDO").size(), 2u);
    EXPECT_EQ(Sources(UndoJournalFile({shared}, "C:\\One\\Tailswap.exe").Read()), "a.txt ");
    EXPECT_EQ(Sources(UndoJournalFile({shared}, "C:\\Two\\Tailswap.exe").Read()), "b.txt ");
    EXPECT_EQ(Sources(UndoJournalFile({shared}, "C:\\Three\\Tailswap.exe").Read()), "none");

    // An undo of everything removes only its own.
    second.Read();
    second.Keep(UndoJournal{});
    EXPECT_EQ(ReadBytes(shared), firsts);
    EXPECT_EQ(wt::NamesIn(dir, "*.UNDO").size(), 1u);

    // A file under the name that is nobody's journal is the program's own, spoilt: it greys,
    // and the next batch replaces it.
    const std::string alone = dir + "\\alone\\Tailswap.UNDO";
    wt::MakeDirectory(dir + "\\alone");
    WriteBytes(alone, "garbage\r\n");
    UndoJournalFile third({alone}, "C:\\Three\\Tailswap.exe");
    EXPECT_EQ(Sources(third.Read()), "none");
    Batch(third, dir, "c");
    EXPECT_EQ(Sources(UndoJournalFile({alone}, "C:\\Three\\Tailswap.exe").Read()), "c.txt ");
    EXPECT_EQ(wt::NamesIn(dir + "\\alone").size(), 1u);
}

TEST(LookPath, TellsWhatStandsUnderAName) {
    const std::string dir = wt::NewTestFolder();
    WriteBytes(dir + "\\file.txt", "12345");
    wt::MakeDirectory(dir + "\\folder");
    const struct {
        std::string path;
        PathState::Kind kind;
        bool folderMissing, notAFile;
        std::uint64_t size;
    } cases[] = {
        {dir + "\\file.txt", PathState::kTaken, false, false, 5},
        {dir + "\\free.txt", PathState::kFree, false, false, 0},
        {dir + "\\gone\\a.txt", PathState::kFree, true, false, 0},
        {dir + "\\folder", PathState::kTaken, false, true, 0},
        {"Q:\\nowhere\\a.txt", PathState::kUnreachable, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const PathState state = LookPath(c.path);
        EXPECT_EQ(state.kind, c.kind);
        EXPECT_EQ(state.folderMissing, c.folderMissing);
        EXPECT_EQ(state.notAFile, c.notAFile);
        EXPECT_EQ(state.size, c.size);
    }
    const PathState file = LookPath(dir + "\\file.txt");
    const std::uint64_t now = WinUndoFiles::Now();
    EXPECT_LE(file.created, now);
    EXPECT_GT(file.created + 600000000ull, now) << "made a minute ago at the most";
}

// The shell tells the time of a deletion in local time: read in the zone of the batch it is
// right whatever the zone is now, and an hour off in a zone an hour off.
TEST(WinUndoFiles, ReadsDeletionTimesInTheZoneOfTheBatchAndRecyclesACopyWithoutAskingTheBinAgain) {
    ComInit com;
    ASSERT_TRUE(com.Ok());
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    WriteBytes(dir + "\\a.txt", "alpha");
    const std::uint64_t from = WinUndoFiles::Now();
    ASSERT_TRUE(RecycleQuietly(nullptr, dir + "\\a.txt"));
    const std::uint64_t to = WinUndoFiles::Now();
    const int here = WinUndoFiles::LocalOffsetMinutes();
    ASSERT_EQ(here, 540) << "the test runs in Tokyo's zone";
    constexpr std::uint64_t kHour = 36000000000ull;
    for (const int offset : {here, here + 60, here - 60}) {
        SCOPED_TRACE(offset);
        WinUndoFiles files(nullptr);
        ASSERT_TRUE(files.OpenBin({dir}, offset));
        const std::vector<BinItem> items = files.ItemsDeletedFrom(dir + "\\a.txt", 5);
        ASSERT_EQ(items.size(), 1u);
        const std::uint64_t shift = offset > here ? kHour : 0, back = offset < here ? kHour : 0;
        EXPECT_LE(items[0].deletedAt + shift, to + back);
        EXPECT_GE(items[0].deletedAt + items[0].deletedWithin + shift, from - 600000000ull + back);
        EXPECT_TRUE(files.ItemsDeletedFrom(dir + "\\other.txt", std::nullopt).empty());
    }

    WinUndoFiles files(nullptr);
    ASSERT_TRUE(files.OpenBin({dir}, here));
    WriteBytes(dir + "\\a.Bak", "alpha");
    EXPECT_TRUE(files.Recycle(dir + "\\a.Bak"));
    EXPECT_FALSE(Exists(dir + "\\a.Bak"));
    EXPECT_EQ(wt::TrashedNames().size(), 2u) << "the copy is in the trash, not deleted for good";
    const std::vector<BinItem> items = files.ItemsDeletedFrom(dir + "\\a.txt", 5);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(files.Restore(items[0], 5), RestoreOutcome::kRestored);
    EXPECT_EQ(ReadBytes(dir + "\\a.txt"), "alpha");
}

// With a file where the trash folder would be, the shell's Recycle Bin folder waits for good under
// Wine (x64): the undo asks each volume's bin first, and lists nothing.
TEST(WinUndoFiles, WhereTheRecycleBinIsNoFolderNothingIsListed) {
    ComInit com;
    ASSERT_TRUE(com.Ok());
    const std::string dir = wt::NewTestFolder();
    const std::string trash = wt::SandboxDir() + "\\home\\.local\\share\\Trash";
    ASSERT_TRUE(MoveFileW(W(trash).c_str(), W(trash + ".aside").c_str()));
    struct PutBack {
        std::string trash;
        ~PutBack() {
            DeleteFileW(W(trash).c_str());
            MoveFileW(W(trash + ".aside").c_str(), W(trash).c_str());
        }
    } putBack{trash};
    WriteBytes(trash, "a file where the trash folder would be");
    WriteBytes(dir + "\\a.Bak", "alpha");
    WinUndoFiles files(nullptr);
    EXPECT_FALSE(files.OpenBin({dir}, WinUndoFiles::LocalOffsetMinutes()));
    EXPECT_FALSE(files.Recycle(dir + "\\a.Bak"));
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "alpha");
}

}  // namespace
