// The yardstick for Tailswap's time per file: a window that does for each file only what a run
// must, and nothing else: look at the file, show its name, wait 200 ms, copy it beside itself
// under the extension "Bak", repaint.
//   BareRun.exe FILE...
#include <windows.h>

#include <string>

namespace {

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::wstring Target(const std::wstring& path) {
    const size_t mark = path.find_last_of(L".\\:");
    const size_t keep = mark != std::wstring::npos && path[mark] == L'.' ? mark : path.size();
    return path.substr(0, keep) + L".Bak";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = instance;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"BareRun";
    RegisterClassW(&cls);
    const HWND window = CreateWindowW(L"BareRun", L"BareRun", WS_OVERLAPPEDWINDOW, 20, 20, 340, 260, nullptr,
                                      nullptr, instance, nullptr);
    const HWND label = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 8, 184, 320, 16, window, nullptr,
                                     instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    Pump();
    for (int i = 1; i < argc; ++i) {
        const std::wstring path = argv[i];
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        SetWindowTextW(label, path.c_str());
        Pump();
        Sleep(200);
        CopyFileW(path.c_str(), Target(path).c_str(), FALSE);
        Pump();
    }
    DestroyWindow(window);
    return 0;
}
