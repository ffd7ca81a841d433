// One instance per program file name; a later start hands its files to it, or runs them itself
// once the instance has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::WriteBytes;

constexpr DWORD kStart = 30000;
constexpr DWORD kRunTimeout = 90000;
const char kCopyMode[] = "[Option]\r\nCopyType=2\r\n";

class OneInstance : public ::testing::Test {
protected:
    void SetUp() override {
        dir = wt::NewTestFolder();
        wt::WriteBytes(dir + "\\a.txt", "alpha");
    }
    std::string dir;
};

// Polls `condition` for up to `ms`.
bool Within(DWORD ms, const std::function<bool()>& condition) {
    for (DWORD waited = 0;; waited += 50) {
        if (condition()) return true;
        if (waited >= ms) return false;
        Sleep(50);
    }
}

// Every visible main window of the program, in any process, sampled from its own thread for as
// long as it lives: how many there were at once at most, and which processes had one.
class WindowWatch {
public:
    WindowWatch() {
        InitializeCriticalSection(&lock_);
        thread_.emplace([this] { Watch(); });
    }
    ~WindowWatch() {
        stop_ = true;
        thread_.reset();
        DeleteCriticalSection(&lock_);
    }
    std::size_t MostAtOnce() {
        EnterCriticalSection(&lock_);
        const std::size_t most = most_;
        LeaveCriticalSection(&lock_);
        return most;
    }
    bool HadWindow(DWORD pid) {
        EnterCriticalSection(&lock_);
        const bool had = pids_.count(pid) != 0;
        LeaveCriticalSection(&lock_);
        return had;
    }

private:
    void Watch() {
        while (!stop_) {
            // The slot dialog shares the class; it is owned by the main window, which is not.
            std::map<HWND, DWORD> mains;
            EnumWindows(
                [](HWND w, LPARAM param) CALLBACK -> BOOL {
                    char cls[64] = "";
                    GetClassNameA(w, cls, sizeof(cls));
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    if (IsWindowVisible(w) && !GetWindow(w, GW_OWNER) && std::string(cls) == "TailswapForm" &&
                        pid != GetCurrentProcessId()) {
                        (*reinterpret_cast<std::map<HWND, DWORD>*>(param))[w] = pid;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&mains));
            EnterCriticalSection(&lock_);
            most_ = std::max(most_, mains.size());
            for (const auto& [w, pid] : mains) pids_.insert(pid);
            LeaveCriticalSection(&lock_);
            Sleep(20);
        }
    }
    std::atomic<bool> stop_{false};
    CRITICAL_SECTION lock_;
    std::optional<wt::Thread> thread_;  // started once the rest is ready
    std::size_t most_ = 0;
    std::set<DWORD> pids_;
};

// The progress line of a running program's main window, and whether its busy animation shows.
struct RunView {
    std::string progress;
    bool busy = false;
};
RunView ViewOf(HWND main) {
    RunView view;
    for (const wt::Child& c : wt::ChildrenOf(main)) {
        if (c.cls == "Static" && c.text.find(":\\") != std::string::npos) view.progress = c.text;
        if (c.cls == "SysAnimate32") view.busy = c.visible;
    }
    return view;
}

TEST_F(OneInstance, ASecondStartOfTheSameNameHandsItsFilesToTheRunningInstance) {
    wt::MakeDirectory(dir + "\\one");
    wt::MakeDirectory(dir + "\\two");
    wt::CopyProgramTo(dir + "\\one\\Tailswap.exe");
    wt::CopyProgramTo(dir + "\\two\\Tailswap.exe");
    WriteBytes(dir + "\\one\\Tailswap.INI", kCopyMode);
    WriteBytes(dir + "\\b.txt", "beta");

    wt::Process first(dir + "\\one\\Tailswap.exe", {}, dir);
    const HWND window = first.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    const std::pair<const char*, const char*> starts[] = {{"\\one\\Tailswap.exe", "\\a.txt"},
                                                          {"\\two\\Tailswap.exe", "\\b.txt"}};
    for (const auto& [copy, file] : starts) {
        wt::Process second(dir + copy, {dir + file}, dir);
        EXPECT_EQ(second.WaitExit(kStart), 0) << copy;
    }
    // A copy is there before its bytes are: wait for those.
    EXPECT_TRUE(Within(kStart, [&] { return ReadBytes(dir + "\\a.Bak") == "alpha" && ReadBytes(dir + "\\b.Bak") == "beta"; }));
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "alpha");
    EXPECT_EQ(ReadBytes(dir + "\\b.Bak"), "beta");
    EXPECT_FALSE(Exists(dir + "\\two\\Tailswap.INI")) << "the second start must not get as far as a window";
    EXPECT_TRUE(first.Running()) << "a window opened without files stays, as after a drop";
    EXPECT_TRUE(IsWindowVisible(window));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(first.WaitExit(kStart), 0);

