#pragma once
// The prefix's handler of a scheme (https, mailto) set for the time of a test.
#include <windows.h>

#include <string>
#include <vector>

#include "Application.h"
#include "WineTest.h"

// Makes the shell hand every address of `scheme` to a command that writes it into `file`, for the
// life of the object.
class AddressRecorder {
public:
    AddressRecorder(const std::string& scheme, const std::string& file)
        : AddressRecorder(scheme, L"C:\\windows\\system32\\cmd.exe /c echo %1>\"" + wt::W(file) + L"\"") {}
    // Hands the addresses to `command` instead.
    AddressRecorder(const std::string& scheme, const std::wstring& command) {
        const std::wstring key = L"Software\\Classes\\" + wt::W(scheme) + L"\\shell\\open\\command";
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
        DWORD size = sizeof(old_);
        hadOld_ = RegQueryValueExW(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old_), &size) == 0;
        RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    ~AddressRecorder() {
        if (hadOld_) {
            RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<BYTE*>(old_),
                           static_cast<DWORD>((lstrlenW(old_) + 1) * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(key_, nullptr);
        }
        RegCloseKey(key_);
    }
    AddressRecorder(const AddressRecorder&) = delete;
    AddressRecorder& operator=(const AddressRecorder&) = delete;

private:
    HKEY key_ = nullptr;
    wchar_t old_[1024] = L"";
    bool hadOld_ = false;
};

// The boxes `answerer` has seen once the first has come, letting the window's messages through
// meanwhile; none after `ms`.
inline std::vector<wt::SeenDialog> BoxesOnceOneCame(wt::DialogAnswerer& answerer, DWORD ms) {
    std::vector<wt::SeenDialog> seen;
    for (DWORD waited = 0; seen.empty() && waited < ms; waited += 50) {
        TheApp().ProcessMessages();
        Sleep(50);
        seen = answerer.Seen();
    }
    return seen;
}
