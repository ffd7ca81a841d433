#include "WinFileSystem.h"

#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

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

// Attributes only (and `more`, where asked): a file open elsewhere without sharing still tells
// who it is. A link or a junction is followed to what it reaches; a folder opens as well.
UniqueHandle OpenForAttributes(const std::wstring& path, DWORD more = 0) {
    return UniqueHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | more,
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

// The NT form of a full path (\??\C:\..., \??\UNC\server\...); empty for any other form, a
// device path, which only the calls that take a Win32 path read as they should.
std::wstring NtPath(const std::wstring& full) {
    if (full.compare(0, 4, L"\\\\?\\") == 0) return L"\\??\\" + full.substr(4);
    if (full.compare(0, 4, L"\\\\.\\") == 0) return std::wstring();
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\??\\UNC\\" + full.substr(2);
    if (full.size() > 2 && full[1] == L':' && full[2] == L'\\') return L"\\??\\" + full;
    return std::wstring();
}

// Gives the open `file` the name `ntPath`, replacing nothing: through the handle the copy is
// already known by, where MoveFileExW would open it once more by its name.
bool RenameOpenFile(HANDLE file, const std::wstring& ntPath) {
    const std::size_t bytes = ntPath.size() * sizeof(wchar_t);
    std::vector<char> buffer(offsetof(FILE_RENAME_INFO, FileName) + bytes + sizeof(wchar_t), 0);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(bytes);
    std::copy(ntPath.begin(), ntPath.end(), rename->FileName);
    return SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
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

FileSystem::CopyResult WinFileSystem::CopyReplacing(const std::string& source, const std::string& target,
                                                   const TargetCheck& mayPlace) {
    CopyResult result;
    const auto judge = [&](const FileFacts& facts) {
        result.judged = facts;
        return mayPlace(facts);
    };
    result.outcome = CopyPlacing(source, target, judge, result.made);
    return result;
}

CopyOutcome WinFileSystem::CopyPlacing(const std::string& source, const std::string& target,
                                       const TargetCheck& mayPlace, FileFacts& made) {
    // A failure found before the target was judged is reported only where the target passes.
    const auto failed = [&](CopyOutcome outcome) { return mayPlace(Inspect(target)) ? outcome : CopyOutcome::kRefused; };
    const std::wstring from = FullPath(Wide(source)), to = FullPath(Wide(target));
    const std::size_t slash = to.find_last_of(L'\\');
    if (from.empty() || slash == std::wstring::npos || slash + 1 >= to.size()) return failed(CopyOutcome::kFailed);
    const std::wstring folder = to.substr(0, slash + 1);
    const std::wstring destination = ForCall(to);
    // A copy onto its own source's name (the extension already the one chosen) is judged before
    // anything is copied, not after a needless copy of the whole file.
    if (Folded(from) == Folded(to) && !mayPlace(Inspect(target))) return CopyOutcome::kRefused;

    // A fresh name: an existing file of that name is never touched, the next name is tried.
    static unsigned counter = 0;
    std::wstring temporary;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 100) return failed(CopyOutcome::kFailed);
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
        temporary = ForCall(folder + freeName_);
        // Whatever stands under the name (a folder too) is someone's: only a name that is free
        // may be cleaned up after a failed copy.
        if (!knownFree && GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        if (CopyFileW(ForCall(from).c_str(), temporary.c_str(), TRUE)) break;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
        // A name taken again unlooked may have been taken meanwhile: where the copy failed
        // before it made its file (the source would not open), whatever stands there is
        // someone else's, and a folder always is.
        const DWORD standing = GetFileAttributesW(temporary.c_str());
        const bool someoneElses = knownFree && (!SourceOpens(from) || (standing != INVALID_FILE_ATTRIBUTES &&
                                                                       (standing & FILE_ATTRIBUTE_DIRECTORY)));
        // A copy cut short (a full disk) can leave part of it behind.
        if (!someoneElses) RemoveTemporary(temporary);
        return failed(Failure(error));
    }

    // The copy, being in the target's folder, tells where a free target resolves to: asked of
    // the fresh name, which is found without a scan of the folder, unlike the target's free name.
    FileFacts free;
    free.fullPathKey = Utf8(Folded(to));
    made = FileFacts{};
    UniqueHandle copy = OpenForAttributes(temporary, DELETE);
    if (copy) {
        const std::string copyKey = FinalPathKey(copy.Get());
        const std::size_t cut = copyKey.rfind('\\');
        if (cut != std::string::npos) free.finalPathKey = copyKey.substr(0, cut + 1) + Utf8(Folded(to.substr(slash + 1)));
    }
    DWORD error = ERROR_ALREADY_EXISTS;
    // Most targets are new: judged as a free name, then moved without leave to replace
    // anything, which finds out in the one look-up the move needs anyway whether it still is.
    if (!free.finalPathKey.empty() && mayPlace(free)) {
        const std::wstring ntTarget = NtPath(destination);
        bool moved = false;
        if (!ntTarget.empty()) {
            moved = RenameOpenFile(copy.Get(), ntTarget);
            // Who the copy is, asked once it has its name: a FAT volume numbers a file by where
            // its name stands.
            if (moved) made.identity = Identity(copy.Get(), destination);
        } else {
            copy.Reset();
            moved = MoveFileExW(temporary.c_str(), destination.c_str(), 0);
            if (moved) made.identity = Inspect(target).identity;
        }
        if (moved) {
            made.exists = true;
            made.finalPathKey = free.finalPathKey;
            made.fullPathKey = free.fullPathKey;
            freeFolder_ = folder;
            return CopyOutcome::kCopied;
        }
        error = GetLastError();
    }
    copy.Reset();
    // Taken, or refused as a free name, or not to be told from its folder: judged as it stands. A
    // name still free is taken without leave to replace anything, and judged once more where a
    // file has come under it meanwhile.
    bool takenAndJudged = false;
    for (int look = 0; look < 2 && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS); ++look) {
        const FileFacts standing = Inspect(target);
        if (!mayPlace(standing)) {
            RemoveTemporary(temporary);
            return CopyOutcome::kRefused;
        }
        if (standing.exists) {
            takenAndJudged = true;
            break;
        }
        if (MoveFileExW(temporary.c_str(), destination.c_str(), 0)) {
            made = Inspect(target);
            freeFolder_ = folder;
            return CopyOutcome::kCopied;
        }
        error = GetLastError();
    }
    // Only a target judged as it stands is replaced.
    if (takenAndJudged) {
        // CopyFileW would refuse a read-only target; MoveFileExW under Wine replaces it.
        const DWORD attributes = GetFileAttributesW(destination.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
            RemoveTemporary(temporary);
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? CopyOutcome::kFailed : CopyOutcome::kTargetReadOnly;
        }
        if (MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            // A taken name may have been a link, which the copy replaced.
            made = Inspect(target);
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

std::vector<std::string> WinFileSystem::Recycle(const std::vector<std::string>& paths) {
    const bool cancelled = !RecycleFiles(owner_ ? owner_->Handle() : nullptr, paths);
    // Each path is looked at: the shell's answer tells neither which files stayed nor, under
    // Wine, that any did.
    std::vector<std::string> left;
    for (const std::string& path : paths) {
        if (Exists(path)) left.push_back(path);
    }
    // A cancel that took nothing is the user's No; one later on the way leaves files the user
    // meant to go, which are told.
    if (cancelled && left.size() == paths.size()) left.clear();
    return left;
}