    // Once the first has ended, the name is free again.
    wt::Process again(dir + "\\two\\Tailswap.exe", {}, dir);
    EXPECT_NE(again.WaitMainWindow(kStart), nullptr);
}

TEST_F(OneInstance, DifferentProgramNamesRunSideBySide) {
    wt::CopyProgramTo(dir + "\\Tailswap.exe");
    wt::CopyProgramTo(dir + "\\Other.exe");
    wt::Process first(dir + "\\Tailswap.exe", {}, dir);
    ASSERT_NE(first.WaitMainWindow(30000), nullptr);
    wt::Process second(dir + "\\Other.exe", {}, dir);
    EXPECT_NE(second.WaitMainWindow(30000), nullptr);
    EXPECT_TRUE(first.Running());
}

}  // namespace

namespace {

// A smoke test only: a process start under Wine is too slow to land two starts in the gap between
// opening and creating the mutex, so this passes without the check for that gap. That branch is
// decided by IsOnlyInstance, tested in the core.
TEST_F(OneInstance, SmokeTestStartsAtNearlyTheSameMomentLeaveOneInstance) {
    wt::CopyProgramTo(dir + "\\Tailswap.exe");
    for (int round = 0; round < 3; ++round) {
        wt::Process first(dir + "\\Tailswap.exe", {}, dir);
        wt::Process second(dir + "\\Tailswap.exe", {}, dir);
        ASSERT_TRUE(first.WaitMainWindow(30000) || second.WaitMainWindow(30000));
        // The other one ends by itself.
        for (int waited = 0; first.Running() && second.Running() && waited < 30000; waited += 50) Sleep(50);
        const std::size_t windows = wt::WindowsOf(first.Id(), "TailswapForm").size() +
                                    wt::WindowsOf(second.Id(), "TailswapForm").size();
        EXPECT_EQ(windows, 1u) << "round " << round;
        EXPECT_NE(first.Running(), second.Running()) << "round " << round;
    }
}

}  // namespace

