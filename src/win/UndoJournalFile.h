#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Handles.h"
#include "UndoJournal.h"

// The program's own undo journal on disk (its lines: UndoJournal.h), written ahead of the work:
// each step is on disk before the next step of its file. It is kept in the first of its places
// that takes it and belongs to the program that wrote it (its full path is in its head): another
// program's journal in the same place is never read, replaced or removed; this program then
// keeps its own under a second name there. A file under its name that reads as nobody's journal
// (edited, spoilt) is taken for this program's own.
class UndoJournalFile {
public:
    // `places`: where a journal may go, best first; `program`: this program's full path.
    UndoJournalFile(std::vector<std::string> places, std::string program);
    UndoJournalFile(const UndoJournalFile&) = delete;
    UndoJournalFile& operator=(const UndoJournalFile&) = delete;

    // Every name under which this program may keep its journal: no conversion may replace one.
    std::vector<std::string> Names() const;

    // The last batch of this program that has a file to take back, read whole from the first
    // place that holds this program's journal.
    std::optional<UndoJournal> Read();

    // A batch: nothing is written until its first copy begins, and a batch that converts
    // nothing takes its lines off again, so the journal stays the earlier batch's.
    void BatchBegins(std::uint64_t began, int localOffsetMinutes);
    void CopyBegins(const std::string& source, const std::string& copy);
    void OlderMayGo(const std::string& source);
    void CopyMade(const ConvertedFile& file);
    void SourcesOffered();
    void BatchConverted(const BatchRecord& batch, std::uint64_t ended);
    void BatchEnded();

    // An undo, file by file; then what it left to take back later (nothing: no journal).
    void Undoing(const std::string& source);
    void Undone(const std::string& source);
    void Keep(const UndoJournal& left);

    // Whether this program's journal holds the batch it last wrote: false where a write failed,
    // which takes the journal away, since it could no longer tell the whole truth.
    bool Holds() const { return holds_; }

private:
    // The names of one place: the plain one, then this program's own.
    std::vector<std::string> NamesAt(const std::string& place) const;
    // Whether `path` holds a journal another program wrote.
    bool Others(const std::string& path) const;
    // Adds `text` to the journal in use, on disk before it returns.
    void Append(const std::string& text);
    // Puts `text` as the whole journal in the first place that takes it and removes this
    // program's journals everywhere else.
    bool Replace(const std::string& text);
    void RemoveOurs(const std::string& except);
    void Fail();
    void Close();

    const std::vector<std::string> places_;
    const std::string program_;
    std::string path_;  // this program's journal, where there is one
    UniqueHandle file_;  // open on path_ during a batch or an undo
    bool holds_ = false;
    // The batch in progress: its lines until its first copy made, and where the journal ended
    // before it (nothing: the batch made the file).
    std::string batchLines_;
    bool batchWritten_ = false;
    bool converted_ = false;
    // The batch told what it converted: a batch whose every copy the shell's deletion undid
    // (its source left in place) converted nothing after all.
    bool recorded_ = false;
    // This program's journal as it stood before the batch's first copy replaced it, to be put
    // back should the batch convert nothing after all (nothing: there was none).
    std::optional<std::string> earlier_;
    std::optional<std::uint64_t> lengthBefore_;
};
