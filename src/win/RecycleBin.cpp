#include "RecycleBin.h"

#include <map>

#include "RecycleBinFolder.h"

using namespace recycle_bin;

bool RecycledItem::MayBeDeletedWithin(std::uint64_t from, std::uint64_t to) const {
    return deletedAt <= to && deletedAt + deletedWithin >= from;
}

bool RecycledItem::MayHaveSize(std::uint64_t bytes) const {
    if (sizeExact) return bytes == size;
    if (sizeText.empty()) return false;
    // The column's own formatting of `bytes` must read as the item's.
    wchar_t text[64] = L"";
    if (!StrFormatKBSizeW(static_cast<LONGLONG>(bytes), text, ARRAYSIZE(text))) return false;
    return Utf8(WithoutMarks(text)) == sizeText;
}

// After a restore that left something other than the whole file under the name, which was free
// just before: where the item is still whole in the bin, what stands is a part the restore
// made, and goes again. Asked of the bin once more, on this rare way only.
RestoreOutcome RecycleBin::RemovePart(const std::wstring& path, const RecycledItem& restored,
                                      std::uint64_t expectedSize) const {
    const PathState part = LookPath(Utf8(path));
    if (part.kind != PathState::kTaken || part.notAFile || part.size >= expectedSize) return RestoreOutcome::kFailed;
    // The very item, still there: the same path, deletion time and size as listed.
    bool whole = false;
    const std::string folder = Utf8(path.substr(0, path.find_last_of(L'\\') + 1));
    for (const RecycledItem& item : ItemsDeletedFromFolders({folder})) {
        const bool sameTime = restored.localTime ? item.deletedLocal == restored.deletedLocal
                                                 : item.deletedAt == restored.deletedAt;
        whole = whole || (SameText(Wide(item.originalPath), path) && sameTime &&
                          item.deletedWithin == restored.deletedWithin && item.size == restored.size &&
                          item.sizeText == restored.sizeText && item.MayHaveSize(expectedSize));
    }
    if (!whole || !DeleteFileW(ForCall(path).c_str())) return RestoreOutcome::kFailed;
    return RoomFor(path, expectedSize) ? RestoreOutcome::kFailed : RestoreOutcome::kVolumeFull;
}

std::vector<RecycledItem> RecycleBin::ItemsDeletedFromFolders(const std::vector<std::string>& folders) const {
    std::vector<RecycledItem> found;
    const BinFolder bin(owner_);
    if (!bin || folders.empty()) return found;
    // Each folder by its spelling and by its identity, which another spelling of it shares; an
    // item's folder is asked its identity once for all the items deleted from it.
    std::vector<std::wstring> wanted;
    std::vector<std::pair<DWORD, std::uint64_t>> wantedIds;
    for (const std::string& folder : folders) {
        wanted.push_back(FullPath(Wide(folder)));
        if (const auto id = FolderIdentity(wanted.back())) wantedIds.push_back(*id);
    }
    std::map<std::wstring, bool> folderWanted;
    const auto isWanted = [&](const std::wstring& folder) {
        const auto known = folderWanted.find(folder);
        if (known != folderWanted.end()) return known->second;
        bool yes = false;
        for (const std::wstring& w : wanted) yes = yes || SameText(FullPath(folder), w);
        if (!yes) {
            const auto id = FolderIdentity(folder);
            for (const auto& w : wantedIds) yes = yes || (id && *id == w);
        }
        folderWanted.emplace(folder, yes);
        return yes;
    };
    // Only the folder is read of an item deleted elsewhere: the bin holds the user's thousands.
    bin.ForEach([&](PCUITEMID_CHILD child) {
        const std::wstring folder = bin.OriginalFolder(child);
        if (folder.empty() || !isWanted(folder)) return true;
        RecycledItem item;
        item.originalPath = bin.OriginalPath(child);
        if (item.originalPath.empty()) return true;
        bin.ReadTimeAndSize(child, item);
        const auto* bytes = reinterpret_cast<const unsigned char*>(child);
        item.listedId.assign(bytes, bytes + ILGetSize(child));
        item.listedAlone = true;
        found.push_back(std::move(item));
        return true;
    });
    return found;
}

RestoreOutcome RecycleBin::RestoreListed(const RecycledItem& item, std::optional<std::uint64_t> expectedSize) const {
    const BinFolder bin(owner_);
    if (!bin) return RestoreOutcome::kUnreachable;
    if (item.originalPath.empty() || item.listedId.empty() || (expectedSize && !item.MayHaveSize(*expectedSize)))
        return RestoreOutcome::kNotInRecycleBin;
    const std::wstring path = Wide(item.originalPath);
    if (const auto refusal = Refusal(path)) return *refusal;
    const auto listed = reinterpret_cast<PCUITEMID_CHILD>(item.listedId.data());
    if (!InvokeRestore(owner_, bin.Get(), listed)) return RestoreOutcome::kFailed;
    // The name was free a moment ago: a file of the expected size there now is the one brought
    // back. Of a size never known, only the caller can tell what came.
    if (!expectedSize) return LookPath(Utf8(path)).kind == PathState::kTaken ? RestoreOutcome::kRestored : RestoreOutcome::kFailed;
    if (StandsWithSize(path, *expectedSize)) return RestoreOutcome::kRestored;
    return RemovePart(path, item, *expectedSize);
}
