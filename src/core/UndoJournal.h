#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The last batch that converted a file, kept in the program's own file beside its settings so
// that a later start can take it back. Times are in 100-ns ticks since 1601 (UTC), as the
// Recycle Bin tells when an item was deleted.
struct JournalFile {
    std::string source;
    std::string copy;
    // What the copy was when the batch had made it: its identity (empty where the volume gives
    // none), size and last-write time. Only that file is taken back.
    std::string copyIdentity;
    std::uint64_t copySize = 0;
    std::uint64_t copyWritten = 0;
    // The source went to the Recycle Bin (replace mode, and the user said yes); otherwise it
    // stayed where it was.
    bool sourceRecycled = false;
    // An older file under the copy's name went to the Recycle Bin before the copy took it.
    bool olderTargetRecycled = false;

    bool operator==(const JournalFile& other) const;
};

struct UndoJournal {
    // The batch's time: every item it sent to the Recycle Bin was deleted between the two.
    std::uint64_t batchBegan = 0;
    std::uint64_t batchEnded = 0;
    std::vector<JournalFile> files;

    bool operator==(const UndoJournal& other) const;
};

// The journal as its file holds it: UTF-8 lines, one per file.
std::string WriteJournal(const UndoJournal& journal);

// Anyone may have edited the file: any text that WriteJournal would not have written (a line
// cut short, a number out of range, a path that is not a full path or not in its copy's
// folder, no files) is refused as a whole.
std::optional<UndoJournal> ReadJournal(const std::string& text);
