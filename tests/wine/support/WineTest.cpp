#include "WineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wt {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        ADD_FAILURE() << name << " is not set: run this under tests/wine/sandbox.sh";
        return std::string();
    }
    return value;
}

std::string ListFolder(const std::string& dir) {
    std::string names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names += name + "\n";
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

}  // namespace

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string SandboxDir() { return WindowsPath(Env("TAILSWAP_SANDBOX")); }

std::string ProgramPath() { return Env("TAILSWAP_EXE"); }

std::string NewTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = SandboxDir() + "\\work";
    CreateDirectoryA(dir.c_str(), nullptr);
    dir += "\\" + std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : dir) {
        if (c == '/') c = '_';
    }
    // A fresh folder every time, also when a previous run left one behind.
    std::string candidate = dir;
    for (int n = 2; Exists(candidate); ++n) candidate = dir + "." + std::to_string(n);
    MakeDirectory(candidate);
    return candidate;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << "cannot create " << path;
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

std::string ReadBytes(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<unreadable>";
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(f, buffer, sizeof(buffer), &n, nullptr) && n) bytes.append(buffer, n);
    CloseHandle(f);
    return bytes;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeDirectory(const std::string& path) {
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << "cannot create " << path;
}

void CopyProgramTo(const std::string& path) {
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), path.c_str(), FALSE)) << "cannot copy the program to " << path;
}

std::vector<std::string> TrashedNames() {
    std::vector<std::string> names;
    std::istringstream list(ListFolder(SandboxDir() + "\\home\\.local\\share\\Trash\\files"));
    for (std::string name; std::getline(list, name);) names.push_back(name);
    return names;
}

void EmptyTrash() {
    const std::string trash = SandboxDir() + "\\home\\.local\\share\\Trash";
    for (const char* sub : {"\\files", "\\info"}) {
        std::istringstream list(ListFolder(trash + sub));
        for (std::string name; std::getline(list, name);) DeleteFileA((trash + sub + "\\" + name).c_str());
    }
}

std::string IniValue(const std::string& file, const std::string& section, const std::string& key) {
    char value[4096];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value, sizeof(value), file.c_str());
    return value;
}

std::vector<std::string> IniKeys(const std::string& file, const std::string& section) {
    std::vector<char> buffer(65536);
    const DWORD n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                             static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::string> keys;
    for (DWORD i = 0; i < n;) {
        std::string key(&buffer[i]);
        i += static_cast<DWORD>(key.size()) + 1;
        keys.push_back(key);
    }
    return keys;
}

std::vector<HWND> WindowsOf(DWORD processId, const char* cls) {
    struct Search {
        DWORD pid;
        const char* cls;
        std::vector<HWND> found;
    } search{processId ? processId : GetCurrentProcessId(), cls, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            char name[64] = "";
            GetClassNameA(hwnd, name, sizeof(name));
            if (pid == s->pid && IsWindowVisible(hwnd) && std::string(name) == s->cls) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<Child> ChildrenOf(HWND parent) {
    std::vector<Child> children;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            Child c{hwnd, "", "", IsWindowVisible(hwnd) != FALSE};
            char text[1024] = "";
            GetClassNameA(hwnd, text, sizeof(text));
            c.cls = text;
            GetWindowTextA(hwnd, text, sizeof(text));
            c.text = text;
            reinterpret_cast<std::vector<Child>*>(param)->push_back(c);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

DialogAnswerer::DialogAnswerer(DWORD processId, int answer, std::function<void()> beforeAnswer)
    : pid_(processId), answer_(answer), beforeAnswer_(std::move(beforeAnswer)) {
    InitializeCriticalSection(&lock_);
    thread_ = CreateThread(
        nullptr, 0,
        [](void* self) WINAPI -> DWORD {
            static_cast<DialogAnswerer*>(self)->Watch();
            return 0;
        },
        this, 0, nullptr);
}

DialogAnswerer::~DialogAnswerer() {
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    DeleteCriticalSection(&lock_);
}

std::vector<SeenDialog> DialogAnswerer::Seen() {
    EnterCriticalSection(&lock_);
    std::vector<SeenDialog> copy = seen_;
    LeaveCriticalSection(&lock_);
    return copy;
}

void DialogAnswerer::Watch() {
    while (!stop_) {
        for (HWND dialog : WindowsOf(pid_, "#32770")) {
            bool known = false;
            for (HWND h : answered_) known = known || h == dialog;
            if (known && IsWindow(dialog)) continue;
            SeenDialog seen;
            char caption[512] = "";
            GetWindowTextA(dialog, caption, sizeof(caption));
            seen.caption = caption;
            EnumChildWindows(
                dialog,
                [](HWND child, LPARAM param) CALLBACK -> BOOL {
                    char cls[32] = "";
                    GetClassNameA(child, cls, sizeof(cls));
                    if (lstrcmpiA(cls, "Static") == 0) {
                        char text[2048] = "";
                        GetWindowTextA(child, text, sizeof(text));
                        auto* out = reinterpret_cast<std::string*>(param);
                        if (*text) *out += (out->empty() ? "" : "|") + std::string(text);
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&seen.text));
            EnterCriticalSection(&lock_);
            seen_.push_back(seen);
            LeaveCriticalSection(&lock_);
            answered_.push_back(dialog);
            if (beforeAnswer_) beforeAnswer_();
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED), 0);
        }
        Sleep(50);
    }
}

Process::Process(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir) {
    std::string line = "\"" + exe + "\"";
    for (const std::string& arg : args) line += " \"" + arg + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workDir.empty() ? nullptr : workDir.c_str(), &si, &info_)) {
        ADD_FAILURE() << "cannot start " << line << " (error " << GetLastError() << ")";
    }
}

Process::~Process() {
    if (!info_.hProcess) return;
    if (Running()) {
        for (HWND w : WindowsOf(Id(), "TailswapForm")) PostMessageA(w, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(info_.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 1);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
}

long Process::WaitExit(DWORD ms) {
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
        if (!Running()) return nullptr;
        Sleep(50);
    }
    return nullptr;
}

}  // namespace wt
