// The run asks for the close; the window decides, through its one door, once the run has ended.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "AppException.h"
#include "Application.h"
#include "FilePath.h"
#include "MainForm.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

// The main window with its door watched, and shut on demand.
class ProbeMain : public TMain {
public:
    ProbeMain() : TMain(SettingsAndLanguageAsTheEntryChoosesThem()) {}
    bool refuse = false;
    bool throwAtCount = false;  // once, as a window part that fails in the middle of a batch
    int queries = 0;
    int requests = 0;
    bool openAtRequest = false;
    // True when the door was asked before the base class's RequestClose returned, so a close made
    // on the spot differs from one left for later.
    bool queriedDuringRequest = false;

    // The exchange clears the flag before the throw, so just one count fails and the following
    // ones reach TMain again.
    void ShowCount(int current, int total) override {
        if (std::exchange(throwAtCount, false)) throw AppException("no count");
        TMain::ShowCount(current, total);
    }
    // The door's count is read on both sides of the base call: if queries goes from 0 to 1 in
    // between, the request itself went to the door. The window's state is read after the call,
    // when a close made inside it would already show.
    void RequestClose() override {
        ++requests;
        const int before = queries;
        TMain::RequestClose();
        openAtRequest = IsWindow(Handle()) && IsWindowVisible(Handle());
        queriedDuringRequest = queries != before;
    }

protected:
    // Counts before deciding, so refused closes are counted too. While refuse is set, TMain's own
    // query is not run.
    bool FormCloseQuery() override {
        ++queries;
        return !refuse && TMain::FormCloseQuery();
    }
};

class CloseDoor : public ::testing::Test {
protected:
    void SetUp() override {
        dir = wt::NewTestFolder();
        wt::EmptyTrash();
        // Removed before the window is built, so that an INI file left by an earlier test cannot
        // shape this one.
        DeleteFileW(wt::W(ChangeFileExt(TheApp().ExeName(), "INI")).c_str());
        main = std::make_unique<ProbeMain>();
        main->Create();
        main->Timer1.SetEnabled(false);
        main->Show();
        TheApp().ProcessMessages();
    }
    ~CloseDoor() override {
        main.reset();
        DispatchMessagesLeft();
    }
    // The leading :: is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function.
    void RunCommandLine(const std::vector<std::string>& paths) { ::RunCommandLine(*main, paths); }
    std::string dir;
    std::unique_ptr<ProbeMain> main;
};

TEST_F(CloseDoor, TheRunsCloseRequestLeavesTheWindowOpenUntilTheRunHasEndedThenGoesThroughTheDoor) {
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::DialogAnswerer answerer(0, IDYES);
    RunCommandLine({dir + "\\a.txt"});
    EXPECT_EQ(main->requests, 1);
    EXPECT_TRUE(main->openAtRequest) << "the request closed the window while the run was in progress";
    EXPECT_FALSE(main->queriedDuringRequest) << "the request went to the door before the run had ended";
    // Together with the check above, this places the single query after the request had returned.
    EXPECT_EQ(main->queries, 1);
    EXPECT_FALSE(IsWindow(main->Handle())) << "closed once the run had ended";
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Bak"), "alpha");
}

TEST_F(CloseDoor, NoPathClosesTheWindowPastADoorThatRefuses) {
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    main->refuse = true;
    {
        wt::DialogAnswerer answerer(0, IDYES);
        RunCommandLine({dir + "\\a.txt"});
        // The user's ways of closing, after the run.
        PostMessageW(main->Handle(), WM_CLOSE, 0, 0);
        PostMessageW(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        PostMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
        // The three closes are only posted, so they wait in the queue until this call, with the
        // answerer still alive for any box they raise.
        TheApp().ProcessMessages();
    }
    EXPECT_EQ(main->requests, 1);
    // One query from the run's own request and one for each of the three posted closes make 4;
    // more would do no harm.
    EXPECT_GE(main->queries, 4) << "every close came to the door";
    EXPECT_TRUE(IsWindow(main->Handle())) << "something closed the window past its door";
    EXPECT_TRUE(IsWindowVisible(main->Handle()));

    main->refuse = false;
    main->Close();
    EXPECT_FALSE(IsWindow(main->Handle()));
}

// A batch that throws after it has greyed the undo and shown itself busy leaves the window as
// after any batch: the undo enabled again, no count, and the close going through.
TEST_F(CloseDoor, ABatchThatThrowsMidwayLeavesTheWindowIdleAndClosable) {
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::WriteBytes(dir + "\\b.txt", "beta");
    {
        wt::DialogAnswerer answerer(0, IDYES);
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\a.txt"})), 0);
    }
    // The check after the failed batch means something only if the undo was enabled before it.
    ASSERT_TRUE(main->Undo_last.Enabled()) << "a batch to undo";
    // Set only now, so that the first batch goes through and leaves something to undo.
    main->throwAtCount = true;
    {
        wt::DialogAnswerer answerer(0, IDOK);
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\b.txt"})), 0);
        ASSERT_EQ(answerer.Seen().size(), 1u) << "the fault is told";
        EXPECT_EQ(answerer.Seen()[0].text, "no count");
    }
    // The count threw before this file was touched: it keeps its name and content.
    EXPECT_EQ(wt::ReadBytes(dir + "\\b.txt"), "beta");
    EXPECT_TRUE(main->Undo_last.Enabled()) << "left greyed by the batch that threw";
    EXPECT_FALSE(main->Animate1.Visible()) << "left busy";
    wt::DialogAnswerer answerer(0, IDYES);
    SendMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(main->Handle())) << "終了 ends the program";
    EXPECT_TRUE(answerer.Seen().empty()) << "no run left to ask about";
}

}  // namespace
