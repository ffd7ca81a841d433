// Starts a Windows program and relays every dialog it shows (message boxes, the shell's
// Recycle Bin confirmation) to the terminal: caption, text and buttons go to standard output,
// the button the user types is pressed. For running Tailswap on a display nobody looks at.
//
//   DialogRelay.exe [--no-terminal] PROGRAM [ARGUMENTS...]
//
// With --no-terminal nobody can be asked: a dialog is answered No (or Cancel, or its only
// button), so nothing is deleted without a person's yes, and that is said on standard output.
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void Print(const std::wstring& text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0, written = 0;
    // A console decodes bytes in its own code page (932 under a Japanese locale), which turns
    // UTF-8 into mojibake: it gets the text as UTF-16. A pipe or a file gets UTF-8.
    if (GetConsoleMode(out, &mode)) {
        WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::string utf8 = Utf8(text);
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

std::wstring TextOf(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring WithoutAccelerator(std::wstring text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') text.erase(i, 1);
    }
    return text;
}

struct Dialog {
    std::wstring caption;
    std::vector<std::wstring> texts;
    std::vector<HWND> buttons;
};

Dialog Read(HWND dialog) {
    Dialog d;
    d.caption = TextOf(dialog);
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM param) -> BOOL {
            auto* d = reinterpret_cast<Dialog*>(param);
            wchar_t cls[32] = L"";
            GetClassNameW(child, cls, 32);
            if (!IsWindowVisible(child)) return TRUE;
            if (lstrcmpiW(cls, L"Button") == 0) d->buttons.push_back(child);
            else if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0) d->texts.push_back(TextOf(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&d));
    return d;
}

std::vector<HWND> DialogsOf(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } s{pid, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t cls[16] = L"";
            GetClassNameW(hwnd, cls, 16);
            if (owner == s->pid && IsWindowVisible(hwnd) && lstrcmpW(cls, L"#32770") == 0) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

int AskNumber(int count) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        Print(L"button number> ");
        std::string line;
        char c;
        DWORD n = 0;
        while (ReadFile(in, &c, 1, &n, nullptr) && n == 1 && c != '\n') line += c;
        if (n == 0 && line.empty()) return 0;  // input closed
        const int choice = atoi(line.c_str());
        if (choice >= 1 && choice <= count) return choice;
    }
}

HWND SafeAnswer(const Dialog& d) {
    for (int id : {IDNO, IDCANCEL, IDOK}) {
        for (HWND b : d.buttons) {
            if (GetDlgCtrlID(b) == id) return b;
        }
    }
    return d.buttons.size() == 1 ? d.buttons.front() : nullptr;
}

void Relay(HWND dialog, bool terminal) {
    const Dialog d = Read(dialog);
    Print(L"\n--- dialog: " + d.caption + L"\n");
    for (const std::wstring& t : d.texts) Print(t + L"\n");
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        Print(L"  " + std::to_wstring(i + 1) + L") " + WithoutAccelerator(TextOf(d.buttons[i])) + L"\n");
    }
    HWND press = nullptr;
    if (terminal) {
        const int choice = AskNumber(static_cast<int>(d.buttons.size()));
        press = choice ? d.buttons[static_cast<std::size_t>(choice - 1)] : SafeAnswer(d);
    } else {
        press = SafeAnswer(d);
        Print(L"no terminal to ask: answered " + (press ? WithoutAccelerator(TextOf(press)) : L"nothing") + L"\n");
    }
    if (press) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(press), BN_CLICKED), reinterpret_cast<LPARAM>(press));
}

// The command line after the relay's own name and options, as it was typed.
std::wstring RestOfCommandLine(bool& terminal) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    terminal = true;
    std::wstring rest;
    int first = 1;
    if (argc > 1 && lstrcmpW(argv[1], L"--no-terminal") == 0) {
        terminal = false;
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        if (!rest.empty()) rest += L' ';
        rest += L'"' + std::wstring(argv[i]) + L'"';
    }
    LocalFree(argv);
    return rest;
}

}  // namespace

int wmain() {
    bool terminal = true;
    std::wstring line = RestOfCommandLine(terminal);
    if (line.empty()) {
        Print(L"usage: DialogRelay.exe [--no-terminal] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        Print(L"cannot start the program\n");
        return 1;
    }
    std::vector<HWND> relayed;
    while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
        for (HWND dialog : DialogsOf(pi.dwProcessId)) {
            bool seen = false;
            for (HWND r : relayed) seen = seen || r == dialog;
            if (seen) continue;
            relayed.push_back(dialog);
            Relay(dialog, terminal);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}