namespace {

// A folder with the program, a settings file and numbered files to hand to it.
class HandOver : public wt::ProgramFolderTest {
protected:
    std::vector<std::string> MakeFiles(const std::string& stem, int count) {
        std::vector<std::string> paths;
        for (int n = 0; n < count; ++n) {
            paths.push_back(dir + "\\" + stem + std::to_string(n) + ".txt");
            bytes_[paths.back()] = stem + " " + std::to_string(n);
            WriteBytes(paths.back(), bytes_[paths.back()]);
        }
        return paths;
    }
    static std::string Bak(const std::string& path) { return path.substr(0, path.size() - 4) + ".Bak"; }
    // Each path's copy holds its bytes; in replace mode the path itself has gone to the trash.
    void ExpectConverted(const std::vector<std::string>& paths, bool replaced) {
        const std::vector<std::string> trashed = wt::TrashedNames();
        for (const std::string& path : paths) {
            const std::string name = path.substr(path.rfind('\\') + 1);
            EXPECT_EQ(ReadBytes(Bak(path)), bytes_[path]) << path;
            if (!replaced) continue;
            EXPECT_FALSE(Exists(path)) << path;
            EXPECT_NE(std::find(trashed.begin(), trashed.end(), name), trashed.end()) << path;
        }
    }

private:
    std::map<std::string, std::string> bytes_;
};

TEST_F(HandOver, AStartDuringACommandLineRunOf30FilesHandsItsFiveOverAndAll35AreConverted) {
    const std::vector<std::string> first = MakeFiles("f", 30);
    const std::vector<std::string> second = MakeFiles("s", 5);
    WindowWatch watch;
    wt::Process running(exe, first, dir);
    wt::DialogAnswerer answerer(running.Id(), IDYES);
    const HWND window = running.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    // The run is in progress once the progress line names one of its files.
    ASSERT_TRUE(Within(kStart, [&] { return !ViewOf(window).progress.empty(); }));

    wt::Process later(exe, second, dir);
    EXPECT_EQ(later.WaitExit(kRunTimeout), 0);
    EXPECT_TRUE(Exists(first.back())) << "handed over before the run in progress had ended";
    EXPECT_EQ(running.WaitExit(kRunTimeout), 0) << "the instance started with paths closes by itself";

    ExpectConverted(first, true);
    ExpectConverted(second, true);
    EXPECT_EQ(answerer.Seen().size(), 2u) << "one confirmation per batch";
    EXPECT_TRUE(watch.HadWindow(running.Id()));
    EXPECT_FALSE(watch.HadWindow(later.Id()));
    EXPECT_EQ(watch.MostAtOnce(), 1u);
}

TEST_F(HandOver, TwentyStartsAtNearlyTheSameMomentConvertEveryFileWithOneWindowAtATime) {
    WriteBytes(ini, kCopyMode);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<std::string> files = MakeFiles("r" + std::to_string(round) + "_", 20);
        WindowWatch watch;
        std::vector<std::unique_ptr<wt::Process>> starts;
        for (const std::string& file : files) starts.push_back(std::make_unique<wt::Process>(exe, std::vector<std::string>{file}, dir));
        for (std::size_t n = 0; n < starts.size(); ++n) EXPECT_EQ(starts[n]->WaitExit(kRunTimeout), 0) << files[n];
        ExpectConverted(files, false);
        EXPECT_EQ(watch.MostAtOnce(), 1u);
    }
}

TEST_F(HandOver, AStartDuringTheClosingWaitIsConverted) {
    WriteBytes(ini, kCopyMode);
    // From the moment the last copy is there (the wait after the run) into the wait before the close.
    for (DWORD delay : {0u, 600u, 1200u, 1800u}) {
        SCOPED_TRACE("started " + std::to_string(delay) + " ms after the last copy");
        const std::string stem = "d" + std::to_string(delay) + "_";
        const std::vector<std::string> own = MakeFiles(stem + "own", 1);
        const std::vector<std::string> late = MakeFiles(stem + "late", 1);
        WindowWatch watch;
        wt::Process running(exe, own, dir);
        ASSERT_TRUE(Within(kRunTimeout, [&] { return Exists(Bak(own[0])); }));
        Sleep(delay);
        const bool stillRunning = running.Running();
        wt::Process later(exe, late, dir);
        EXPECT_EQ(later.WaitExit(kRunTimeout), 0);
        EXPECT_EQ(running.WaitExit(kRunTimeout), 0);
        ExpectConverted(late, false);
        EXPECT_EQ(watch.MostAtOnce(), 1u);
        std::cout << "[ info ] " << delay << " ms: the instance " << (stillRunning ? "was" : "was no longer")
                  << " running; the later start " << (watch.HadWindow(later.Id()) ? "ran itself" : "handed over")
                  << std::endl;
    }
}

