#include "WinFileSystem.h"

#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "Handles.h"
#include "Hex.h"
#include "LongPath.h"
#include "SecondName.h"
#include "Shell.h"
#include "TemporaryFile.h"
#include "WinText.h"

namespace {

// The file system compares names as CompareStringOrdinal ignoring case does: by the
// system's upper-case table, one code unit at a time, which the invariant upper-casing gives.
std::wstring Folded(const std::wstring& text) {
    if (text.empty()) return text;
    std::wstring folded(text.size(), L'\0');
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), static_cast<int>(text.size()),
                                     folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
    return length == static_cast<int>(text.size()) ? folded : text;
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

// The NT form of a full path (\??\C:\..., \??\UNC\server\...), as the system itself makes it
// from a path that GetFullPathNameW has spelled out; empty for any other form.
std::wstring NtPath(const std::wstring& full) {
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) return L"\\??\\" + full.substr(4);
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\??\\UNC\\" + full.substr(2);
    if (full.size() > 2 && full[1] == L':' && full[2] == L'\\') return L"\\??\\" + full;
    return std::wstring();
}

}  // namespace

std::string WinFileSystem::Identity(HANDLE file, const std::wstring& path) {
    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) return std::string();
    const std::wstring volumeKey = Folded(root);
    auto volume = volumes_.find(volumeKey);
    if (volume == volumes_.end()) {
        // Asked once per volume and batch, a refusal too: under Wine each question is a call to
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
        std::string text = Hex(id.VolumeSerialNumber, 16) + ":";
        for (BYTE b : id.FileId.Identifier) text += Hex(b, 2);
        return text;
    }
    FILE_INTERNAL_INFORMATION index{};
    IO_STATUS_BLOCK io{};
    if (NtQueryInformationFile(file, &io, &index, sizeof index, FileInternalInformation) < 0) return std::string();
    return Hex(volume->second.serial, 8) + ":" + Hex(static_cast<unsigned long long>(index.IndexNumber.QuadPart), 16);
}

FileFacts WinFileSystem::Inspect(const std::string& path) {
    FileFacts facts;
    const std::wstring full = FullPathName(Wide(path));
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
        // A name not taken yet.
        return NameFacts(path);
    }
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) return facts;
    facts.exists = true;
    facts.folder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.identity = Identity(file.Get(), call);
    facts.finalPathKey = FinalPathKey(file.Get());
    return facts;
}

FileFacts WinFileSystem::NameFacts(const std::string& path) {
    FileFacts facts;
    const std::wstring full = FullPathName(Wide(path));
    if (full.empty()) return facts;
    facts.fullPathKey = Utf8(Folded(full));
    // Where its folder resolves to, and the name: the folder is looked up, the name is not.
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

bool WinFileSystem::Exists(const std::string& path) {
    const std::wstring full = FullPathName(Wide(path));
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
    bool judged = false;
    const TargetCheck judge = [&](const FileFacts& facts) {
        judged = true;
        result.judged = facts;
        return mayPlace(facts);
    };
    const std::wstring from = FullPathName(Wide(source)), to = FullPathName(Wide(target));
    const std::size_t slash = to.find_last_of(L'\\');
    TemporaryFile temporary;
    if (from.empty() || slash == std::wstring::npos || slash + 1 >= to.size() || NtPath(ForCall(to)).empty()) {
        result.outcome = CopyOutcome::kFailed;
    } else {
        result.outcome = MakeTemporaryCopy(from, to.substr(0, slash + 1), temporary);
    }
    if (result.outcome == CopyOutcome::kCopied) {
        const std::optional<CopyOutcome> placed = PlaceOnFreeName(temporary, to, judge, result.made);
        result.outcome = placed ? *placed : ReplaceStanding(temporary, target, to, judge, result);
    }
    // A failure is told only for a target that may be replaced at all.
    if (!judged && result.outcome != CopyOutcome::kCopied && !judge(Inspect(target))) {
        result.outcome = CopyOutcome::kRefused;
    }
    if (result.outcome == CopyOutcome::kCopied) ReadMadeFile(temporary.Handle(), result);
    if (!temporary.Remove() && result.temporaryLeft.empty()) result.temporaryLeft = Utf8(temporary.Path());
    return result;
}

// Through the copy's own handle, still open after it took its name: the size and time of that
// file, whatever has come under the name since.
void WinFileSystem::ReadMadeFile(HANDLE copy, CopyResult& result) {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(copy, FileBasicInfo, &basic, sizeof basic) || !GetFileSizeEx(copy, &size)) return;
    result.madeSize = static_cast<std::uint64_t>(size.QuadPart);
    result.madeWritten = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
}

