#include "Application.h"

#include <commctrl.h>

#include "AppException.h"
#include "CommandLine.h"
#include "Form.h"
#include "Handles.h"
#include "StringTable.h"
#include "WinText.h"

Application& Application::Instance() {
    static Application app;
    return app;
}

void Application::Initialize(HINSTANCE instance) {
    instance_ = instance;
    // Split once: the entry and the main window both ask, and a long command line costs.
    arguments_ = SplitCommandLine(Utf8(GetCommandLineW()));
    if (!arguments_.empty()) arguments_.erase(arguments_.begin());
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_ANIMATE_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
}

bool Application::HandleMessage(MSG& msg) {
    if (msg.message == WM_QUIT) return false;
    if (mainForm_ && (mainForm_->TranslateShortcut(msg) || mainForm_->TranslateFocusKey(msg))) return true;
    // Tab and arrow keys move between controls of the active window as in a dialog.
    const HWND active = GetActiveWindow();
    if (active && IsDialogMessageW(active, &msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void Application::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) HandleMessage(msg);
}

bool Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!HandleMessage(msg)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
    }
    return true;
}

void Application::ProcessMessagesFor(unsigned milliseconds) {
    // One due time for the whole wait, kept by a timer of its own: a timeout counted again after
    // each message, in whole milliseconds, would stretch every wait by its rounding.
    const UniqueHandle timer(CreateWaitableTimerW(nullptr, TRUE, nullptr));
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(milliseconds) * 10000;
    if (!timer || !SetWaitableTimer(timer.Get(), &due, 0, nullptr, nullptr, FALSE)) {
        Sleep(milliseconds);
        return;
    }
    const HANDLE handle = timer.Get();
    for (;;) {
        // A quit request stays in the queue and would wake every wait at once: the rest is slept.
        if (!ProcessMessages()) {
            WaitForSingleObject(handle, INFINITE);
            return;
        }
        if (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0 + 1) {
            return;
        }
    }
}

std::string Application::Text(UINT id) const { return LoadStringIn(instance_, id, language_); }

void Application::ShowException(const AppException& e) {
    const HWND owner = mainForm_ && IsWindow(mainForm_->Handle()) ? mainForm_->Handle() : nullptr;
    ::MessageBoxW(owner, Wide(e.what()).c_str(), Wide(title_).c_str(), MB_OK | MB_ICONERROR);
}

// The handler's own catch tells the program's exceptions from the others: the release is built
// without run-time type information, which a cast from std::exception would need.
void Application::ShowCurrentException() {
    try {
        throw;
    } catch (const AppException& e) {
        ShowException(e);
    } catch (...) {
        ShowException(AppException(""));
    }
}

int Application::ShowMessageBox(const std::string& text, const std::string& caption, UINT flags) {
    return ::MessageBoxW(GetActiveWindow(), Wide(text).c_str(), Wide(caption).c_str(), flags);
}

std::string Application::ExeName() const {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut, so the buffer doubles and the
        // call is repeated.
        if (n < path.size()) {
            path.resize(n);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}
