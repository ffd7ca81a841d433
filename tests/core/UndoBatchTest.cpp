/*
 * Checks the undo of a batch that changed file extensions, run against a fake file system and
 * Recycle Bin held in memory. The journal says what the batch made and where each source went;
 * UndoBatch compares it with what is there now, brings sources back, recycles the copies and
 * returns what was undone, what to tell the user and which files remain undoable. The large table
 * starts each case from the same Batch, changes one circumstance and then compares the outcome and
 * the complete state of the disk and the bin. The later tests check the order of steps, the number
 * of bin listings and the progress reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FakeUndoFiles.h"
#include "UndoBatch.h"

namespace {

constexpr std::uint64_t S = 10000000;  // one second in ticks
using Lines = std::vector<std::string>;

// Every file and Recycle Bin item as "path=bytes", the bin's marked, sorted.
Lines State(const FakeUndoFiles& fs) {
    Lines lines;
    for (const auto& [path, file] : fs.files) lines.push_back(path + "=" + file.bytes);
    for (const auto& item : fs.bin) lines.push_back("bin " + item.path + "=" + item.file.bytes);
    // Sorted by bytes, so capital letters come first and the "bin" lines stand after the "C:"
    // lines; expected lists must be written in that order.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The number of the problem picks its name, so the names must stand in the order of the
// UndoProblem values.
Lines Notes(const UndoOutcome& outcome) {
    static const char* const names[] = {"copy changed",     "not in bin",       "name taken",      "unreachable",
                                        "restore failed",   "copy not recycled", "older not restored",
                                        "folder missing",   "not a copy",       "not made by batch", "copy stays",
                                        "bin unreachable",  "volume full",      "unfinished"};
    // Fails the build when the number of names no longer fits, as long as kUnfinished stays the
    // last value. It does not notice two names that changed places.
    static_assert(sizeof names / sizeof names[0] == static_cast<int>(UndoProblem::kUnfinished) + 1);
    Lines lines;
    for (const UndoNote& note : outcome.notes) lines.push_back(note.path + ": " + names[static_cast<int>(note.problem)]);
    return lines;
}

// `left` is the journal for a further undo. A file missing from it cannot be undone again, whether
// it was taken back or only told.
Lines LeftSources(const UndoOutcome& outcome) {
    Lines sources;
    for (const JournalFile& file : outcome.left.files) sources.push_back(file.source);
    return sources;
}

// A replace-mode batch of a.txt and b.doc, between 100 s and 103 s: their copies stand, the
// sources are in the Recycle Bin; the undo runs at 200 s.
struct Batch {
    FakeUndoFiles fs;
    RecordedSteps steps;
    UndoJournal journal;
    Batch() {
        // The last two arguments, identity and write time, must agree with the journal entries
        // below, as must the length: "alpha" has the 5 bytes recorded for a.Bak. A case makes a
        // copy count as changed by altering one of them on one side only.
        fs.Add("C:\\d\\a.Bak", "alpha", "01:0a", 7);
        fs.Add("C:\\d\\b.Bak", "beta", "01:0b", 8);
        // In no journal entry, so the undo has to leave it alone; it appears unchanged in the
        // expected states.
        fs.Add("C:\\d\\other.txt", "other");
        // Deleted at 102 s, inside the batch's 100 s to 103 s, which is how the undo knows the
        // item for the batch's own.
        fs.Trash("C:\\d\\a.txt", "alpha", 102 * S);
        fs.Trash("C:\\d\\b.doc", "beta", 102 * S);
        fs.now = 200 * S;
        journal.batchBegan = 100 * S;
        journal.batchEnded = 103 * S;
        journal.files.push_back({"C:\\d\\a.txt", "C:\\d\\a.Bak", "01:0a", 5, 7, SourceFate::kRecycled, false});
        journal.files.push_back({"C:\\d\\b.doc", "C:\\d\\b.Bak", "01:0b", 4, 8, SourceFate::kRecycled, false});
    }
};

// `undone`, `notes` and `left` are separate because they do not follow from each other: a file can
// be undone and still have a note, or have a note and be neither undone nor left.
struct Case {
    const char* what;
    std::function<void(Batch&)> change;  // before the undo
    int undone;
    Lines notes;
    Lines left;   // sources still undoable
    Lines after;  // State() after the undo
};

// Each source is back under its name and each copy has gone to the bin in its place, so the bytes
// of a copy are never lost by an undo.
const Lines kBothUndone = {"C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
                           "bin C:\\d\\a.Bak=alpha", "bin C:\\d\\b.Bak=beta"};
// The state when a.txt is passed over: its copy stands and its source stays in the bin, while
// b.doc is undone. One file's trouble must not stop the next.
const Lines kOnlyBUndone = {"C:\\d\\a.Bak=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
                            "bin C:\\d\\a.txt=alpha", "bin C:\\d\\b.Bak=beta"};

TEST(UndoBatch, TakesBackWhatIsStillTheBatchsAndLeavesTheRestAsItWas) {
    const std::vector<Case> cases = {
        {"everything as the batch left it", [](Batch&) {}, 2, {}, {}, kBothUndone},
        {"a volume that gives no identities: size and time decide",
         [](Batch& b) {
             // The identity is cleared in the file and in the journal alike; only then do size and
             // time suffice. If the journal has an identity and the file gives none, the case
             // further down expects "copy changed".
             b.fs.files["C:\\d\\a.Bak"].identity.clear();
             b.journal.files[0].copyIdentity.clear();
         },
         2, {}, {}, {"C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.Bak=alpha",
                     "bin C:\\d\\b.Bak=beta"}},
        {"the copy written since", [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].written = 9; }, 1,
         {"C:\\d\\a.txt: copy changed"}, {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"the copy grown since", [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].bytes = "alpha!"; }, 1,
         {"C:\\d\\a.txt: copy changed"}, {"C:\\d\\a.txt"},
         {"C:\\d\\a.Bak=alpha!", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha",
          "bin C:\\d\\b.Bak=beta"}},
        {"another file of the same size and time under the copy's name",
         [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].identity = "01:0c"; }, 1, {"C:\\d\\a.txt: copy changed"},
         {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"a copy that no longer tells its identity",
         [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].identity.clear(); }, 1, {"C:\\d\\a.txt: copy changed"},
         {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"the copy gone", [](Batch& b) { b.fs.files.erase("C:\\d\\a.Bak"); }, 1, {"C:\\d\\a.txt: copy changed"},
         {"C:\\d\\a.txt"},
         {"C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha", "bin C:\\d\\b.Bak=beta"}},
        {"a file under the source's name since", [](Batch& b) { b.fs.Add("C:\\d\\a.txt", "new"); }, 1,
         {"C:\\d\\a.txt: name taken"}, {"C:\\d\\a.txt"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\a.txt=new", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.txt=alpha", "bin C:\\d\\b.Bak=beta"}},
        {"a file under the source's name, and a restore that would replace it",
         [](Batch& b) {
             // The restore would overwrite here, so the taken name has to be noticed before the
             // restore is asked for. Trusting the restore to refuse would lose the bytes "new".
             b.fs.Add("C:\\d\\a.txt", "new");
             b.fs.restoreReplaces = true;
         },
         1, {"C:\\d\\a.txt: name taken"}, {"C:\\d\\a.txt"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\a.txt=new", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.txt=alpha", "bin C:\\d\\b.Bak=beta"}},
        {"the source removed from the Recycle Bin",
         [](Batch& b) { b.fs.bin.erase(b.fs.bin.begin()); }, 1, {"C:\\d\\a.txt: not in bin"}, {"C:\\d\\a.txt"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\b.Bak=beta"}},
        {"only an item of that name deleted before the batch",
         [](Batch& b) { b.fs.bin[0].deletedAt = 90 * S; }, 1, {"C:\\d\\a.txt: not in bin"}, {"C:\\d\\a.txt"},
         kOnlyBUndone},
        {"only an item of that name deleted after the batch",
         [](Batch& b) { b.fs.bin[0].deletedAt = 106 * S; }, 1, {"C:\\d\\a.txt: not in bin"}, {"C:\\d\\a.txt"},
         kOnlyBUndone},
        {"a Recycle Bin that tells deletion times only to the minute",
         [](Batch& b) { b.fs.minutes = true; }, 2, {}, {}, kBothUndone},
        {"to the minute, only an item deleted the minute before the batch",
         [](Batch& b) {
             // The batch began at 100 s, in the minute from 60 s to 120 s, so an item from 30 s
             // lies in the minute before and is refused. The batch's own items from 102 s share
             // its minute and are found in the case above. With times to the second there is a
             // little slack: 99 s is accepted, 90 s and 106 s are not.
             b.fs.minutes = true;
             b.fs.bin[0].deletedAt = 30 * S;
         },
         1, {"C:\\d\\a.txt: not in bin"}, {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"a deletion kept to the second just before the batch began",
         [](Batch& b) { b.fs.bin[0].deletedAt = 99 * S; }, 2, {}, {}, kBothUndone},
        {"only an item of that name of another size",
         [](Batch& b) { b.fs.bin[0].file.bytes = "alpha, longer"; }, 1, {"C:\\d\\a.txt: not in bin"},
         {"C:\\d\\a.txt"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha, longer",
          "bin C:\\d\\b.Bak=beta"}},
        {"an older deletion of the same name beside the batch's: the batch's comes back",
         [](Batch& b) { b.fs.Trash("C:\\d\\a.txt", "older", 50 * S); }, 2, {}, {},
         {"C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.Bak=alpha",
          "bin C:\\d\\a.txt=older", "bin C:\\d\\b.Bak=beta"}},
        {"the copy's volume does not answer", [](Batch& b) { b.fs.unreachable.insert("C:\\"); }, 0,
         {"C:\\d\\a.txt: unreachable", "C:\\d\\b.doc: unreachable"}, {"C:\\d\\a.txt", "C:\\d\\b.doc"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha",
          "bin C:\\d\\b.doc=beta"}},
        {"a restore that answers yes and brings nothing back",
         [](Batch& b) { b.fs.restoreSaysYesAndDoesNothing = true; }, 0,
         {"C:\\d\\a.txt: restore failed", "C:\\d\\b.doc: restore failed"}, {"C:\\d\\a.txt", "C:\\d\\b.doc"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha",
          "bin C:\\d\\b.doc=beta"}},
        {"a restore that fails", [](Batch& b) { b.fs.restoreFails = true; }, 0,
         {"C:\\d\\a.txt: restore failed", "C:\\d\\b.doc: restore failed"}, {"C:\\d\\a.txt", "C:\\d\\b.doc"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha",
          "bin C:\\d\\b.doc=beta"}},
        {"a copy that will not go to the Recycle Bin: the source is back beside it",
         [](Batch& b) { b.fs.recycleFails = true; }, 0,
         {"C:\\d\\a.Bak: copy not recycled", "C:\\d\\b.Bak: copy not recycled"}, {},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\a.txt=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\b.doc=beta",
          "C:\\d\\other.txt=other"}},
        {"copy mode: the copies go, the sources stay",
         [](Batch& b) {
             // In copy mode the sources never left their folder, so the bin is emptied and both
             // are put back among the files. The undo then has only the copies to recycle.
             b.fs.bin.clear();
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.fs.Add("C:\\d\\b.doc", "beta");
             for (JournalFile& f : b.journal.files) f.fate = SourceFate::kKept;
         },
         2, {}, {}, kBothUndone},
        {"copy mode with a copy changed since",
         [](Batch& b) {
             b.fs.bin.clear();
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.fs.Add("C:\\d\\b.doc", "beta");
             // Only the write time differs from the journal's 8. Identity and size still agree, so
             // one differing value is enough to leave the copy alone.
             b.fs.files["C:\\d\\b.Bak"].written = 9;
             for (JournalFile& f : b.journal.files) f.fate = SourceFate::kKept;
         },
         1, {"C:\\d\\b.doc: copy changed"}, {"C:\\d\\b.doc"},
         {"C:\\d\\a.txt=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.Bak=alpha"}},
        {"an older target the batch recycled comes back to its name",
         [](Batch& b) {
             // The batch sent an earlier a.Bak to the bin at 101 s to free the name for its copy.
             // The undo must recycle the copy first, as the older file can only return once the
             // name is free; "last week" then stands under a.Bak and "alpha" lies in the bin.
             b.fs.Trash("C:\\d\\a.Bak", "last week", 101 * S);
             b.journal.files[0].olderTargetRecycled = true;
         },
         2, {}, {},
         {"C:\\d\\a.Bak=last week", "C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.Bak=alpha", "bin C:\\d\\b.Bak=beta"}},
        {"an undo within the same minute: the older target, not the copy just recycled, comes back",
         [](Batch& b) {
             // The undo runs at 110 s, in the same minute as the batch, so to the minute the older
             // target and the copy recycled a moment ago have the same path and deletion time. The
             // undo has to tell them apart in some other way, or it would bring its own copy back.
             b.fs.Trash("C:\\d\\a.Bak", "last week", 101 * S);
             b.journal.files[0].olderTargetRecycled = true;
             b.fs.minutes = true;
             b.fs.now = 110 * S;
         },
         2, {}, {},
         {"C:\\d\\a.Bak=last week", "C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.Bak=alpha", "bin C:\\d\\b.Bak=beta"}},
        {"the copy just recycled comes back in the older target's stead: it stays, and is told",
         [](Batch& b) {
             // The fake restores the newest item of the name, which is the copy just recycled. The
             // undo has to look at what came back: a.Bak holds "alpha" again, so the file is not
             // counted as undone. Its source is back all the same, which is why it is not left for
             // another undo.
             b.fs.Trash("C:\\d\\a.Bak", "last week", 101 * S);
             b.journal.files[0].olderTargetRecycled = true;
             b.fs.restoreTakesTheLatest = true;
         },
         1, {"C:\\d\\a.Bak: copy not recycled"}, {},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.Bak=last week", "bin C:\\d\\b.Bak=beta"}},
        {"an older target no longer in the Recycle Bin: the rest is taken back and told",
         [](Batch& b) { b.journal.files[0].olderTargetRecycled = true; }, 2, {"C:\\d\\a.Bak: older not restored"},
         {}, kBothUndone},
        {"copy mode with an older target",
         [](Batch& b) {
             // Here b.Bak's earlier file returns although b.doc itself never moved, so the return
             // of an older target does not depend on a source being restored.
             b.fs.bin.clear();
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.fs.Add("C:\\d\\b.doc", "beta");
             b.fs.Trash("C:\\d\\b.Bak", "old beta", 102 * S);
             for (JournalFile& f : b.journal.files) f.fate = SourceFate::kKept;
             b.journal.files[1].olderTargetRecycled = true;
         },
         2, {}, {},
         {"C:\\d\\a.txt=alpha", "C:\\d\\b.Bak=old beta", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.Bak=alpha", "bin C:\\d\\b.Bak=beta"}},
        {"a folder under the copy's name, of the copy's size and time",
         [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].folder = true; }, 1, {"C:\\d\\a.txt: not a copy"},
         {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"a copy made after the batch ended", [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].created = 150 * S; }, 1,
         {"C:\\d\\a.txt: not made by batch"}, {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"a copy made before the batch began", [](Batch& b) { b.fs.files["C:\\d\\a.Bak"].created = 50 * S; }, 1,
         {"C:\\d\\a.txt: not made by batch"}, {"C:\\d\\a.txt"}, kOnlyBUndone},
        {"copies made within the batch's time", [](Batch& b) {
             // The creation times are exactly the batch's begin and end, so both limits belong to
             // the batch.
             b.fs.files["C:\\d\\a.Bak"].created = 100 * S;
             b.fs.files["C:\\d\\b.Bak"].created = 103 * S;
         }, 2, {}, {}, kBothUndone},
        {"the folder renamed since", [](Batch& b) {
             // The copies keep their identity, size and time in the new folder, but the undo goes
             // by the recorded paths and does not search. It tells that the folder is missing,
             // which says more than that the copies changed, and both files stay undoable in case
             // the folder gets its name back.
             b.fs.files.clear();
             b.fs.folders = {"C:\\e"};
             b.fs.Add("C:\\e\\a.Bak", "alpha", "01:0a", 7);
             b.fs.Add("C:\\e\\b.Bak", "beta", "01:0b", 8);
         }, 0, {"C:\\d\\a.txt: folder missing", "C:\\d\\b.doc: folder missing"}, {"C:\\d\\a.txt", "C:\\d\\b.doc"},
         {"C:\\e\\a.Bak=alpha", "C:\\e\\b.Bak=beta", "bin C:\\d\\a.txt=alpha", "bin C:\\d\\b.doc=beta"}},
        {"a Recycle Bin that does not answer: nothing changes", [](Batch& b) { b.fs.binAnswers = false; }, 0,
         {"C:\\d\\a.txt: bin unreachable", "C:\\d\\b.doc: bin unreachable"}, {"C:\\d\\a.txt", "C:\\d\\b.doc"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha",
          "bin C:\\d\\b.doc=beta"}},
        {"a volume too full for the source: it stays in the bin, the copy stays",
         [](Batch& b) { b.fs.restoreFindsVolumeFull = true; }, 0,
         {"C:\\d\\a.txt: volume full", "C:\\d\\b.doc: volume full"}, {"C:\\d\\a.txt", "C:\\d\\b.doc"},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.txt=alpha",
          "bin C:\\d\\b.doc=beta"}},
        {"copy mode, a copy that will not go to the Recycle Bin: no source is said to be back",
         [](Batch& b) {
             // The same failure of recycling as in the replace-mode case, but the note is "copy
             // stays": no source was brought back, so the text must not say so.
             b.fs.bin.clear();
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.fs.Add("C:\\d\\b.doc", "beta");
             for (JournalFile& f : b.journal.files) f.fate = SourceFate::kKept;
             b.fs.recycleFails = true;
         },
         0, {"C:\\d\\a.Bak: copy stays", "C:\\d\\b.Bak: copy stays"}, {},
         {"C:\\d\\a.Bak=alpha", "C:\\d\\a.txt=alpha", "C:\\d\\b.Bak=beta", "C:\\d\\b.doc=beta",
          "C:\\d\\other.txt=other"}},
        {"the zone moved an hour on since the batch, with a bin that tells local times",
         [](Batch& b) {
             // The journal keeps the offset of the batch's time, 60 minutes, while the zone now
             // stands at 120. Reading the items by the present offset would move 102 s by an hour,
             // far outside the batch's three seconds, and no source would be found.
             for (auto& item : b.fs.bin) item.zoneMinutes = 60;
             b.fs.zoneMinutes = 120;
             b.fs.localTimes = true;
             b.journal.localOffsetMinutes = 60;
         },
         2, {}, {}, kBothUndone},
        {"a batch ended during the shell's deletion: one source went, one the shell left",
         [](Batch& b) {
             // Erases b.doc from the bin and puts it back in its folder, as if the shell had
             // stopped between the two files. With kMaybeGone the undo has to look for itself:
             // a.txt is missing and comes from the bin, b.doc stands and is kept. An end time of 0
             // means that no end was recorded, so the items cannot be held to an upper limit.
             b.fs.bin.erase(b.fs.bin.begin() + 1);
             b.fs.Add("C:\\d\\b.doc", "beta");
             for (JournalFile& f : b.journal.files) f.fate = SourceFate::kMaybeGone;
             b.journal.batchEnded = 0;
         },
         2, {}, {}, kBothUndone},
        {"a batch ended while it made a copy: that file is told, the rest taken back",
         [](Batch& b) {
             // b.doc moves from the finished files to `unfinished`, with no identity, size or
             // time, since its copy never came to be. It is told once, counted neither as undone
             // nor as left, and its source is untouched.
             b.journal.files.pop_back();
             b.fs.bin.pop_back();
             b.fs.Add("C:\\d\\b.doc", "beta");
             b.fs.files.erase("C:\\d\\b.Bak");
             b.journal.unfinished = {{"C:\\d\\b.doc", "C:\\d\\b.Bak", "", 0, 0, SourceFate::kKept, false}};
             b.journal.batchEnded = 0;
         },
         1, {"C:\\d\\b.doc: unfinished"}, {},
         {"C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\a.Bak=alpha"}},
        {"a batch ended after an older file left the copy's name, before the copy took it",
         [](Batch& b) {
             // The last value of the entry, true, says that an older b.Bak was already recycled.
             // The undo brings it back although the file is unfinished, for otherwise its name
             // would stay empty after the undo.
             b.journal.files.pop_back();
             b.fs.bin.pop_back();
             b.fs.Add("C:\\d\\b.doc", "beta");
             b.fs.files.erase("C:\\d\\b.Bak");
             b.fs.Trash("C:\\d\\b.Bak", "old beta", 102 * S);
             b.journal.unfinished = {{"C:\\d\\b.doc", "C:\\d\\b.Bak", "", 0, 0, SourceFate::kKept, true}};
             b.journal.batchEnded = 0;
         },
         1, {"C:\\d\\b.doc: unfinished"}, {},
         {"C:\\d\\a.txt=alpha", "C:\\d\\b.Bak=old beta", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other",
          "bin C:\\d\\a.Bak=alpha"}},
        {"an undo ended after a file was back and its copy gone: not offered as changed",
         [](Batch& b) {
             // Sets up what an undo leaves when it ends after its work on a.txt but before that
             // was noted: the source is back and the copy has been in the bin since 150 s.
             // undoBegun lets the missing copy count as done.
             b.fs.files.erase("C:\\d\\a.Bak");
             b.fs.bin.erase(b.fs.bin.begin());
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.fs.Trash("C:\\d\\a.Bak", "alpha", 150 * S);
             b.journal.files[0].undoBegun = true;
         },
         2, {}, {}, kBothUndone},
        {"an undo ended after a source was back, before its copy went",
         [](Batch& b) {
             // The source is back and the copy still stands. Without undoBegun the standing source
             // would look like a name taken by another file; with it the undo goes on to recycle
             // the copy.
             b.fs.bin.erase(b.fs.bin.begin());
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.journal.files[0].undoBegun = true;
         },
         2, {}, {}, kBothUndone},
        {"a copy gone without an undo begun is still told", [](Batch& b) {
             // The counterpart to the two cases above: undoBegun stays false, so the undo did not
             // remove this copy and has to tell the user that it is gone.
             b.fs.files.erase("C:\\d\\a.Bak");
             b.fs.Add("C:\\d\\a.txt", "alpha");
             b.fs.bin.erase(b.fs.bin.begin());
         }, 1, {"C:\\d\\a.txt: copy changed"}, {"C:\\d\\a.txt"},
         {"C:\\d\\a.txt=alpha", "C:\\d\\b.doc=beta", "C:\\d\\other.txt=other", "bin C:\\d\\b.Bak=beta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Batch for each case, changed before the undo runs, so nothing carries over from
        // one case to the next.
        Batch b;
        c.change(b);
        const UndoOutcome outcome = UndoBatch(b.journal, b.fs, b.steps, b.fs.now);
        EXPECT_EQ(outcome.undone, c.undone);
        EXPECT_EQ(Notes(outcome), c.notes);
        EXPECT_EQ(LeftSources(outcome), c.left);
        EXPECT_EQ(State(b.fs), c.after);
        // The batch's times go along with the files left, since a later undo needs them to
        // recognise the items in the bin.
        EXPECT_EQ(outcome.left.batchBegan, b.journal.batchBegan);
        EXPECT_EQ(outcome.left.batchEnded, b.journal.batchEnded);
    }
}

// If the copy went first and the restore then failed, the folder would hold neither file. The
// files are also finished one by one, so an undo that ends midway leaves at most one of them half
// done.
TEST(UndoBatch, ACopyIsRecycledOnlyAfterItsSourceIsBack) {
    Batch b;
    UndoBatch(b.journal, b.fs, b.steps, b.fs.now);
    EXPECT_EQ(b.fs.log, (Lines{"restore C:\\d\\a.txt", "recycle C:\\d\\a.Bak", "restore C:\\d\\b.doc",
                               "recycle C:\\d\\b.Bak"}));
}

// However many files, and whatever the bin holds besides, the undo reads the Recycle Bin once.
TEST(UndoBatch, ListsTheRecycleBinOncePerUndo) {
    for (const int count : {1, 2, 50, 400}) {
        SCOPED_TRACE(count);
        FakeUndoFiles fs;
        RecordedSteps steps;
        UndoJournal journal;
        journal.batchBegan = 100 * S;
        journal.batchEnded = 103 * S;
        for (int n = 0; n < count; ++n) {
            const std::string name = "C:\\d\\f" + std::to_string(n);
            fs.Add(name + ".Bak", "bytes" + std::to_string(n), "", 7);
            fs.Trash(name + ".txt", "bytes" + std::to_string(n), 102 * S);
            // An item with the same file name and deletion time from another folder, one for each
            // file, so items must be matched by their full path.
            fs.Trash("C:\\elsewhere\\f" + std::to_string(n) + ".txt", "other", 102 * S);
            // Every third file claims an older target that is not in the bin. That gives a second
            // search of the bin for those files, which must use the same listing, and the file
            // still counts as undone.
            journal.files.push_back({name + ".txt", name + ".Bak", "", fs.files[name + ".Bak"].bytes.size(), 7,
                                     SourceFate::kRecycled, n % 3 == 0});
        }
        fs.now = 200 * S;
        const UndoOutcome outcome = UndoBatch(journal, fs, steps, fs.now);
        EXPECT_EQ(outcome.undone, count);
        // One listing for 400 files as for one; a listing per file would make the time grow with
        // the files times the items in the bin.
        EXPECT_EQ(fs.listings, 1);
    }
}

// Each file is told before anything of it changes and once it is done with; a file left as it
// was is not told done, so that it stays undoable.
TEST(UndoBatch, TellsEachFileAsItGoes) {
    Batch b;
    b.fs.files["C:\\d\\b.Bak"].written = 9;
    UndoBatch(b.journal, b.fs, b.steps, b.fs.now);
    // b.Bak was written since, so b.doc is announced as 2/2 and passed over without a "taken"
    // line. Whoever records these steps can therefore drop a file from the journal at "taken" and
    // at no earlier point.
    EXPECT_EQ(b.steps.log, (Lines{"taking 1/2 C:\\d\\a.txt", "taken C:\\d\\a.txt", "taking 2/2 C:\\d\\b.doc"}));
}

}  // namespace
