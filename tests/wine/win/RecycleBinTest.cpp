// The Recycle Bin as the shell shows it, against the sandbox's real trash: a file sent there is
// found by the path it came from, with its size and a deletion time within the test's own clock,
// and comes back through the shell with its bytes; a restore that could harm a file is refused
// before the shell is asked, and one the shell cannot do is not taken for done.
#include <gtest/gtest.h>

#include "Com.h"
#include "RecycleBin.h"
#include "Shell.h"
#include "WineTest.h"

// Outcomes by name in a failure's message.
void PrintTo(RestoreOutcome result, std::ostream* out) {
    static const char* const kNames[] = {"kRestored",   "kNotInRecycleBin", "kAmbiguous", "kNameTaken",
                                         "kUnreachable", "kVolumeFull",      "kFailed"};
    *out << kNames[static_cast<int>(result)];
}

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::W;
using wt::WriteBytes;

std::uint64_t Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

const std::string kTrash = "\\home\\.local\\share\\Trash";

class RecycleBinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(com.Ok());
        dir = wt::NewTestFolder();
        wt::EmptyTrash();
    }
    // Writes `bytes` to `path` and sends it to the Recycle Bin as the program does; the moments
    // just before and after are kept in `from` and `to`.
    void Recycle(const std::string& path, const std::string& bytes) {
        WriteBytes(path, bytes);
        from = Now();
        ASSERT_TRUE(RecycleQuietly(nullptr, path)) << path;
        to = Now();
        ASSERT_FALSE(Exists(path));
    }
    RecycledItem OnlyItemFrom(const std::string& path) {
        std::vector<RecycledItem> items = bin.ItemsDeletedFrom(path);
        if (items.size() != 1) {
            ADD_FAILURE() << items.size() << " items from " << path;
            return RecycledItem{};
        }
        return items.front();
    }
    ComInit com;
    RecycleBin bin{nullptr};
    std::string dir;
    std::uint64_t from = 0, to = 0;
};

TEST_F(RecycleBinTest, AFileSentThereIsFoundByItsPathAndComesBackWithItsBytes) {
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    EXPECT_NE(zone.Bias, 0) << "local time is UTC here: the shell's local deletion time is not put to the test";
    const std::string path = dir + "\\report 報告.txt";
    const std::string bytes(1500, 'r');
    wt::DialogAnswerer answerer(0, IDNO);
    Recycle(path, bytes);
    EXPECT_TRUE(answerer.Seen().empty()) << "the shell asked: " << answerer.Seen().front().text;
    EXPECT_EQ(wt::TrashedNames(), std::vector<std::string>{"report 報告.txt"});
    const std::uint64_t deletedFrom = from, deletedTo = to;
    // A file of another name in the same folder is another item.
    Recycle(dir + "\\report.doc", "other");

    const RecycledItem item = OnlyItemFrom(path);
    EXPECT_TRUE(wt::SamePath(item.originalPath, path)) << item.originalPath;
    EXPECT_EQ(bin.ItemsDeletedFrom(dir + "\\REPORT 報告.TXT").size(), 1u) << "names compare as the file system's do";
    EXPECT_TRUE(item.MayHaveSize(1500));
    EXPECT_FALSE(item.MayHaveSize(5000));
    EXPECT_LE(item.size, 2048u);
    EXPECT_TRUE(item.MayBeDeletedWithin(deletedFrom, deletedTo));
    const std::uint64_t hour = 3600ull * 10000000;
    EXPECT_FALSE(item.MayBeDeletedWithin(deletedFrom - 2 * hour, deletedFrom - hour));
    EXPECT_FALSE(item.MayBeDeletedWithin(deletedTo + hour, deletedTo + 2 * hour));
    EXPECT_LE(item.deletedWithin, 60ull * 10000000);

    EXPECT_EQ(bin.Restore(item, bytes.size()), RestoreOutcome::kRestored);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(bin.ItemsDeletedFrom(path).empty());
    EXPECT_EQ(wt::TrashedNames(), std::vector<std::string>{"report.doc"});
    EXPECT_TRUE(answerer.Seen().empty()) << "the shell asked: " << answerer.Seen().front().text;
}

