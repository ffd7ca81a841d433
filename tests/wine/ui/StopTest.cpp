// A long drop the user follows by its count and stops after the file in work: Esc, 終了 or the
// close box ask once; Yes completes the files done and leaves the rest, No lets the run go on.
#include <functional>
#include <string>
#include <vector>

#include <oleacc.h>

#include "Application.h"
#include "Com.h"
#include "TaskbarProgress.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

const char kStopQuestion[] = "変換を中止しますか?";
const char kStopped[] = "中止したため変換していません";
const char kUndoQuestion[] = "元に戻します";

// Watches the count beside the busy animation from a thread timer, which fires in the waits of
// the run as in any loop of the window's thread, and acts once when it shows `at`.
struct CountWatch {
    const TMain* main = nullptr;
    std::string at;
    std::function<void()> act;
    std::vector<std::string> seen;  // each text the count showed, in order
    bool acted = false;
};
CountWatch* watch = nullptr;

void CALLBACK LookAtTheCount(HWND, UINT, UINT_PTR, DWORD) {
    if (!watch || !IsWindow(watch->main->Label7.Handle())) return;
    const std::string text = watch->main->Label7.Visible() ? watch->main->Label7.Text() : std::string();
    if (text.empty()) return;
    if (watch->seen.empty() || watch->seen.back() != text) watch->seen.push_back(text);
    if (watch->acted || text != watch->at) return;
    watch->acted = true;
    watch->act();
}

// A taskbar list that writes down what the window sets on its button.
class FakeTaskbarList : public ITaskbarList3 {
public:
    std::vector<std::string> calls;
    HWND window = nullptr;

    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND hwnd, ULONGLONG done, ULONGLONG total) override {
        calls.push_back(std::to_string(done) + " of " + std::to_string(total) + Of(hwnd));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND hwnd, TBPFLAG state) override {
        const char* name = state == TBPF_NOPROGRESS ? "none"
                           : state == TBPF_NORMAL   ? "normal"
                           : state == TBPF_PAUSED   ? "paused"
                                                    : "other";
        calls.push_back(name + Of(hwnd));
        return S_OK;
    }
    // The rest, which the window has no use for.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE HrInit() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, WINBOOL) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return Unused(); }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return Unused(); }

private:
    std::string Of(HWND hwnd) const { return hwnd == window ? "" : " (another window)"; }
    HRESULT Unused() {
        calls.push_back("unused");
        return E_NOTIMPL;
    }
};

class Stop : public UiTest {
protected:
    void SetUp() override {
        dir = wt::NewTestFolder();
        wt::EmptyTrash();
    }
    std::vector<std::string> MakeFiles(int count, const std::string& sub) {
        wt::MakeDirectory(dir + "\\" + sub);
        std::vector<std::string> paths;
        for (int n = 1; n <= count; ++n) {
            paths.push_back(dir + "\\" + sub + "\\f" + std::to_string(100 + n) + ".txt");
            wt::WriteBytes(paths.back(), "file " + std::to_string(n));
        }
        return paths;
    }
    // Drops `paths` and, when the count shows `at`, does `act`; the stop question is answered
    // `stopAnswer`, the shell's question and the undo's Yes, the box OK. The count's texts as seen.
    std::vector<std::string> DropAndAct(const std::vector<std::string>& paths, const std::string& at,
                                        std::function<void()> act, int stopAnswer) {
        CountWatch seen{main.get(), at, std::move(act), {}, false};
        watch = &seen;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, LookAtTheCount);
        {
            wt::DialogAnswerer answerer(0, [&](const wt::SeenDialog& d) {
                if (d.text.find(kStopQuestion) != std::string::npos) return stopAnswer;
                return d.caption == "Tailswap" ? IDOK : IDYES;
            });
            SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
            dialogs = answerer.Seen();
        }
        KillTimer(nullptr, timer);
        watch = nullptr;
        EXPECT_TRUE(seen.acted) << "the count never showed " << at;
        return seen.seen;
    }
    std::size_t Count(const std::string& needle) const {
        std::size_t n = 0;
        for (const wt::SeenDialog& d : dialogs) n += d.text.find(needle) != std::string::npos;
        return n;
    }
    std::string dir;
    std::vector<wt::SeenDialog> dialogs;
    // Outlives the window, which lets go of it as it goes.
    FakeTaskbarList taskbarList;
};

