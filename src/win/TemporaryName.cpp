#include "TemporaryName.h"

#include "Hex.h"

DWORD TakeTemporaryName(const std::wstring& folder, const std::function<DWORD(const std::wstring& path)>& make,
                        std::wstring& taken) {
    // The process's number tells two running copies of the program apart; an existing file of
    // a name is never touched, the next name is tried.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "~ts" + Hex(GetCurrentProcessId() & 0xFFFF, 4) + Hex(attempt, 4) + ".tmp";
        const std::wstring path = folder + std::wstring(name.begin(), name.end());
        const DWORD error = make(path);
        if (error == ERROR_SUCCESS) {
            taken = path;
            return ERROR_SUCCESS;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
    }
    return ERROR_FILE_EXISTS;
}

bool RemoveTemporaryName(const std::wstring& path) {
    // Looked at again after the deletion: under Wine a deletion the folder refuses still answers
    // success.
    const auto stands = [&path] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; };
    if (!stands()) return true;
    DeleteFileW(path.c_str());
    return !stands();
}