TEST_F(HandOver, AStartWhileTheRecycleBinConfirmationIsUpIsConvertedAfterIt) {
    const std::vector<std::string> first = MakeFiles("f", 2);
    const std::vector<std::string> second = MakeFiles("s", 2);
    wt::Process running(exe, first, dir);
    long laterExit = -2;
    bool convertedWhileAsked = true;
    DWORD laterPid = 0;
    WindowWatch watch;
    {
        wt::DialogAnswerer answerer(running.Id(), IDYES, [&] {
            if (laterPid) return;
            wt::Process later(exe, second, dir);
            laterPid = later.Id();
            laterExit = later.WaitExit(kRunTimeout);
            Sleep(500);
            convertedWhileAsked = Exists(Bak(second[0])) || !Exists(first[0]);
        });
        EXPECT_EQ(running.WaitExit(kRunTimeout), 0);
        EXPECT_EQ(answerer.Seen().size(), 2u);
    }
    EXPECT_EQ(laterExit, 0) << "the later start ended, its files taken, while the question was up";
    EXPECT_FALSE(convertedWhileAsked) << "nothing of the later start converted, nothing recycled before the answer";
    ExpectConverted(first, true);
    ExpectConverted(second, true);
    EXPECT_FALSE(watch.HadWindow(laterPid));
}

// Presses keys in whatever window has the keyboard, as a person would.
void PressKeys(const std::vector<WORD>& keys) {
    for (WORD key : keys) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(150);
    }
}

HWND ChildWithText(HWND parent, const std::string& text) {
    for (const wt::Child& c : wt::ChildrenOf(parent)) {
        if (c.text == text) return c.hwnd;
    }
    return nullptr;
}

TEST_F(HandOver, AStartWhileTheSlotDialogIsOpenIsConvertedAfterItWithTheSlotInForceThen) {
    WriteBytes(ini, "[Option]\r\nCopyType=2\r\nMaskType=2\r\nMaskName2=Old\r\n");
    const std::vector<std::string> files = MakeFiles("s", 2);
    wt::Process running(exe, {}, dir);
    const HWND window = running.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    // The slot dialog, opened from the menu with the keyboard: Alt, down into the first menu, Enter.
    SetForegroundWindow(window);
    HWND dialog = nullptr;
    ASSERT_TRUE(Within(10000, [&] {
        if (!dialog) PressKeys({VK_MENU, VK_DOWN, VK_RETURN});
        for (HWND w : wt::WindowsOf(running.Id(), "TailswapForm")) {
            if (GetWindow(w, GW_OWNER) == window) dialog = w;
        }
        return dialog != nullptr;
    })) << "the slot dialog did not open";

    wt::Process later(exe, files, dir);
    EXPECT_EQ(later.WaitExit(kRunTimeout), 0);
    Sleep(1500);
    EXPECT_FALSE(Exists(dir + "\\s0.Old")) << "converted while the dialog was open";
    EXPECT_TRUE(IsWindowVisible(dialog));

    // Slot 2's text changes in the dialog; the extension in force stays the selected slot's
    // until another slot is chosen, so the files get that one.
    std::vector<HWND> edits;
    for (const wt::Child& c : wt::ChildrenOf(dialog)) {
        if (c.cls == "Edit") edits.push_back(c.hwnd);
    }
    ASSERT_EQ(edits.size(), 5u);
    const HWND edit2 = edits[1];
    SendMessageW(edit2, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"New"));
    const HWND change = ChildWithText(dialog, "変更");
    ASSERT_NE(change, nullptr);
    PostMessageW(change, BM_CLICK, 0, 0);
    EXPECT_TRUE(Within(kStart, [&] { return ReadBytes(dir + "\\s1.Old") == "s 1"; }));
    EXPECT_EQ(ReadBytes(dir + "\\s0.Old"), "s 0");
    EXPECT_EQ(ReadBytes(dir + "\\s1.Old"), "s 1");
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(running.Running());
}

