// The journal read as untrusted text, and the undo of what it reads run against a Recycle Bin and
// a folder laid out from the same bytes: a journal is read only in the form it is written, and
// no undo loses a byte or takes a copy away whose source is not back beside its name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeUndoFiles.h"
#include "UndoJournal.h"
#include "UndoBatch.h"

namespace {

std::vector<std::string> AllBytes(const FakeUndoFiles& fs) {
    std::vector<std::string> all;
    for (const auto& [path, file] : fs.files) all.push_back(file.bytes);
    for (const auto& item : fs.bin) all.push_back(item.file.bytes);
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes lay out the world, the rest is the journal's text.
    const std::size_t world = size < 16 ? size : 16;
    const std::string text(reinterpret_cast<const char*>(data) + world, size - world);
    const std::optional<UndoJournal> journal = ReadJournal(text);
    if (!journal) return 0;
    // What the journal holds is written back alike (the files a cut batch left unfinished are
    // told once, by the undo, and not kept).
    UndoJournal kept = *journal;
    kept.unfinished.clear();
    if (ReadJournal(WriteJournal(kept)) != kept) std::abort();

    FakeUndoFiles fs;
    const auto bit = [&](std::size_t n) { return n / 8 < world && ((data[n / 8] >> (n % 8)) & 1); };
    fs.now = journal->batchEnded + (bit(0) ? 0 : 100000000);
    fs.restoreSaysYesAndDoesNothing = bit(1);
    fs.recycleFails = bit(2);
    fs.restoreReplaces = bit(3);
    fs.minutes = bit(4);
    fs.binAnswers = !bit(5);
    fs.restoreFindsVolumeFull = bit(6);
    std::size_t n = 7;
    for (const JournalFile& file : journal->files) {
        const std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.copySize, 64)), 'c');
        if (bit(n++)) fs.Add(file.copy, bytes, file.copyIdentity, file.copyWritten + (bit(n++) ? 1 : 0));
        if (bit(n++)) fs.Add(file.source, "someone's");
        if (bit(n++)) fs.Trash(file.source, bytes, journal->batchBegan + (bit(n++) ? 0 : 50000000));
        if (bit(n++)) fs.Trash(file.copy, "older", journal->batchBegan);
        if (fs.files.count(file.copy) && fs.files.count(file.source) && fs.files[file.copy].bytes == "someone's") {
            fs.files.erase(file.copy);
        }
    }
    const std::vector<std::string> before = AllBytes(fs);
    const FakeUndoFiles start = fs;
    RecordedSteps steps;
    const UndoOutcome outcome = UndoBatch(*journal, fs, steps, fs.now);
    // Nothing is deleted for good, nothing made up.
    if (AllBytes(fs) != before) std::abort();
    for (const JournalFile& file : journal->files) {
        const bool copyWas = start.files.count(file.copy) != 0;
        const bool copyTaken = copyWas && fs.files.count(file.copy) == 0;
        if (!copyTaken) continue;
        // A copy taken away in replace mode has its source back with its size, or its older
        // file in its place.
        if (file.fate == SourceFate::kRecycled && (fs.files.count(file.source) == 0 ||
                                    fs.files.at(file.source).bytes.size() != start.files.at(file.copy).bytes.size())) {
            std::abort();
        }
    }
    if (outcome.left.files.size() > journal->files.size()) std::abort();
    return 0;
}
