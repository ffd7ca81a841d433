#include "RecycleBinFolder.h"

using namespace recycle_bin;

std::vector<RecycledItem> RecycleBin::ItemsDeletedFrom(const std::string& originalPath) const {
    std::vector<RecycledItem> found;
    const BinFolder bin(owner_);
    if (!bin || originalPath.empty()) return found;
    const std::wstring wanted = Wide(originalPath);
    bin.ForEach([&](PCUITEMID_CHILD child) {
        RecycledItem item = bin.Read(child);
        if (item.originalPath.empty() || !SamePlace(Wide(item.originalPath), wanted)) return true;
        const auto* bytes = reinterpret_cast<const unsigned char*>(child);
        item.listedId.assign(bytes, bytes + ILGetSize(child));
        found.push_back(std::move(item));
        return true;
    });
    // Items described alike name one original path in one spelling: all of them are here.
    for (RecycledItem& item : found) {
        std::size_t alike = 0;
        for (const RecycledItem& other : found) alike += other.description == item.description ? 1 : 0;
        item.listedAlone = alike == 1;
    }
    return found;
}

RestoreOutcome RecycleBin::Restore(const RecycledItem& item, std::uint64_t expectedSize) const {
    const BinFolder bin(owner_);
    if (!bin) return RestoreOutcome::kUnreachable;
    int alike = 0;
    std::optional<RecycledItem> now;
    CoTaskMem<ITEMIDLIST> child;
    bin.ForEach([&](PCUITEMID_CHILD candidate) {
        RecycledItem read = bin.Read(candidate);
        if (read.description != item.description) return true;
        if (++alike == 1) {
            now = std::move(read);
            *child.Out() = ILClone(candidate);
        }
        return true;
    });
    // Alike now but alone when listed: the others came in since (under Wine, the copy that took
    // the item's name and went to the bin after it, within the same minute), and the ID of that
    // listing still names this one. Its description is the others' too, so `now` tells of it.
    const bool byListedId = alike > 1 && item.listedAlone && !item.listedId.empty();
    if (alike > 1 && !byListedId) return RestoreOutcome::kAmbiguous;
    if (!now || !child.Get() || now->originalPath.empty() || !now->MayHaveSize(expectedSize))
        return RestoreOutcome::kNotInRecycleBin;

    const std::wstring path = Wide(now->originalPath);
    if (const auto refusal = Refusal(path)) return *refusal;

    const auto listed = reinterpret_cast<PCUITEMID_CHILD>(item.listedId.data());
    if (!InvokeRestore(owner_, bin.Get(), byListedId ? listed : child.Get())) return RestoreOutcome::kFailed;
    // The name was free a moment ago: a file of the expected size there now is the one brought
    // back. Asking the bin again would cost a listing of every item (Wine reads each one's
    // record in the trash).
    return StandsWithSize(path, expectedSize) ? RestoreOutcome::kRestored : RestoreOutcome::kFailed;
}
