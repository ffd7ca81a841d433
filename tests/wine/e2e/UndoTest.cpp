// Taking the last batch back: the batch is run from the command line as Explorer's Send To runs
// it and ends; a later start without files is asked by Ctrl+Z in its window, as a person asks.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::WriteBytes;
using wt::PressCtrlZ;
using wt::Within;
using Lines = std::vector<std::string>;

constexpr DWORD kRunTimeout = 60000;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The minute the trash's one item deleted from `folder`\`name` was deleted in, as its record
// keeps it ("2027-01-03T12:34"); empty where the trash holds no such item.
std::string DeletionMinuteOf(const std::string& folder, const std::string& name) {
    const std::string trash = wt::SandboxDir() + "\\home\\.local\\share\\Trash\\info";
    const std::string folderName = folder.substr(folder.find_last_of('\\') + 1);
    for (const std::string& info : wt::NamesIn(trash, "*.trashinfo")) {
        const std::string text = ReadBytes(trash + "\\" + info);
        const std::size_t at = text.find("\nDeletionDate=");
        if (!Contains(text, "/" + folderName + "/" + name + "\n") || at == std::string::npos) continue;
        return text.substr(at + 14, 16);
    }
    return std::string();
}

// Sends `path` to the trash as another program would, asking nothing.
bool RecycleAsAnotherProgram(const std::string& path) {
    const std::wstring from = wt::W(path) + L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted && !Exists(path);
}

// Waits, where less than half of the current minute is left, for the next one to begin: a
// batch and its undo then fall within one minute.
void WaitForAMinuteToBegin() {
    SYSTEMTIME start;
    GetLocalTime(&start);
    if (start.wSecond < 30) return;
    for (SYSTEMTIME now = start; now.wMinute == start.wMinute; GetLocalTime(&now)) Sleep(200);
}

class Undo : public wt::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        files = dir + "\\files";
        journal = dir + "\\Tailswap.UNDO";
        wt::MakeDirectory(files);
    }

    std::string F(const std::string& name) const { return files + "\\" + name; }

    // A command-line run of the named files to its end, every question answered with `answer`.
    void Convert(const Lines& names, int answer = IDYES) {
        Lines args;
        for (const std::string& name : names) args.push_back(F(name));
        wt::Process program(exe, args, dir);
        wt::DialogAnswerer answerer(program.Id(), answer);
        ASSERT_EQ(program.WaitExit(kRunTimeout), 0);
        ASSERT_TRUE(Exists(journal)) << "the batch was not kept for its undo";
    }

    // Starts the program without files, presses Ctrl+Z in its window and answers every box with
    // `answer`, until `boxes` have been seen and `done` holds; then closes the window. Returns
    // the boxes seen.
    std::vector<wt::SeenDialog> PressUndo(int answer, std::size_t boxes, const std::function<bool()>& done,
                                          std::function<void(HWND window)> whileAsked = nullptr) {
        wt::Process program(exe, {}, dir);
        const HWND window = program.WaitMainWindow(30000);
        EXPECT_NE(window, nullptr);
        if (!window) return {};
        bool asked = false;
        wt::DialogAnswerer answerer(program.Id(), answer, [&] {
            if (!asked && whileAsked) whileAsked(window);
            asked = true;
        });
        EXPECT_TRUE(Within(10000, [&] {
            SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        })) << "the window never came to the front";
        PressCtrlZ();
        EXPECT_TRUE(Within(30000, [&] { return answerer.Seen().size() >= boxes && done(); }))
            << answerer.Seen().size() << " boxes seen";
        // Boxes beyond those asked for would show here.
        Sleep(300);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitExit(30000), 0);
        return answerer.Seen();
    }

    std::string files, journal;
};

