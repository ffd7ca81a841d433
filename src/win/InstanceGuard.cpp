#include "InstanceGuard.h"

#include "Application.h"
#include "FilePath.h"
#include "SingleInstance.h"
#include "WinText.h"

InstanceGuard::InstanceGuard(const std::string& utf8Name) {
    // The kernel keeps object names in UTF-16, so this is the same object an ANSI call of the
    // same name would open.
    const std::wstring name = Wide(utf8Name);
    if (HANDLE other = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name.c_str())) {
        CloseHandle(other);
        first_ = IsOnlyInstance(true, GuardCreation::Failed);
        return;
    }
    mutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
    const GuardCreation creation = !mutex_ ? GuardCreation::Failed
                                   : GetLastError() == ERROR_ALREADY_EXISTS ? GuardCreation::AlreadyThere
                                                                             : GuardCreation::New;
    first_ = IsOnlyInstance(false, creation);
}

InstanceGuard::~InstanceGuard() {
    if (!mutex_) return;
    // Owned only when this start created it.
    if (first_) ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

std::string InstanceGuard::NameOfThisProgram() { return ExtractFileName(TheApp().ExeName()); }
