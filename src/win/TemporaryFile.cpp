#include "TemporaryFile.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "TemporaryName.h"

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

DWORD TemporaryFile::Create(const std::wstring& folder) {
    const DWORD made = TakeTemporaryName(
        folder,
        [this](const std::wstring& path) {
            file_.Reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
            return file_ ? ERROR_SUCCESS : GetLastError();
        },
        path_);
    if (made != ERROR_SUCCESS) return made;
    if (MarkForDeletion(file_.Get(), true)) return ERROR_SUCCESS;
    // Unmarked, it would outlive a process ended midway.
    const DWORD error = GetLastError();
    Remove();
    return error;
}

DWORD TemporaryFile::CopyFrom(HANDLE source) {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(source, FileBasicInfo, &basic, sizeof basic) || !GetFileSizeEx(source, &size)) {
        return GetLastError();
    }
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<LONGLONG>(size.QuadPart, 1, 1 << 20)));
    for (;;) {
        DWORD read = 0, written = 0;
        if (!ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) return GetLastError();
        if (read == 0) break;
        if (!WriteFile(file_.Get(), buffer.data(), read, &written, nullptr)) return GetLastError();
        if (written != read) return ERROR_WRITE_FAULT;
    }
    FILETIME lastWrite{basic.LastWriteTime.LowPart, static_cast<DWORD>(basic.LastWriteTime.HighPart)};
    if (!SetFileTime(file_.Get(), nullptr, nullptr, &lastWrite)) return GetLastError();
    attributes_ = basic.FileAttributes;
    return ERROR_SUCCESS;
}

DWORD TemporaryFile::Commit(const std::wstring& ntPath) {
    // A file still marked would be deleted under its new name when the handle closes.
    if (!MarkForDeletion(file_.Get(), false)) return GetLastError();
    if (!Rename(file_.Get(), ntPath)) {
        const DWORD error = GetLastError();
        MarkForDeletion(file_.Get(), true);
        return error;
    }
    path_.clear();
    // The copy is complete and in place: an attribute it could not take does not undo that.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes_;
    SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic);
    return ERROR_SUCCESS;
}

bool TemporaryFile::Remove() {
    file_.Reset();
    // The mark may not have held (a folder that refuses removals), or never been set.
    if (!path_.empty() && !RemoveTemporaryName(path_)) return false;
    path_.clear();
    return true;
}