TEST_F(Undo, ALaterStartTakesAReplaceRunBackOnCtrlZ) {
    WriteBytes(F("a.txt"), "alpha");
    WriteBytes(F("b.doc"), std::string("be\0ta", 5));
    WriteBytes(F("r.txt"), "report");
    WriteBytes(F("other.txt"), "not named");
    const auto before = wt::Snapshot(files);
    Convert({"a.txt", "b.doc", "r.txt"});
    ASSERT_EQ(ReadBytes(F("r.Bak")), "report");
    ASSERT_FALSE(Exists(F("r.txt")));

    const auto seen = PressUndo(IDYES, 1, [&] { return !Exists(journal); });

    ASSERT_EQ(seen.size(), 1u) << "one question, and no box after a full undo";
    EXPECT_TRUE(Contains(seen[0].text, "3 個のファイルの変換を元に戻します。よろしいですか?")) << seen[0].text;
    EXPECT_EQ(wt::Snapshot(files), before) << "the sources back with their bytes, nothing else changed";
    EXPECT_EQ(wt::TrashContents(),
              (Lines{F("a.Bak") + "=alpha", F("b.Bak") + "=" + std::string("be\0ta", 5), F("r.Bak") + "=report"}));
    EXPECT_FALSE(Exists(journal)) << "nothing left to undo";
}

// The older file the batch sent to the trash and the copy the undo sends there come from one name:
// within one minute and under a kilobyte each, Wine's listing describes the two alike, and only
// the undo knows which one was there before it recycled the copy. A file of that name from
// another folder is in the trash already, as it often is: the two then have random names in the
// trash, and Wine lists either one first.
TEST_F(Undo, AReplaceRunOverAnOlderFileIsTakenBackAndTheOlderFileComesBackToItsName) {
    const std::string elsewhere = dir + "\\elsewhere";
    wt::MakeDirectory(elsewhere);
    WriteBytes(elsewhere + "\\r.Bak", "another folder's backup");
    ASSERT_TRUE(RecycleAsAnotherProgram(elsewhere + "\\r.Bak"));
    WaitForAMinuteToBegin();
    WriteBytes(F("r.txt"), "new report");
    WriteBytes(F("s.txt"), "summary");
    WriteBytes(F("t.txt"), "table");
    WriteBytes(F("r.Bak"), "last week's backup");
    WriteBytes(F("other.txt"), "not named");
    const auto before = wt::Snapshot(files);
    Convert({"r.txt", "s.txt", "t.txt"});
    ASSERT_EQ(ReadBytes(F("r.Bak")), "new report");
    const std::string other = elsewhere + "\\r.Bak=another folder's backup";
    ASSERT_EQ(wt::TrashContents(), (Lines{other, F("r.Bak") + "=last week's backup", F("r.txt") + "=new report",
                                          F("s.txt") + "=summary", F("t.txt") + "=table"}));
    const std::string olderDeleted = DeletionMinuteOf(files, "r.Bak");

    const auto seen = PressUndo(IDYES, 1, [&] { return !Exists(journal); });

    ASSERT_GE(seen.size(), 1u);
    EXPECT_TRUE(Contains(seen[0].text, "3 個のファイルの変換を元に戻します。よろしいですか?")) << seen[0].text;
    EXPECT_EQ(seen.size(), 1u) << "no box after a full undo:\n" << seen.back().text;
    EXPECT_EQ(wt::Snapshot(files), before)
        << "the sources and the older file back with their bytes, nothing else changed";
    EXPECT_EQ(wt::TrashContents(),
              (Lines{other, F("r.Bak") + "=new report", F("s.Bak") + "=summary", F("t.Bak") + "=table"}));
    EXPECT_FALSE(Exists(journal)) << "nothing left to undo";
    EXPECT_EQ(DeletionMinuteOf(files, "r.Bak"), olderDeleted)
        << "the batch and its undo fell in two minutes: the two items from one name were told apart by their times";
}

TEST_F(Undo, CopyModeSendsTheCopiesToTheTrashAndNeverMovesTheSources) {
    WriteBytes(ini, "[Option]\r\nCopyType=2\r\n");
    WriteBytes(F("a.txt"), "alpha");
    WriteBytes(F("b.doc"), "beta");
    const auto before = wt::Snapshot(files);
    Convert({"a.txt", "b.doc"});
    ASSERT_EQ(ReadBytes(F("b.Bak")), "beta");

    const auto seen = PressUndo(IDYES, 1, [&] { return !Exists(journal); });

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(Contains(seen[0].text, "2 個のファイルの変換を元に戻します。")) << seen[0].text;
    EXPECT_EQ(wt::Snapshot(files), before);
    EXPECT_EQ(wt::TrashContents(), (Lines{F("a.Bak") + "=alpha", F("b.Bak") + "=beta"}));
}