std::vector<std::string> CountsUpTo(int last, int total) {
    std::vector<std::string> counts;
    for (int n = 1; n <= last; ++n) counts.push_back(std::to_string(n) + " / " + std::to_string(total));
    return counts;
}

std::string Copy(const std::string& path) { return path.substr(0, path.size() - 4) + ".Bak"; }

TEST_F(Stop, EscThenYesEndsTheRunAfterTheFileInWorkAndTheUndoTakesItBack) {
    Start("");
    const std::vector<std::string> paths = MakeFiles(30, "esc");
    const auto before = wt::Snapshot(dir);
    const std::vector<std::string> counts =
        DropAndAct(paths, "10 / 30", [&] { EXPECT_TRUE(wt::PressKeys(main->Handle(), "Escape")); }, IDYES);
    EXPECT_EQ(counts, CountsUpTo(10, 30)) << "the count from the first file to the one in work at the stop";
    EXPECT_EQ(Count(kStopQuestion), 1u);
    for (std::size_t n = 0; n < paths.size(); ++n) {
        SCOPED_TRACE(paths[n]);
        const bool done = n < 10;
        EXPECT_EQ(wt::Exists(paths[n]), !done);
        EXPECT_EQ(wt::Exists(Copy(paths[n])), done);
    }
    EXPECT_EQ(wt::TrashedNames().size(), 10u) << "the sources of the files done went to the Recycle Bin";
    EXPECT_EQ(wt::BrokenPromise(dir, before, paths, "Bak"), "");
    ASSERT_EQ(Count(kStopped), 1u) << "one box names the files not reached";
    for (const wt::SeenDialog& d : dialogs) {
        if (d.text.find(kStopped) == std::string::npos) continue;
        EXPECT_NE(d.text.find("30 個のファイルのうち 10 個を変換しました。"), std::string::npos) << d.text;
        EXPECT_NE(d.text.find("f111.txt"), std::string::npos) << "the first file not reached, by name: " << d.text;
        EXPECT_NE(d.text.find("ほか 10 個"), std::string::npos) << d.text;
    }
    EXPECT_TRUE(IsWindowVisible(main->Handle())) << "a drop run leaves the window open";
    EXPECT_FALSE(main->Label7.Visible()) << "the count goes with the run";

    {
        wt::DialogAnswerer answerer(0, IDYES);
        Click(main->Undo_last);
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_NE(answerer.Seen()[0].text.find("10 個のファイルの変換を" + std::string(kUndoQuestion)), std::string::npos)
            << answerer.Seen()[0].text;
    }
    EXPECT_EQ(wt::Snapshot(dir), before) << "the undo took the stopped batch's files back";
}

TEST_F(Stop, NoLetsTheRunGoOnToItsLastFile) {
    Start("");
    const std::vector<std::string> paths = MakeFiles(30, "no");
    const std::vector<std::string> counts =
        DropAndAct(paths, "10 / 30", [&] { EXPECT_TRUE(wt::PressKeys(main->Handle(), "Escape")); }, IDNO);
    EXPECT_EQ(counts, CountsUpTo(30, 30));
    EXPECT_EQ(Count(kStopQuestion), 1u);
    EXPECT_EQ(Count(kStopped), 0u);
    for (const std::string& path : paths) {
        EXPECT_FALSE(wt::Exists(path)) << path;
        EXPECT_TRUE(wt::Exists(Copy(path))) << path;
    }
    EXPECT_TRUE(IsWindowVisible(main->Handle())) << "No is not a close";
}

