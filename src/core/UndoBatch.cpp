#include "UndoBatch.h"

#include <optional>
#include <set>

#include "FilePath.h"

namespace {

bool SameCopy(const PathState& now, const JournalFile& file) {
    if (now.kind != PathState::kTaken || now.notAFile) return false;
    // An identity recorded and none given now is another file as far as the undo can tell.
    if (!file.copyIdentity.empty() && now.identity != file.copyIdentity) return false;
    return now.size == file.copySize && now.written == file.copyWritten;
}

class Undo {
public:
    Undo(const UndoJournal& journal, UndoFiles& files, UndoSteps& steps, std::uint64_t now)
        : journal_(journal), files_(files), steps_(steps) {
        from_ = journal.batchBegan > kDeletionSlack ? journal.batchBegan - kDeletionSlack : 0;
        to_ = (journal.CutShort() ? now : journal.batchEnded) + kDeletionSlack;
        outcome_.left = journal;
        outcome_.left.files.clear();
        outcome_.left.unfinished.clear();
    }

    UndoOutcome Run() {
        if (!files_.OpenBin(Folders(), journal_.localOffsetMinutes)) {
            for (const JournalFile& file : journal_.unfinished) Note(file.source, UndoProblem::kUnfinished);
            for (const JournalFile& file : journal_.files) Leave(file, UndoProblem::kBinUnreachable);
            return std::move(outcome_);
        }
        for (const JournalFile& file : journal_.unfinished) Unfinished(file);
        for (std::size_t n = 0; n < journal_.files.size(); ++n) {
            const JournalFile& file = journal_.files[n];
            steps_.Taking(file, n, journal_.files.size());
            if (TakeBack(file)) steps_.Taken(file);
        }
        return std::move(outcome_);
    }

private:
    std::vector<std::string> Folders() const {
        std::set<std::string> folders;
        for (const JournalFile& file : journal_.unfinished) folders.insert(ExtractFileDir(file.source));
        for (const JournalFile& file : journal_.files) folders.insert(ExtractFileDir(file.source));
        return std::vector<std::string>(folders.begin(), folders.end());
    }

    // The latest item deleted from `path` within the batch's time (and of `size`, where given):
    // the batch's own deletion, not an older one of the same name.
    std::optional<BinItem> BatchItem(const std::string& path, std::optional<std::uint64_t> size) {
        std::optional<BinItem> found;
        for (const BinItem& item : files_.ItemsDeletedFrom(path, size)) {
            if (item.deletedAt > to_ || item.deletedAt + item.deletedWithin < from_) continue;
            if (!found || item.deletedAt > found->deletedAt) found = item;
        }
        return found;
    }

    // A volume that tells no creation time (0) leaves the question open.
    bool MadeByBatch(const PathState& copy) const {
        return copy.created == 0 || (copy.created >= from_ && copy.created <= to_);
    }

    // Each returns true once the file is done with, changed or not, and false where it was
    // left exactly as it was, to be taken back later.
    bool Note(const std::string& path, UndoProblem problem) {
        outcome_.notes.push_back({path, problem});
        return true;
    }
    bool Leave(const JournalFile& file, UndoProblem problem) {
        outcome_.notes.push_back({file.source, problem});
        outcome_.left.files.push_back(file);
        return false;
    }

    // A file the batch was ended on: the older file that may have left the copy's name comes back
    // where the name is still free; a copy that may stand is left, and the file told.
    void Unfinished(const JournalFile& file) {
        Note(file.source, UndoProblem::kUnfinished);
        if (!file.olderTargetRecycled) return;
        const PathState name = files_.Look(file.copy);
        if (name.kind != PathState::kFree || name.folderMissing) return;
        if (const std::optional<BinItem> older = BatchItem(file.copy, std::nullopt)) files_.Restore(*older, std::nullopt);
    }

