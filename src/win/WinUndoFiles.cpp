#include "WinUndoFiles.h"

#include "LongPath.h"
#include "Shell.h"
#include "WinText.h"

namespace {

std::wstring FullPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    return full;
}

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A drive's root (C:\) or a share's (\\server\share\); empty for any other form.
std::wstring RootOf(const std::wstring& full) {
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return full.substr(0, 3);
    if (full.compare(0, 2, L"\\\\") != 0) return std::wstring();
    const std::size_t server = full.find(L'\\', 2);
    if (server == std::wstring::npos) return std::wstring();
    const std::size_t share = full.find(L'\\', server + 1);
    return share == std::wstring::npos ? full + L"\\" : full.substr(0, share + 1);
}

}  // namespace

WinUndoFiles::WinUndoFiles(HWND owner) : owner_(owner), bin_(owner) { files_.SetOwner(owner); }

std::uint64_t WinUndoFiles::Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

PathState WinUndoFiles::Look(const std::string& path, bool identity) {
    PathState state;
    const std::wstring full = FullPath(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (full.empty()) {
        state.kind = PathState::kUnreachable;
        return state;
    }
    if (!GetFileAttributesExW(ForCall(full).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        const bool free = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        // A missing folder on a volume that answers is a free name; a volume that does not
        // answer tells nothing of the name.
        const std::wstring root = RootOf(full);
        const bool rootAnswers = !root.empty() && GetFileAttributesW(ForCall(root).c_str()) != INVALID_FILE_ATTRIBUTES;
        state.kind = free && rootAnswers ? PathState::kFree : PathState::kUnreachable;
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) state.kind = PathState::kTaken;
        return state;
    }
    state.kind = PathState::kTaken;
    state.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    state.written = Ticks(data.ftLastWriteTime);
    // A folder is never the copy: no size and time of a file tell it apart otherwise.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) state.written = ~std::uint64_t(0);
    if (identity) state.identity = files_.Inspect(path).identity;
    return state;
}

std::vector<BinItem> WinUndoFiles::ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) {
    std::vector<BinItem> items;
    for (RecycledItem& item : bin_.ItemsDeletedFrom(path)) {
        if (size && !item.MayHaveSize(*size)) continue;
        items.push_back({item.deletedAt, item.deletedWithin, listed_.size()});
        listed_.push_back(std::move(item));
    }
    return items;
}

RestoreOutcome WinUndoFiles::Restore(const BinItem& item, std::optional<std::uint64_t> size) {
    if (item.token >= listed_.size()) return RestoreOutcome::kFailed;
    const RecycledItem& recycled = listed_[item.token];
    // Any other answer (the item gone from the Recycle Bin, or not to be told from another) is a
    // failure: the undo looks at the name itself.
    const RestoreResult result = bin_.Restore(recycled, size.value_or(recycled.size));
    if (result == RestoreResult::kRestored) return RestoreOutcome::kRestored;
    if (result == RestoreResult::kNameTaken) return RestoreOutcome::kNameTaken;
    if (result == RestoreResult::kUnreachable) return RestoreOutcome::kUnreachable;
    return RestoreOutcome::kFailed;
}

bool WinUndoFiles::Recycle(const std::string& path) {
    const PathState before = Look(path);
    const std::uint64_t began = Now();
    if (!RecycleQuietly(owner_, path)) return false;
    // Gone from its name is not yet in the Recycle Bin: an item of its size deleted just now.
    const std::uint64_t ended = Now();
    for (const RecycledItem& item : bin_.ItemsDeletedFrom(path)) {
        if (item.MayHaveSize(before.size) && item.MayBeDeletedWithin(began - kDeletionSlack, ended + kDeletionSlack)) {
            return true;
        }
    }
    return false;
}
