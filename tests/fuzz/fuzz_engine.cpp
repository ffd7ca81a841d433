// Random batches on a file system in memory: spellings that fold to one file, hard links, short
// names, a folder alias, sources that are each other's targets, copies that fail or are
// refused, files that vanish or appear during the batch, a file system that cannot tell
// identities or resolve names, sources the shell leaves in place, and further batches of the
// same instance after the first, with their own extension and method. After each batch no file
// may be lost, nor across them a file whose copy an earlier batch made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConversionEngine.h"
#include "FakeFileSystem.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned Next(unsigned count) { return pos_ < size_ ? data_[pos_++] % count : 0; }
    bool More() const { return pos_ < size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

template <std::size_t N>
std::string Pick(Input& in, const char* const (&choices)[N]) {
    return choices[in.Next(N)];
}

const char* const kExts[] = {"Bak", "BAK", "txt", "", "x.y", "y", "\\..\\x", "/../x", "s:x"};
const char* const kFolders[] = {"C:\\d\\", "c:\\D\\", "C:\\d\\.\\", "C:\\d\\s\\..\\", "C:\\"};
const char* const kStems[] = {"a", "A", "ａ", "Ａ", "α", "Α", "r", "x", "a.x"};
const char* const kSuffixes[] = {".txt", ".doc", ".Bak", ".bak", ".x.y", ".y", "", ".", ".TXT"};

std::string Name(Input& in) { return Pick(in, kFolders) + Pick(in, kStems) + Pick(in, kSuffixes); }

// Lets a change to the files arrive at one chosen point of the batch.
class Host : public RunHost {
public:
    Host(Input& in, FakeFileSystem& files) : files_(files), when_(in.Next(12)) {
        change_ = in.Next(3);
        path_ = Name(in);
    }
    void ShowProgress(const std::string&) override {}
    void ShowBusy(bool) override {}
    void ProcessMessages() override {
        if (calls_++ != when_ || change_ == 0 || (change_ == 2 && files_.Has(path_))) return;
        byTheTest.insert(files_.Locate(path_));
        if (change_ == 1) {
            if (files_.Has(path_)) removedBytes.insert(files_.Bytes(path_));
            files_.Remove(path_);
        } else {
            files_.AddFile(path_, "appeared");
        }
    }
    // Only the first batch sees the change: later batches judge their own.
    void Disarm() { change_ = 0; }
    void Wait(unsigned) override {}
    void RequestClose() override {}
    void ReportSkips(int, int, const std::vector<SkippedFile>&) override {}
    std::set<std::string> byTheTest;
    std::set<std::string> removedBytes;

private:
    FakeFileSystem& files_;
    unsigned when_, change_, calls_ = 0;
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    ConversionState state;
    state.MaskName1 = Pick(in, kExts);
    state.ApplySelectedSlot();
    state.CopyType = in.Next(2) ? ConversionState::kReplace : ConversionState::kCopy;

    FakeFileSystem files;
    files.AddFolder("C:\\d");
    files.AddFolder("C:\\d\\s");
    // C:\l reaches C:\d: only an identity or a resolved path tells that its files are C:\d's.
    files.AddFolderAlias("C:\\l", "C:\\d");
    switch (in.Next(4)) {
        case 1: files.keyMissesFolds = true; break;
        case 2: files.noIdentities = true; break;
        case 3: files.noFinalPaths = true; break;
        default: break;
    }
    const unsigned fileCount = in.Next(9);
    for (unsigned i = 0; i < fileCount; ++i) files.AddFile(Name(in), "file " + std::to_string(i));
    const unsigned linkCount = in.Next(3);
    for (unsigned i = 0; i < linkCount; ++i) {
        const std::string existing = Name(in), link = Name(in);
        if (files.Has(existing) && !files.Has(link)) files.AddLink(existing, link);
    }
    const unsigned failCount = in.Next(3);
    for (unsigned i = 0; i < failCount; ++i) files.failingTargets.insert(FakeFileSystem::Key(Name(in)));

    std::vector<std::string> batch;
    const unsigned batchSize = 1 + in.Next(10);
    for (unsigned i = 0; i < batchSize; ++i) batch.push_back(Name(in));

    Host host(in, files);

    // Read last, so that the kept inputs keep their meaning. Any of the three at once: where
    // nothing tells two names of one file apart, nothing that may be another name of a named
    // file is overwritten or recycled.
    const unsigned knows = in.Next(8);
    files.keyMissesFolds = files.keyMissesFolds || (knows & 1);
    files.noIdentities = files.noIdentities || (knows & 2);
    files.noFinalPaths = files.noFinalPaths || (knows & 4);
    const unsigned throughAlias = in.Next(256);
    for (std::size_t i = 0; i < batch.size() && i < 8; ++i) {
        if ((throughAlias >> i & 1) && batch[i].compare(0, 5, "C:\\d\\") == 0) batch[i] = "C:\\l\\" + batch[i].substr(5);
    }
    const unsigned shortCount = in.Next(3);
    for (unsigned i = 0; i < shortCount; ++i) {
        const std::string existing = Name(in), shortName = Name(in);
        if (files.Has(existing) && !files.Has(shortName)) files.AddShortName(existing, shortName);
    }
    if (in.Next(2)) files.unidentifiedNames.insert(FakeFileSystem::Key(in.Next(2) ? batch[in.Next(batch.size())] : Name(in)));
    const unsigned refusedCount = in.Next(3);
    for (unsigned i = 0; i < refusedCount; ++i) {
        const std::string key = files.Locate(Name(in));
        if (in.Next(2)) files.readOnlyTargets.insert(key);
        else files.inUse.insert(key);
    }
    // An older target under a copy's name goes to the Recycle Bin, or where none takes it, stays.
    files.noRecycleBin = in.Next(2);
    // An input that has ended reads as 0 from here on: the shell then recycles all.
    if (in.Next(4) == 3) {
        if (in.Next(2)) files.declinesRecycle = true;
        else files.unrecyclable.insert(files.Locate(batch[in.Next(batch.size())]));
    }
    ConversionEngine engine(state, host, files);
    std::vector<std::string> log;
    files.log = &log;
    std::vector<FakeFileSystem::Trashed> recycled;  // the sources of every batch so far
    // Batches of one instance, one after the other; the first reads of each later one decide
    // its extension and method.
    for (int turn = 0; turn < 4; ++turn) {
        if (turn > 0) {
            if (!in.More()) break;
            host.Disarm();
            host.byTheTest.clear();
            state.MaskName1 = Pick(in, kExts);
            state.ApplySelectedSlot();
            state.CopyType = in.Next(2) ? ConversionState::kReplace : ConversionState::kCopy;
            batch.clear();
            const unsigned size = 1 + in.Next(6);
            for (unsigned i = 0; i < size; ++i) {
                batch.push_back(in.Next(4) == 0 ? "C:\\l\\" + Pick(in, kStems) + Pick(in, kSuffixes) : Name(in));
            }
            log.push_back("-- batch " + std::to_string(turn + 1) + ", extension \"" + state.MaskExt + "\", " +
                          (state.CopyType == ConversionState::kReplace ? "replace" : "copy") + " mode");
        }
        const FakeFileSystem before = files;
        engine.RunDrop(batch);
        const std::vector<FakeFileSystem::Trashed> sources = RecycledSources(before, files, batch);
        recycled.insert(recycled.end(), sources.begin(), sources.end());

        std::string broken = BrokenPromise(before, files, batch, state.MaskExt, host.byTheTest);
        if (broken.empty()) broken = BytesOnlyInTheTrash(files, recycled, host.removedBytes);
        if (broken.empty()) continue;
        std::fprintf(stderr, "promise broken in batch %d: %s\nextension \"%s\", %s mode\nfiles before:\n", turn + 1,
                     broken.c_str(), state.MaskExt.c_str(),
                     state.CopyType == ConversionState::kReplace ? "replace" : "copy");
        for (const auto& [key, entry] : before.entries) {
            std::fprintf(stderr, "  %s (file %d)\n", entry.spelling.c_str(), entry.file);
        }
        std::fprintf(stderr, "batch:\n");
        for (const std::string& path : batch) std::fprintf(stderr, "  %s\n", path.c_str());
        std::fprintf(stderr, "what happened:\n");
        for (const std::string& line : log) std::fprintf(stderr, "  %s\n", line.c_str());
        std::abort();
    }
    return 0;
}