TEST_F(Undo, AReplaceRunWhoseSourcesWereKeptAtTheShellsQuestionIsUndoneAsACopyRun) {
    WriteBytes(F("a.txt"), "alpha");
    const auto before = wt::Snapshot(files);
    Convert({"a.txt"}, IDNO);
    ASSERT_EQ(ReadBytes(F("a.Bak")), "alpha");
    ASSERT_EQ(ReadBytes(F("a.txt")), "alpha");

    const auto seen = PressUndo(IDYES, 1, [&] { return !Exists(journal); });

    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(wt::Snapshot(files), before);
    EXPECT_EQ(wt::TrashContents(), (Lines{F("a.Bak") + "=alpha"}));
}

TEST_F(Undo, ACloseWhileTheUndoAsksWaitsForTheUndo) {
    WriteBytes(F("a.txt"), "alpha");
    const auto before = wt::Snapshot(files);
    Convert({"a.txt"});

    const auto seen = PressUndo(IDYES, 1, [&] { return !Exists(journal); },
                                [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); });

    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(wt::Snapshot(files), before);
    EXPECT_EQ(wt::TrashContents(), (Lines{F("a.Bak") + "=alpha"}));
}

TEST_F(Undo, AnsweringNoChangesNothing) {
    WriteBytes(F("a.txt"), "alpha");
    Convert({"a.txt"});
    const auto after = wt::Snapshot(files);
    const auto trash = wt::TrashContents();
    const std::string kept = ReadBytes(journal);

    const auto seen = PressUndo(IDNO, 1, [] { return true; });

    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(wt::Snapshot(files), after);
    EXPECT_EQ(wt::TrashContents(), trash);
    EXPECT_EQ(ReadBytes(journal), kept) << "still undoable";
}

TEST_F(Undo, EachRefusalIsToldWithItsReasonItsCopyStaysAndOnlyWhatWasLeftStaysUndoable) {
    WriteBytes(F("a.txt"), "alpha");
    WriteBytes(F("b.doc"), "beta");
    WriteBytes(F("c.txt"), "gamma");
    WriteBytes(F("d.txt"), "delta");
    Convert({"a.txt", "b.doc", "c.txt", "d.txt"});
    WriteBytes(F("a.Bak"), "alpha, edited");
    wt::RemoveFromTrash(F("b.doc"));
    WriteBytes(F("c.txt"), "a new c");
    auto expected = wt::Snapshot(files);
    expected["d.txt"] = "delta";
    expected.erase("d.Bak");

    auto seen = PressUndo(IDYES, 2, [] { return true; });

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(Contains(seen[0].text, "4 個のファイルの変換を元に戻します。")) << seen[0].text;
    const std::string& box = seen[1].text;
    EXPECT_TRUE(Contains(box, "4 個のファイルのうち 1 個を元に戻しました。")) << box;
    EXPECT_TRUE(Contains(box, F("a.txt") + "\n    → 変換後にコピーが変更されています")) << box;
    EXPECT_TRUE(Contains(box, F("b.doc") + "\n    → 元のファイルがごみ箱にありません")) << box;
    EXPECT_TRUE(Contains(box, F("c.txt") + "\n    → 元の名前のファイルがすでにあります")) << box;
    EXPECT_FALSE(Contains(box, F("d.txt"))) << box;
    EXPECT_EQ(wt::Snapshot(files), expected) << "each refused file's copy stays, the one taken back is back";
    EXPECT_EQ(wt::TrashContents(), (Lines{F("a.txt") + "=alpha", F("c.txt") + "=gamma", F("d.Bak") + "=delta"}));

    // The name is free again: of the three left, only that one can come back now.
    DeleteFileW(wt::W(F("c.txt")).c_str());
    seen = PressUndo(IDYES, 2, [] { return true; });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(Contains(seen[0].text, "3 個のファイルの変換を元に戻します。")) << seen[0].text;
    EXPECT_TRUE(Contains(seen[1].text, "3 個のファイルのうち 1 個を元に戻しました。")) << seen[1].text;
    EXPECT_EQ(ReadBytes(F("c.txt")), "gamma");
    EXPECT_FALSE(Exists(F("c.Bak")));
    EXPECT_EQ(ReadBytes(F("a.Bak")), "alpha, edited");
}

