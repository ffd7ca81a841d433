#include "InstanceGuard.h"

#include "SingleInstance.h"

InstanceGuard::InstanceGuard(const std::wstring& name) {
    // The kernel keeps object names in UTF-16, so this is the same object an ANSI call of the
    // same name would open.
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

std::wstring InstanceGuard::NameOfThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\:");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
