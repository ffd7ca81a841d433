// The yardstick for Tailswap's start: a program of its kind (statically linked, with its manifest,
// BareWindow.rc) that makes one window and shows it, nothing else, and ends when the window is
// closed. Built with BARE_BUTTON (BareButton.exe) the window also holds one push button, the
// least a window that can be closed from its client area has: the button's class comes from
// version 6 of the common controls, which the manifest asks for and Tailswap's controls need.
//   BareWindow.exe | BareButton.exe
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
#ifdef BARE_BUTTON
    const HWND window = CreateWindowW(L"BareWindow", L"BareWindow", WS_OVERLAPPEDWINDOW, 20, 20, 340, 260, nullptr,
                                      nullptr, instance, nullptr);
    CreateWindowW(L"BUTTON", L"Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 240, 190, 80, 26, window, nullptr,
                  instance, nullptr);
    ShowWindow(window, SW_SHOW);
#else
    CreateWindowW(L"BareWindow", L"BareWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 340, 260, nullptr, nullptr,
                  instance, nullptr);
#endif
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
