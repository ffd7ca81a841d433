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
    // For a file that stands there: as JournalFile records a copy.
    std::string identity;
    std::uint64_t size = 0;
    std::uint64_t written = 0;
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
    kRestored,  // the system says so; the undo looks for itself
    kNameTaken,
    kUnreachable,
    kFailed,
};

// The file-system side of an undo: the real one calls the shell's Recycle Bin folder, a test one
// plays it.
class UndoFiles {
public:
    virtual ~UndoFiles() = default;
    virtual PathState Look(const std::string& path) = 0;
    // The Recycle Bin's items that were deleted from `path` and may have `size` bytes (any size
    // where none is given), in any order.
    virtual std::vector<BinItem> ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) = 0;
    // Brings one item listed during this undo back to where it came from, as a file of `size`
    // bytes where that is known.
    virtual RestoreOutcome Restore(const BinItem& item, std::optional<std::uint64_t> size) = 0;
    // Sends one file to the Recycle Bin, asking nothing; false where it did not go there.
    virtual bool Recycle(const std::string& path) = 0;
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
// back to its name. Nothing is deleted for good.
UndoOutcome UndoBatch(const UndoJournal& journal, UndoFiles& files);