TEST_F(RecycleBinTest, AFileDeletedUnderOneSpellingOfItsFolderIsFoundUnderAnother) {
    // Drive C: is the prefix's drive_c, which drive Z: reaches too.
    const std::string name = "RecycleBinTest-spellings";
    const std::string viaZ = wt::SandboxDir() + "\\prefix\\drive_c\\" + name;
    const std::string viaC = "C:\\" + name;
    wt::MakeDirectory(viaZ);
    ASSERT_TRUE(wt::IsDirectory(viaC));
    Recycle(viaZ + "\\file.txt", "spelt twice");

    for (const std::string& spelling : {viaZ, viaC}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(bin.ItemsDeletedFrom(spelling + "\\file.txt").size(), 1u);
        EXPECT_TRUE(bin.ItemsDeletedFrom(spelling + "\\other.txt").empty());
    }
    const RecycledItem item = OnlyItemFrom(viaC + "\\file.txt");
    EXPECT_EQ(bin.Restore(item, 11), RestoreOutcome::kRestored);
    EXPECT_EQ(ReadBytes(viaZ + "\\file.txt"), "spelt twice");
    DeleteFileW(W(viaZ + "\\file.txt").c_str());
    RemoveDirectoryW(W(viaZ).c_str());
}

TEST_F(RecycleBinTest, ARestoreOntoATakenNameIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        bool folder;
    };
    for (const Case& c : {Case{"a file", false}, Case{"a folder", true}}) {
        SCOPED_TRACE(c.what);
        wt::EmptyTrash();
        const std::string path = dir + "\\taken" + (c.folder ? "-folder" : "-file") + ".txt";
        Recycle(path, "recycled bytes");
        const RecycledItem item = OnlyItemFrom(path);
        if (c.folder) {
            wt::MakeDirectory(path);
        } else {
            WriteBytes(path, "the file that came since");
        }
        // Wine's restore asks before it would overwrite: any question means it was reached.
        wt::DialogAnswerer answerer(0, IDNO);
        EXPECT_EQ(bin.Restore(item, 14), RestoreOutcome::kNameTaken);
        EXPECT_TRUE(answerer.Seen().empty()) << "the shell was asked: " << answerer.Seen().front().text;
        if (c.folder) {
            EXPECT_TRUE(wt::IsDirectory(path));
        } else {
            EXPECT_EQ(ReadBytes(path), "the file that came since");
        }
        EXPECT_EQ(bin.ItemsDeletedFrom(path).size(), 1u);
        EXPECT_EQ(wt::TrashedNames().size(), 1u);
    }
}

TEST_F(RecycleBinTest, TwoItemsFromOnePathAreToldApartAndOnlyTheOneAskedComesBack) {
    const std::string path = dir + "\\twice.txt";
    Recycle(path, "first");
    const std::uint64_t firstFrom = from, firstTo = to;
    // The shell may tell deletion times only to the minute (Wine does): the second deletion
    // waits for the next one.
    SYSTEMTIME start;
    GetLocalTime(&start);
    for (SYSTEMTIME now = start; now.wMinute == start.wMinute; GetLocalTime(&now)) Sleep(200);
    Recycle(path, "second, longer");

    std::vector<RecycledItem> items = bin.ItemsDeletedFrom(path);
    ASSERT_EQ(items.size(), 2u);
    if (items[0].deletedAt > items[1].deletedAt) std::swap(items[0], items[1]);
    const RecycledItem& first = items[0];
    const RecycledItem& second = items[1];
    EXPECT_NE(first.description, second.description);
    EXPECT_LT(first.deletedAt + first.deletedWithin, second.deletedAt) << "the deletion times overlap";
    EXPECT_TRUE(first.MayBeDeletedWithin(firstFrom, firstTo));
    EXPECT_FALSE(first.MayBeDeletedWithin(from, to));
    EXPECT_TRUE(second.MayBeDeletedWithin(from, to));
    EXPECT_FALSE(second.MayBeDeletedWithin(firstFrom, firstTo));

    EXPECT_EQ(bin.Restore(first, 5), RestoreOutcome::kRestored);
    EXPECT_EQ(ReadBytes(path), "first");
    const std::vector<RecycledItem> left = bin.ItemsDeletedFrom(path);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().description, second.description);
    // The other one now meets a taken name.
    EXPECT_EQ(bin.Restore(second, 14), RestoreOutcome::kNameTaken);
    EXPECT_EQ(ReadBytes(path), "first");
}

