/*
 * Turns a batch and its undo into tab-separated text lines, and turns such text back into the last
 * batch that can still be undone. The line builders and the reader share one grammar, so a field
 * changed on one side must change on the other. When reading, the head is checked first, then the
 * text is cut into lines and fields, and each "batch" line starts a fresh BatchReader that takes
 * the lines after it as steps. The reader is a small state machine: making copies, recycling
 * sources, ended, undoing. One refused step refuses the whole text.
 */
#include "UndoJournal.h"

#include <map>
#include <set>

#include "FilePath.h"
#include "Utf.h"

namespace {

// Compared byte for byte: a text that starts in any other way has no program for JournalProgram,
// and so ReadJournal gives nothing.
const char kHead[] = "Tailswap undo 2";
// Far more than any batch a person starts; a larger file is not the program's.
constexpr std::size_t kMaxLines = 500000;
// In bytes: a UTF-16 unit takes at most three bytes in UTF-8, so 32767 units need at most 98301.
constexpr std::size_t kMaxPath = 32767 * 3;
// The zones of the world lie within 14 hours of UTC.
constexpr int kMaxOffset = 14 * 60;

// Empty fields are kept and at least one field comes back, even for an empty line, so callers may
// read f[0] unchecked. A tab too many shows up as a wrong field count.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Decimal digits only, as written: no sign, no spaces, no leading zero, nothing past 64 bits.
std::optional<std::uint64_t> Number(const std::string& text) {
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before the multiplication, which would wrap silently. With value
        // 1844674407370955161, a digit 5 gives exactly the 64-bit maximum and passes; with a digit
        // 6 the bound drops to 1844674407370955160 and the number is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string OffsetText(int minutes) { return minutes < 0 ? "-" + std::to_string(-minutes) : std::to_string(minutes); }

std::optional<int> Offset(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const auto value = Number(negative ? text.substr(1) : text);
    // The range is checked while the value still has 64 bits, so the casts below lose nothing.
    // "-0" is refused because OffsetText writes zero without a sign.
    if (!value || *value > kMaxOffset || (negative && *value == 0)) return std::nullopt;
    return negative ? -static_cast<int>(*value) : static_cast<int>(*value);
}

// As the file system gives it: hexadecimal digits and ":".
bool IdentityText(const std::string& text) {
    // An empty text is no identity here; a copy without one is written as "-", which CopiedFields
    // handles before it asks this function.
    if (text.empty() || text.size() > 80) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':')) return false;
    }
    return true;
}

// A full path (a drive's or a share's) in the program's UTF-8, with no control character, which
// no Windows file name holds.
bool FullPathText(const std::string& path) {
    // The shortest path accepted is like "C:\a"; a bare root such as "C:\" is too short. This test
    // also makes the reads of path[0] to path[2] below valid.
    if (path.size() < 4 || path.size() > kMaxPath) return false;
    const bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
                       path[2] == '\\';
    const bool share = path[0] == '\\' && path[1] == '\\';
    if (!drive && !share) return false;
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    // Bytes that do not survive the way to UTF-16 and back unchanged are refused, so the path
    // given to the file system is the one the journal names.
    return Utf8FromUtf16(Utf16FromUtf8(path)) == path;
}

// A source and its copy: full paths, the copy in its source's folder, never the source itself.
bool PairText(const std::string& source, const std::string& copy) {
    return FullPathText(source) && FullPathText(copy) && source != copy &&
           ExtractFileDir(source) == ExtractFileDir(copy);
}

// Reads back what CopiedLine writes, in the same field order. The fate and undoBegun keep their
// defaults, since later lines tell them.
std::optional<JournalFile> CopiedFields(const std::vector<std::string>& f) {
    if (f.size() != 7) return std::nullopt;
    JournalFile file;
    const auto size = Number(f[1]), written = Number(f[2]);
    if (!size || !written) return std::nullopt;
    file.copySize = *size;
    file.copyWritten = *written;
    if (f[3] != "-" && !IdentityText(f[3])) return std::nullopt;
    file.copyIdentity = f[3] == "-" ? std::string() : f[3];
    if (f[4] != "older" && f[4] != "-") return std::nullopt;
    file.olderTargetRecycled = f[4] == "older";
    file.source = f[5];
    file.copy = f[6];
    if (!PairText(file.source, file.copy)) return std::nullopt;
    return file;
}