TEST_F(HandOver, ASecondStartWithoutPathsBringsTheRunningWindowToTheFront) {
    wt::Process running(exe, {}, dir);
    const HWND window = running.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    // Minimised, and another program's window in front.
    ShowWindow(window, SW_MINIMIZE);
    const HWND other = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                       300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(Within(5000, [&] { return IsIconic(window) && GetForegroundWindow() == other; }))
        << "minimised " << IsIconic(window) << ", foreground " << GetForegroundWindow();

    wt::Process later(exe, {}, dir);
    EXPECT_EQ(later.WaitExit(kStart), 0);
    EXPECT_TRUE(Within(5000, [&] { return GetForegroundWindow() == window && !IsIconic(window); }))
        << "foreground " << GetForegroundWindow() << ", minimised " << IsIconic(window);
    EXPECT_TRUE(running.Running());
    EXPECT_EQ(wt::WindowsOf(later.Id(), "TailswapForm").size(), 0u);
    DestroyWindow(other);
}

// Run on a Japanese system and on an English one (wine.e2e.en.): Wine gives every program the
// test starts the test's own locale, so the whole run is in one language.
TEST_F(HandOver, AnInstanceThatNeitherTakesNorEndsLeavesTheLaterStartTellingHowManyFilesWereNotConverted) {
    const bool japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    // A folder where the settings file should be: the instance, closing, reports that it cannot
    // save and waits on that box; it takes nothing more and does not end.
    wt::MakeDirectory(ini);
    const std::vector<std::string> late = MakeFiles("late", 3);
    wt::Process running(exe, {}, dir);
    const HWND window = running.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Within(kStart, [&] { return !wt::WindowsOf(running.Id(), "#32770").empty(); }));

    wt::Process later(exe, late, dir);
    std::vector<wt::SeenDialog> told;
    {
        wt::DialogAnswerer answerer(later.Id(), IDOK);
        EXPECT_EQ(later.WaitExit(kRunTimeout), 1);
        told = answerer.Seen();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Tailswap");
    const std::string text = japanese ? "実行中の Tailswap が応答しないため、3 個のファイルを変換できませんでした。"
                                      : "The running Tailswap does not respond, so 3 file(s) could not be converted.";
    EXPECT_NE(told[0].text.find(text), std::string::npos) << told[0].text;
    for (const std::string& path : late) EXPECT_FALSE(Exists(Bak(path))) << path;

    wt::DialogAnswerer closer(running.Id(), IDOK);
    EXPECT_EQ(running.WaitExit(kStart), 0);
}

TEST_F(HandOver, TwoThousandFiveHundredRelativeNamesFromALongFolderNameAreHandedOverWholeAsOneBatch) {
    // 2,517 names of a command line, each made full in a folder of 175 characters: some 920 KB
    // of message, more than one message takes. Only a few of them are files: the program's pace
    // is 200 ms a converted file, and a missing one is counted and told at once, so the box's
    // count shows that every name arrived, in one batch, without minutes of waiting.
    std::string folder = dir + "\\";
    ASSERT_LT(folder.size(), 175u);
    folder += std::string(175 - folder.size(), 'n');
    wt::MakeDirectory(folder);
    WriteBytes(ini, kCopyMode);
    const auto isFile = [](int n) { return n == 1 || n % 500 == 0 || n == 2517; };
    std::vector<std::string> names;
    for (int n = 1; n <= 2517; ++n) {
        names.push_back("f" + std::to_string(10000 + n).substr(1));
        if (isFile(n)) WriteBytes(folder + "\\" + names.back() + ".t", std::to_string(n));
    }
    std::vector<std::string> args;
    for (const std::string& name : names) args.push_back(".\\" + name + ".t");

    wt::Process running(exe, {}, dir);
    ASSERT_NE(running.WaitMainWindow(kStart), nullptr);
    wt::DialogAnswerer answerer(running.Id(), IDOK);
    wt::Process later(exe, args, folder);
    ASSERT_EQ(later.WaitExit(kRunTimeout), 0);
    ASSERT_TRUE(Within(kRunTimeout, [&] { return !answerer.Seen().empty(); })) << "the batch did not end";
    const std::vector<wt::SeenDialog> told = answerer.Seen();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].text.find("2517 個のファイルのうち 7 個を変換しました"), std::string::npos) << told[0].text;
    EXPECT_NE(told[0].text.find(folder + "\\f0002.t"), std::string::npos) << "named as the later start meant it";
    for (int n = 1; n <= 2517; ++n) {
        if (!isFile(n)) continue;
        EXPECT_EQ(ReadBytes(folder + "\\" + names[n - 1] + ".Bak"), std::to_string(n)) << names[n - 1];
    }
    EXPECT_TRUE(running.Running());
}