// A journal is read only in the form the program writes it, and each line only for what the
// files still show: an edit makes the undo refuse, and tell why.
TEST_F(Undo, AnEditedJournalChangesNothing) {
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> edit;
        std::size_t boxes;  // 0: the journal is not read at all, the command does nothing
        const char* told;
    } cases[] = {
        {"garbage", [](const std::string&) { return std::string("garbage\r\n"); }, 0, nullptr},
        {"cut short within its head", [](const std::string& text) { return text.substr(0, 10); }, 0, nullptr},
        {"another program's", [this](const std::string& text) {
             const std::size_t at = text.find("program\t") + 8;
             return text.substr(0, at) + dir + "\\Other.exe" + text.substr(text.find('\n', at));
         }, 0, nullptr},
        // Under Wine the copy's creation time is its last write's (no birth time kept), so what
        // tells here is the source, deleted outside the batch's time.
        {"a batch's time an hour before it ran",
         [](const std::string& text) {
             const std::size_t at = text.find("\nbatch\t") + 7;
             const std::size_t end = text.find('\t', at);
             const std::uint64_t began = std::stoull(text.substr(at, end - at)) - 36000000000ull;
             std::string edited = text.substr(0, at) + std::to_string(began) + text.substr(end);
             const std::size_t ended = edited.find("ended\t") + 6;
             return edited.substr(0, ended) + std::to_string(began) + "\n";
         },
         2, "元のファイルがごみ箱にありません"},
        {"the copy's path changed to another file",
         [](const std::string& text) {
             std::string edited = text;
             for (std::size_t at; (at = edited.find("a.Bak")) != std::string::npos;) edited.replace(at, 5, "o.Bak");
             return edited;
         },
         2, "変換後にコピーが変更されています"},
        {"its folder moved to a drive that is not there (a removable drive taken out)",
         [this](const std::string& text) {
             std::string edited = text;
             const std::string folder = files + "\\";
             for (std::size_t at; (at = edited.find(folder)) != std::string::npos;) edited.replace(at, folder.size(), "Q:\\d\\");
             return edited;
         },
         2, "Q:\\d\\a.txt\n    → ドライブに接続できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wt::EmptyTrash();
        for (const std::string& name : wt::NamesIn(files)) DeleteFileW(wt::W(F(name)).c_str());
        // The journal of another program's that a case leaves would send this one's elsewhere.
        for (const std::string& name : wt::NamesIn(dir, "*.UNDO")) DeleteFileW(wt::W(dir + "\\" + name).c_str());
        WriteBytes(F("a.txt"), "alpha");
        WriteBytes(F("o.Bak"), "someone else's file");
        Convert({"a.txt"});
        WriteBytes(journal, c.edit(ReadBytes(journal)));
        const auto after = wt::Snapshot(files);
        const auto trash = wt::TrashContents();

        // A command that does nothing shows nothing: the wait is for a box that must not come.
        const auto seen = PressUndo(IDYES, c.boxes, [&] {
            if (c.boxes == 0) Sleep(2000);
            return true;
        });

        ASSERT_EQ(seen.size(), c.boxes);
        if (c.told) {
            EXPECT_TRUE(Contains(seen[1].text, c.told)) << seen[1].text;
        }
        EXPECT_EQ(wt::Snapshot(files), after);
        EXPECT_EQ(wt::TrashContents(), trash);
    }
}

TEST_F(Undo, AHandOverDuringTheUndoIsConvertedAfterIt) {
    WriteBytes(ini, "[Option]\r\nCopyType=2\r\n");
    WriteBytes(F("a.txt"), "alpha");
    WriteBytes(F("b.txt"), "beta");
    Convert({"a.txt"});
    long laterExit = -2;
    bool convertedWhileAsked = true;

    const auto seen = PressUndo(
        IDYES, 1, [&] { return ReadBytes(F("b.Bak")) == "beta"; },
        [&](HWND) {
            wt::Process later(exe, {F("b.txt")}, dir);
            laterExit = later.WaitExit(kRunTimeout);
            Sleep(500);
            convertedWhileAsked = Exists(F("b.Bak"));
        });

    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(laterExit, 0) << "the later start handed its file over and ended";
    EXPECT_FALSE(convertedWhileAsked);
    EXPECT_EQ(wt::TrashContents(), (Lines{F("a.Bak") + "=alpha"}));
    EXPECT_EQ(ReadBytes(F("b.Bak")), "beta");
    EXPECT_TRUE(Contains(ReadBytes(journal), F("b.txt"))) << "the hand-over's batch is now the last one";
    EXPECT_FALSE(Contains(ReadBytes(journal), F("a.txt")));
}

}  // namespace
