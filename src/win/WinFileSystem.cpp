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

namespace {

using FileHandle = Unique<HANDLE, CloseHandleRelease>;

// Attributes only: a file open elsewhere without sharing still tells who it is. A link or a
// junction is followed to what it reaches; a folder opens as well.
FileHandle OpenForAttributes(const std::wstring& path) {
    return FileHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The path the file system reached the handle's file by, folded; empty where it cannot say.
std::string FinalPathKey(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= path.size()) return std::string();
    path.resize(length);
    return Utf8(Folded(path));
}

}  // namespace

std::string WinFileSystem::Identity(HANDLE file, const std::wstring& path) {
    // The full id where the system has it: ReFS gives 128-bit file ids, and the 64-bit serial
    // needs no question to the volume.
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        bool any = false;
        for (BYTE b : id.FileId.Identifier) any = any || b != 0;
        if (any && id.VolumeSerialNumber != 0) {
            char text[64];
            int n = std::snprintf(text, sizeof text, "%016llx:", static_cast<unsigned long long>(id.VolumeSerialNumber));
            for (BYTE b : id.FileId.Identifier) n += std::snprintf(text + n, sizeof text - n, "%02x", b);
            return text;
        }
    }
    // The file number alone: GetFileInformationByHandle would ask the volume for its serial
    // every time.
    FILE_INTERNAL_INFORMATION index{};
    IO_STATUS_BLOCK io{};
    if (NtQueryInformationFile(file, &io, &index, sizeof index, FileInternalInformation) < 0) return std::string();

    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) return std::string();
    const std::wstring volume = Folded(root);
    auto serial = volumeSerials_.find(volume);
    if (serial == volumeSerials_.end()) {
        DWORD number = 0;
        // Through the open file: asked by its root, Wine opens the volume's device and, where it
        // may not read it, prints a notice on the user's terminal.
        if (!GetVolumeInformationByHandleW(file, nullptr, 0, &number, nullptr, nullptr, nullptr, 0)) {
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
    const std::wstring call = ForCall(full);
    // One handle answers all: whether the file is there, what it is, who it is, where it is.
    const FileHandle file = OpenForAttributes(call);
    if (!file) {
        const DWORD attributes = GetFileAttributesW(call.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // There, but not to be opened: nothing tells which file it is.
            facts.exists = true;
            facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return facts;
        }
        // A name not taken yet: where its folder resolves to, and the name.
        const std::size_t slash = full.find_last_of(L'\\');
        if (slash == std::wstring::npos || slash + 1 >= full.size()) return facts;
        const FileHandle folder = OpenForAttributes(ForCall(full.substr(0, slash + 1)));
        if (!folder) return facts;
        const std::string folderKey = FinalPathKey(folder.Get());
        if (!folderKey.empty()) {
            facts.finalPathKey = folderKey + (folderKey.back() == '\\' ? "" : "\\") + Utf8(Folded(full.substr(slash + 1)));
        }
        return facts;
    }
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) return facts;
    facts.exists = true;
    facts.folder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.identity = Identity(file.Get(), call);
    facts.finalPathKey = FinalPathKey(file.Get());
    return facts;
}

namespace {

CopyOutcome Failure(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? CopyOutcome::kInUse
                                                                             : CopyOutcome::kFailed;
}

}  // namespace

CopyOutcome WinFileSystem::CopyReplacing(const std::string& source, const std::string& target) {
    const std::wstring from = FullPath(Wide(source)), to = FullPath(Wide(target));
    const std::size_t slash = to.find_last_of(L'\\');
    if (from.empty() || slash == std::wstring::npos) return CopyOutcome::kFailed;
    const std::wstring folder = to.substr(0, slash + 1);
    // CopyFileW refuses a read-only target; MoveFileExW under Wine would replace it.
    const DWORD targetAttributes = GetFileAttributesW(ForCall(to).c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_READONLY)) {
        return (targetAttributes & FILE_ATTRIBUTE_DIRECTORY) ? CopyOutcome::kFailed : CopyOutcome::kTargetReadOnly;
    }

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
            return Failure(error);
        }
        if (MoveFileExW(temporary.c_str(), ForCall(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return CopyOutcome::kCopied;
        DWORD error = GetLastError();
        RemoveTemporary(temporary);
        // A target held open without leave to delete it refuses the replacement as access
        // denied; asking to delete it tells that apart from a refusal of the folder.
        if (error == ERROR_ACCESS_DENIED) {
            HANDLE held = CreateFileW(ForCall(to).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (held == INVALID_HANDLE_VALUE) error = GetLastError();
            else CloseHandle(held);
        }
        return Failure(error);
    }
    return CopyOutcome::kFailed;
}

void WinFileSystem::Recycle(const std::vector<std::string>& paths) {
    RecycleFiles(owner_ ? owner_->Handle() : nullptr, paths);
}
