// What hiding a top-level window costs: shows and hides one window at 40,50 (300 x 200) five
// times and prints each hide's time in ms and whether the window stayed where it was put.
//   WindowHide.exe
#include <windows.h>

#include <cstdio>

namespace {

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

double Ms(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"WindowHide";
    RegisterClassW(&cls);
    const HWND window = CreateWindowW(L"WindowHide", L"WindowHide", WS_OVERLAPPEDWINDOW, 40, 50, 300, 200, nullptr,
                                      nullptr, cls.hInstance, nullptr);
    bool kept = true;
    for (int i = 0; i < 5; ++i) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
        Pump();
        Sleep(300);
        Pump();
        RECT rect;
        GetWindowRect(window, &rect);
        kept = kept && rect.left == 40 && rect.top == 50 && rect.right == 340 && rect.bottom == 250;
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        ShowWindow(window, SW_HIDE);
        Pump();
        QueryPerformanceCounter(&after);
        std::printf("%.0f ", Ms(before, after));
    }
    std::printf("%s\n", kept ? "kept" : "moved");
    DestroyWindow(window);
    return 0;
}