// One batch as its lines tell it, each line checked against the steps before it.
class BatchReader {
public:
    // The batch's first line; false where it is not one.
    bool Begin(const std::vector<std::string>& f) {
        if (f.size() != 3 || f[0] != "batch") return false;
        const auto began = Number(f[1]);
        const auto offset = Offset(f[2]);
        if (!began || !offset) return false;
        journal_.batchBegan = *began;
        journal_.localOffsetMinutes = *offset;
        return true;
    }

    // Each handler checks its own field count before it reads past f[0]. After a false the reader
    // may be left half changed, so it must be dropped, as ReadJournal does by refusing the text.
    bool Step(const std::vector<std::string>& f) {
        const std::string& kind = f[0];
        if (kind == "copying") return Copying(f);
        if (kind == "copied") return Copied(f);
        if (kind == "replacing") return Replacing(f);
        if (kind == "recycling") return Recycling(f);
        if (kind == "recycled") return Recycled(f);
        if (kind == "ended") return Ended(f);
        if (kind == "undoing" || kind == "undone") return Undo(f);
        return false;
    }

    // Counts copies already taken back too, unlike HasFiles; the difference tells a batch that
    // made nothing from one that is wholly undone.
    bool MadeCopies() const {
        for (const Entry& entry : entries_) {
            if (entry.copied) return true;
        }
        return false;
    }

    bool HasFiles() const {
        for (const Entry& entry : entries_) {
            if (entry.copied && !entry.undone) return true;
        }
        return false;
    }

    // Moves the entries and the journal out, so it may be called once and nothing may be asked of
    // the reader afterwards. The files keep the order of their "copying" lines.
    UndoJournal Finish(const std::string& program) {
        journal_.program = program;
        for (Entry& entry : entries_) {
            if (entry.undone) continue;
            if (!entry.copied) {
                // A copy that failed, in a batch that ended, is a file the batch left.
                if (!ended_) journal_.unfinished.push_back(entry.file);
                continue;
            }
            // Without an "ended" line, a source not reported as recycled may still have gone
            // during the shell's deletion. With one, the missing "recycled" line means that the
            // source stayed.
            if (entry.file.fate == SourceFate::kKept && recycling_ && !ended_) entry.file.fate = SourceFate::kMaybeGone;
            journal_.files.push_back(std::move(entry.file));
        }
        return std::move(journal_);
    }

private:
    // A "copying" line creates the entry with its two paths, "copied" completes it, and "undone"
    // keeps it out of what Finish returns.
    struct Entry {
        JournalFile file;
        bool copied = false;
        bool undone = false;
    };

    // The phase in which copies are made. The three flags are never cleared, so once it is over it
    // does not come back for this batch.
    bool Building() const { return !undoing_ && !ended_ && !recycling_; }

    // The entry of a source copied, where one is.
    Entry* CopiedEntry(const std::string& source) {
        // The pointer points into entries_ and holds only until the vector grows; the callers use
        // it within their own step.
        const auto found = bySource_.find(source);
        if (found == bySource_.end() || !entries_[found->second].copied) return nullptr;
        return &entries_[found->second];
    }

    bool Copying(const std::vector<std::string>& f) {
        if (f.size() != 3 || !Building() || !PairText(f[1], f[2])) return false;
        // One file is taken back once: a path twice would have it restored or recycled twice.
        if (!paths_.insert(f[1]).second || !paths_.insert(f[2]).second) return false;
        // An index rather than a pointer, because a later push_back may move the entries.
        bySource_[f[1]] = entries_.size();
        Entry entry;
        entry.file.source = f[1];
        entry.file.copy = f[2];
        entries_.push_back(std::move(entry));
        return true;
    }

    bool Copied(const std::vector<std::string>& f) {
        const std::optional<JournalFile> file = CopiedFields(f);
        if (!file || !Building()) return false;
        // Written ahead: the copy's beginning is on disk before it is made.
        const auto found = bySource_.find(file->source);
        if (found == bySource_.end()) return false;
        Entry& entry = entries_[found->second];
        // A copy is completed once, and under the very name its "copying" line gave.
        if (entry.copied || entry.file.copy != file->copy) return false;
        // An older file said to go may have stayed after all (the shell left it).
        if (file->olderTargetRecycled && !entry.file.olderTargetRecycled) return false;
        // Overwrites the whole entry, so the "copied" line has the last word on the older file:
        // "replacing" followed by "-" ends as false. No fate or undo mark is lost, as those steps
        // need a copied entry.
        entry.file = *file;
        entry.copied = true;
        return true;
    }

