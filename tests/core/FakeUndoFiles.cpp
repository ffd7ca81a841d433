/*
 * Simulates deletion and restoring by moving entries between a map of files and a list of deleted
 * items. OpenBin copies the matching items into a snapshot, ItemsDeletedFrom answers from that
 * snapshot and hands out tokens, and Restore turns a token back into an id and searches the live
 * bin. An item recycled after OpenBin therefore stays unlisted until the next OpenBin, while a
 * listed one may already be gone.
 */
#include "FakeUndoFiles.h"

#include "FilePath.h"

namespace {

// Times count in units of 100 ns, 10,000,000 to the second, so a minute is 600,000,000.
constexpr std::uint64_t kMinute = 60 * 10000000ull;

}  // namespace

void FakeUndoFiles::Add(const std::string& path, const std::string& bytes, const std::string& identity,
                        std::uint64_t written) {
    files[path] = {bytes, identity, written};
}

void FakeUndoFiles::Trash(const std::string& path, const std::string& bytes, std::uint64_t deletedAt) {
    bin.push_back({path, {bytes, "", 1}, deletedAt, nextId_++, zoneMinutes});
}

bool FakeUndoFiles::Unreachable(const std::string& path) const {
    for (const std::string& prefix : unreachable) {
        // A plain, case-sensitive text prefix: "C:\a" also covers "C:\ab".
        if (path.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

PathState FakeUndoFiles::Look(const std::string& path) {
    PathState state;
    if (Unreachable(path)) {
        state.kind = PathState::kUnreachable;
        return state;
    }
    const auto found = files.find(path);
    if (found == files.end()) {
        state.folderMissing = !folders.empty() && !folders.count(ExtractFileDir(path));
        return state;
    }
    state.kind = PathState::kTaken;
    state.notAFile = found->second.folder;
    state.identity = found->second.identity;
    state.size = found->second.bytes.size();
    state.written = found->second.written;
    state.created = found->second.created;
    return state;
}

bool FakeUndoFiles::OpenBin(const std::vector<std::string>& folderList, int localOffsetMinutes) {
    // A bin that does not answer leaves the previous snapshot and the count of listings as they
    // were.
    if (!binAnswers) return false;
    ++listings;
    offset_ = localOffsetMinutes;
    listedBin_.clear();
    const std::set<std::string> wanted(folderList.begin(), folderList.end());
    for (const Item& item : bin) {
        if (wanted.count(ExtractFileDir(item.path))) listedBin_.push_back(item);
    }
    return true;
}

std::vector<BinItem> FakeUndoFiles::ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) {
    std::vector<BinItem> items;
    if (Unreachable(path)) return items;
    // Newest first: where two items tell the same time, the first listed is the wrong one to take.
    for (auto it = listedBin_.rbegin(); it != listedBin_.rend(); ++it) {
        const Item& item = *it;
        if (item.path != path || (size && item.file.bytes.size() != *size)) continue;
        // With localTimes, an item deleted at zone 540 and read at offset 480 tells a time 60
        // minutes late. A negative difference wraps in the unsigned sum and still subtracts
        // correctly.
        std::uint64_t at = item.deletedAt;
        // Told in the local time of its deletion, read back in the zone the undo was given.
        if (localTimes) at += static_cast<std::uint64_t>(static_cast<std::int64_t>(item.zoneMinutes - offset_) * 600000000);
        // Rounds down and gives the rest of the minute as leeway: 1,500,000,000 becomes
        // 1,200,000,000 with 599,999,999. The token is the index the id takes in the push below,
        // so it must be read first.
        if (minutes) items.push_back({at / kMinute * kMinute, kMinute - 1, listed_.size()});
        else items.push_back({at, 0, listed_.size()});
        listed_.push_back(item.id);
    }
    return items;
}

RestoreOutcome FakeUndoFiles::Restore(const BinItem& item, std::optional<std::uint64_t> size) {
    if (item.token >= listed_.size()) return RestoreOutcome::kFailed;
    std::size_t at = 0;
    while (at < bin.size() && bin[at].id != listed_[item.token]) ++at;
    // Gone from the Recycle Bin since it was listed.
    if (at == bin.size()) return RestoreOutcome::kNotInRecycleBin;
    for (std::size_t later = at + 1; restoreTakesTheLatest && later < bin.size(); ++later) {
        if (bin[later].path == bin[at].path) at = later;
    }
    // A copy, because the erase below would invalidate a reference into the bin.
    const Item restored = bin[at];
    log.push_back("restore " + restored.path);
    if (restoreFails) return RestoreOutcome::kFailed;
    if (restoreFindsVolumeFull) return RestoreOutcome::kVolumeFull;
    if (restoreSaysYesAndDoesNothing) return RestoreOutcome::kRestored;
    if (files.count(restored.path) && !restoreReplaces) return RestoreOutcome::kNameTaken;
    // Checked against the item finally chosen, so a later one of another size fails here with
    // files and bin unchanged.
    if (size && restored.file.bytes.size() != *size) return RestoreOutcome::kFailed;
    files[restored.path] = restored.file;
    bin.erase(bin.begin() + static_cast<std::ptrdiff_t>(at));
    return RestoreOutcome::kRestored;
}

bool FakeUndoFiles::Recycle(const std::string& path) {
    log.push_back("recycle " + path);
    const auto found = files.find(path);
    if (recycleFails || found == files.end() || Unreachable(path)) return false;
    // The file's identity and times go into the bin with it, so a restore brings them back.
    bin.push_back({path, found->second, now, nextId_++, zoneMinutes});
    files.erase(found);
    return true;
}