TEST_F(RecycleBinTest, TwoItemsTheShellDescribesAlikeAreNeitherRestored) {
    // Under Wine: deleted from one path within one minute, both under a kilobyte.
    const std::string path = dir + "\\alike.txt";
    for (int attempt = 0; attempt < 3; ++attempt) {
        wt::EmptyTrash();
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        Recycle(path, "one");
        Recycle(path, "two");
        GetLocalTime(&after);
        if (before.wMinute == after.wMinute) break;
    }
    const std::vector<RecycledItem> items = bin.ItemsDeletedFrom(path);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].description, items[1].description) << "the shell tells them apart: no case to refuse";
    EXPECT_EQ(bin.Restore(items[0], 3), RestoreOutcome::kAmbiguous);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(bin.ItemsDeletedFrom(path).size(), 2u);
}

// As an undo meets an older file and the copy that took its name: the older one is listed while
// it is alone, the copy follows it within the minute, and the older one still comes back itself.
// Wine lists the trash in the order of its files' names, the first of a name under the name
// itself: with that name taken by a file of another folder, the two get random names of the
// same name, and for some of these names the later one is listed first.
TEST_F(RecycleBinTest, AnItemListedAloneComesBackItselfAfterOneDescribedAlikeJoinedIt) {
    wt::MakeDirectory(dir + "\\elsewhere");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "\\" + name;
        std::vector<RecycledItem> listed;
        for (int attempt = 0; attempt < 3; ++attempt) {
            wt::EmptyTrash();
            Recycle(dir + "\\elsewhere\\" + name, "of another folder");
            SYSTEMTIME before, after;
            GetLocalTime(&before);
            Recycle(path, "older");
            listed = bin.ItemsDeletedFrom(path);
            Recycle(path, "copy!");
            GetLocalTime(&after);
            if (before.wMinute == after.wMinute) break;
        }
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_TRUE(listed[0].listedAlone);
        const std::vector<RecycledItem> items = bin.ItemsDeletedFrom(path);
        ASSERT_EQ(items.size(), 2u);
        ASSERT_EQ(items[0].description, items[1].description) << "the shell tells them apart: no case to try";
        EXPECT_FALSE(items[0].listedAlone || items[1].listedAlone);

        EXPECT_EQ(bin.Restore(listed[0], 5), RestoreOutcome::kRestored);
        EXPECT_EQ(ReadBytes(path), "older");
        ASSERT_EQ(bin.ItemsDeletedFrom(path).size(), 1u);
        ASSERT_TRUE(DeleteFileW(W(path).c_str()));
        EXPECT_EQ(bin.Restore(bin.ItemsDeletedFrom(path).front(), 5), RestoreOutcome::kRestored);
        EXPECT_EQ(ReadBytes(path), "copy!");
        DeleteFileW(W(path).c_str());
    }
}