// The close button and the close box (Alt+F4 too) ask the same question during a run; after a
// stop the drop run's window stays, as after Esc.
TEST_F(Stop, TheCloseButtonAndTheCloseBoxAskTheSameQuestion) {
    const struct {
        const char* name;
        std::function<void(TMain&)> press;
    } cases[] = {
        {"the 終了 button", [](TMain& m) { PostMessageW(m.Button1.Handle(), BM_CLICK, 0, 0); }},
        {"the close box", [](TMain& m) { PostMessageW(m.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("");
        const std::vector<std::string> paths = MakeFiles(5, std::to_string(&c - cases));
        DropAndAct(paths, "2 / 5", [&] { c.press(*main); }, IDYES);
        EXPECT_EQ(Count(kStopQuestion), 1u);
        EXPECT_EQ(Count(kStopped), 1u);
        EXPECT_TRUE(wt::Exists(Copy(paths[1])));
        EXPECT_FALSE(wt::Exists(paths[1]));
        EXPECT_TRUE(wt::Exists(paths[2]));
        EXPECT_FALSE(wt::Exists(Copy(paths[2])));
        EXPECT_TRUE(IsWindow(main->Handle()));
    }
}

TEST_F(Stop, TheTaskbarButtonShowsTheFilesDonePausedDuringTheShellsQuestionAndClearedAtTheEnd) {
    Start("");
    FakeTaskbarList& list = taskbarList;
    list.window = main->Handle();
    main->Taskbar.Use(&list);
    const std::vector<std::string> paths = MakeFiles(3, "taskbar");
    std::vector<std::string> atTheQuestion;
    {
        // The watching thread reads while the window's thread waits in the shell's question.
        wt::DialogAnswerer answerer(0, IDYES, [&] { atTheQuestion = list.calls; });
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
        EXPECT_EQ(answerer.Seen().size(), 1u);
    }
    const std::vector<std::string> shown = {"0 of 3", "1 of 3", "2 of 3", "paused"};
    EXPECT_EQ(atTheQuestion, shown);
    std::vector<std::string> all = shown;
    all.insert(all.end(), {"normal", "none"});
    EXPECT_EQ(list.calls, all);

    // A new run counts afresh; one that asks nothing (copy mode) is never paused.
    list.calls.clear();
    Click(main->Copy_chg);
    const std::string again = dir + "\\taskbar\\again.txt";
    wt::WriteBytes(again, "again");
    SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({again})), 0);
    EXPECT_EQ(list.calls, (std::vector<std::string>{"0 of 1", "none"}));
}

// What a screen reader hears of a control: the name and the state the system's proxy gives it.
struct Heard {
    std::string name;
    bool invisible = true;
};

Heard HeardOf(HWND control) {
    Heard heard;
    ComPtr<IAccessible> accessible;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), accessible.Out()))) {
        return heard;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) heard.name = wt::U8(name);
    SysFreeString(name);
    VARIANT state{};
    if (SUCCEEDED(accessible->get_accState(self, &state)) && state.vt == VT_I4) {
        heard.invisible = (state.lVal & STATE_SYSTEM_INVISIBLE) != 0;
    }
    return heard;
}

TEST_F(Stop, AScreenReaderHearsTheCountAndTheWholePathAsTheyStand) {
    Start("");
    const ComInit com;
    std::string path = "C:\\Users\\hanako";
    while (path.size() < 280) path += "\\project folder";
    path += "\\report.txt";
    main->ShowBusy(true);
    main->ShowCount(3, 30);
    main->ShowProgress(path);
    TheApp().ProcessMessages();
    const Heard count = HeardOf(main->Label7.Handle());
    EXPECT_EQ(count.name, "3 / 30");
    EXPECT_FALSE(count.invisible);
    EXPECT_EQ(HeardOf(main->Label6.Handle()).name, path) << "the whole path, not the line's shortened one";
    main->ShowBusy(false);
    EXPECT_TRUE(HeardOf(main->Label7.Handle()).invisible) << "no count between runs";
}

bool ticked = false;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ticked = true; }

// The fixed waits of a run (before each file, after the batch) are where Esc and the close box
// come: the window takes its messages during them, not only between files.
TEST_F(Stop, TheWaitsOfARunTakeTheWindowsMessages) {
    Start("");
    ticked = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    main->Wait(200);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ticked);
}

// Logging off during a run waits for it, as a close from another program does.
TEST_F(Stop, LoggingOffDuringARunIsRefusedUntilTheRunHasEndedAndTheWindowCloses) {
    Start("");
    EXPECT_EQ(SendMessageW(main->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE) << "no run: no wait";
    const std::vector<std::string> paths = MakeFiles(3, "logoff");
    LRESULT answer = -1;
    DropAndAct(paths, "2 / 3", [&] { answer = SendMessageW(main->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF); },
               IDYES);
    EXPECT_EQ(answer, FALSE);
    EXPECT_EQ(Count(kStopQuestion), 0u);
    for (const std::string& path : paths) EXPECT_TRUE(wt::Exists(Copy(path))) << path;
    for (int i = 0; i < 300 && IsWindow(main->Handle()); ++i) {
        TheApp().ProcessMessages();
        Sleep(10);
    }
    EXPECT_FALSE(IsWindow(main->Handle())) << "the window closed once the run had ended";
}

}  // namespace
