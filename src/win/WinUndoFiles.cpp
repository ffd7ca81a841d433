#include "WinUndoFiles.h"

#include "Handles.h"
#include "Hex.h"
#include "LongPath.h"
#include "PathLook.h"
#include "Shell.h"
#include "WinText.h"

namespace {

constexpr std::int64_t kTicksPerMinute = 600000000;

// Names as the file system compares them: by the system's upper-case table.
std::wstring Folded(const std::wstring& text) {
    std::wstring folded = text;
    if (!folded.empty()) CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

}  // namespace

WinUndoFiles::WinUndoFiles(HWND owner) : owner_(owner), bin_(owner) { files_.SetOwner(owner); }

std::uint64_t WinUndoFiles::Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

int WinUndoFiles::LocalOffsetMinutes() {
    // As the shell turns a deletion's moment into the local time it shows: with the zone's
    // offset in force now, daylight saving included.
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    FILETIME local{};
    if (!FileTimeToLocalFileTime(&now, &local)) return 0;
    const std::int64_t difference = static_cast<std::int64_t>(Ticks(local)) - static_cast<std::int64_t>(Ticks(now));
    return static_cast<int>(difference / kTicksPerMinute);
}

PathState WinUndoFiles::Look(const std::string& path) {
    PathState state = LookPath(path);
    if (state.kind == PathState::kTaken && !state.notAFile) state.identity = files_.Inspect(path).identity;
    return state;
}

bool WinUndoFiles::BinAnswers(const std::wstring& full) {
    wchar_t root[MAX_PATH + 1] = L"";
    if (!GetVolumePathNameW(full.c_str(), root, MAX_PATH + 1)) return false;
    const auto known = bins_.find(Folded(root));
    if (known != bins_.end()) return known->second;
    return bins_.emplace(Folded(root), HasRecycleBin(root)).first->second;
}

std::string WinUndoFiles::PlaceOf(const std::string& path) {
    const std::wstring full = FullPathName(Wide(path));
    const std::size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) return Utf8(Folded(full));
    const std::wstring folder = full.substr(0, slash + 1);
    auto key = folderKeys_.find(folder);
    if (key == folderKeys_.end()) {
        // Wine names a Unix path by the drive it finds first, which need not be the one the file
        // was deleted under: the folder's identity ties the two spellings.
        const UniqueHandle handle(CreateFileW(ForCall(folder).c_str(), FILE_READ_ATTRIBUTES,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        std::string text = Utf8(Folded(folder));
        if (handle && GetFileInformationByHandle(handle.Get(), &info)) {
            text = Hex(info.dwVolumeSerialNumber, 8) + ":" + Hex(info.nFileIndexHigh, 8) + Hex(info.nFileIndexLow, 8);
        }
        key = folderKeys_.emplace(folder, text).first;
    }
    return key->second + "\\" + Utf8(Folded(full.substr(slash + 1)));
}

bool WinUndoFiles::OpenBin(const std::vector<std::string>& folders, int localOffsetMinutes) {
    // Asked before anything lists the bin: a Recycle Bin that is missing or no folder would
    // leave the shell's own folder waiting or telling nothing.
    // A volume that does not answer at all is told file by file, as such.
    for (const std::string& folder : folders) {
        const std::wstring full = FullPathName(Wide(folder));
        if (LookPath(folder).kind == PathState::kUnreachable) continue;
        if (full.empty() || !BinAnswers(full)) return false;
    }
    listed_ = bin_.ItemsDeletedFromFolders(folders);
    byPlace_.clear();
    for (std::size_t n = 0; n < listed_.size(); ++n) {
        RecycledItem& item = listed_[n];
        // A time the shell told in local time was told in the zone the batch ran in.
        if (item.localTime) {
            item.deletedAt = static_cast<std::uint64_t>(static_cast<std::int64_t>(item.deletedLocal) -
                                                        localOffsetMinutes * kTicksPerMinute);
        }
        byPlace_.emplace(PlaceOf(item.originalPath), n);
    }
    return true;
}

std::vector<BinItem> WinUndoFiles::ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) {
    std::vector<BinItem> items;
    const auto [first, last] = byPlace_.equal_range(PlaceOf(path));
    for (auto it = first; it != last; ++it) {
        const RecycledItem& item = listed_[it->second];
        if (size && !item.MayHaveSize(*size)) continue;
        items.push_back({item.deletedAt, item.deletedWithin, it->second});
    }
    return items;
}

RestoreOutcome WinUndoFiles::Restore(const BinItem& item, std::optional<std::uint64_t> size) {
    if (item.token >= listed_.size()) return RestoreOutcome::kFailed;
    return bin_.RestoreListed(listed_[item.token], size);
}

bool WinUndoFiles::Recycle(const std::string& path) {
    const std::wstring full = FullPathName(Wide(path));
    if (full.empty() || !BinAnswers(full)) return false;
    const PathState before = LookPath(path);
    // A second name kept through the shell's deletion tells whether the bin took the file, at no
    // cost per item of the bin.
    std::string left;
    const std::optional<CopyOutcome> sure = files_.RecycleSure(full, left);
    if (sure) return *sure == CopyOutcome::kCopied;
    // A volume without second names (FAT media): an item of its size deleted just now, found by
    // asking the bin once more for that folder.
    const std::uint64_t began = Now();
    if (!RecycleQuietlyOnBin(owner_, path)) return false;
    const std::uint64_t ended = Now();
    const std::string place = PlaceOf(path);
    for (const RecycledItem& item : bin_.ItemsDeletedFromFolders({Utf8(full.substr(0, full.find_last_of(L'\\') + 1))})) {
        if (PlaceOf(item.originalPath) == place && item.MayHaveSize(before.size) &&
            item.MayBeDeletedWithin(began - kDeletionSlack, ended + kDeletionSlack)) {
            return true;
        }
    }
    return false;
}