    bool Replacing(const std::vector<std::string>& f) {
        // Accepted only between a file's "copying" and "copied" lines, and once. If the batch
        // stops before "copied", the mark set here is what the unfinished file carries.
        const auto found = f.size() == 2 && Building() ? bySource_.find(f[1]) : bySource_.end();
        if (found == bySource_.end()) return false;
        Entry& entry = entries_[found->second];
        if (entry.copied || entry.file.olderTargetRecycled) return false;
        entry.file.olderTargetRecycled = true;
        return true;
    }

    bool Recycling(const std::vector<std::string>& f) {
        // A second "recycling" line is refused as well, since the first one ends the building
        // phase.
        if (f.size() != 1 || !Building()) return false;
        recycling_ = true;
        return true;
    }

    bool Recycled(const std::vector<std::string>& f) {
        Entry* entry = f.size() == 2 ? CopiedEntry(f[1]) : nullptr;
        // Requiring kKept refuses a source reported as recycled twice.
        if (!entry || !recycling_ || ended_ || undoing_ || entry->file.fate != SourceFate::kKept) return false;
        entry->file.fate = SourceFate::kRecycled;
        return true;
    }

    bool Ended(const std::vector<std::string>& f) {
        const auto ended = f.size() == 2 ? Number(f[1]) : std::nullopt;
        // Zero is refused because batchEnded == 0 means a batch that was cut short. No "recycling"
        // line is needed before the end, so a batch that kept its sources passes too.
        if (!ended || *ended < journal_.batchBegan || *ended == 0 || ended_ || undoing_) return false;
        journal_.batchEnded = *ended;
        ended_ = true;
        return true;
    }

    // Needs no "ended" line, so a batch that was cut short can be undone too. From the first such
    // line on, every other kind of step is refused. "undoing" may be repeated for a file until its
    // "undone".
    bool Undo(const std::vector<std::string>& f) {
        Entry* entry = f.size() == 2 ? CopiedEntry(f[1]) : nullptr;
        if (!entry || entry->undone) return false;
        undoing_ = true;
        if (f[0] == "undoing") {
            entry->file.undoBegun = true;
        } else {
            entry->undone = true;
        }
        return true;
    }

    UndoJournal journal_;
    std::vector<Entry> entries_;
    // From a source path to its index in entries_.
    std::map<std::string, std::size_t> bySource_;
    // Sources and copies share one set, so a path that is one file's copy and another's source is
    // refused too.
    std::set<std::string> paths_;
    bool recycling_ = false;
    bool ended_ = false;
    bool undoing_ = false;
};