// Plays a running instance that keeps the first `kept` parts of a hand-over and refuses the next:
// it holds the guard of the program's name and answers from a window of its own thread.
class RefusingInstance {
public:
    explicit RefusingInstance(int kept) : kept_(kept) {
        guard_ = CreateMutexW(nullptr, TRUE, L"Tailswap.exe");
        fresh_ = guard_ && GetLastError() != ERROR_ALREADY_EXISTS;
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(
            nullptr, 0,
            [](void* self) WINAPI -> DWORD {
                static_cast<RefusingInstance*>(self)->Run();
                return 0;
            },
            this, 0, nullptr);
        WaitForSingleObject(ready_, INFINITE);
    }
    ~RefusingInstance() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(ready_);
        ReleaseMutex(guard_);
        CloseHandle(guard_);
    }
    // Whether this test made the guard: no instance of an earlier test holds it.
    bool HoldsTheGuard() const { return fresh_; }
    int Asked() const { return asked_; }

private:
    static LRESULT CALLBACK Procedure(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<RefusingInstance*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (msg == WM_COPYDATA && self) return self->asked_++ < self->kept_ ? 0x54534850 : 0x54534844;
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(w, msg, wp, lp);
    }
    void Run() {
        WNDCLASSW cls{};
        cls.lpfnWndProc = Procedure;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"RefusingInstance";
        RegisterClassW(&cls);
        window_ = CreateWindowExW(0, cls.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetPropW(window_, L"Tailswap.HandOver", reinterpret_cast<HANDLE>(1));
        SetEvent(ready_);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        UnregisterClassW(cls.lpszClassName, cls.hInstance);
    }
    HANDLE guard_ = nullptr, ready_ = nullptr, thread_ = nullptr;
    HWND window_ = nullptr;
    const int kept_;
    bool fresh_ = false;
    std::atomic<int> asked_{0};
};

TEST_F(HandOver, AnInstanceThatRefusesTheFilesLeavesTheLaterStartSayingSoAtOnce) {
    // A list of one message, refused; and one of two parts whose second is refused: 2,517
    // relative names, made full in a folder of 175 characters. The names need no files: nothing
    // is converted.
    std::string folder = dir + "\\";
    folder += std::string(175 - folder.size(), 'n');
    wt::MakeDirectory(folder);
    std::vector<std::string> many;
    for (int n = 1; n <= 2517; ++n) many.push_back(".\\f" + std::to_string(10000 + n).substr(1) + ".t");
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::string from;
        int kept;
    } cases[] = {
        {"the only part refused", MakeFiles("r", 2), dir, 0},
        {"the second part refused", many, folder, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RefusingInstance instance(c.kept);
        ASSERT_TRUE(instance.HoldsTheGuard());
        wt::Process later(exe, c.files, c.from);
        std::vector<wt::SeenDialog> told;
        {
            wt::DialogAnswerer answerer(later.Id(), IDOK);
            // Well within the half minute after which a start gives up on an instance that does not answer.
            EXPECT_EQ(later.WaitExit(10000), 1);
            told = answerer.Seen();
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].caption, "Tailswap");
        const std::string count = std::to_string(c.files.size());
        EXPECT_NE(told[0].text.find("受け取りを拒んだため、" + count + " 個のファイルを変換できませんでした"), std::string::npos)
            << told[0].text;
        EXPECT_EQ(instance.Asked(), c.kept + 1) << "asked once: asking again would not change the answer";
    }
    for (const std::string& path : cases[0].files) EXPECT_FALSE(Exists(Bak(path))) << path;
}

