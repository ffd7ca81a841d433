#include "Dpi.h"

#include <commctrl.h>

namespace {

// GetModuleHandleW finds only a module already loaded. A missing module and a missing export both
// give null, so callers have one pointer to test.
template <typename Function>
Function Lookup(const wchar_t* module, const char* name) {
    const HMODULE handle = GetModuleHandleW(module);
    return handle ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(handle, name))) : nullptr;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, const wchar_t*, int, int, HICON*);

}  // namespace

namespace Dpi {

// MulDiv multiplies in 64 bits and then rounds: 13 at 120 DPI is 1560 / 96 = 16.25, so 16.
int Scale(int value, int dpi) { return MulDiv(value, dpi, kDesign); }

// Position and size are rounded separately, so a right edge can land a pixel off its own scaled
// value.
Bounds Scale(const Bounds& b, int dpi) {
    return {Scale(b.left, dpi), Scale(b.top, dpi), Scale(b.width, dpi), Scale(b.height, dpi)};
}

int ToDesign(int value, int dpi) { return MulDiv(value, kDesign, dpi); }

int OfSystem() {
    // Asked of the system where it can say (Windows 10): a screen DC, the older way, is a round
    // of the display driver's at the start, before the first window.
    static const auto getDpiForSystem = Lookup<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem");
    if (getDpiForSystem) {
        if (const UINT dpi = getDpiForSystem()) return static_cast<int>(dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesign;
}

int OfWindow(HWND hwnd) {
    static const auto getDpiForWindow = Lookup<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(hwnd) : 0;
    return dpi ? static_cast<int>(dpi) : OfSystem();
}

int AtPoint(POINT point) {
    // The program does not import shcore, so that a start loads one DLL less. With one monitor
    // the system's DPI is the guess, and a window whose monitor has another is resized once made
    // (Form::CreateForm). With more, shcore is loaded here and stays for the process's life.
    if (GetSystemMetrics(SM_CMONITORS) > 1 && !GetModuleHandleW(L"shcore.dll")) {
        LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    const auto getDpiForMonitor = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (getDpiForMonitor &&
        SUCCEEDED(getDpiForMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)) && y) {
        return static_cast<int>(y);
    }
    return OfSystem();
}

void AdjustWindowRect(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) {
    static const auto adjustForDpi = Lookup<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
    // The plain call also steps in when the per-DPI one is there but fails.
    if (!adjustForDpi || !adjustForDpi(&rect, style, menu, exStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&rect, style, menu, exStyle);
    }
}

void EnableNonClientScaling(HWND hwnd) {
    static const auto enable = Lookup<EnableNonClientDpiScalingFn>(L"user32.dll", "EnableNonClientDpiScaling");
    if (enable) enable(hwnd);
}

HICON LoadIconAt(HINSTANCE instance, int id, int size) {
    // Only version 6 of the common controls has it; the manifest asks for that version.
    static const auto scaleDown = Lookup<LoadIconWithScaleDownFn>(L"comctl32.dll", "LoadIconWithScaleDown");
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(instance, MAKEINTRESOURCEW(id), size, size, &icon))) return icon;
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

}  // namespace Dpi