std::vector<std::string> Lines(const std::string& text, bool& cutShort) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    cutShort = false;
    // Lets one line more than kMaxLines through, which is how ReadJournal notices that a text is
    // too long.
    while (start < text.size() && lines.size() <= kMaxLines) {
        const std::size_t end = text.find('\n', start);
        // A last line without its line end was being written when the program was ended.
        if (end == std::string::npos) {
            cutShort = true;
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool JournalFile::operator==(const JournalFile& o) const {
    return source == o.source && copy == o.copy && copyIdentity == o.copyIdentity && copySize == o.copySize &&
           copyWritten == o.copyWritten && fate == o.fate && olderTargetRecycled == o.olderTargetRecycled &&
           undoBegun == o.undoBegun;
}

bool UndoJournal::operator==(const UndoJournal& o) const {
    return program == o.program && batchBegan == o.batchBegan && batchEnded == o.batchEnded &&
           localOffsetMinutes == o.localOffsetMinutes && files == o.files && unfinished == o.unfinished;
}

std::string JournalHead(const std::string& program) { return std::string(kHead) + "\nprogram\t" + program + "\n"; }

std::string BatchBeganLine(std::uint64_t began, int localOffsetMinutes) {
    return "batch\t" + std::to_string(began) + "\t" + OffsetText(localOffsetMinutes) + "\n";
}

// Paths go in without escaping. That works because a tab or line end cannot be part of a Windows
// file name, and FullPathText refuses both on reading.
std::string CopyingLine(const std::string& source, const std::string& copy) {
    return "copying\t" + source + "\t" + copy + "\n";
}

// The paths come last, and "-" fills the place of a missing identity or older file so that the
// line has seven fields in every case.
std::string CopiedLine(const ConvertedFile& file) {
    return "copied\t" + std::to_string(file.copySize) + "\t" + std::to_string(file.copyWritten) + "\t" +
           (file.copyIdentity.empty() ? "-" : file.copyIdentity) + "\t" + (file.olderTargetRecycled ? "older" : "-") +
           "\t" + file.source + "\t" + file.copy + "\n";
}

std::string ReplacingLine(const std::string& source) { return "replacing\t" + source + "\n"; }
std::string RecyclingLine() { return "recycling\n"; }
std::string RecycledLine(const std::string& source) { return "recycled\t" + source + "\n"; }
std::string BatchEndedLine(std::uint64_t ended) { return "ended\t" + std::to_string(ended) + "\n"; }
std::string UndoingLine(const std::string& source) { return "undoing\t" + source + "\n"; }
std::string UndoneLine(const std::string& source) { return "undone\t" + source + "\n"; }

// All copies come first, then the recycling, the end and the undo marks: BatchReader refuses any
// other order.
std::string WriteJournal(const UndoJournal& journal) {
    std::string text = JournalHead(journal.program) + BatchBeganLine(journal.batchBegan, journal.localOffsetMinutes);
    // The files whose copy was being made are told once, by the undo that found them.
    bool recycling = false, maybe = false;
    for (const JournalFile& file : journal.files) {
        text += CopyingLine(file.source, file.copy);
        if (file.olderTargetRecycled) text += ReplacingLine(file.source);
        text += CopiedLine({file.source, file.copy, file.copyIdentity, file.copySize, file.copyWritten,
                            file.olderTargetRecycled, false});
        recycling = recycling || file.fate != SourceFate::kKept;
        maybe = maybe || file.fate == SourceFate::kMaybeGone;
    }
    if (recycling) text += RecyclingLine();
    for (const JournalFile& file : journal.files) {
        if (file.fate == SourceFate::kRecycled) text += RecycledLine(file.source);
    }
    // The end is left out when a fate is kMaybeGone, because reading an ended batch would turn
    // that file into kKept.
    if (!maybe && journal.batchEnded != 0) text += BatchEndedLine(journal.batchEnded);
    for (const JournalFile& file : journal.files) {
        if (file.undoBegun) text += UndoingLine(file.source);
    }
    return text;
}

std::string JournalProgram(const std::string& text) {
    const std::string head = std::string(kHead) + "\nprogram\t";
    // A text shorter than the head simply compares as different.
    if (text.compare(0, head.size(), head) != 0) return std::string();
    const std::size_t end = text.find('\n', head.size());
    if (end == std::string::npos) return std::string();
    const std::string program = text.substr(head.size(), end - head.size());
    return FullPathText(program) ? program : std::string();
}

std::optional<UndoJournal> ReadJournal(const std::string& text) {
    const std::string program = JournalProgram(text);
    if (program.empty()) return std::nullopt;
    bool cutShort = false;
    const std::vector<std::string> lines = Lines(text, cutShort);
    if (lines.size() > kMaxLines) return std::nullopt;
    std::optional<UndoJournal> last;
    std::optional<BatchReader> batch;
    // A batch that converted nothing leaves the one before as the last; one whose files are
    // all taken back leaves nothing to undo.
    const auto close = [&] {
        // Say batch A made copies. If a later batch B has no "copied" line, A stays the last; if B
        // made copies and all are undone, the result becomes empty and A is not offered again.
        // HasFiles must be asked before Finish, which empties the reader.
        if (batch && batch->MadeCopies()) last = batch->HasFiles() ? std::optional(batch->Finish(program)) : std::nullopt;
        batch.reset();
    };
    // The first two lines are the head and the program, which JournalProgram has already found
    // complete.
    for (std::size_t n = 2; n < lines.size(); ++n) {
        const std::vector<std::string> f = Fields(lines[n]);
        if (f[0] == "batch") {
            close();
            batch.emplace();
            if (!batch->Begin(f)) return std::nullopt;
        } else if (!batch || !batch->Step(f)) {
            return std::nullopt;
        }
    }
    // No further "batch" line follows the last batch, so it is closed here.
    close();
    return last;
}
