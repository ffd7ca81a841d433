#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UndoJournal.h"

// What the undo asks of a path now.
struct PathState {
    enum Kind {
        kFree,         // nothing stands under the name
        kTaken,        // a file or folder stands there
        kUnreachable,  // its volume or share does not answer
    };
    Kind kind = kFree;
    // kFree: the name's folder is missing too, on a volume that answers.
    bool folderMissing = false;
    // kTaken: what stands there is no plain file (a folder, a link, a junction or another
    // reparse point), which no batch makes as a copy.
    bool notAFile = false;
    // For a file that stands there: as JournalFile records a copy, and when it was made.
    std::string identity;
    std::uint64_t size = 0;
    std::uint64_t written = 0;
    std::uint64_t created = 0;
};

// An item of the Recycle Bin, as it is listed now; `token` is the lister's own, handed back to
// Restore, and good for the whole undo.
struct BinItem {
    // It was deleted at some moment in [deletedAt, deletedAt + deletedWithin], in JournalFile's
    // ticks: a Recycle Bin may tell the time only to the minute (Wine's shell does).
    std::uint64_t deletedAt = 0;
    std::uint64_t deletedWithin = 0;
    std::size_t token = 0;
};

enum class RestoreOutcome {
    kRestored,         // a file of the expected size stands under the original path, which was
                       // free just before the shell was asked
    kNotInRecycleBin,  // the Recycle Bin no longer holds the item, or not with that size
    kAmbiguous,        // the Recycle Bin holds other items described alike: nothing was done
    kNameTaken,        // something stands under the original path: nothing was done
    kUnreachable,      // the original path's folder or volume does not answer: nothing was done
    kVolumeFull,       // the volume had no room for the file; the part of it the restore left
                       // under the name was removed again, and the item stays in the bin
    kFailed,           // the restore command was not found, or the file is not back as expected
                       // after it; the item may still be in the Recycle Bin
};

// The file-system side of an undo: the real one calls the shell's Recycle Bin folder, a test one
// plays it.
class UndoFiles {
public:
    virtual ~UndoFiles() = default;
    virtual PathState Look(const std::string& path) = 0;
    // Asks the Recycle Bin of each volume that holds one of `folders` whether it answers, then
    // lists it once for the whole undo: the items deleted from those folders, their deletion
    // times read in the zone `localOffsetMinutes` east of UTC where the bin tells local times.
    // False where a Recycle Bin does not answer (missing, not a folder): nothing is listed.
    virtual bool OpenBin(const std::vector<std::string>& folders, int localOffsetMinutes) = 0;
    // The listed items that were deleted from `path` and may have `size` bytes (any size where
    // none is given), in any order. Asks the bin nothing.
    virtual std::vector<BinItem> ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) = 0;
    // Brings one listed item back to where it came from, as a file of `size` bytes where that
    // is known.
    virtual RestoreOutcome Restore(const BinItem& item, std::optional<std::uint64_t> size) = 0;
    // Sends one file to the Recycle Bin, asking nothing; false where it did not go there.
    virtual bool Recycle(const std::string& path) = 0;
};

// What the undo tells as it goes: the window shows it, the journal keeps it.
class UndoSteps {
public:
    virtual ~UndoSteps() = default;
    // Before anything of the file is changed: file `index` of `total`, counted from 0.
    virtual void Taking(const JournalFile& file, std::size_t index, std::size_t total) = 0;
    // Once nothing more of it is to be done: it is back, or told and not to be offered again.
    virtual void Taken(const JournalFile& file) = 0;
};

// Why a file of the batch was not, or not wholly, taken back.
enum class UndoProblem {
    kCopyChanged,       // the copy is no longer the file the batch made
    kSourceNotInBin,    // no item deleted from the source's path within the batch's time
    kNameTaken,         // a file stands under the source's name
    kUnreachable,       // the volume does not answer
    kRestoreFailed,     // the source did not come back whole: the copy stays
    kCopyNotRecycled,   // the source is back, but its copy did not go to the Recycle Bin
    kOlderNotRestored,  // the batch's copy is gone, but the older file it replaced is not back
    kFolderMissing,     // the copy's folder is gone (renamed, removed)
    kNotACopy,          // under the copy's name stands a folder or a link, which no batch makes
    kNotMadeByBatch,    // the file under the copy's name was made before or after the batch
    kCopyStays,         // copy mode: the copy did not go to the Recycle Bin
    kBinUnreachable,    // the Recycle Bin does not answer: nothing was changed
    kVolumeFull,        // the volume has no room for the source: the copy stays
    kUnfinished,        // the batch was ended while it made this file's copy: left as it stands
};

struct UndoNote {
    std::string path;
    UndoProblem problem;
};

struct UndoOutcome {
    int undone = 0;               // files whose copy went to the Recycle Bin
    std::vector<UndoNote> notes;  // in the journal's order
    // The files left exactly as they were, to be taken back later: the journal's files that
    // were refused before anything was changed.
    UndoJournal left;
};

// How far an item's deletion time may lie outside the batch's time: a Recycle Bin may keep it to
// the second (Wine's trash does).
constexpr std::uint64_t kDeletionSlack = 2 * 10000000ull;

// Takes the journal's batch back, file by file: a copy goes to the Recycle Bin only while it is
// the file the batch made and, where the source went to the Recycle Bin, only once the source
// is back under its own name with the copy's size; then the older file the copy replaced comes
// back to its name. Nothing is deleted for good. `now` closes the time of a batch that was ended
// before it could tell its end.
UndoOutcome UndoBatch(const UndoJournal& journal, UndoFiles& files, UndoSteps& steps, std::uint64_t now);