CopyOutcome WinFileSystem::MakeTemporaryCopy(const std::wstring& from, const std::wstring& folder,
                                             TemporaryFile& temporary) {
    // Others may read the source meanwhile, not write it: the copy is of one state of the file.
    const UniqueHandle source(CreateFileW(ForCall(from).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source) return Failure(GetLastError());
    DWORD error = temporary.Create(ForCall(folder));
    if (error == ERROR_SUCCESS) error = temporary.CopyFrom(source.Get());
    return error == ERROR_SUCCESS ? CopyOutcome::kCopied : Failure(error);
}

std::optional<CopyOutcome> WinFileSystem::PlaceOnFreeName(TemporaryFile& temporary, const std::wstring& to,
                                                          const TargetCheck& judge, FileFacts& made) {
    // The copy, being in the target's folder, tells where a free target resolves to: asked of
    // the open copy, which is found without a scan of the folder, unlike the target's free name.
    FileFacts free;
    free.fullPathKey = Utf8(Folded(to));
    const std::string copyKey = FinalPathKey(temporary.Handle());
    const std::size_t cut = copyKey.rfind('\\');
    if (cut == std::string::npos) return std::nullopt;
    free.finalPathKey = copyKey.substr(0, cut + 1) + Utf8(Folded(to.substr(to.find_last_of(L'\\') + 1)));
    if (!judge(free)) return std::nullopt;
    // Moved without leave to replace anything: the one look-up the move needs anyway tells
    // whether the name still is free.
    const std::wstring destination = ForCall(to);
    if (const DWORD error = temporary.Commit(NtPath(destination))) {
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return std::nullopt;
        return Failure(error);
    }
    made = free;
    made.exists = true;
    // Asked once the copy has its name: a FAT volume numbers a file by where its name stands.
    made.identity = Identity(temporary.Handle(), destination);
    return CopyOutcome::kCopied;
}

CopyOutcome WinFileSystem::ReplaceStanding(TemporaryFile& temporary, const std::string& target, const std::wstring& to,
                                           const TargetCheck& judge, CopyResult& result) {
    // Taken, or refused as a free name, or not to be told from its folder: judged as it stands,
    // and only a target so judged is replaced.
    const FileFacts standing = Inspect(target);
    if (!judge(standing)) return CopyOutcome::kRefused;
    const std::wstring destination = ForCall(to);
    const DWORD attributes = standing.exists ? GetFileAttributesW(destination.c_str()) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return CopyOutcome::kFailed;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return CopyOutcome::kTargetReadOnly;
    }
    if (standing.exists) {
        const CopyOutcome recycled = RecycleOlder(to, result.temporaryLeft);
        if (recycled != CopyOutcome::kCopied) return recycled;
        result.olderTargetRecycled = true;
    }
    // Taken without leave to replace: a file come under the name meanwhile was never judged.
    if (const DWORD error = temporary.Commit(NtPath(destination))) return Failure(error);
    // As an inspection finds the copy: the name may have reached the older file through a link.
    result.made = Inspect(target);
    return CopyOutcome::kCopied;
}

bool WinFileSystem::RecycleBinAnswers(const std::wstring& root) { return HasRecycleBin(root); }

CopyOutcome WinFileSystem::RecycleOlder(const std::wstring& to, std::string& left) {
    if (!HasRecycleBin(to)) return CopyOutcome::kOlderTargetKept;
    return RecycleSure(to, left).value_or(CopyOutcome::kOlderTargetKept);
}

std::optional<CopyOutcome> WinFileSystem::RecycleSure(const std::wstring& to, std::string& left) {
    const std::wstring destination = ForCall(to);
    // A file held open elsewhere without leave to delete it would be told only in a box of the
    // shell's own: asked first, as the deletion asks.
    if (!UniqueHandle(CreateFileW(destination.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr))) {
        return Failure(GetLastError());
    }
    // A second name of the older file, kept through the shell's deletion, tells what the shell's
    // answer does not: where the Recycle Bin took the file, it keeps its count of names; where
    // the shell deleted it for good, the file has lost one, and gets its name back. A volume
    // without hard links cannot be sure: the file stays.
    SecondName keeper;
    if (keeper.Link(destination, destination.substr(0, destination.find_last_of(L'\\') + 1)) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const DWORD names = keeper.Names();
    RecycleQuietlyOnBin(owner_, Utf8(to));
    CopyOutcome outcome = CopyOutcome::kCopied;
    if (GetFileAttributesW(destination.c_str()) != INVALID_FILE_ATTRIBUTES) {
        outcome = CopyOutcome::kOlderTargetKept;
    } else if (names == 0 || keeper.Names() < names) {
        outcome = CopyOutcome::kOlderTargetKept;
        // The keeper is then the file's only name: where the file cannot have its own back, it
        // stays under the keeper's.
        if (keeper.MoveTo(destination) != ERROR_SUCCESS) left = Utf8(keeper.Release());
    }
    if (!keeper.Remove()) left = Utf8(keeper.Path());
    return outcome;
}

std::vector<std::string> WinFileSystem::Recycle(const std::vector<std::string>& paths) {
    // Where no Recycle Bin takes a file, the shell asks to delete it for good instead, and a Yes
    // would leave it nowhere: such a source stays beside its copy and is told. Asked once a
    // volume, since under Wine each question reads the whole trash.
    std::map<std::wstring, bool> binOf;
    std::vector<std::string> offered, left;
    for (const std::string& path : paths) {
        wchar_t root[MAX_PATH + 1] = L"";
        const std::wstring full = FullPathName(Wide(path));
        const bool rooted = GetVolumePathNameW(full.c_str(), root, MAX_PATH + 1) != 0;
        auto bin = binOf.find(root);
        if (bin == binOf.end()) bin = binOf.emplace(root, rooted && RecycleBinAnswers(root)).first;
        (bin->second ? offered : left).push_back(path);
    }
    if (offered.empty()) return left;
    const bool cancelled = !RecycleFiles(owner_, offered);
    // Each path is looked at: the shell's answer tells neither which files stayed nor, under
    // Wine, that any did.
    std::vector<std::string> stayed;
    for (const std::string& path : offered) {
        if (Exists(path)) stayed.push_back(path);
    }
    // A cancel that took nothing is the user's No; one later on the way leaves files the user
    // meant to go, which are told.
    if (cancelled && stayed.size() == offered.size()) stayed.clear();
    left.insert(left.end(), stayed.begin(), stayed.end());
    return left;
}
