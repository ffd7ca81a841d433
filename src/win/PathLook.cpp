#include "PathLook.h"

#include "LongPath.h"
#include "WinText.h"

namespace {

// A drive's root (C:\) or a share's (\\server\share\); empty for any other form.
std::wstring RootOf(const std::wstring& full) {
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return full.substr(0, 3);
    if (full.compare(0, 2, L"\\\\") != 0) return std::wstring();
    const std::size_t server = full.find(L'\\', 2);
    if (server == std::wstring::npos) return std::wstring();
    const std::size_t share = full.find(L'\\', server + 1);
    return share == std::wstring::npos ? full + L"\\" : full.substr(0, share + 1);
}

bool Answers(const std::wstring& path) { return GetFileAttributesW(ForCall(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

PathState LookPath(const std::string& path) {
    PathState state;
    const std::wstring full = FullPathName(Wide(path));
    if (full.empty()) {
        state.kind = PathState::kUnreachable;
        return state;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ForCall(full).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // A file held open without sharing still stands there.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            state.kind = PathState::kTaken;
            return state;
        }
        // A missing name or folder on a volume that answers is a free name; a volume that does
        // not answer tells nothing of the name.
        const std::wstring root = RootOf(full);
        const bool free = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && !root.empty() && Answers(root);
        state.kind = free ? PathState::kFree : PathState::kUnreachable;
        // Both systems answer a name in a missing folder so.
        state.folderMissing = free && error == ERROR_PATH_NOT_FOUND;
        return state;
    }
    state.kind = PathState::kTaken;
    // A folder, a link or a junction is never a copy: what a link reaches is another file.
    state.notAFile = (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0;
    state.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    state.written = Ticks(data.ftLastWriteTime);
    state.created = Ticks(data.ftCreationTime);
    return state;
}
