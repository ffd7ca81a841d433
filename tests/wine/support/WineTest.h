#pragma once
// What the tests that run under Wine share: a folder per test inside the sandbox, files as
// bytes, the sandbox's trash, starting programs and answering the dialogs they show.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wt {

// Paths and texts are UTF-8 here and UTF-16 at every Windows call, converted by the system's
// own UTF-8 code page rather than by the program's converter.
std::wstring W(const std::string& utf8);
std::string U8(const std::wstring& wide);
// Whether two paths are spelled alike but for case, as the file system compares names.
bool SamePath(const std::string& a, const std::string& b);
// A window's text as GetWindowTextW reads it.
std::string WindowTextOf(HWND hwnd);

// The sandbox's folder as a Windows path (Z:\...), from TAILSWAP_SANDBOX.
std::string SandboxDir();
// Unix path to Windows path on drive Z:.
std::string WindowsPath(const std::string& unixPath);
// Windows path on drive Z: to Unix path (Z:\a\b gives /a/b).
std::string UnixPath(const std::string& windowsPath);
// Runs a Unix shell command through Wine's start /unix, as the sandbox's user (root in CI: it may
// mount); true when it exits 0.
bool UnixShell(const std::string& command);
// Presses `keys` (xdotool's names, space-separated: "R a r Tab Return") on the sandbox's real
// keyboard, with the pointer over `window` and the X input focus given to it; they reach it once
// its thread takes its messages. False when xdotool failed.
bool PressKeys(HWND window, const std::string& keys);
// The program under test (TAILSWAP_EXE).
std::string ProgramPath();
// Whether `done` holds within `ms`, asked every 50 ms.
bool Within(DWORD ms, const std::function<bool()>& done);
// Ctrl+Z through the system's input queue, to the window in the foreground.
void PressCtrlZ();

// A new empty folder inside the sandbox, named after the running test.
std::string NewTestFolder();

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
void MakeDirectory(const std::string& path);
void CopyProgramTo(const std::string& path);
// %APPDATA%\Tailswap\Tailswap.INI: where every program named Tailswap.exe keeps its settings
// when its folder takes no files, and reads them where there is no file beside it.
std::string UserSettingsCopy();

// The names in `dir` that match `pattern` ("." and ".." left out): the one folder listing of the
// tests; Snapshot below adds the bytes and the subfolders.
std::set<std::string> NamesIn(const std::string& dir, const std::string& pattern = "*");
// File names in the sandbox's trash, sorted.
std::vector<std::string> TrashedNames();
void EmptyTrash();
// For its life, a file stands where the sandbox's trash folder is (the folder set aside): the
// Recycle Bin is then no folder. Wine makes a missing trash folder when a process first needs
// it, so this is made before the test's process asks the bin anything.
class TrashReplacedByAFile {
public:
    TrashReplacedByAFile();
    ~TrashReplacedByAFile();
    TrashReplacedByAFile(const TrashReplacedByAFile&) = delete;
    TrashReplacedByAFile& operator=(const TrashReplacedByAFile&) = delete;
    bool Ok() const { return ok_; }

private:
    std::string trash_;
    bool ok_ = false;
};
// Every file in the trash as "Windows path it was deleted from=bytes", sorted.
std::vector<std::string> TrashContents();
// Removes the trash's items deleted from `path` (Windows path), as a user emptying them would.
void RemoveFromTrash(const std::string& path);

// The keys of section Option in the order the program writes them.
inline const std::vector<std::string> kOptionKeys = {"MaskType",  "MaskName1", "MaskName2", "MaskName3",
                                                     "MaskName4", "MaskName5", "CopyType"};

// One value of a settings file as the profile functions read it; "<missing>" when absent.
std::string IniValue(const std::string& file, const std::string& section, const std::string& key);
// The keys of one section, in file order.
std::vector<std::string> IniKeys(const std::string& file, const std::string& section);

