// The menu item that takes the last batch back, and its shortcut: enabled only while a journal
// that reads is there and nothing else is in progress.
#include "Application.h"
#include "UiFixture.h"
#include "UndoJournal.h"
#include "WineTest.h"

namespace {

// What the slot dialog's timer saw of the undo item, and the form to close it on.
struct WhileOpen {
    TMain* main = nullptr;
    bool came = false;
    bool greyed = false;
};
WhileOpen* whileOpen = nullptr;

void CALLBACK LookWhileOpen(HWND, UINT, UINT_PTR, DWORD) {
    if (!whileOpen || !whileOpen->main->Mask.Visible()) return;
    whileOpen->came = true;
    whileOpen->greyed = (GetMenuState(whileOpen->main->N1.Submenu()->Handle(), whileOpen->main->Undo_last.Id(),
                                      MF_BYCOMMAND) & MF_GRAYED) != 0;
    SendMessageW(whileOpen->main->Mask.Button2.Handle(), BM_CLICK, 0, 0);
}

class UndoItem : public UiTest {
protected:
    bool Greyed() {
        return (GetMenuState(main->N1.Submenu()->Handle(), main->Undo_last.Id(), MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    // A journal of this program's of one file that no longer exists: it reads, and its undo
    // refuses.
    static std::string Journal(const std::string& program = TheApp().ExeName()) {
        UndoJournal journal;
        journal.program = program;
        journal.batchBegan = 10;
        journal.batchEnded = 20;
        journal.files.push_back({"C:\\gone\\a.txt", "C:\\gone\\a.Bak", "", 5, 7, SourceFate::kRecycled, false});
        return WriteJournal(journal);
    }
};

TEST_F(UndoItem, IsGreyedUnlessAJournalThatReadsIsThere) {
    const struct {
        const char* what;
        std::string journal;
        bool greyed;
    } cases[] = {
        {"no journal", "", true},
        {"garbage", "garbage\r\n", true},
        {"a journal cut short before its first copy was told", Journal().substr(0, Journal().find("copied")), true},
        {"another program's journal", Journal("C:\\elsewhere\\Tailswap.exe"), true},
        {"a journal that reads", Journal(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start("", c.journal);
        EXPECT_EQ(Greyed(), c.greyed);
        EXPECT_EQ(main->Undo_last.Enabled(), !c.greyed);
    }
}

TEST_F(UndoItem, AGreyedItemAsksNothingAndAnEnabledOneAsksOnce) {
    Start("");
    {
        wt::DialogAnswerer answerer(0, IDNO);
        Click(main->Undo_last);
        EXPECT_TRUE(answerer.Seen().empty());
    }
    Start("", Journal());
    wt::DialogAnswerer answerer(0, IDNO);
    Click(main->Undo_last);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_NE(answerer.Seen()[0].text.find("1 個のファイルの変換を元に戻します。よろしいですか?"), std::string::npos)
        << answerer.Seen()[0].text;
    EXPECT_FALSE(Greyed()) << "answered No: still undoable";
}

TEST_F(UndoItem, IsGreyedWhileTheSlotDialogIsOpen) {
    Start("", Journal());
    WhileOpen seen;
    seen.main = main.get();
    whileOpen = &seen;
    ClickTicking(main->Mask_set, LookWhileOpen);
    whileOpen = nullptr;
    ASSERT_TRUE(seen.came) << "the slot dialog did not come";
    EXPECT_TRUE(seen.greyed);
    EXPECT_FALSE(Greyed()) << "enabled again once it is closed";
}

TEST_F(UndoItem, IsGreyedWhileARunAsksAndStandsForTheRunOnceItIsDone) {
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    Start("", Journal());
    bool greyedWhileAsked = false;
    {
        wt::DialogAnswerer answerer(0, IDYES, [&] { greyedWhileAsked = Greyed(); });
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\a.txt"})), 0);
        ASSERT_EQ(answerer.Seen().size(), 1u);
    }
    EXPECT_TRUE(greyedWhileAsked);
    EXPECT_FALSE(Greyed());
    const std::optional<UndoJournal> kept = ReadJournal(wt::ReadBytes(journalPath));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->files.size(), 1u);
    EXPECT_EQ(kept->files[0].source, dir + "\\a.txt");
    EXPECT_EQ(kept->files[0].copy, dir + "\\a.Bak");
    EXPECT_EQ(kept->files[0].fate, SourceFate::kRecycled);
    EXPECT_EQ(kept->files[0].copySize, 5u);
    EXPECT_LE(kept->batchBegan, kept->batchEnded);
}

// A drop while the undo asks its question waits: it is converted once the undo is done, and its
// batch is the one the next undo takes back.
TEST_F(UndoItem, ADropWhileTheUndoAsksIsConvertedAfterIt) {
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    wt::WriteBytes(dir + "\\d.txt", "dropped");
    Start("", Journal());
    int boxes = 0;
    bool convertedDuringUndo = true;
    std::vector<wt::SeenDialog> seen;
    {
        wt::DialogAnswerer answerer(0, IDYES, [&] {
            ++boxes;
            if (boxes == 1) {
                PostMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\d.txt"})), 0);
            } else if (boxes == 2) {
                convertedDuringUndo = wt::Exists(dir + "\\d.Bak");
            }
        });
        Click(main->Undo_last);
        for (int waited = 0; !wt::Exists(dir + "\\d.Bak") && waited < 10000; waited += 50) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            TheApp().ProcessMessages();
        }
        seen = answerer.Seen();
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_NE(seen[1].text.find("C:\\gone\\a.txt"), std::string::npos) << "the undo's box: " << seen[1].text;
    EXPECT_FALSE(convertedDuringUndo) << "the drop was converted under the undo";
    EXPECT_EQ(wt::ReadBytes(dir + "\\d.Bak"), "dropped");
    const std::optional<UndoJournal> kept = ReadJournal(wt::ReadBytes(journalPath));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->files.size(), 1u);
    EXPECT_EQ(kept->files[0].source, dir + "\\d.txt");
    EXPECT_FALSE(Greyed());
}

}  // namespace
