#include "TemporaryFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Marks the open `file` for deletion when its last handle closes, or clears the mark. The mark
// set this way, unlike FILE_FLAG_DELETE_ON_CLOSE, can be taken back (on Windows and Wine alike).
bool MarkForDeletion(HANDLE file, bool mark) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = mark ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Gives the open `file` the name `ntPath`, replacing nothing: through the handle the copy is
// already known by, where MoveFileExW would open it once more by its name.
bool Rename(HANDLE file, const std::wstring& ntPath) {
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

bool TemporaryFile::Take(const std::wstring& folder, const std::function<bool(const std::wstring& path)>& make) {
    // The process's number tells two running copies of the program apart; an existing file of
    // a name is never touched, the next name is tried.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[32];
        std::swprintf(name, sizeof name / sizeof *name, L"~ts%04lx%04x.tmp", GetCurrentProcessId() & 0xFFFF, attempt);
        const std::wstring path = folder + name;
        if (make(path)) {
            path_ = path;
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

bool TemporaryFile::Create(const std::wstring& folder) {
    const bool made = Take(folder, [this](const std::wstring& path) {
        file_.Reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        return static_cast<bool>(file_);
    });
    if (!made || MarkForDeletion(file_.Get(), true)) return made;
    // Unmarked, it would outlive a process ended midway.
    const DWORD error = GetLastError();
    Remove();
    SetLastError(error);
    return false;
}

bool TemporaryFile::Link(const std::wstring& existing, const std::wstring& folder) {
    // Neither marked nor held open: under Wine a deletion of the file's other name waits for
    // every handle to the file, and is done only when the last one closes.
    return Take(folder, [&existing](const std::wstring& path) {
        return CreateHardLinkW(path.c_str(), existing.c_str(), nullptr) != 0;
    });
}

DWORD TemporaryFile::Names() const {
    const UniqueHandle file(CreateFileW(path_.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return file && GetFileInformationByHandle(file.Get(), &info) ? info.nNumberOfLinks : 0;
}

bool TemporaryFile::CopyFrom(HANDLE source) {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(source, FileBasicInfo, &basic, sizeof basic) || !GetFileSizeEx(source, &size)) {
        return false;
    }
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<LONGLONG>(size.QuadPart, 1, 1 << 20)));
    for (;;) {
        DWORD read = 0, written = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return false;
        if (read == 0) break;
        if (!WriteFile(file_.Get(), buffer.data(), read, &written, nullptr)) return false;
        if (written != read) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
    }
    FILETIME lastWrite{basic.LastWriteTime.LowPart, static_cast<DWORD>(basic.LastWriteTime.HighPart)};
    if (!SetFileTime(file_.Get(), nullptr, nullptr, &lastWrite)) return false;
    attributes_ = basic.FileAttributes;
    return true;
}

bool TemporaryFile::Commit(const std::wstring& ntPath) {
    // A file still marked would be deleted under its new name when the handle closes.
    if (!MarkForDeletion(file_.Get(), false)) return false;
    if (!Rename(file_.Get(), ntPath)) {
        const DWORD error = GetLastError();
        MarkForDeletion(file_.Get(), true);
        SetLastError(error);
        return false;
    }
    path_.clear();
    // The copy is complete and in place: an attribute it could not take does not undo that.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes_;
    SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic);
    return true;
}

bool TemporaryFile::MoveTo(const std::wstring& path) {
    file_.Reset();
    if (!MoveFileExW(path_.c_str(), path.c_str(), 0)) return false;
    path_.clear();
    return true;
}

std::wstring TemporaryFile::Release() {
    file_.Reset();
    return std::exchange(path_, std::wstring());
}

bool TemporaryFile::Remove() {
    file_.Reset();
    if (path_.empty()) return true;
    // The mark may not have held (a folder that refuses removals), or never been set. Looked at
    // again after the deletion: under Wine a deletion the folder refuses still answers success.
    const auto stands = [this] { return GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES; };
    if (stands()) {
        DeleteFileW(path_.c_str());
        if (stands()) return false;
    }
    path_.clear();
    return true;
}