// What a stray WM_COPYDATA can carry. The bytes are made here, not by the program's own code.
std::string Units(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}
// A list of texts as the program sends it: the count of its bytes first.
std::string List(const std::vector<std::wstring>& texts, bool terminated = true) {
    std::string bytes;
    for (const std::wstring& t : texts) bytes += Units(t) + std::string(2, '\0');
    bytes += std::string(2, '\0');
    if (!terminated) bytes.resize(bytes.size() - 4);
    const auto count = static_cast<std::uint32_t>(bytes.size());
    return std::string(reinterpret_cast<const char*>(&count), 4) + bytes;
}

LRESULT Send(HWND window, const std::string& bytes) {
    COPYDATASTRUCT data{0x54534831, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
    DWORD_PTR answer = 0xDEAD;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 30000, &answer)) {
        return -1;
    }
    return static_cast<LRESULT>(answer);
}

TEST_F(HandOver, AGarbledHandOverMessageIsRefusedAndTouchesNoFile) {
    WriteBytes(ini, kCopyMode);
    const std::vector<std::string> files = MakeFiles("g", 1);
    wt::Process running(exe, {}, dir);
    const HWND window = running.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);

    // A claim of the sender's making, as the program's own later start makes one.
    const std::wstring claim = L"Tailswap.HandOver." + std::to_wstring(GetCurrentProcessId()) + L".1";
    const HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, claim.c_str());
    ASSERT_NE(semaphore, nullptr);
    const std::wstring path = wt::W(files[0]);
    const std::string good = List({L"Tailswap.exe", claim, L"1/1", path});
    // Wine itself ends a process that is sent 2 MB or more by WM_COPYDATA, whatever the kind,
    // before its window procedure sees it; 1 MB is the most that shows the program's own bound.
    std::vector<std::wstring> many = {L"Tailswap.exe", claim, L"1/1"};
    while (many.size() * (path.size() + 1) * 2 < 1u << 20) many.push_back(path);
    const std::string oneMegabyte = List(many);
    // The file's name as it stands in the instance's current folder.
    const std::wstring relative = L".\\" + path.substr(path.rfind(L'\\') + 1);
    const LRESULT refused = 0x54534844;
    const std::tuple<const char*, std::string, LRESULT> garbage[] = {
        {"an odd byte count", good + 'x', refused},
        {"no terminator", List({L"Tailswap.exe", claim, L"1/1", path}, false), refused},
        {"cut short", good.substr(0, good.size() - 6), refused},
        {"a list with an empty first entry", List({L"", L"Tailswap.exe", claim, L"1/1", path}), refused},
        {"the path list starting with an empty entry", List({L"Tailswap.exe", claim, L"1/1", L"", path}), refused},
        {"no part", List({L"Tailswap.exe", claim, path}), refused},
        {"a relative name, which the instance would read in its own folder",
         List({L"Tailswap.exe", claim, L"1/1", relative}), refused},
        {"another program's name", List({L"Other.exe", claim, L"1/1", path}), 0},
        {"the last part of a hand-over whose first never came", List({L"Tailswap.exe", claim, L"2/2", path}), 0},
        {"1 MB, a well-formed list above the bound", oneMegabyte, refused},
    };
    const auto before = wt::Snapshot(dir);
    for (const auto& [what, bytes, answer] : garbage) {
        EXPECT_EQ(Send(window, bytes), answer) << what;
        EXPECT_TRUE(running.Running()) << what;
    }
    Sleep(1500);
    EXPECT_EQ(wt::Snapshot(dir), before);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << "the claim was taken";
    ReleaseSemaphore(semaphore, 1, nullptr);

    // The same message well formed is taken: what made the others fail was their garbage.
    EXPECT_EQ(Send(window, good), 0x54534854);
    EXPECT_TRUE(Within(kStart, [&] { return Exists(Bak(files[0])); }));
    CloseHandle(semaphore);
    EXPECT_TRUE(running.Running());
}

}  // namespace
