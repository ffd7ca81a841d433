#include "WinFileSystem.h"

#include <winternl.h>

#include <cstdio>

#include "Form.h"
#include "Handles.h"
#include "Shell.h"
#include "WinText.h"

namespace {

struct CloseHandleRelease {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

// "." and ".." resolved, trailing dots and spaces dropped, as every call would read the path.
std::wstring FullPath(const std::wstring& path) {
    if (path.empty()) return std::wstring();
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    return full;
}

// Past MAX_PATH (less room for the 8.3 name CopyFileW and CreateFileW keep free) the calls
// read only the \\?\ form, which they take as it stands: hence a full path.
std::wstring ForCall(const std::wstring& full) {
    if (full.size() < MAX_PATH - 12 || full.compare(0, 4, L"\\\\?\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC" + full.substr(1);
    return L"\\\\?\\" + full;
}

// The file system compares names as CompareStringOrdinal ignoring case does: by the
// system's upper-case table, one code unit at a time, which the invariant upper-casing gives.
std::wstring Folded(const std::wstring& text) {
    if (text.empty()) return text;
    std::wstring folded(text.size(), L'\0');
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), static_cast<int>(text.size()),
                                     folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
    return length == static_cast<int>(text.size()) ? folded : text;
}

void RemoveTemporary(const std::wstring& path) {
    // CopyFileW gives the copy the source's attributes: a read-only one refuses deletion.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

}  // namespace

std::string WinFileSystem::Identity(const std::wstring& path) {
    // Attributes only: a file open elsewhere without sharing still tells who it is.
    Unique<HANDLE, CloseHandleRelease> file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return std::string();
    // The file number alone: GetFileInformationByHandle would ask the volume for its serial
    // every time.
    FILE_INTERNAL_INFORMATION index{};
    IO_STATUS_BLOCK io{};
    if (NtQueryInformationFile(file.Get(), &io, &index, sizeof index, FileInternalInformation) < 0) return std::string();

    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) return std::string();
    const std::wstring volume = Folded(root);
    auto serial = volumeSerials_.find(volume);
    if (serial == volumeSerials_.end()) {
        DWORD number = 0;
        // Through the open file: asked by its root, Wine opens the volume's device and, where it
        // may not read it, prints a notice on the user's terminal.
        if (!GetVolumeInformationByHandleW(file.Get(), nullptr, 0, &number, nullptr, nullptr, nullptr, 0)) {
            return std::string();
        }
        serial = volumeSerials_.emplace(volume, number).first;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%08lx:%016llx", serial->second,
                  static_cast<unsigned long long>(index.IndexNumber.QuadPart));
    return text;
}

FileFacts WinFileSystem::Inspect(const std::string& path) {
    FileFacts facts;
    const std::wstring full = FullPath(Wide(path));
    if (full.empty()) return facts;
    facts.fullPathKey = Utf8(Folded(full));
    const DWORD attributes = GetFileAttributesW(ForCall(full).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return facts;
    facts.exists = true;
    facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.identity = Identity(ForCall(full));
    return facts;
}

bool WinFileSystem::CopyReplacing(const std::string& source, const std::string& target) {
    const std::wstring from = FullPath(Wide(source)), to = FullPath(Wide(target));
    const std::size_t slash = to.find_last_of(L'\\');
    if (from.empty() || slash == std::wstring::npos) return false;
    const std::wstring folder = to.substr(0, slash + 1);
    // CopyFileW refuses a read-only target; MoveFileExW under Wine would replace it.
    const DWORD targetAttributes = GetFileAttributesW(ForCall(to).c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY)) return false;

    // A fresh name: an existing file of that name is never touched, the next name is tried.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[32];
        std::swprintf(name, sizeof name / sizeof *name, L"~ts%04lx%04x.tmp", GetCurrentProcessId() & 0xFFFF,
                      ++counter & 0xFFFF);
        const std::wstring temporary = ForCall(folder + name);
        // Whatever stands under the name (a folder too) is someone's: only a name that is free
        // may be cleaned up after a failed copy.
        if (GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (!CopyFileW(ForCall(from).c_str(), temporary.c_str(), TRUE)) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            // A copy cut short (a full disk) can leave part of it behind.
            RemoveTemporary(temporary);
            return false;
        }
        if (MoveFileExW(temporary.c_str(), ForCall(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        RemoveTemporary(temporary);
        return false;
    }
    return false;
}

void WinFileSystem::Recycle(const std::vector<std::string>& paths) {
    RecycleFiles(owner_ ? owner_->Handle() : nullptr, paths);
}