// Runs `undo` when it goes: what a test set up outside its folder (a mount, a file of the
// sandbox's user, a program started) is put back however the test ends.
class AtEnd {
public:
    explicit AtEnd(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~AtEnd() {
        if (undo_) undo_();
    }
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    std::function<void()> undo_;
};

// A Unix mount on `unixPoint` made by the shell command `mount` (see UnixShell), unmounted when
// it goes; Made() tells whether the command succeeded.
class Mount {
public:
    Mount(const std::string& mount, const std::string& unixPoint);
    ~Mount();
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool Made() const { return made_; }

private:
    std::string point_;
    bool made_;
};

// A thread of its own running `body`; Join, or the destructor, waits for it to end.
class Thread {
public:
    explicit Thread(std::function<void()> body);
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    void Join();

private:
    std::function<void()> body_;
    HANDLE handle_ = nullptr;
};

// A dialog seen by DialogAnswerer: class #32770 (message boxes, the shell's confirmation).
struct SeenDialog {
    std::string caption;
    std::string text;  // the static texts, joined by "|"
};

// Watches for dialogs of one process (0: this process) and answers each with `answer`
// (IDYES, IDNO, IDOK ...) from its own thread.
class DialogAnswerer {
public:
    // `beforeAnswer` runs on the watching thread while each dialog is still up.
    DialogAnswerer(DWORD processId, int answer, std::function<void()> beforeAnswer = nullptr);
    // Answers each dialog as `choose` says from what it shows.
    DialogAnswerer(DWORD processId, std::function<int(const SeenDialog&)> choose);
    ~DialogAnswerer();
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    std::vector<SeenDialog> Seen();

private:
    void Watch();
    DWORD pid_;
    int answer_;
    std::function<void()> beforeAnswer_;
    std::function<int(const SeenDialog&)> choose_;
    std::atomic<bool> stop_{false};
    std::vector<SeenDialog> seen_;
    std::vector<HWND> answered_;
    CRITICAL_SECTION lock_;
    std::optional<Thread> thread_;  // started once the rest is ready
};

// The slot dialog's refusals of typed characters among `seen`: exactly `count` boxes, each the
// one message that names the characters no extension may hold.
void ExpectCharacterRefusals(const std::vector<SeenDialog>& seen, std::size_t count);

// A started program.
class Process {
public:
    Process(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return info_.dwProcessId; }
    // The exit code, or -1 when it still runs after `ms`.
    long WaitExit(DWORD ms);
    // The program's main window once it is visible; nullptr after `ms`.
    HWND WaitMainWindow(DWORD ms);
    bool Running();

private:
    PROCESS_INFORMATION info_{};
};

// Collects the top-level visible windows of a process whose class is `cls`.
std::vector<HWND> WindowsOf(DWORD processId, const char* cls);

// A child window's class and text, for reading another process's window.
struct Child {
    HWND hwnd;
    std::string cls, text;
    bool visible;
};
std::vector<Child> ChildrenOf(HWND parent);

// A fresh folder holding a copy of the program as Tailswap.exe, its settings file path, an
// empty trash, and no user's copy of the settings left by another test.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = NewTestFolder();
        exe = dir + "\\Tailswap.exe";
        ini = dir + "\\Tailswap.INI";
        CopyProgramTo(exe);
        EmptyTrash();
        DeleteFileW(W(UserSettingsCopy()).c_str());
    }
    std::string dir, exe, ini;
};

}  // namespace wt

namespace wt {

// Every entry under `dir`, by path relative to it: a file's bytes, or "<folder>".
std::map<std::string, std::string> Snapshot(const std::string& dir);

// What a batch run on the files under `dir` broke of the program's promise, empty when it kept
// it. The judge is the core's own check, the one of the engine's table and fuzzer, handed `dir`
// and the sandbox's trash as its fake file system holds them. `before` is Snapshot(dir) taken
// before the run, `named` the paths of the files the batch named (a name that no listing shows,
// such as a short name, counts for nothing), `ext` the run's extension, `byTheTest` the paths of
// the files the test itself removed or added while the batch ran.
// `trashBefore` is TrashContents() taken with `before` where the trash held items then: they
// count for nothing.
std::string BrokenPromise(const std::string& dir, const std::map<std::string, std::string>& before,
                          const std::vector<std::string>& named, const std::string& ext,
                          const std::vector<std::string>& byTheTest = {},
                          const std::vector<std::string>& trashBefore = {});

// A folder of files named by people, and the ones handed to the program.
struct NamesCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes; "<folder>" makes one
    std::vector<std::string> named;                          // relative paths given to the program
};
// Names that the ANSI code page cannot hold or would mistake, each beside the files that a
// best-fit reading would reach instead.
const std::vector<NamesCase>& NamesCases();

// A case laid out in its own folder under `dir`, with an empty trash.
struct LaidOutCase {
    std::string folder;
    std::map<std::string, std::string> before;  // the folder's snapshot
    std::vector<std::string> paths;             // the named files' full paths
};
LaidOutCase LayOut(const std::string& dir, const NamesCase& c);

// After a replace-mode run answered Yes: the promise is kept, and beyond it each named file is
// gone, its bytes are under the "Bak" name beside it and its name is in the trash; every other
// file is as it was.
void ExpectOnlyTheNamedFilesConverted(const std::string& dir, const NamesCase& c,
                                      const std::map<std::string, std::string>& before);

}  // namespace wt
