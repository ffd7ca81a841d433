#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BatchRecord.h"

// The last batch that converted a file, kept in the program's own file beside its settings so
// that a later start can take it back. The file is written ahead of the work it tells of: a
// line names each step once it is done and is on disk before the next step of that file, so a
// batch or an undo ended at any point (a kill, a power loss) leaves a journal that names exactly
// what was changed. Times are in 100-ns ticks since 1601 (UTC).

// Where a batch's source went, as far as its journal tells.
enum class SourceFate {
    kKept,       // it stayed: copy mode, the user's No, or the shell left it
    kRecycled,   // the shell's deletion took it, and it was looked for afterwards
    kMaybeGone,  // the batch ended during the shell's deletion: only a look at its name tells
};

struct JournalFile {
    std::string source;
    std::string copy;
    // What the copy was when it took its name: its identity (empty where the volume gives none),
    // size and last-write time. Only that file is taken back.
    std::string copyIdentity;
    std::uint64_t copySize = 0;
    std::uint64_t copyWritten = 0;
    SourceFate fate = SourceFate::kKept;
    // An older file under the copy's name went to the Recycle Bin before the copy took it.
    bool olderTargetRecycled = false;
    // An undo began taking it back and was ended before it said it had.
    bool undoBegun = false;

    bool operator==(const JournalFile& other) const;
};

struct UndoJournal {
    // The full path of the program that wrote it: no other program reads, replaces or removes it.
    std::string program;
    // The batch's time: every item it sent to the Recycle Bin was deleted, and every copy made,
    // between the two. batchEnded is 0 where the batch was ended before it could say so.
    std::uint64_t batchBegan = 0;
    std::uint64_t batchEnded = 0;
    // Minutes east of UTC in the zone the batch ran in: a Recycle Bin that tells deletion times
    // in local time (Wine's) told them in this zone, whatever the zone is now.
    int localOffsetMinutes = 0;
    std::vector<JournalFile> files;
    // The files whose copy was being made when the batch was ended: the journal cannot say
    // whether the copy took its name, so they are told and left; olderTargetRecycled says that
    // the older file under the copy's name may have gone to the Recycle Bin.
    std::vector<JournalFile> unfinished;

    bool CutShort() const { return batchEnded == 0; }
    bool operator==(const UndoJournal& other) const;
};

// The lines of the journal, each ending in its line end, in the order a batch writes them: the
// file's head once, then for each batch its beginning, each copy's beginning and end, the
// moment an older file under a copy's name may go to the Recycle Bin, the moment its sources are offered to the Recycle Bin, each source found gone, its end; then, by
// an undo, each file's beginning and end of being taken back.
std::string JournalHead(const std::string& program);
std::string BatchBeganLine(std::uint64_t began, int localOffsetMinutes);
std::string CopyingLine(const std::string& source, const std::string& copy);
std::string ReplacingLine(const std::string& source);
std::string CopiedLine(const ConvertedFile& file);
std::string RecyclingLine();
std::string RecycledLine(const std::string& source);
std::string BatchEndedLine(std::uint64_t ended);
std::string UndoingLine(const std::string& source);
std::string UndoneLine(const std::string& source);

// A whole journal of one batch, as its lines would have written it.
std::string WriteJournal(const UndoJournal& journal);

// The program that wrote the journal, where its head reads so; empty otherwise.
std::string JournalProgram(const std::string& text);

// The last batch that has a file to take back. Anyone may have edited the file: a text that
// the lines above would not have written (a number out of range, a path that is not a full path
// or not in its copy's folder, a step out of its order, a file named twice) is refused as a
// whole. Only the last line may lack its line end: the step it was writing when the program was
// ended is dropped, as if it had not been done.
std::optional<UndoJournal> ReadJournal(const std::string& text);
