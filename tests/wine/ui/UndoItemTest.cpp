// The menu item that takes the last batch back, and its shortcut: enabled only while a journal
// that reads is there and nothing else is in progress.
#include <atomic>
#include <memory>
#include <type_traits>

#include "Application.h"
#include "HandOverSender.h"
#include "InstanceGuard.h"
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

// Whether the release of Z has come through this thread's messages: the keys before it have
// then been handled.
bool zReleased = false;

LRESULT CALLBACK WatchForZReleased(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && msg->message == WM_KEYUP && msg->wParam == 'Z') zReleased = true;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Ctrl+Z on the real keyboard, and the command a shortcut sends, which the system may send for a
// greyed item as well (Wine does for an item it does not find in the menu). The item greyed over
// a journal that reads, as a run and the slot dialog grey it, asks nothing either.
TEST_F(UndoItem, ItsShortcutAsksOnlyWhileTheItemIsEnabled) {
    const struct {
        const char* what;
        bool journal;
        bool greyed;
    } cases[] = {
        {"nothing to undo", false, true},
        {"greyed over a journal that reads", true, true},
        {"enabled", true, false},
    };
    for (const auto& c : cases) {
        for (const bool keys : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (keys ? ", Ctrl+Z pressed" : ", the shortcut's command sent"));
            Start("", c.journal ? Journal() : std::string());
            if (c.greyed) main->Undo_last.SetEnabled(false);
            ASSERT_EQ(Greyed(), c.greyed);
            wt::DialogAnswerer answerer(0, IDNO);
            if (keys) {
                zReleased = false;
                const std::unique_ptr<std::remove_pointer_t<HHOOK>, decltype(&UnhookWindowsHookEx)> hook(
                    SetWindowsHookExW(WH_GETMESSAGE, WatchForZReleased, nullptr, GetCurrentThreadId()),
                    UnhookWindowsHookEx);
                ASSERT_NE(hook, nullptr);
                ASSERT_TRUE(wt::PressKeys(main->Handle(), "ctrl+z"));
                for (int i = 0; i < 500 && !zReleased; ++i) {
                    TheApp().ProcessMessages();
                    Sleep(10);
                }
                EXPECT_TRUE(zReleased) << "the keys never came";
            } else {
                SendMessageW(main->Handle(), WM_COMMAND, MAKEWPARAM(main->Undo_last.Id(), 1), 0);
            }
            EXPECT_EQ(answerer.Seen().size(), c.greyed ? 0u : 1u);
        }
    }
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

// A second drop and a hand-over that come during a run wait for it and run as batches of their
// own: greyed while each asks, the item stands for the last of them once all are done.
TEST_F(UndoItem, IsGreyedWhileEachBatchOfARunAsksAndStandsForTheLastOnceAllAreDone) {
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) wt::WriteBytes(dir + "\\" + name, name);
    Start("", Journal());
    const InstanceGuard guard("UndoItemTest" + std::to_string(GetCurrentProcessId()));
    ASSERT_TRUE(guard.First());
    main->AcceptHandOvers(guard.Name());
    std::vector<bool> greyedWhileAsked;
    HandOverResult handedOver = HandOverResult::NoAnswer;
    {
        // The hand-over is sent while the first batch asks, and taken by the window's loop under
        // the question; the drop was posted before, and arrives as the first batch lets messages
        // through.
        wt::DialogAnswerer answerer(0, IDYES, [&] {
            greyedWhileAsked.push_back(Greyed());
            if (greyedWhileAsked.size() > 1) return;
            wt::Thread later([&] {
                InstanceGuard second(guard.Name());
                handedOver = HandOverToInstance(second, {dir + "\\c.txt"}, 10000);
            });
        });
        PostMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\b.txt"})), 0);
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\a.txt"})), 0);
        EXPECT_EQ(answerer.Seen().size(), 3u) << "one question for each batch";
    }
    ASSERT_EQ(handedOver, HandOverResult::Taken);
    for (const std::string name : {"a", "b", "c"}) {
        EXPECT_EQ(wt::ReadBytes(dir + "\\" + name + ".Bak"), name + ".txt");
    }
    EXPECT_EQ(greyedWhileAsked, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(Greyed()) << "still greyed once every batch was done";
    const std::optional<UndoJournal> kept = ReadJournal(wt::ReadBytes(journalPath));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->files.size(), 1u);
    EXPECT_EQ(kept->files[0].source, dir + "\\c.txt") << "the hand-over came last";
}

