// How long a program takes from its start to its window on the screen: starts PROGRAM, waits
// for a visible top-level window of its process (shown, so mapped on the display), prints the
// milliseconds from the start, then closes that window and waits for the program to end.
//   ShowTime.exe PROGRAM
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD process;
    HWND found;
};

HWND VisibleWindowOf(DWORD process) {
    Search search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->process || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Under Wine the desktop is a process of its own (explorer.exe) that starts with the first
    // window of a session and ends with the last: held here, it is up before the start, as the
    // desktop always is on Windows, and neither program pays for its start.
    GetDesktopWindow();
    Sleep(200);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start: error %lu\n", GetLastError());
        return 1;
    }
    HWND window = nullptr;
    for (int tries = 0; !window && tries < 20000; ++tries) {
        window = VisibleWindowOf(process.dwProcessId);
        if (!window) Sleep(1);
    }
    QueryPerformanceCounter(&now);
    if (!window) {
        std::printf("no window\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    std::printf("%.0f\n", static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