    bool TakeBack(const JournalFile& file) {
        const PathState copy = files_.Look(file.copy);
        // An earlier undo was ended between this file's steps: where the copy is gone and the
        // source is back, only the older file is left to do.
        if (file.undoBegun && copy.kind == PathState::kFree && !copy.folderMissing && SourceBack(file)) {
            ++outcome_.undone;
            return BringOlderBack(file, std::nullopt);
        }
        if (copy.kind == PathState::kUnreachable) return Leave(file, UndoProblem::kUnreachable);
        if (copy.kind == PathState::kFree && copy.folderMissing) return Leave(file, UndoProblem::kFolderMissing);
        if (copy.kind == PathState::kTaken && copy.notAFile) return Leave(file, UndoProblem::kNotACopy);
        if (!SameCopy(copy, file)) return Leave(file, UndoProblem::kCopyChanged);
        if (!MadeByBatch(copy)) return Leave(file, UndoProblem::kNotMadeByBatch);
        std::optional<BinItem> source;
        bool recycled = file.fate != SourceFate::kKept;
        if (recycled) {
            const PathState standing = files_.Look(file.source);
            if (standing.kind == PathState::kUnreachable) return Leave(file, UndoProblem::kUnreachable);
            // A batch ended during the shell's deletion: a source that stands was left by it.
            if (standing.kind == PathState::kTaken && file.fate == SourceFate::kMaybeGone) {
                recycled = false;
            } else if (standing.kind == PathState::kTaken && file.undoBegun && standing.size == file.copySize) {
                // Brought back by the undo that was ended before its copy went.
            } else if (standing.kind == PathState::kTaken) {
                return Leave(file, UndoProblem::kNameTaken);
            } else {
                source = BatchItem(file.source, file.copySize);
                if (!source) return Leave(file, UndoProblem::kSourceNotInBin);
            }
        }
        // Chosen before the copy goes to the Recycle Bin, where it joins the items deleted from
        // the same path.
        std::optional<BinItem> older;
        if (file.olderTargetRecycled) older = BatchItem(file.copy, std::nullopt);

        if (source) {
            // Wine's restore is a plain rename that replaces what stands there and answers yes
            // even when it failed: neither answer is taken alone.
            const RestoreOutcome restored = files_.Restore(*source, file.copySize);
            const PathState back = files_.Look(file.source);
            if (restored == RestoreOutcome::kNameTaken && back.kind != PathState::kFree) {
                return Leave(file, UndoProblem::kNameTaken);
            }
            if (back.kind == PathState::kUnreachable) return Leave(file, UndoProblem::kUnreachable);
            if (restored == RestoreOutcome::kVolumeFull && back.kind == PathState::kFree) {
                return Leave(file, UndoProblem::kVolumeFull);
            }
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
            return Note(file.copy, recycled ? UndoProblem::kCopyNotRecycled : UndoProblem::kCopyStays);
        }
        ++outcome_.undone;
        return BringOlderBack(file, older);
    }

    // Whether the source stands where the batch found it, with the copy's size where it had
    // gone to the Recycle Bin.
    bool SourceBack(const JournalFile& file) {
        const PathState source = files_.Look(file.source);
        return source.kind == PathState::kTaken && (file.fate == SourceFate::kKept || source.size == file.copySize);
    }

    bool BringOlderBack(const JournalFile& file, std::optional<BinItem> older) {
        if (!file.olderTargetRecycled) return true;
        const PathState before = files_.Look(file.copy);
        // Brought back already by the undo that was ended.
        if (!older && before.kind == PathState::kTaken && !SameCopy(before, file)) return true;
        if (!older && before.kind == PathState::kFree) older = BatchItem(file.copy, std::nullopt);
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
        return true;
    }

    const UndoJournal& journal_;
    UndoFiles& files_;
    UndoSteps& steps_;
    std::uint64_t from_ = 0, to_ = 0;
    UndoOutcome outcome_;
};

}  // namespace

UndoOutcome UndoBatch(const UndoJournal& journal, UndoFiles& files, UndoSteps& steps, std::uint64_t now) {
    return Undo(journal, files, steps, now).Run();
}
