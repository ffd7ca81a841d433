/*
 * Gives an existing file a second name by a hard link, then moves, hands over or deletes that
 * name; path_ holds it until one of these succeeds and empties it.
 */
#include "SecondName.h"

#include <utility>

#include "Handles.h"
#include "TemporaryName.h"

DWORD SecondName::Link(const std::wstring& existing, const std::wstring& folder) {
    return TakeTemporaryName(
        folder,
        [&existing](const std::wstring& path) {
            return CreateHardLinkW(path.c_str(), existing.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
        },
        path_);
}

DWORD SecondName::Names() const {
    const UniqueHandle file(CreateFileW(path_.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // The link itself counts: a file with one name before Link gives 2. 0 means the count could
    // not be read.
    return file && GetFileInformationByHandle(file.Get(), &info) ? info.nNumberOfLinks : 0;
}

DWORD SecondName::MoveTo(const std::wstring& path) {
    // With no flags the move neither replaces a file at `path` nor copies to another volume; a
    // failure keeps path_, so Remove can still delete the name.
    if (!MoveFileExW(path_.c_str(), path.c_str(), 0)) return GetLastError();
    path_.clear();
    return ERROR_SUCCESS;
}

std::wstring SecondName::Release() { return std::exchange(path_, std::wstring()); }

bool SecondName::Remove() {
    // Holding no name is success; a failed removal keeps the name for another call.
    if (!path_.empty() && !RemoveTemporaryName(path_)) return false;
    path_.clear();
    return true;
}
