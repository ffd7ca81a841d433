/*
 * Gives the Wine tests their hands and eyes: it converts text, reads and writes files, runs Unix
 * commands, presses keys, and starts and watches programs. Paths begin at the sandbox folder named
 * by the environment, and most helpers turn them to UTF-16 just before a Windows call. Failures of
 * setup are recorded with the test framework, while simple queries answer with an empty or marker
 * value. Window searches go through WindowsOf, which both Process and DialogAnswerer poll. Objects
 * that change something outside themselves, such as a mount or the trash folder, put it back in
 * their destructors.
 */
#include "WineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace wt {

namespace {

// An empty variable counts as unset. The failure is recorded without stopping the test, so the
// caller goes on with an empty string.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        ADD_FAILURE() << name << " is not set: run this under tests/wine/sandbox.sh";
        return std::string();
    }
    return value;
}

}  // namespace

// The first call counts the UTF-16 units and the second fills them in. The length is passed
// explicitly, so no terminator is counted, and empty text returns early because the call fails on
// a length of 0.
std::wstring W(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string U8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    // With CP_UTF8 the last two arguments, the default character and its flag, must be null or the
    // call fails.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Compares the spelling only, by ordinal value with case ignored: "Z:\A" equals "z:\a", but a path
// written with forward slashes does not equal the same one with backslashes.
bool SamePath(const std::string& a, const std::string& b) {
    const std::wstring wa = W(a), wb = W(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

std::string WindowTextOf(HWND hwnd) {
    // One more unit than the length makes room for the terminator that GetWindowTextW writes; the
    // resize to the count it returns drops it again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return U8(text);
}

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string UnixPath(const std::string& windowsPath) {
    // Drops the first two characters, the drive and its colon, whatever the letter is. A string
    // shorter than that makes substr throw.
    std::string path = windowsPath.substr(2);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// The command's status comes back through a file: the script runs the command, then writes $? to
// `done`, which is read here once it appears. Both names are fixed within the sandbox, so calls
// must not overlap.
bool UnixShell(const std::string& command) {
    const std::string dir = SandboxDir();
    const std::string script = dir + "\\unix-shell.sh", done = dir + "\\unix-shell.rc";
    // A result left by an earlier call would otherwise end the wait below at once and be taken for
    // this command's.
    DeleteFileW(W(done).c_str());
    WriteBytes(script, command + "\necho $? > '" + UnixPath(done) + "'\n");
    {
        Process start("C:\\windows\\system32\\start.exe", {"/wait", "/unix", "/bin/sh", UnixPath(script)}, dir);
        start.WaitExit(30000);
    }
    // The result file may show up after start.exe has ended, so it is given up to 300 waits of 10
    // ms, about 3 seconds more.
    for (int i = 0; i < 300 && !Exists(done); ++i) Sleep(10);
    const bool ok = Exists(done) && ReadBytes(done) == "0\n";
    DeleteFileW(W(script).c_str());
    DeleteFileW(W(done).c_str());
    return ok;
}

// `made_` holds the outcome of the mount command, so the destructor unmounts only what this object
// mounted.
Mount::Mount(const std::string& mount, const std::string& unixPoint) : point_(unixPoint), made_(UnixShell(mount)) {}

Mount::~Mount() {
    if (made_) UnixShell("umount '" + point_ + "'");
}

bool PressKeys(HWND window, const std::string& keys) {
    // Wine keeps the X window of each top-level window under this property.
    const auto x = reinterpret_cast<UINT_PTR>(GetPropW(window, L"__wine_x11_whole_window"));
    if (!x) return false;
    const std::string id = std::to_string(x);
    // One xdotool command does it all in order: --sync waits for the focus to arrive before the
    // keys are sent, 30 ms apart.
    return UnixShell("xdotool mousemove --window " + id + " 2 2 windowfocus --sync " + id + " key --delay 30 " + keys);
}

// Asks once more when the time is up, so 0 still asks once and 100 asks at 0, 50 and 100 ms. Time
// spent inside `done` is not counted.
bool Within(DWORD ms, const std::function<bool()>& done) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (done()) return true;
        Sleep(50);
    }
    return done();
}

void PressCtrlZ() {
    // Ctrl goes down first and comes up last, so that Z is pressed and released while it is held.
    const WORD keys[][2] = {{VK_CONTROL, 0}, {'Z', 0}, {'Z', KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}};
    for (const auto& key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key[0];
        input.ki.dwFlags = key[1];
        SendInput(1, &input, sizeof(INPUT));
        Sleep(50);
    }
}

std::string SandboxDir() { return WindowsPath(Env("TAILSWAP_SANDBOX")); }

std::string ProgramPath() { return Env("TAILSWAP_EXE"); }

std::string NewTestFolder() {
    // Null outside a running test, so this may only be called from within one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = SandboxDir() + "\\work";
    CreateDirectoryW(W(dir).c_str(), nullptr);
    dir += "\\" + std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : dir) {
        // Parameterised tests have a slash in their names, which would be read as a path
        // separator: "Suite.Name/0" becomes "Suite.Name_0".
        if (c == '/') c = '_';
    }
    // A fresh folder every time, also when a previous run left one behind.
    std::string candidate = dir;
    // The first free name wins: the plain one, then the same with ".2", ".3" and so on.
    for (int n = 2; Exists(candidate); ++n) candidate = dir + "." + std::to_string(n);
    MakeDirectory(candidate);
    return candidate;
}

// Replaces the whole content of an existing file. A failed ASSERT_NE leaves only this function, so
// the caller still runs on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE f = CreateFileW(W(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << "cannot create " << path;
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

std::string ReadBytes(const std::string& path) {
    HANDLE f = CreateFileW(W(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A missing file, or one that cannot be opened for reading, gives this marker, which keeps it
    // apart from an empty file.
    if (f == INVALID_HANDLE_VALUE) return "<unreadable>";
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(f, buffer, sizeof(buffer), &n, nullptr) && n) bytes.append(buffer, n);
    CloseHandle(f);
    return bytes;
}

bool Exists(const std::string& path) { return GetFileAttributesW(W(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    const DWORD a = GetFileAttributesW(W(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeDirectory(const std::string& path) {
    ASSERT_TRUE(CreateDirectoryW(W(path).c_str(), nullptr)) << "cannot create " << path;
}

void CopyProgramTo(const std::string& path) {
    ASSERT_TRUE(CopyFileW(W(ProgramPath()).c_str(), W(path).c_str(), FALSE)) << "cannot copy the program to " << path;
}

std::string UserSettingsCopy() {
    wchar_t appData[MAX_PATH] = L"";
    EXPECT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u) << "no APPDATA";
    return U8(appData) + "\\Tailswap\\Tailswap.INI";
}

std::set<std::string> NamesIn(const std::string& dir, const std::string& pattern) {
    std::set<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(W(dir + "\\" + pattern).c_str(), &data);
    // A missing folder and a pattern without a match both give an empty set.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = U8(data.cFileName);
        if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::vector<std::string> TrashedNames() {
    const std::set<std::string> names = NamesIn(SandboxDir() + "\\home\\.local\\share\\Trash\\files");
    return std::vector<std::string>(names.begin(), names.end());
}

void EmptyTrash() {
    const std::string trash = SandboxDir() + "\\home\\.local\\share\\Trash";
    for (const char* sub : {"\\files", "\\info"}) {
        for (const std::string& name : NamesIn(trash + sub)) DeleteFileW(W(trash + sub + "\\" + name).c_str());
    }
}

TrashReplacedByAFile::TrashReplacedByAFile() : trash_(SandboxDir() + "\\home\\.local\\share\\Trash") {
    // When the folder cannot be set aside, `ok_` stays false and the destructor leaves everything
    // as it is.
    if (!MoveFileW(W(trash_).c_str(), W(trash_ + ".aside").c_str())) return;
    WriteBytes(trash_, "a file where the trash folder would be");
    ok_ = true;
}

TrashReplacedByAFile::~TrashReplacedByAFile() {
    if (!ok_) return;
    DeleteFileW(W(trash_).c_str());
    MoveFileW(W(trash_ + ".aside").c_str(), W(trash_).c_str());
}

std::string IniValue(const std::string& file, const std::string& section, const std::string& key) {
    wchar_t value[4096];
    // The default comes back only for an absent key; a key with an empty value gives an empty
    // string.
    GetPrivateProfileStringW(W(section).c_str(), W(key).c_str(), L"<missing>", value, 4096, W(file).c_str());
    return U8(value);
}

std::vector<std::string> IniKeys(const std::string& file, const std::string& section) {
    std::vector<wchar_t> buffer(65536);
    // A null key name asks for all key names of the section, each ended by a zero. The loop steps
    // over name and zero together: a key of 8 characters moves `i` on by 9.
    const DWORD n = GetPrivateProfileStringW(W(section).c_str(), nullptr, L"", buffer.data(),
                                             static_cast<DWORD>(buffer.size()), W(file).c_str());
    std::vector<std::string> keys;
    for (DWORD i = 0; i < n;) {
        const std::wstring key(&buffer[i]);
        i += static_cast<DWORD>(key.size()) + 1;
        keys.push_back(U8(key));
    }
    return keys;
}

std::vector<HWND> WindowsOf(DWORD processId, const char* cls) {
    struct Search {
        DWORD pid;
        const char* cls;
        std::vector<HWND> found;
    } search{processId ? processId : GetCurrentProcessId(), cls, {}};
    // EnumWindows calls back before it returns, so the address of the local `search` stays valid
    // throughout. Returning TRUE keeps the enumeration going.
    EnumWindows(
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            char name[64] = "";
            GetClassNameA(hwnd, name, sizeof(name));  // class names here are ASCII
            if (pid == s->pid && IsWindowVisible(hwnd) && std::string(name) == s->cls) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<Child> ChildrenOf(HWND parent) {
    std::vector<Child> children;
    // EnumChildWindows also goes down into the children of children, so the list holds all
    // descendants and not only the direct ones.
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            Child c{hwnd, "", "", IsWindowVisible(hwnd) != FALSE};
            char cls[256] = "";
            GetClassNameA(hwnd, cls, sizeof(cls));
            c.cls = cls;
            c.text = WindowTextOf(hwnd);
            reinterpret_cast<std::vector<Child>*>(param)->push_back(c);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

Thread::Thread(std::function<void()> body) : body_(std::move(body)) {
    // The new thread gets `this` and runs `body_`, so the object must stay at its address until
    // the thread ends; it cannot be copied.
    handle_ = CreateThread(
        nullptr, 0,
        [](void* self) WINAPI -> DWORD {
            static_cast<Thread*>(self)->body_();
            return 0;
        },
        this, 0, nullptr);
    if (!handle_) ADD_FAILURE() << "cannot start a thread (error " << GetLastError() << ")";
}

void Thread::Join() {
    if (!handle_) return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    // Cleared so that a second Join, or the destructor after a Join, does nothing.
    handle_ = nullptr;
}

DialogAnswerer::DialogAnswerer(DWORD processId, int answer, std::function<void()> beforeAnswer)
    : pid_(processId), answer_(answer), beforeAnswer_(std::move(beforeAnswer)) {
    // The lock must exist before the thread starts, as Watch enters it for the first dialog it
    // finds.
    InitializeCriticalSection(&lock_);
    thread_.emplace([this] { Watch(); });
}

DialogAnswerer::DialogAnswerer(DWORD processId, std::function<int(const SeenDialog&)> choose)
    : pid_(processId), answer_(0), choose_(std::move(choose)) {
    InitializeCriticalSection(&lock_);
    thread_.emplace([this] { Watch(); });
}

DialogAnswerer::~DialogAnswerer() {
    // The order matters: the flag lets Watch leave its loop, the reset joins the thread, and only
    // then can the lock be deleted. A callback that is still running holds the destructor up until
    // it returns.
    stop_ = true;
    thread_.reset();
    DeleteCriticalSection(&lock_);
}

std::vector<SeenDialog> DialogAnswerer::Seen() {
    EnterCriticalSection(&lock_);
    // Copied under the lock, because the watching thread may be adding an entry at the same
    // moment.
    std::vector<SeenDialog> copy = seen_;
    LeaveCriticalSection(&lock_);
    return copy;
}

void DialogAnswerer::Watch() {
    while (!stop_) {
        for (HWND dialog : WindowsOf(pid_, "#32770")) {
            bool known = false;
            // The answer is only posted, so a dialog can still be up on the next pass 50 ms later;
            // without this list it would be recorded and answered twice. Only the watching thread
            // uses `answered_`, so it needs no lock.
            for (HWND h : answered_) known = known || h == dialog;
            if (known && IsWindow(dialog)) continue;
            SeenDialog seen;
            seen.caption = WindowTextOf(dialog);
            EnumChildWindows(
                dialog,
                [](HWND child, LPARAM param) CALLBACK -> BOOL {
                    char cls[32] = "";
                    GetClassNameA(child, cls, sizeof(cls));
                    if (lstrcmpiA(cls, "Static") == 0) {
                        const std::string text = WindowTextOf(child);
                        auto* out = reinterpret_cast<std::string*>(param);
                        // Empty statics add no separator: the texts "a", "" and "b" give "a|b".
                        if (!text.empty()) *out += (out->empty() ? "" : "|") + text;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen.text));
            EnterCriticalSection(&lock_);
            // Recorded before the answer goes out, so a test that sees the dialog closed by it
            // already finds it in Seen(). The lock is released before the callbacks run, which may
            // therefore call Seen() themselves.
            seen_.push_back(seen);
            LeaveCriticalSection(&lock_);
            answered_.push_back(dialog);
            if (beforeAnswer_) beforeAnswer_();
            // Looks to the dialog like a click on the button with that id. Posting does not wait
            // for the dialog to handle it.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(choose_ ? choose_(seen) : answer_, BN_CLICKED), 0);
        }
        Sleep(50);
    }
}

void ExpectCharacterRefusals(const std::vector<SeenDialog>& seen, std::size_t count) {
    // Stops here on a wrong count; with a `count` of 0 the loop has nothing to check.
    ASSERT_EQ(seen.size(), count);
    for (const SeenDialog& d : seen) {
        EXPECT_EQ(d.caption, "確認");
        EXPECT_NE(d.text.find("この文字は拡張子に使えません。"), std::string::npos) << d.text;
        EXPECT_NE(d.text.find("/:,;?<>|"), std::string::npos) << d.text;
    }
}

Process::Process(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir) {
    std::string line = "\"" + exe + "\"";
    // Each argument is put in quotes, so one with spaces stays whole.
    for (const std::string& arg : args) line += " \"" + arg + "\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    // CreateProcessW may write into its command line, so it gets a buffer of its own that can be
    // changed.
    std::wstring wideLine = W(line);
    if (!CreateProcessW(W(exe).c_str(), wideLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workDir.empty() ? nullptr : W(workDir).c_str(), &si, &info_)) {
        ADD_FAILURE() << "cannot start " << line << " (error " << GetLastError() << ")";
    }
}

Process::~Process() {
    // Null when the program never started, and then there is nothing to close.
    if (!info_.hProcess) return;
    if (Running()) {
        // The program is first asked to close through its windows, and is ended by force only if
        // it still runs 10 seconds later.
        for (HWND w : WindowsOf(Id(), "TailswapForm")) PostMessageW(w, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 1);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
}

long Process::WaitExit(DWORD ms) {
    // A program that never started gives -1 too.
    if (!info_.hProcess || WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
}

bool Process::Running() { return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

HWND Process::WaitMainWindow(DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        const std::vector<HWND> found = WindowsOf(Id(), "TailswapForm");
        if (!found.empty()) return found.front();
        // Gives up at once when the program has ended, rather than waiting out the time.
        if (!Running()) return nullptr;
        Sleep(50);
    }
    return nullptr;
}

}  // namespace wt
