#include "WinFileSystem.h"

#include <winternl.h>

#include <cstdio>

#include "Form.h"
#include "Handles.h"
#include "LongPath.h"
#include "Shell.h"
#include "WinText.h"

namespace {

// "." and ".." resolved, trailing dots and spaces dropped, as every call would read the path.
std::wstring FullPath(const std::wstring& path) {
    if (path.empty()) return std::wstring();
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    return full;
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

// Whether the copy could have begun: its source opens for reading as the copy opens it.
bool SourceOpens(const std::wstring& full) {
    const UniqueHandle file(CreateFileW(ForCall(full).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    return static_cast<bool>(file);
}

void RemoveTemporary(const std::wstring& path) {
    // CopyFileW gives the copy the source's attributes: a read-only one refuses deletion.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

}  // namespace

namespace {

// Attributes only: a file open elsewhere without sharing still tells who it is. A link or a
// junction is followed to what it reaches; a folder opens as well.
UniqueHandle OpenForAttributes(const std::wstring& path) {
    return UniqueHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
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
    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) return std::string();
    const std::wstring volumeKey = Folded(root);
    auto volume = volumes_.find(volumeKey);
    if (volume == volumes_.end()) {
        // Asked once per volume and run, a refusal too: under Wine each question is a call to
        // another process, ten times the rest of an identity. Through the open file: asked by its
        // root, Wine opens the volume's device and, where it may not read it, prints a notice on
        // the user's terminal.
        Volume facts;
        wchar_t fileSystem[MAX_PATH + 1] = L"";
        facts.known = GetVolumeInformationByHandleW(file, nullptr, 0, &facts.serial, nullptr, nullptr, fileSystem,
                                                    MAX_PATH + 1) != 0;
        // ReFS numbers its files in 128 bits: the low 64 alone may be shared.
        facts.longIds = lstrcmpiW(fileSystem, L"ReFS") == 0;
        volume = volumes_.emplace(volumeKey, facts).first;
    }
    if (!volume->second.known) return std::string();
    if (volume->second.longIds) {
        FILE_ID_INFO id{};
        if (!GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) return std::string();
        bool any = false;
        for (BYTE b : id.FileId.Identifier) any = any || b != 0;
        if (!any || id.VolumeSerialNumber == 0) return std::string();
        char text[64];
        int n = std::snprintf(text, sizeof text, "%016llx:", static_cast<unsigned long long>(id.VolumeSerialNumber));
        for (BYTE b : id.FileId.Identifier) n += std::snprintf(text + n, sizeof text - n, "%02x", b);
        return text;
    }
    FILE_INTERNAL_INFORMATION index{};
    IO_STATUS_BLOCK io{};
    if (NtQueryInformationFile(file, &io, &index, sizeof index, FileInternalInformation) < 0) return std::string();
    char text[32];
    std::snprintf(text, sizeof text, "%08lx:%016llx", volume->second.serial,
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
    const UniqueHandle file = OpenForAttributes(call);
    if (!file) {
        const DWORD error = GetLastError();
        // Looking a free name up again would cost another scan of its folder under Wine.
        const DWORD attributes = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                                     ? INVALID_FILE_ATTRIBUTES
                                     : GetFileAttributesW(call.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // There, but not to be opened: nothing tells which file it is.
            facts.exists = true;
            facts.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return facts;
        }
        // A name not taken yet: where its folder resolves to, and the name.
        const std::size_t slash = full.find_last_of(L'\\');
        if (slash == std::wstring::npos || slash + 1 >= full.size()) return facts;
        const UniqueHandle folder = OpenForAttributes(ForCall(full.substr(0, slash + 1)));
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

bool WinFileSystem::Exists(const std::string& path) {
    const std::wstring full = FullPath(Wide(path));
    return !full.empty() && GetFileAttributesW(ForCall(full).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

CopyOutcome Failure(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? CopyOutcome::kInUse
                                                                             : CopyOutcome::kFailed;
}

}  // namespace

CopyOutcome WinFileSystem::CopyReplacing(const std::string& source, const std::string& target,
                                         std::string& madeIdentity) {
    const std::wstring from = FullPath(Wide(source)), to = FullPath(Wide(target));
    const std::size_t slash = to.find_last_of(L'\\');
    if (from.empty() || slash == std::wstring::npos) return CopyOutcome::kFailed;
    const std::wstring folder = to.substr(0, slash + 1);
    const std::wstring destination = ForCall(to);

    // A fresh name: an existing file of that name is never touched, the next name is tried.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The last copy's fresh name was left free by that copy's move into place: taken again
        // in the same folder without a look-up, which under Wine scans the folder.
        const bool knownFree = attempt == 0 && folder == freeFolder_;
        if (!knownFree) {
            wchar_t name[32];
            std::swprintf(name, sizeof name / sizeof *name, L"~ts%04lx%04x.tmp", GetCurrentProcessId() & 0xFFFF,
                          ++counter & 0xFFFF);
            freeName_ = name;
        }
        freeFolder_.clear();
        const std::wstring temporary = ForCall(folder + freeName_);
        // Whatever stands under the name (a folder too) is someone's: only a name that is free
        // may be cleaned up after a failed copy.
        if (!knownFree && GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (!CopyFileW(ForCall(from).c_str(), temporary.c_str(), TRUE)) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            // A name taken again unlooked may have been taken meanwhile: where the copy failed
            // before it made its file (the source would not open), whatever stands there is
            // someone else's, and a folder always is.
            const DWORD standing = GetFileAttributesW(temporary.c_str());
            if (knownFree && (!SourceOpens(from) || (standing != INVALID_FILE_ATTRIBUTES &&
                                                     (standing & FILE_ATTRIBUTE_DIRECTORY)))) {
                return Failure(error);
            }
            // A copy cut short (a full disk) can leave part of it behind.
            RemoveTemporary(temporary);
            return Failure(error);
        }
        // The copy's identity, which its move keeps: asked of the fresh name, which is found
        // without a scan of the folder, unlike the target's free name before the move.
        {
            const UniqueHandle made = OpenForAttributes(temporary);
            madeIdentity = made ? Identity(made.Get(), temporary) : std::string();
        }
        // Most targets are new: a move that may not replace anything finds that out in the one
        // lookup the move needs anyway.
        if (MoveFileExW(temporary.c_str(), destination.c_str(), 0)) {
            freeFolder_ = folder;
            return CopyOutcome::kCopied;
        }
        DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            // CopyFileW would refuse a read-only target; MoveFileExW under Wine replaces it.
            const DWORD attributes = GetFileAttributesW(destination.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
                RemoveTemporary(temporary);
                return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? CopyOutcome::kFailed : CopyOutcome::kTargetReadOnly;
            }
            if (MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                freeFolder_ = folder;
                return CopyOutcome::kCopied;
            }
            error = GetLastError();
        }
        RemoveTemporary(temporary);
        // A target held open without leave to delete it refuses the replacement as access
        // denied; asking to delete it tells that apart from a refusal of the folder.
        if (error == ERROR_ACCESS_DENIED) {
            const UniqueHandle held(CreateFileW(destination.c_str(), DELETE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (!held) error = GetLastError();
        }
        return Failure(error);
    }
    return CopyOutcome::kFailed;
}

void WinFileSystem::Recycle(const std::vector<std::string>& paths) {
    RecycleFiles(owner_ ? owner_->Handle() : nullptr, paths);
}
