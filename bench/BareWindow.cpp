// The yardstick for Tailswap's start: a program of its kind (statically linked, with its manifest,
// BareWindow.rc) that makes one window and shows it, nothing else, and ends when the window is
// closed.
//   BareWindow.exe
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"BareWindow";
    RegisterClassW(&cls);
    CreateWindowW(L"BareWindow", L"BareWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 340, 260, nullptr, nullptr,
                  instance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