// What the slot dialog's timer does with a hand-over: sends it from another thread once, and
// closes the dialog once the window has taken it (under the dialog, which the hand-over waits for).
struct HandOverWhileOpen {
    TMain* main = nullptr;
    std::string program, path;
    std::unique_ptr<wt::Thread> sender;
    std::atomic<bool> sent{false};
    HandOverResult result = HandOverResult::NoAnswer;
};
HandOverWhileOpen* handOverWhileOpen = nullptr;

void CALLBACK HandOverWhileTheDialogIsOpen(HWND, UINT, UINT_PTR, DWORD) {
    HandOverWhileOpen* seen = handOverWhileOpen;
    if (!seen || !seen->main->Mask.Visible()) return;
    if (!seen->sender) {
        seen->sender = std::make_unique<wt::Thread>([seen] {
            InstanceGuard second(seen->program);
            seen->result = HandOverToInstance(second, {seen->path}, 10000);
            seen->sent = true;
        });
    } else if (seen->sent) {
        SendMessageW(seen->main->Mask.Button2.Handle(), BM_CLICK, 0, 0);
    }
}

TEST_F(UndoItem, IsGreyedWhileAHandOverWaitsAndStandsForItOnceItIsConverted) {
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    wt::WriteBytes(dir + "\\c.txt", "c.txt");
    Start("", Journal());
    const InstanceGuard guard("UndoItemTest" + std::to_string(GetCurrentProcessId()));
    ASSERT_TRUE(guard.First());
    main->AcceptHandOvers(guard.Name());
    wt::DialogAnswerer answerer(0, IDYES);
    HandOverWhileOpen seen;
    seen.main = main.get();
    seen.program = guard.Name();
    seen.path = dir + "\\c.txt";
    handOverWhileOpen = &seen;
    ClickTicking(main->Mask_set, HandOverWhileTheDialogIsOpen);
    handOverWhileOpen = nullptr;
    seen.sender.reset();
    ASSERT_EQ(seen.result, HandOverResult::Taken);
    EXPECT_TRUE(Greyed()) << "enabled while a hand-over waits to be converted";
    for (int waited = 0; wt::Exists(dir + "\\c.txt") && waited < 10000; waited += 10) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        TheApp().ProcessMessages();
    }
    EXPECT_EQ(wt::ReadBytes(dir + "\\c.Bak"), "c.txt");
    EXPECT_FALSE(Greyed());
    const std::optional<UndoJournal> kept = ReadJournal(wt::ReadBytes(journalPath));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->files.size(), 1u);
    EXPECT_EQ(kept->files[0].source, dir + "\\c.txt");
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

// While it works, the undo shows as a batch does: the file it is taking back in the progress line
// and the busy picture; both go once it is done, and the window takes input again.
TEST_F(UndoItem, ShowsTheFileItTakesBackAndTheBusyPictureUntilItIsDone) {
    Start("", Journal());
    std::string progress, count;
    bool busy = false, enabled = true;
    {
        wt::DialogAnswerer answerer(0, IDYES, [&] {
            if (answerer.Seen().size() < 1) return;
            progress = wt::WindowTextOf(main->Label6.Handle());
            count = wt::WindowTextOf(main->Label7.Handle());
            busy = main->Animate1.Visible() && main->Animate1.Playing();
            enabled = IsWindowEnabled(main->Handle()) != 0;
        });
        Click(main->Undo_last);
        ASSERT_EQ(answerer.Seen().size(), 2u) << "the question and the box of the file left";
    }
    EXPECT_EQ(progress, "C:\\gone\\a.txt") << "the progress line while the undo's box was up";
    EXPECT_EQ(count, "1 / 1") << "the count while the undo's box was up";
    EXPECT_TRUE(busy);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(wt::WindowTextOf(main->Label6.Handle()), "");
    EXPECT_FALSE(main->Animate1.Visible());
    EXPECT_FALSE(main->Label7.Visible());
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
}

}  // namespace
