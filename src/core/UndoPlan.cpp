#include "UndoPlan.h"

#include <optional>

namespace {

bool SameCopy(const PathState& now, const JournalFile& file) {
    if (now.kind != PathState::kTaken) return false;
    // An identity recorded and none given now is another file as far as the undo can tell.
    if (!file.copyIdentity.empty() && now.identity != file.copyIdentity) return false;
    return now.size == file.copySize && now.written == file.copyWritten;
}

// The latest item deleted from `path` within the batch's time (and of `size`, where given):
// the batch's own deletion, not an older one of the same name.
std::optional<BinItem> BatchItem(UndoFiles& files, const UndoJournal& journal, const std::string& path,
                                 std::optional<std::uint64_t> size) {
    const std::uint64_t from = journal.batchBegan > kDeletionSlack ? journal.batchBegan - kDeletionSlack : 0;
    const std::uint64_t to = journal.batchEnded + kDeletionSlack;
    std::optional<BinItem> found;
    for (const BinItem& item : files.ItemsDeletedFrom(path, size)) {
        if (item.deletedAt > to || item.deletedAt + item.deletedWithin < from) continue;
        if (!found || item.deletedAt > found->deletedAt) found = item;
    }
    return found;
}

class Undo {
public:
    Undo(const UndoJournal& journal, UndoFiles& files) : journal_(journal), files_(files) {
        outcome_.left.batchBegan = journal.batchBegan;
        outcome_.left.batchEnded = journal.batchEnded;
    }

    UndoOutcome Run() {
        for (const JournalFile& file : journal_.files) TakeBack(file);
        return std::move(outcome_);
    }

private:
    void Note(const std::string& path, UndoProblem problem) { outcome_.notes.push_back({path, problem}); }
    // Refused before anything changed: the file stays undoable.
    void Leave(const JournalFile& file, UndoProblem problem) {
        Note(file.source, problem);
        outcome_.left.files.push_back(file);
    }

    void TakeBack(const JournalFile& file) {
        const PathState copy = files_.Look(file.copy);
        if (copy.kind == PathState::kUnreachable) return Leave(file, UndoProblem::kUnreachable);
        if (!SameCopy(copy, file)) return Leave(file, UndoProblem::kCopyChanged);
        std::optional<BinItem> source;
        if (file.sourceRecycled) {
            const PathState standing = files_.Look(file.source);
            if (standing.kind == PathState::kUnreachable) return Leave(file, UndoProblem::kUnreachable);
            if (standing.kind == PathState::kTaken) return Leave(file, UndoProblem::kNameTaken);
            source = BatchItem(files_, journal_, file.source, file.copySize);
            if (!source) return Leave(file, UndoProblem::kSourceNotInBin);
        }
        // Chosen before the copy goes to the Recycle Bin, where it joins the items deleted from
        // the same path.
        std::optional<BinItem> older;
        if (file.olderTargetRecycled) older = BatchItem(files_, journal_, file.copy, std::nullopt);

        if (source) {
            // Wine's restore is a plain rename that replaces what stands there and answers yes
            // even when it failed: neither answer is taken alone.
            const RestoreOutcome restored = files_.Restore(*source, file.copySize);
            const PathState back = files_.Look(file.source);
            if (restored == RestoreOutcome::kNameTaken && back.kind != PathState::kFree) {
                return Leave(file, UndoProblem::kNameTaken);
            }
            if (back.kind == PathState::kUnreachable) return Leave(file, UndoProblem::kUnreachable);
            if (back.kind != PathState::kTaken || back.size != file.copySize) {
                // Where nothing came back the file is as it was and stays undoable; where
                // something did, the two are beside each other and the undo stops here.
                if (back.kind == PathState::kFree) return Leave(file, UndoProblem::kRestoreFailed);
                return Note(file.source, UndoProblem::kRestoreFailed);
            }
        }
        // Looked at once more: the copy is the only file the undo removes.
        if (!SameCopy(files_.Look(file.copy), file)) return Note(file.copy, UndoProblem::kCopyChanged);
        if (!files_.Recycle(file.copy) || files_.Look(file.copy).kind != PathState::kFree) {
            return Note(file.copy, UndoProblem::kCopyNotRecycled);
        }
        ++outcome_.undone;
        if (!file.olderTargetRecycled) return;
        // Its size was never known: whatever the system answers, the name taken again tells, by
        // another file than the copy. A Recycle Bin that describes the two alike may bring back
        // the copy instead: then it stands as before its recycle, and is told.
        if (older) files_.Restore(*older, std::nullopt);
        const PathState back = files_.Look(file.copy);
        if (older && SameCopy(back, file)) {
            --outcome_.undone;
            return Note(file.copy, UndoProblem::kCopyNotRecycled);
        }
        if (!older || back.kind != PathState::kTaken) Note(file.copy, UndoProblem::kOlderNotRestored);
    }

    const UndoJournal& journal_;
    UndoFiles& files_;
    UndoOutcome outcome_;
};

}  // namespace

UndoOutcome UndoBatch(const UndoJournal& journal, UndoFiles& files) { return Undo(journal, files).Run(); }
