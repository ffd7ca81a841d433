// Times a batch and its undo as a person runs them, for bench/undo.sh:
//   UndoTime.exe batch PROGRAM LIST   runs PROGRAM on the files named in LIST (one Windows path a
//                                     line), answers every dialog Yes, prints the milliseconds
//                                     from its start to its end
//   UndoTime.exe undo PROGRAM LIST    starts PROGRAM without files, presses Ctrl+Z in its window,
//                                     answers the question Yes and prints the milliseconds from
//                                     that answer until no file named in LIST (the copies) is
//                                     left, then answers any box and closes the window
// A line "error ..." instead of a figure says why there is none.
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PathList.h"

namespace {

struct Search {
    DWORD process;
    const wchar_t* cls;
    std::vector<HWND> found;
};

std::vector<HWND> WindowsOf(DWORD process, const wchar_t* cls) {
    Search search{process, cls, {}};
    EnumWindows(
        [](HWND window, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = L"";
            GetClassNameW(window, name, 64);
            if (owner == s->process && IsWindowVisible(window) && lstrcmpiW(name, s->cls) == 0) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Answers each question and box of `process` once with `answer`; the number answered so far.
// The shell's own progress window (a dialog with a Cancel button only) is left alone, and so is
// every dialog whose caption is not `caption` where one is given (the program's own boxes).
struct Answerer {
    Answerer(DWORD p, int a, std::wstring c = L"") : process(p), answer(a), caption(std::move(c)) {}
    DWORD process;
    int answer;
    std::wstring caption;
    std::vector<HWND> answered;
    std::size_t boxes = 0;  // those with an OK button: a message box, not a question
    std::wstring lastBox;   // the last one's texts
    std::size_t Poll() {
        for (HWND dialog : WindowsOf(process, L"#32770")) {
            bool known = false;
            for (HWND h : answered) known = known || h == dialog;
            const bool box = GetDlgItem(dialog, IDOK) != nullptr;
            wchar_t title[256] = L"";
            GetWindowTextW(dialog, title, 256);
            if (known || (!box && GetDlgItem(dialog, IDYES) == nullptr) || (!caption.empty() && caption != title)) continue;
            answered.push_back(dialog);
            if (box) {
                ++boxes;
                lastBox.clear();
                for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                    wchar_t text[512] = L"";
                    GetWindowTextW(child, text, 512);
                    lastBox += std::wstring(text) + L" ";
                }
            }
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(box ? IDOK : answer, BN_CLICKED), 0);
        }
        return answered.size();
    }
};

double Ms(const LARGE_INTEGER& from) {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool Start(const std::wstring& program, const std::vector<std::wstring>& args, PROCESS_INFORMATION& started) {
    std::wstring command = L"\"" + program + L"\"";
    for (const std::wstring& arg : args) command += L" \"" + arg + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started) != FALSE;
}

bool Stands(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::size_t Standing(const std::vector<std::wstring>& paths) {
    std::size_t n = 0;
    for (const std::wstring& path : paths) n += Stands(path) ? 1 : 0;
    return n;
}

int Batch(const std::wstring& program, const std::vector<std::wstring>& files) {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    PROCESS_INFORMATION started{};
    if (!Start(program, files, started)) return std::printf("error: cannot start (%lu)\n", GetLastError()), 1;
    Answerer answerer(started.dwProcessId, IDYES);
    while (WaitForSingleObject(started.hProcess, 20) == WAIT_TIMEOUT) answerer.Poll();
    std::printf("%.0f\n", Ms(start));
    return 0;
}

void PressCtrlZ() {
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

int Undo(const std::wstring& program, const std::vector<std::wstring>& copies) {
    PROCESS_INFORMATION started{};
    if (!Start(program, {}, started)) return std::printf("error: cannot start (%lu)\n", GetLastError()), 1;
    HWND window = nullptr;
    for (int tries = 0; !window && tries < 3000; ++tries) {
        const auto found = WindowsOf(started.dwProcessId, L"TailswapForm");
        if (!found.empty()) window = found.front();
        else Sleep(10);
    }
    if (!window) return std::printf("error: no window\n"), 1;
    for (int tries = 0; GetForegroundWindow() != window && tries < 200; ++tries) {
        SetForegroundWindow(window);
        Sleep(50);
    }
    PressCtrlZ();
    // The question and the boxes carry the program's name as their caption; the shell's progress
    // does not.
    Answerer answerer(started.dwProcessId, IDYES, L"Tailswap");
    LARGE_INTEGER yes{};
    for (int tries = 0; answerer.Poll() == 0; ++tries) {
        if (tries > 2000) return std::printf("error: no question\n"), 1;
        Sleep(5);
    }
    QueryPerformanceCounter(&yes);
    // Polled while the dialogs after it are answered: a box of files left ends the undo too. The
    // copies go in their order, and each look starts at the first one still there, so that the
    // looking costs the undo little.
    std::size_t first = 0;
    for (;;) {
        while (first < copies.size() && !Stands(copies[first])) ++first;
        if (first == copies.size()) break;
        answerer.Poll();
        if (answerer.boxes > 0 || WaitForSingleObject(started.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(5);
    }
    const double ms = Ms(yes);
    const std::size_t left = Standing(copies);
    if (left > 0) {
        // The box's words, for the reason; the console takes UTF-8.
        const std::wstring& told = answerer.lastBox;
        std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, told.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, told.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
        for (char& c : utf8) c = c == '\n' || c == '\r' ? ' ' : c;
        std::printf("error: %zu of %zu copies left; box: %s\n", left, copies.size(), utf8.c_str());
    }
    else std::printf("%.0f\n", ms);
    Sleep(500);
    answerer.Poll();
    PostMessageW(window, WM_CLOSE, 0, 0);
    while (WaitForSingleObject(started.hProcess, 50) == WAIT_TIMEOUT) answerer.Poll();
    return left > 0 ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    const std::wstring what = argv[1];
    const std::vector<std::wstring> list = ReadPathList(argv[3]);
    if (what == L"batch") return Batch(argv[2], list);
    if (what == L"undo") return Undo(argv[2], list);
    return 2;
}