TEST_F(RecycleBinTest, AnItemWhoseTrashFileOrPlaceWentBehindTheShellsBackIsNotRestored) {
    // Wine keeps an item as its file and its record (.trashinfo); either alone is no item.
    // Where the folder it came from is gone, Wine's restore fails and still answers success.
    struct Case {
        const char* removed;  // under the trash, or the test's folder
        RestoreOutcome result;
        bool stillListed;
    };
    const std::vector<Case> cases = {
        {"\\files\\gone.txt", RestoreOutcome::kNotInRecycleBin, false},
        {"\\info\\gone.txt.trashinfo", RestoreOutcome::kNotInRecycleBin, false},
        {"the folder", RestoreOutcome::kUnreachable, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        wt::EmptyTrash();
        const std::string folder = dir + "\\sub" + std::to_string(++round);
        const std::string path = folder + "\\gone.txt";
        wt::MakeDirectory(folder);
        Recycle(path, "gone");
        const RecycledItem item = OnlyItemFrom(path);
        if (c.stillListed) {
            ASSERT_TRUE(RemoveDirectoryW(W(folder).c_str()));
        } else {
            ASSERT_TRUE(DeleteFileW(W(wt::SandboxDir() + kTrash + c.removed).c_str()));
        }

        EXPECT_EQ(bin.ItemsDeletedFrom(path).size(), c.stillListed ? 1u : 0u);
        EXPECT_EQ(bin.Restore(item, 4), c.result);
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(bin.ItemsDeletedFrom(path).size(), c.stillListed ? 1u : 0u);
    }
}

TEST_F(RecycleBinTest, AnItemOfAnotherSizeIsNotRestored) {
    const std::string path = dir + "\\sized.txt";
    Recycle(path, std::string(3000, 's'));
    const RecycledItem item = OnlyItemFrom(path);
    EXPECT_EQ(bin.Restore(item, 100), RestoreOutcome::kNotInRecycleBin);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(bin.ItemsDeletedFrom(path).size(), 1u);
}

TEST_F(RecycleBinTest, AFileTheBinRefusesIsNotDeletedForGoodWithoutAQuestion) {
    // The trash folder goes away after this process has found it: Wine's shell then cannot move
    // the file there and would delete it instead.
    const std::string files = wt::SandboxDir() + kTrash + "\\files";
    const std::string path = dir + "\\kept.txt";
    WriteBytes(dir + "\\first.txt", "makes the shell find its trash");
    ASSERT_TRUE(RecycleQuietly(nullptr, dir + "\\first.txt"));
    wt::EmptyTrash();
    ASSERT_TRUE(RemoveDirectoryW(W(files).c_str()));
    WriteBytes(path, "kept");
    std::vector<wt::SeenDialog> seen;
    bool recycled = true;
    {
        wt::DialogAnswerer answerer(0, IDNO);
        recycled = RecycleQuietly(nullptr, path);
        seen = answerer.Seen();
    }
    wt::MakeDirectory(files);
    EXPECT_FALSE(recycled);
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_EQ(seen.size(), 1u) << "the shell asks before it deletes for good";
}

TEST_F(RecycleBinTest, WhereThereIsNoBinAFileIsLeftWithoutAQuestion) {
    // Wine makes a missing trash folder when a process first needs it: only one it cannot make
    // leaves it without a bin. This test's process has not needed it yet (each test runs alone).
    const std::string trash = wt::SandboxDir() + kTrash;
    ASSERT_TRUE(MoveFileW(W(trash).c_str(), W(trash + ".aside").c_str()));
    struct PutBack {
        std::string trash;
        ~PutBack() {
            DeleteFileW(W(trash).c_str());
            MoveFileW(W(trash + ".aside").c_str(), W(trash).c_str());
        }
    } putBack{trash};
    WriteBytes(trash, "a file where the trash folder would be");
    const std::string path = dir + "\\kept.txt";
    WriteBytes(path, "kept");
    wt::DialogAnswerer answerer(0, IDNO);
    EXPECT_FALSE(RecycleQuietly(nullptr, path));
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_TRUE(answerer.Seen().empty()) << "the shell asked: " << answerer.Seen().front().text;
}

}  // namespace
