/*
 * Drives the conversion engine through drops, command lines and hand-overs, and checks what it
 * asks of its window and of the file system. A recording host and an in-memory file system share
 * one log in most tests, so the order between window calls and file operations can be compared
 * line by line. Hooks called while the engine lets messages through, shows its count or waits
 * bring in what happens in the middle of a run: another drop, a hand-over, a stop, a changed
 * setting. The later tests run tables of cases and compare a snapshot of the file system taken
 * before the batch with its state afterwards, so a lost file shows even where no expectation names
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "ConversionEngine.h"
#include "FakeFileSystem.h"
#include "FilePath.h"

namespace {

using Paths = std::vector<std::string>;

// A log of everything the engine asks of the window.
class FakeHost : public RunHost {
public:
    // Fixtures and the batch table hand this vector's address to the fake file system, so lines
    // such as "batch begins", "copy ..." and "recycle" appear here although no method of this
    // class writes them. The exact comparisons depend on that interleaving.
    std::vector<std::string> log;
    std::function<void()> onMessages;  // what arrives while the engine lets messages through
    std::function<void()> onWait;      // what the test looks at during each wait
    std::function<void(int)> onCount;  // what the user does when the count shows a file's turn
    int busyThrows = 0;                // how many of the next ShowBusy calls throw
    // Kept apart from the log, like the recycling marks and the steps below, so that the tests
    // comparing the whole log need not list them.
    std::vector<std::pair<int, int>> counts;
    // Whether the Recycle Bin's question is announced or withdrawn, and the log's length then.
    std::vector<std::pair<bool, std::size_t>> recycling;

    void ShowProgress(const std::string& text) override { log.push_back("progress " + text); }
    void ShowBusy(bool busy) override {
        // The throw comes before the log line, so the log holds only the calls that succeeded. An
        // "idle" found after a throwing call therefore proves that the engine called once more.
        if (busyThrows > 0) {
            --busyThrows;
            throw std::runtime_error("no control");
        }
        log.push_back(busy ? "busy" : "idle");
    }
    void ShowCount(int current, int total) override {
        counts.emplace_back(current, total);
        if (onCount) onCount(current);
    }
    // The log's length at this moment is the index of the next line to be written. If the length
    // is 9 when the question is announced, log[9] is the first thing that happened after it.
    void ShowRecycling(bool asking) override { recycling.emplace_back(asking, log.size()); }
    void ProcessMessages() override {
        if (!onMessages) return;
        // The handler is taken out before it runs, so it fires once and is not entered again when
        // its own call into the engine lets messages through. Clearing first also lets a handler
        // install its successor, which a reset after the call would wipe out. The explicit nullptr
        // is needed because a moved-from std::function has an unspecified value.
        auto handler = std::move(onMessages);
        onMessages = nullptr;
        handler();
    }
    // No time passes here; the requested length is only logged. Unlike onMessages, onWait stays in
    // place and runs at each wait, after the line is written.
    void Wait(unsigned ms) override {
        log.push_back("wait " + std::to_string(ms));
        if (onWait) onWait();
    }
    void RequestClose() override { log.push_back("close"); }
    void ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) override {
        log.push_back("skips " + std::to_string(converted) + " of " + std::to_string(named));
        reports.push_back(skipped);
    }
    // The record is copied, so tests can look at earlier batches after later ones have run. Tests
    // read the number of these calls as the number of batches that converted something.
    void BatchConverted(const BatchRecord& batch) override {
        log.push_back("converted " + std::to_string(batch.files.size()));
        batches.push_back(batch);
    }
    void CopyBegins(const std::string& source, const std::string& copy) override {
        steps.push_back("copying " + source + " > " + copy);
    }
    void CopyMade(const ConvertedFile& file) override {
        // Size and write stamp go into the line as plain numbers, so one string comparison checks
        // them together with the order of the steps.
        steps.push_back("copied " + file.source + " " + std::to_string(file.copySize) + " " +
                        std::to_string(file.copyWritten));
    }
    void OlderMayGo(const std::string& source) override { steps.push_back("older of " + source); }
    void SourcesOffered() override { steps.push_back("offered"); }
    void BatchEnded() override { steps.push_back("ended"); }
    std::vector<std::vector<SkippedFile>> reports;
    std::vector<BatchRecord> batches;
    // The steps a record written ahead is told of.
    std::vector<std::string> steps;
};

class Engine : public ::testing::Test {
protected:
    // Runs before each TEST_F body. The extension reaches the engine through the slot: MaskName1
    // is the text, and ApplySelectedSlot turns the selected slot's text into MaskExt. Tests that
    // write MaskExt directly bypass the slot.
    void SetUp() override {
        state.MaskName1 = "Bak";
        state.ApplySelectedSlot();
        // Joins the two fakes' logs. Tests that build their own objects and leave this out see
        // only the host's lines.
        files.log = &host.log;
        // Each file's bytes are its own path, so the content of a copy tells which source it came
        // from. The third file already carries the extension, which makes it its own target.
        for (const char* path : {"C:\\d\\a.txt", "C:\\d\\b.doc", "C:\\d\\c.Bak"}) files.AddFile(path, path);
        files.AddFolder("C:\\d\\sub");
    }
    ConversionState state;
    FakeHost host;
    FakeFileSystem files;
    // Declared last: members are built in order of declaration and destroyed in reverse, so the
    // state, host and file system exist before the engine and outlive it.
    ConversionEngine engine{state, host, files};
};

TEST_F(Engine, CommandLineRunCopiesRecyclesOnceThenCloses) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\a.txt", "C:\\d\\b.doc"}));
    engine.RunCommandLine();
    // The whole sequence is the rule here. Both copies are finished before the single "recycle",
    // the batch is told only after that, and the progress text is cleared before the window goes
    // idle. The last wait and the close follow only because this is a command line run; a drop
    // leaves the window open.
    const std::vector<std::string> expected = {
        "batch begins", "busy",
        "progress C:\\d\\a.txt", "wait 200", "copy C:\\d\\a.txt > C:\\d\\a.Bak",
        "progress C:\\d\\b.doc", "wait 200", "copy C:\\d\\b.doc > C:\\d\\b.Bak",
        "recycle", "converted 2", "wait 1000", "progress ", "idle", "wait 1000", "close"};
    EXPECT_EQ(host.log, expected);
    ASSERT_EQ(files.recycled.size(), 1u);
    EXPECT_EQ(files.recycled[0], (Paths{"C:\\d\\a.txt", "C:\\d\\b.doc"}));
    // The queue of sources must be empty after the run, or the next batch would offer the same
    // files to the shell again.
    EXPECT_TRUE(state.DeleteList.empty());
}

TEST_F(Engine, TellsWhatABatchConvertedOnceItsSourcesWereOfferedToTheRecycleBin) {
    files.failingTargets = {FakeFileSystem::Key("C:\\d\\b.Bak")};
    files.AddFile("C:\\d\\e.txt", "e");
    // Four paths are named: b.doc fails to copy and gone.txt does not exist, so two are converted
    // and the skip report reads "skips 2 of 4", while the batch record holds only a.txt and e.txt.
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc", "C:\\d\\e.txt", "C:\\d\\gone.txt"});
    ASSERT_EQ(host.batches.size(), 1u);
    const BatchRecord& batch = host.batches[0];
    EXPECT_TRUE(batch.replaces);
    ASSERT_EQ(batch.files.size(), 2u) << "a failed copy and a missing file are not the batch's";
    EXPECT_EQ(batch.files[0].source, "C:\\d\\a.txt");
    EXPECT_EQ(batch.files[0].copy, "C:\\d\\a.Bak");
    // The identity in the record must be that of the file now standing under the copy's name. The
    // check after it rules out that both are merely empty.
    EXPECT_EQ(batch.files[0].copyIdentity, files.Inspect("C:\\d\\a.Bak").identity);
    EXPECT_FALSE(batch.files[0].copyIdentity.empty());
    EXPECT_EQ(batch.files[1].source, "C:\\d\\e.txt");
    EXPECT_EQ(batch.files[1].copy, "C:\\d\\e.Bak");
    const auto at = [&](const std::string& line) { return std::find(host.log.begin(), host.log.end(), line) - host.log.begin(); };
    EXPECT_LT(at("recycle"), at("converted 2"));
    EXPECT_LT(at("converted 2"), at("skips 2 of 4"));

    // b.Bak still fails, so this batch converts nothing and must not reach BatchConverted. Once
    // the failure is lifted the same drop succeeds, and its record carries replaces as false
    // because copy mode is on.
    state.CopyType = ConversionState::kCopy;
    engine.RunDrop({"C:\\d\\b.doc"});
    EXPECT_EQ(host.batches.size(), 1u) << "a batch that converted nothing keeps the last one";
    files.failingTargets.clear();
    engine.RunDrop({"C:\\d\\b.doc"});
    ASSERT_EQ(host.batches.size(), 2u);
    EXPECT_FALSE(host.batches[1].replaces);
}

TEST_F(Engine, EveryBatchLetsTheFileSystemLearnAfreshBeforeItAsksAnything) {
    // A drop, a second one during its run, then a hand-over: three batches of one instance.
    host.onMessages = [this] { engine.RunDrop({"C:\\d\\b.doc"}); };
    engine.RunDrop({"C:\\d\\a.txt"});
    engine.TakeHandedOver({"C:\\d\\c.Bak"});
    engine.RunWaiting();
    // The one-shot hook gives exactly one extra drop: a.txt's batch, then b.doc's, both inside the
    // first RunDrop, and c.Bak's through RunWaiting. The last converts nothing, yet it begins like
    // any other batch.
    EXPECT_EQ(files.batchesBegun, 3);
    ASSERT_EQ(std::count(host.log.begin(), host.log.end(), "busy"), 3);
    for (std::size_t n = 0; n < host.log.size(); ++n) {
        // The line directly before each "busy" has to be "batch begins", so nothing at all may be
        // asked or shown between a batch's start and its first window call.
        if (host.log[n] == "busy") EXPECT_TRUE(n > 0 && host.log[n - 1] == "batch begins") << "batch at line " << n;
    }
}

// Each step is told before the next one of the same file begins, and the record at the end says
// which sources the shell took.
TEST_F(Engine, TellsEachStepOfAFileBeforeTheNext) {
    files.failingTargets = {FakeFileSystem::Key("C:\\d\\b.Bak")};
    files.AddFile("C:\\d\\e.txt", "e");
    files.AddFile("C:\\d\\e.Bak", "older e");
    // Puts the file system's own copy event among the host's steps, which shows that CopyBegins
    // and OlderMayGo are told before the copying itself and CopyMade after it.
    files.beforeCopy = [&](const std::string& source) { host.steps.push_back("copy " + source); };
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc", "C:\\d\\e.txt"});
    // a.txt holds its own path, ten characters, hence the 10; e.txt holds one byte, hence the 1.
    // b.doc is announced and attempted but gets no "copied" line because its target fails. Only
    // e.txt has an older target, so only it has an "older of" step, before its copy starts.
    EXPECT_EQ(host.steps, (Paths{"copying C:\\d\\a.txt > C:\\d\\a.Bak", "copy C:\\d\\a.txt", "copied C:\\d\\a.txt 10 7",
                                 "copying C:\\d\\b.doc > C:\\d\\b.Bak", "copy C:\\d\\b.doc",
                                 "copying C:\\d\\e.txt > C:\\d\\e.Bak", "older of C:\\d\\e.txt", "copy C:\\d\\e.txt",
                                 "copied C:\\d\\e.txt 1 7",
                                 "offered", "ended"}));
    ASSERT_EQ(host.batches.size(), 1u);
    for (const ConvertedFile& file : host.batches[0].files) EXPECT_TRUE(file.sourceRecycled) << file.source;

    // The user's No keeps every source, and the record says so.
    host.steps.clear();
    files.AddFile("C:\\d\\f.txt", "f");
    files.declinesRecycle = true;
    engine.RunDrop({"C:\\d\\f.txt"});
    ASSERT_EQ(host.batches.size(), 2u);
    ASSERT_EQ(host.batches[1].files.size(), 1u);
    // The batch is still recorded after a No, because its copies were made; the flag on each file
    // is what tells that the source stayed.
    EXPECT_FALSE(host.batches[1].files[0].sourceRecycled);

    // A batch that converts nothing still ends.
    host.steps.clear();
    engine.RunDrop({"C:\\d\\gone.txt"});
    // With no source to offer, the "offered" step is left out, but "ended" still comes, so a
    // listener waiting for the end of each batch is not left hanging.
    EXPECT_EQ(host.steps, (Paths{"ended"}));
}

TEST_F(Engine, ArgumentsWithoutBackslashCountButAreNotTaken) {
    // Positions count from one. Three arguments give a list of four: slot 0 blank, "-x" blank in
    // slot 1, the path in slot 2 and "a.txt" blank in slot 3. Arguments without a backslash keep
    // their place and count but hold no path.
    ASSERT_TRUE(engine.TakeCommandLine({"-x", "C:\\d\\a.txt", "a.txt"}));
    EXPECT_EQ(state.ParamFileCount, 3);
    EXPECT_EQ(state.ParamFile, (Paths{"", "", "C:\\d\\a.txt", ""}));
    EXPECT_FALSE(engine.TakeCommandLine({}));
}

TEST_F(Engine, TakesEveryArgumentOfALongCommandLine) {
    // The one real path stands at the very end, so a limit on the number of arguments anywhere
    // between taking and running them would lose it.
    Paths args(12000, "x");
    args.back() = "C:\\d\\a.txt";
    ASSERT_TRUE(engine.TakeCommandLine(args));
    EXPECT_EQ(state.ParamFileCount, 12000);
    engine.RunCommandLine();
    EXPECT_EQ(files.copies.count("C:\\d\\a.Bak"), 1u);
}

TEST_F(Engine, SkipsFoldersMissingAndEmptyPathsWithoutShowingThem) {
    // The empty path is not counted as named, so the report says 1 of 3 rather than 1 of 4. The
    // folder and the missing file are counted and skipped.
    engine.RunDrop({"C:\\d\\sub", "C:\\d\\gone.txt", "", "C:\\d\\a.txt"});
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "skips 1 of 3"), 1);
    EXPECT_EQ(files.copies, (std::map<std::string, std::string>{{"C:\\d\\a.Bak", "C:\\d\\a.txt"}}));
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}}));
    // A skipped file must not flash up in the progress text. "gone" occurs in no other path of
    // this test, so finding it in a log line would mean the missing file was shown.
    for (const std::string& line : host.log) EXPECT_EQ(line.find("gone"), std::string::npos) << line;
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 0);
}

TEST_F(Engine, CopyModeQueuesNothingAndNeverRecycles) {
    // Only the replace value may recycle; kCopy, 0 and 7 all have to behave as plain copying. The
    // later rounds find the targets of the first in place and still copy twice, because a source
    // may replace the copy made from itself.
    for (int copyType : {ConversionState::kCopy, 0, 7}) {
        state.CopyType = copyType;
        files.recycled.clear();
        files.copies.clear();
        engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
        EXPECT_TRUE(files.recycled.empty()) << "CopyType " << copyType;
        EXPECT_EQ(files.copies.size(), 2u) << "CopyType " << copyType;
    }
}

TEST_F(Engine, KeepsSourcesWhoseCopyDidNotHappen) {
    files.failingTargets = {FakeFileSystem::Key("C:\\d\\a.Bak")};
    files.AddFile("C:\\d\\e.txt", "e1");
    files.AddFile("C:\\d\\e.doc", "e2");  // e.txt and e.doc both go to e.Bak
    // Three of the five must stay: a.txt because its copy fails, c.Bak because it is its own
    // target, and e.doc because e.txt, named earlier, has already taken e.Bak. Recycling any of
    // these would remove a file that has no copy of its own.
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\c.Bak", "C:\\d\\e.txt", "C:\\d\\e.doc", "C:\\d\\b.doc"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\e.txt", "C:\\d\\b.doc"}}));
    EXPECT_EQ(files.copies.at("C:\\d\\e.Bak"), "C:\\d\\e.txt");
    // The file that already carries the extension is not copied onto itself.
    for (const std::string& line : host.log) EXPECT_EQ(line.find("copy C:\\d\\c.Bak"), std::string::npos);
}

// The target for x.BAK is x.Bak. On Windows both spellings are one file, so a comparison that
// minds case would copy the file onto itself and then recycle it.
TEST_F(Engine, SameFileIsComparedWithoutCase) {
    files.AddFile("C:\\d\\x.BAK", "x");
    engine.RunDrop({"C:\\d\\x.BAK"});
    EXPECT_TRUE(files.copies.empty());
    EXPECT_TRUE(files.recycled.empty());
}

// Semicolons are legal in Windows names. The paths must travel to the shell as separate list
// entries; joined and split at semicolons, this one would fall apart into names of other files.
TEST_F(Engine, APathWithSemicolonsIsRecycledWhole) {
    files.AddFile("C:\\x;y\\a;b.txt", "ab");
    engine.RunDrop({"C:\\x;y\\a;b.txt", "C:\\d\\a.txt"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\x;y\\a;b.txt", "C:\\d\\a.txt"}}));
}

TEST_F(Engine, NothingQueuedMeansNoShellDeletion) {
    engine.RunDrop({"C:\\d\\sub", "C:\\d\\c.Bak"});
    EXPECT_TRUE(files.recycled.empty());
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "recycle"), 0);
}

// An empty extension still gets its dot: a.txt goes to "a.", not to "a".
TEST_F(Engine, EmptyExtensionEndsTheNameInADot) {
    state.MaskExt.clear();
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(files.copies.count("C:\\d\\a."), 1u);
}

// The inner RunDrop arrives while the outer one is working, so it can only queue its paths. They
// run as a second batch before the outer call returns, with a deletion of their own, which is why
// two lists are expected and Running is false afterwards.
TEST_F(Engine, ADropDuringARunWaitsForItAndKeepsItsQueue) {
    host.onMessages = [&] { engine.RunDrop({"C:\\d\\b.doc"}); };
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_FALSE(engine.Running());
}

TEST_F(Engine, ADropDuringTheCommandLineRunIsConvertedBeforeTheClose) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\a.txt"}));
    // Were the close requested straight after the first batch, the window would go away with b.doc
    // still waiting. The close therefore has to be the last line and to appear once, not once for
    // each batch.
    host.onMessages = [&] { engine.RunDrop({"C:\\d\\b.doc"}); };
    engine.RunCommandLine();
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 1);
}

TEST_F(Engine, TheStartupRunDuringADropRunsAfterItAndCloses) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\b.doc"}));
    // The reverse nesting: the start-up call comes while a drop runs. Its wish to close must be
    // remembered along with its paths, since the call that finally drains the queue is RunDrop,
    // which by itself leaves the window open.
    host.onMessages = [&] { engine.RunCommandLine(); };
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_EQ(host.log.back(), "close");
}

TEST_F(Engine, HandedOverPathsRunAfterTheCommandLineBatchAndBeforeTheCloseRequest) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\a.txt"}));
    files.AddFile("C:\\d\\e.txt", "e");
    host.onMessages = [&] {
        // Of these three arguments only the one with a backslash is kept; a single usable path is
        // enough for the answer Queued.
        EXPECT_EQ(engine.TakeHandedOver({"-x", "C:\\d\\b.doc", "b.doc"}), ConversionEngine::HandOver::Queued);
        EXPECT_EQ(engine.TakeHandedOver({"C:\\d\\e.txt"}), ConversionEngine::HandOver::Queued);
    };
    // From the wait before the close on, a later start must run its paths itself.
    std::vector<bool> takesDuringWaits;
    // Samples the engine's answer at each wait. The first sample, during a file's wait, must be
    // true; the last, taken in the wait before the close, must be false, since paths accepted that
    // late would have no batch left to run them.
    host.onWait = [&] { takesDuringWaits.push_back(engine.TakesHandOvers()); };
    engine.RunCommandLine();
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc", "C:\\d\\e.txt"}}))
        << "the two hand-overs that waited together make one batch";
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 1);
    ASSERT_FALSE(takesDuringWaits.empty());
    EXPECT_FALSE(takesDuringWaits.back()) << "still taking hand-overs during the wait before the close";
    EXPECT_TRUE(takesDuringWaits.front());
    // The refusal outlasts the run: once the close has been requested, the engine does not start
    // taking hand-overs again.
    EXPECT_FALSE(engine.TakesHandOvers());
    EXPECT_TRUE(engine.Idle());
}

TEST_F(Engine, HandedOverPathsWaitForRunWaitingAndLeaveTheWindowOpen) {
    EXPECT_EQ(engine.TakeHandedOver({"C:\\d\\a.txt"}), ConversionEngine::HandOver::Queued);
    EXPECT_TRUE(host.log.empty()) << "nothing runs while the start waits for its answer";
    EXPECT_FALSE(engine.Idle());
    // A list without a single usable path is answered NoPaths and queues nothing, so it cannot
    // cause an empty batch later.
    EXPECT_EQ(engine.TakeHandedOver({"-x"}), ConversionEngine::HandOver::NoPaths);
    EXPECT_EQ(engine.TakeHandedOver({}), ConversionEngine::HandOver::NoPaths);
    engine.RunWaiting();
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}}));
    EXPECT_TRUE(engine.Idle());
    EXPECT_TRUE(engine.TakesHandOvers());
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 0);

    // A drop that comes first runs at once; the hand-over waiting then follows it, as its own batch.
    EXPECT_EQ(engine.TakeHandedOver({"C:\\d\\b.doc"}), ConversionEngine::HandOver::Queued);
    files.AddFile("C:\\d\\e.txt", "e");
    engine.RunDrop({"C:\\d\\e.txt"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\e.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_TRUE(engine.Idle());
}

TEST_F(Engine, HandedOverPathsWaitBehindTheBatchInProgressThoughTheWindowAsksThemToRun) {
    files.AddFile("C:\\d\\e.txt", "e");
    // The window's timer for handed-over paths fires while the drop's batch lets messages through.
    host.onMessages = [&] {
        EXPECT_EQ(engine.TakeHandedOver({"C:\\d\\e.txt"}), ConversionEngine::HandOver::Queued);
        // Asking for the waiting paths in the middle of a batch must neither start them nor mix
        // them into the batch in work. They follow as a second batch, with their own shell
        // deletion.
        engine.RunWaiting();
    };
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt", "C:\\d\\b.doc"}, {"C:\\d\\e.txt"}}));
    EXPECT_TRUE(engine.Idle());
}

TEST_F(Engine, ACommandLineRunWaitingBehindAHandOverStillClosesAfterEverything) {
    // Three batches from three sources run inside one RunWaiting call: the hand-over a.txt, then
    // the command line's b.doc, then the later hand-over f.txt. The close belongs to the middle
    // one but must wait for the last.
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\b.doc"}));
    files.AddFile("C:\\d\\f.txt", "f");
    ASSERT_EQ(engine.TakeHandedOver({"C:\\d\\a.txt"}), ConversionEngine::HandOver::Queued);
    // The start-up timer fires while the handed-over batch runs; another start comes after it.
    host.onMessages = [&] {
        // This runs during a.txt's batch and only queues the command line. The hook it installs
        // next fires in b.doc's batch, which places f.txt after the command line has begun.
        engine.RunCommandLine();
        host.onMessages = [&] { EXPECT_EQ(engine.TakeHandedOver({"C:\\d\\f.txt"}), ConversionEngine::HandOver::Queued); };
    };
    engine.RunWaiting();
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}, {"C:\\d\\f.txt"}}));
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_TRUE(engine.Idle());
}

// Five new files in C:\d, their names beginning with `prefix`.
Paths FiveFiles(FakeFileSystem& files, const std::string& prefix) {
    Paths paths;
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        paths.push_back("C:\\d\\" + prefix + name + ".txt");
        // The path doubles as the file's bytes, as in the fixture.
        files.AddFile(paths.back(), paths.back());
    }
    return paths;
}

TEST_F(Engine, TheCountGoesOnThroughTheBatchesQueuedDuringARun) {
    const Paths first = FiveFiles(files, "f");
    const Paths second = FiveFiles(files, "s");
    // Queued at the first file's turn: a drop of two and a hand-over of one, its "-x" not a path.
    host.onMessages = [&] {
        engine.RunDrop({second[0], second[1]});
        engine.TakeHandedOver({"-x", second[2]});
    };
    // The empty path does not count, so the run starts at 1 of 3. During the first file the drop
    // adds two and the hand-over one, and each is shown at once: 1 of 5, then 1 of 6. After that
    // only the current number moves, up to 6 of 6.
    engine.RunDrop({first[0], "", first[1], first[2]});
    const std::vector<std::pair<int, int>> expected = {{1, 3}, {1, 5}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}};
    EXPECT_EQ(host.counts, expected);
    // The next run counts afresh, the hand-overs that waited for it among its files.
    host.counts.clear();
    // This path is taken while nothing runs, so it must be in the total from the first count of
    // the next run: the total is 2 before the drop's own file is finished.
    engine.TakeHandedOver({second[3]});
    engine.RunDrop({second[4]});
    EXPECT_EQ(host.counts, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

// Five dropped files and three queued during the first make eight. The stop comes when the count
// reaches the second file, which is still finished, leaving two converted and six reported as
// stopped.
TEST_F(Engine, AStopEndsTheRunAfterTheFileInWorkAndTellsEveryFileNotReached) {
    const Paths dropped = FiveFiles(files, "f");
    const Paths waiting = FiveFiles(files, "w");
    host.onMessages = [&] {
        engine.RunDrop({waiting[0], waiting[1]});
        engine.TakeHandedOver({waiting[2]});
    };
    host.onCount = [&](int current) {
        if (current == 2) engine.Stop();
    };
    engine.RunDrop(dropped);
    // A stop does not cancel the deletion of what was already copied: the two finished files still
    // go to the Recycle Bin together.
    ASSERT_EQ(files.recycled, (std::vector<Paths>{{dropped[0], dropped[1]}})) << "the files done, in one operation";
    EXPECT_EQ(files.copies.size(), 2u);
    ASSERT_EQ(host.batches.size(), 1u);
    ASSERT_EQ(host.batches[0].files.size(), 2u);
    EXPECT_EQ(host.batches[0].files[1].source, dropped[1]);
    ASSERT_EQ(host.reports.size(), 1u) << "one box, the waiting batches' files in it";
    // The order told is the order in which the files would have run: the rest of the batch in
    // work, then the queued drop, then the hand-over.
    const Paths stopped = {dropped[2], dropped[3], dropped[4], waiting[0], waiting[1], waiting[2]};
    ASSERT_EQ(host.reports[0].size(), stopped.size());
    for (std::size_t n = 0; n < stopped.size(); ++n) {
        EXPECT_EQ(host.reports[0][n].path, stopped[n]);
        EXPECT_EQ(host.reports[0][n].reason, SkipReason::kStopped) << stopped[n];
    }
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "skips 2 of 8"), 1);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 0) << "a drop run leaves the window open";
    EXPECT_TRUE(engine.Idle());
    // The stop flag is cleared with the end of the run. If it stayed set, the next drop would be
    // refused from its first file.
    EXPECT_FALSE(engine.Stopping());
    for (const std::string& path : stopped) EXPECT_EQ(files.copies.count(ChangeFileExt(path, "Bak")), 0u) << path;

    // The stop was for that run only.
    host.onCount = nullptr;
    engine.RunDrop({waiting[3]});
    EXPECT_EQ(files.recycled.back(), (Paths{waiting[3]}));
}

TEST_F(Engine, AStoppedCommandLineRunClosesAsAlways) {
    const Paths paths = FiveFiles(files, "f");
    ASSERT_TRUE(engine.TakeCommandLine(paths));
    host.onCount = [&](int current) {
        if (current == 1) engine.Stop();
    };
    // Stopping shortens the work but does not change how the run ends: the first file is finished,
    // four are reported, and the window still closes.
    engine.RunCommandLine();
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{paths[0]}}));
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "skips 1 of 5"), 1);
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_TRUE(engine.Idle());
}

// With no run to stop, the request is dropped rather than kept for the next one.
TEST_F(Engine, AStopOutsideARunStopsNothingLater) {
    engine.Stop();
    EXPECT_FALSE(engine.Stopping());
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}}));
}

TEST_F(Engine, TheRecycleBinQuestionIsAnnouncedAroundTheOneShellOperation) {
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
    ASSERT_EQ(host.recycling.size(), 2u);
    EXPECT_TRUE(host.recycling[0].first);
    EXPECT_FALSE(host.recycling[1].first);
    // The log grows by exactly one line between announcing and withdrawing, and that line is
    // "recycle". No progress text, wait or other window call may fall inside the pair.
    ASSERT_EQ(host.recycling[1].second, host.recycling[0].second + 1);
    EXPECT_EQ(host.log[host.recycling[0].second], "recycle") << "the shell's one operation, and nothing else, in between";
    host.recycling.clear();
    state.CopyType = ConversionState::kCopy;
    files.AddFile("C:\\d\\e.txt", "e");
    engine.RunDrop({"C:\\d\\e.txt"});
    EXPECT_TRUE(host.recycling.empty()) << "copy mode asks nothing";
}

TEST_F(Engine, AWindowThatThrowsOnceDuringABatchLeavesTheEngineIdleAndTheNextDropConverts) {
    // The opening ShowBusy throws, or the closing one, armed during the first wait.
    for (bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "the closing ShowBusy" : "the opening ShowBusy");
        const Paths paths = FiveFiles(files, atTheEnd ? "e" : "o");
        host.log.clear();
        if (atTheEnd) {
            // The first wait comes after the opening ShowBusy has succeeded, so arming the throw
            // here makes the closing call the one that fails.
            host.onWait = [&] {
                host.busyThrows = 1;
                host.onWait = nullptr;
            };
        } else {
            host.busyThrows = 1;
        }
        EXPECT_THROW(engine.RunDrop({paths[0]}), std::runtime_error);
        EXPECT_FALSE(engine.Running());
        EXPECT_TRUE(engine.Idle());
        ASSERT_FALSE(host.log.empty());
        // The failing call left no line of its own. In both rounds this "idle" comes from a
        // further ShowBusy(false) while the exception is on its way out; without it the window
        // would stay marked as busy.
        EXPECT_EQ(host.log.back(), "idle") << "the window is left idle on the way out";
        files.recycled.clear();
        // A second drop shows that nothing of the failed run remains, neither a running flag that
        // would merely queue it nor old paths in the deletion list: only the new file is recycled.
        engine.RunDrop({paths[1]});
        EXPECT_EQ(files.recycled, (std::vector<Paths>{{paths[1]}}));
    }
}

TEST_F(Engine, ARunKeepsTheExtensionAndMethodItStartedWith) {
    state.MaskName2 = "Old";
    host.onMessages = [&] {
        state.MaskExt = "Old";
        state.CopyType = ConversionState::kCopy;
    };
    // The settings change while the first file is in work, yet b.doc, copied after it, still goes
    // to b.Bak and both sources are recycled. Reading the state anew for each file would split one
    // batch over two extensions.
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
    EXPECT_EQ(files.copies.count("C:\\d\\b.Bak"), 1u);
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\a.txt", "C:\\d\\b.doc"}}));
    files.recycled.clear();
    // The first drop recycled a.txt, so it has to exist again before the second can show the
    // changed settings: the copy is now a.Old and nothing is recycled.
    files.AddFile("C:\\d\\a.txt", "back from the Recycle Bin");
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(files.copies.count("C:\\d\\a.Old"), 1u);
    EXPECT_TRUE(files.recycled.empty());
}

TEST_F(Engine, TheProgramsOwnFilesAreNeverATargetByAnyName) {
    const std::string p = "C:\\p\\";
    // The third path names a file that does not exist. It has to be protected all the same, since
    // a copy under that name would later be taken for the program's settings.
    engine.SetOwnFiles({p + "Tailswap.exe", p + "Tailswap.INI", "C:\\u\\Tailswap.INI"});
    files.AddFile(p + "Tailswap.exe", "program");
    files.AddFile(p + "Tailswap.INI", "settings");
    files.AddFile(p + "Tailswap.Bak", "a settings backup");
    files.AddFile(p + "Tailswap.txt", "notes");
    files.AddFile("C:\\u\\Tailswap.Bak", "the per-user backup");
    files.AddFolderAlias("C:\\alias", "C:\\p");
    struct OwnCase {
        const char* what;
        std::string ext, path;
        bool noIdentities;
    };
    // Each row picks an extension that turns an ordinary neighbour into a protected name:
    // Tailswap.Bak with INI gives Tailswap.INI. The alias row switches identities off, so only the
    // resolved path can tell. In the last row there is no file to identify, so the name itself
    // must be enough.
    const OwnCase cases[] = {
        {"the settings file", "INI", p + "Tailswap.Bak", false},
        {"the program", "exe", p + "Tailswap.txt", false},
        {"the settings file through a folder alias, no identities", "INI", "C:\\alias\\Tailswap.Bak", true},
        {"the per-user settings file that does not exist yet", "INI", "C:\\u\\Tailswap.Bak", false},
    };
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.what);
        files.noIdentities = c.noIdentities;
        files.copies.clear();
        files.recycled.clear();
        host.reports.clear();
        state.MaskExt = c.ext;
        engine.RunDrop({c.path});
        EXPECT_TRUE(files.copies.empty());
        EXPECT_TRUE(files.recycled.empty());
        ASSERT_EQ(host.reports.size(), 1u);
        ASSERT_EQ(host.reports[0].size(), 1u);
        EXPECT_EQ(host.reports[0][0].path, c.path);
        EXPECT_EQ(host.reports[0][0].reason, SkipReason::kOwnFile);
    }
    EXPECT_EQ(files.Bytes(p + "Tailswap.INI"), "settings");
    EXPECT_EQ(files.Bytes(p + "Tailswap.exe"), "program");
    // Refusing the missing file is not enough if a copy is created first and then reported; the
    // name must still be free at the end.
    EXPECT_FALSE(files.Has("C:\\u\\Tailswap.INI"));
}

TEST_F(Engine, SkipsAreToldOnceAfterTheBatchWithTheirReasons) {
    for (const char* name : {"r.txt", "u.txt", "x.txt", "y.txt", "z.txt"}) files.AddFile("C:\\d\\" + std::string(name), name);
    files.AddFile("C:\\d\\r.Bak", "read-only");
    files.readOnlyTargets = {FakeFileSystem::Key("C:\\d\\r.Bak")};
    // The two skips have different causes: r.Bak, the target, is read-only, while u.txt, the
    // source, is in use. Three of the five files are left to convert.
    files.inUse = {FakeFileSystem::Key("C:\\d\\u.txt")};
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\r.txt", "C:\\d\\u.txt", "C:\\d\\x.txt", "C:\\d\\y.txt", "C:\\d\\z.txt"}));
    engine.RunCommandLine();
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].size(), 2u);
    EXPECT_EQ(host.reports[0][0].path, "C:\\d\\r.txt");
    EXPECT_EQ(host.reports[0][0].reason, SkipReason::kTargetReadOnly);
    EXPECT_EQ(host.reports[0][1].path, "C:\\d\\u.txt");
    EXPECT_EQ(host.reports[0][1].reason, SkipReason::kInUse);
    // Told after the shell's deletion and before the window closes.
    const std::vector<std::string> tail(host.log.end() - 8, host.log.end() - 1);
    // These are the seven lines before the closing one. The report stands between "idle" and the
    // final wait, so the user is told about skips after the work is over but while the window
    // still exists.
    EXPECT_EQ(tail, (std::vector<std::string>{"recycle", "converted 3", "wait 1000", "progress ", "idle", "skips 3 of 5", "wait 1000"}));
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\x.txt", "C:\\d\\y.txt", "C:\\d\\z.txt"}}));

    host.reports.clear();
    host.log.clear();
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
    EXPECT_TRUE(host.reports.empty()) << "a full success tells nothing";
}

TEST_F(Engine, EachSkipCarriesTheRuleThatMadeIt) {
    struct ReasonCase {
        const char* what;
        Paths batch;
        std::string ext;
        std::vector<std::pair<std::string, SkipReason>> told;
        std::function<void(FakeFileSystem&)> setUp = nullptr;
    };
    const std::string d = "C:\\d\\";
    // One source can decide another's reason. With c.txt and c.Bak both named, c.txt is refused as
    // kSameFile because its target is another named file, while c.Bak is kTargetIsSource because
    // its new name is its own. In the last row a.txt is known to be left only after the shell's
    // deletion, yet it is told before gone.txt, in the order named.
    const std::vector<ReasonCase> cases = {
        {"missing, a folder, an argument not taken", {d + "gone.txt", d + "sub", ""}, "Bak",
         {{d + "gone.txt", SkipReason::kMissing}, {d + "sub", SkipReason::kFolder}}},
        {"named twice", {d + "a.txt", d + ".\\A.TXT"}, "Bak", {{d + ".\\A.TXT", SkipReason::kSameFile}}},
        {"a named older target", {d + "c.txt", d + "c.Bak"}, "Bak",
         {{d + "c.txt", SkipReason::kSameFile}, {d + "c.Bak", SkipReason::kTargetIsSource}},
         [d](FakeFileSystem& f) { f.AddFile(d + "c.txt", "c"); }},
        {"a slot text leading out of the folder", {d + "a.txt"}, "\\..\\x", {{d + "a.txt", SkipReason::kExtensionRefused}}},
        // Windows drops a name's trailing dot or space: a.txt's new name is a.txt.
        {"a slot text ending in a dot, the file named alone", {d + "a.txt"}, "txt.", {{d + "a.txt", SkipReason::kTargetIsSource}}},
        {"a slot text ending in a space, the file named alone", {d + "a.txt"}, "txt ", {{d + "a.txt", SkipReason::kTargetIsSource}}},
        {"the extension the file already has", {d + "c.Bak"}, "BAK", {{d + "c.Bak", SkipReason::kTargetIsSource}}},
        {"a name Windows would read as another", {d + "a.txt."}, "Bak", {{d + "a.txt.", SkipReason::kNameNotExact}}},
        {"nothing tells names apart", {d + "a.txt"}, "Bak", {{d + "a.txt", SkipReason::kSamenessUnknown}},
         [](FakeFileSystem& f) { f.noIdentities = f.noFinalPaths = true; }},
        {"a copy that fails", {d + "a.txt"}, "Bak", {{d + "a.txt", SkipReason::kCopyFailed}},
         [d](FakeFileSystem& f) { f.failingTargets = {FakeFileSystem::Key(d + "a.Bak")}; }},
        {"a source the shell leaves in place, told where it was named", {d + "a.txt", d + "gone.txt", d + "b.doc"},
         "Bak", {{d + "a.txt", SkipReason::kNotRecycled}, {d + "gone.txt", SkipReason::kMissing}},
         [d](FakeFileSystem& f) {
             f.AddFile(d + "b.doc", "b");
             f.unrecyclable = {FakeFileSystem::Key(d + "a.txt")};
         }},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem fs;
        FakeHost h;
        ConversionState st;
        st.MaskExt = c.ext;
        fs.AddFile(d + "a.txt", "a");
        fs.AddFile(d + "c.Bak", "older");
        fs.AddFolder(d + "sub");
        // Runs after the common files are in place, so a case can add to them or switch on a
        // failure. Everything is built anew for each row, so no copy remembered from one case can
        // influence the next.
        if (c.setUp) c.setUp(fs);
        ConversionEngine e{st, h, fs};
        e.RunDrop(c.batch);
        ASSERT_EQ(h.reports.size(), 1u);
        std::vector<std::pair<std::string, SkipReason>> told;
        for (const SkippedFile& skipped : h.reports[0]) told.push_back({skipped.path, skipped.reason});
        EXPECT_EQ(told, c.told);
    }
}

TEST(ShellDeletion, ASourceTheShellLeavesAfterYesIsToldAndKeepsItsCopyAfterNoNothingIsTold) {
    const std::string d = "C:\\d\\";
    const Paths batch = {d + "a.txt", d + "gone.txt", d + "b.doc"};
    using Told = std::vector<std::pair<std::string, SkipReason>>;
    // The same files and the same stubborn a.txt are run with both answers. A source left behind
    // after a No is the user's choice and no skip; after a Yes it is a failure that has to be
    // told.
    for (const bool no : {false, true}) {
        SCOPED_TRACE(no ? "answered No" : "answered Yes");
        ConversionState state;
        state.MaskExt = "Bak";
        FakeHost host;
        FakeFileSystem files;
        files.AddFile(d + "a.txt", "a");
        files.AddFile(d + "b.doc", "b");
        files.unrecyclable = {FakeFileSystem::Key(d + "a.txt")};
        files.declinesRecycle = no;
        // A copy of the whole fake file system, taken before the run. BrokenPromise compares it
        // with the state afterwards and returns an empty string when the batch kept its rules,
        // otherwise text that appears in the failure message.
        const FakeFileSystem before = files;
        ConversionEngine engine{state, host, files};
        engine.RunDrop(batch);
        EXPECT_EQ(BrokenPromise(before, files, batch, "Bak"), "");
        EXPECT_EQ(files.Bytes(d + "a.txt"), "a");
        EXPECT_EQ(files.Bytes(d + "a.Bak"), "a");
        // b.doc can be recycled, so whether it is still there depends on the answer alone.
        EXPECT_EQ(files.Has(d + "b.doc"), no);
        ASSERT_EQ(host.reports.size(), 1u);
        Told told;
        for (const SkippedFile& skipped : host.reports[0]) told.push_back({skipped.path, skipped.reason});
        // What the batch keeps to be taken back: only the files it converted. A source left
        // beside its copy after a yes has nothing to take back.
        ASSERT_EQ(host.batches.size(), 1u);
        Paths recorded;
        for (const auto& file : host.batches[0].files) recorded.push_back(file.source);
        // With No, both copies count and the report says 2 of 3, for the missing file only. With
        // Yes, a.txt is left out of the count and of the record, which makes it 1 of 3, although
        // its copy exists in both cases.
        if (no) {
            // As the user chose: nothing but the missing file, and both copies count as made.
            EXPECT_EQ(told, (Told{{d + "gone.txt", SkipReason::kMissing}}));
            EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "skips 2 of 3"), 1);
            EXPECT_EQ(recorded, (Paths{d + "a.txt", d + "b.doc"}));
        } else {
            EXPECT_EQ(told, (Told{{d + "a.txt", SkipReason::kNotRecycled}, {d + "gone.txt", SkipReason::kMissing}}));
            EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "skips 1 of 3"), 1);
            EXPECT_EQ(recorded, (Paths{d + "b.doc"}));
        }
    }
}

TEST(ShellDeletion, ABatchWhoseOnlySourceTheShellLeavesConvertsNothingAndTheEarlierBatchStaysTheLast) {
    const std::string d = "C:\\d\\";
    ConversionState state;
    state.MaskExt = "Bak";
    FakeHost host;
    FakeFileSystem files;
    files.AddFile(d + "e.txt", "e");
    files.AddFile(d + "h.txt", "h");
    files.unrecyclable = {FakeFileSystem::Key(d + "h.txt")};
    ConversionEngine engine{state, host, files};
    engine.RunDrop({d + "e.txt"});
    ASSERT_EQ(host.batches.size(), 1u);
    engine.RunDrop({d + "h.txt"});
    // The copy is kept although the file does not count as converted. The report says 0 of 1, and
    // no second record is told, so the first batch remains the one that could be taken back.
    EXPECT_EQ(files.Bytes(d + "h.Bak"), "h");
    EXPECT_EQ(host.batches.size(), 1u) << "a batch that converted nothing was told as the last one";
    ASSERT_EQ(host.reports.size(), 1u);
    ASSERT_EQ(host.reports[0].size(), 1u);
    EXPECT_EQ(host.reports[0][0].reason, SkipReason::kNotRecycled);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "skips 0 of 1"), 1);
}

TEST_F(Engine, ATargetThatChangesWhileTheCopyIsMadeIsJudgedAsItStands) {
    // Free when the batch looked, a second name of another named file by the time the copy
    // takes its place: refused then, for the reason the facts the copy judged by give.
    files.AddFile("C:\\d\\b.doc", "b");
    // Makes the fake judge the target as a free name to begin with. The hook then gives b.doc's
    // file the second name a.Bak just before a.txt is copied, so the earlier judgement no longer
    // holds when the copy is to take its place.
    files.asksFreeFirst = true;
    files.beforeCopy = [this](const std::string& source) {
        if (source == "C:\\d\\a.txt") files.AddLink("C:\\d\\b.doc", "C:\\d\\a.Bak");
    };
    engine.RunDrop({"C:\\d\\b.doc", "C:\\d\\a.txt"});
    ASSERT_EQ(host.reports.size(), 1u);
    ASSERT_EQ(host.reports[0].size(), 1u);
    EXPECT_EQ(host.reports[0][0].path, "C:\\d\\a.txt");
    EXPECT_EQ(host.reports[0][0].reason, SkipReason::kSameFile);
    // a.Bak still holds b.doc's content. Had the first judgement been trusted, a.txt's bytes would
    // have replaced it under that name.
    EXPECT_EQ(files.Bytes("C:\\d\\a.Bak"), "b");
    EXPECT_EQ(files.recycled, (std::vector<Paths>{{"C:\\d\\b.doc"}}));
}

TEST_F(Engine, ATemporaryFileThatStaysIsToldByName) {
    // In such a folder the engine's temporary file cannot be cleared away again. The source must
    // stay, and the report has to carry the temporary's full path so that the user can find it.
    files.appendOnlyFolders = {FakeFileSystem::Key("C:\\d")};
    for (const bool freeFirst : {false, true}) {
        SCOPED_TRACE(freeFirst ? "judged as a free name first" : "judged before the copy");
        host.reports.clear();
        // Both orders of judging the target must lead to the same report.
        files.asksFreeFirst = freeFirst;
        engine.RunDrop({"C:\\d\\a.txt"});
        ASSERT_EQ(host.reports.size(), 1u);
        ASSERT_EQ(host.reports[0].size(), 1u);
        EXPECT_EQ(host.reports[0][0].path, "C:\\d\\a.txt");
        EXPECT_EQ(host.reports[0][0].reason, SkipReason::kTemporaryLeft);
        EXPECT_EQ(host.reports[0][0].temporary, FakeFileSystem::Key("C:\\d") + "\\~ts00000000.tmp");
        EXPECT_EQ(files.Bytes("C:\\d\\a.txt"), "C:\\d\\a.txt");
        EXPECT_TRUE(files.recycled.empty());
    }
}

// The engine remembers which source each copy came from across batches, and that memory has to end
// when the copy is gone. ForgetCopiesGone looks at the file system itself: naming a copy that
// still exists releases nothing, so the first attempt with a.doc is refused as kEarlierCopy.
TEST_F(Engine, ACopyAnUndoTookBackNoLongerHoldsItsNameForItsSource) {
    engine.RunDrop({"C:\\d\\a.txt"});
    files.AddFile("C:\\d\\a.doc", "d");
    // Still there: another file's copy never takes its name.
    engine.ForgetCopiesGone({"C:\\d\\a.Bak"});
    engine.RunDrop({"C:\\d\\a.doc"});
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0][0].reason, SkipReason::kEarlierCopy);
    // Gone, as an undo leaves it: the name is free for any file.
    files.Remove("C:\\d\\a.Bak");
    engine.ForgetCopiesGone({"C:\\d\\a.Bak"});
    engine.RunDrop({"C:\\d\\a.doc"});
    // Still only the one report from before, so the second attempt succeeded, and a.Bak now holds
    // a.doc's content.
    EXPECT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(files.Bytes("C:\\d\\a.Bak"), "d");
}

TEST_F(Engine, EachConvertedFileTellsWhetherAnOlderTargetWentToTheRecycleBin) {
    files.AddFile("C:\\d\\a.Bak", "older");
    files.AddFile("C:\\d\\e.txt", "e");
    files.AddFile("C:\\d\\e.Bak", "older e");
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
    ASSERT_EQ(host.batches.size(), 1u);
    // a.Bak existed before the batch and b.Bak did not, which is the difference the flag has to
    // show. Whoever takes a batch back needs it to know whether an older file waits in the Recycle
    // Bin.
    const std::vector<ConvertedFile>& converted = host.batches[0].files;
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_EQ(converted[0].source, "C:\\d\\a.txt");
    EXPECT_EQ(converted[0].copy, "C:\\d\\a.Bak");
    EXPECT_TRUE(converted[0].olderTargetRecycled);
    EXPECT_EQ(converted[1].copy, "C:\\d\\b.Bak");
    EXPECT_FALSE(converted[1].olderTargetRecycled);
    EXPECT_EQ(files.trash.back().path, "C:\\d\\b.doc");

    // Where the Recycle Bin takes nothing, the older target stays and so does its source.
    files.noRecycleBin = true;
    // The older target is not overwritten when it cannot be recycled. Both files keep their bytes,
    // and the source is reported with a reason that names the older target as the cause.
    engine.RunDrop({"C:\\d\\e.txt"});
    EXPECT_EQ(host.batches.size(), 1u) << "a batch that converted nothing is not kept";
    EXPECT_EQ(files.Bytes("C:\\d\\e.Bak"), "older e");
    EXPECT_EQ(files.Bytes("C:\\d\\e.txt"), "e");
    ASSERT_EQ(host.reports.size(), 1u);
    ASSERT_EQ(host.reports[0].size(), 1u);
    EXPECT_EQ(host.reports[0][0].reason, SkipReason::kOlderTargetKept);
}

// The rules that keep a batch from losing a file, on names as the system hands them over
// (UTF-8). After every case the batch's promise is checked as well.
struct BatchCase {
    // Shown by SCOPED_TRACE on failure, so a broken row can be found in the long table.
    const char* name;
    std::function<void(FakeFileSystem&, FakeHost&)> setUp;
    Paths batch;
    Paths copied;    // the sources copied, in order
    Paths recycled;  // the one shell deletion (empty: none)
    std::string ext = "Bak";
    // BrokenPromise is given these keys so that a file the case itself removes, replaces or adds
    // is not charged to the engine.
    std::set<std::string> byTheTest = {};  // keys of files the case removes or adds during the batch
    // Refused only by what the file under the target's name tells (its identity, that it cannot
    // be identified), which the batch's own facts do not hold: judged as the copy finds it, so a
    // copy may begin and be thrown away.
    bool judgedByTheFile = false;
};

void Files(FakeFileSystem& files, const std::vector<std::pair<std::string, std::string>>& pathBytes) {
    for (const auto& [path, bytes] : pathBytes) files.AddFile(path, bytes);
}

// The reason told for a file left is what happened to it.
TEST(SkipReasons, AFileLeftIsToldWhatHappened) {
    struct Case {
        const char* what;
        std::function<void(FakeFileSystem&)> setUp;
        Paths batch;
        std::string left;  // empty: converted
        SkipReason reason;
        std::set<std::string> byTheTest = {};
    };
    const std::string d = "C:\\d\\";
    // With ".Bak" this stem makes 256 characters, one more than the 255 a Windows file name may
    // have. Dropping one letter, as the last row does, gives 251 plus 4, exactly 255, which must
    // still convert.
    const std::string longStem(252, 'n');
    const Case cases[] = {
        // Another file moved over b.doc once the batch had begun: the old b.doc's number is free,
        // and the copy of a.txt takes it.
        {"a source replaced after the batch began, its identity then a copy's",
         [&](FakeFileSystem& f) {
             f.reusesFreedFiles = true;
             Files(f, {{d + "a.txt", "a"}, {d + "b.doc", "b"}, {d + "new.doc", "new"}});
             f.beforeCopy = [&f, d](const std::string& source) {
                 if (source != d + "a.txt") return;
                 // The entry is copied before the old one is erased, since a reference into the
                 // map would then dangle. Storing it under b.doc's key drops that name's former
                 // file and gives the name to new.doc's file.
                 FakeFileSystem::Entry moved = f.entries.at(FakeFileSystem::Key(d + "new.doc"));
                 moved.spelling = d + "b.doc";
                 f.entries.erase(FakeFileSystem::Key(d + "new.doc"));
                 f.entries[FakeFileSystem::Key(d + "b.doc")] = moved;
             };
         },
         {d + "a.txt", d + "b.doc"}, d + "b.doc", SkipReason::kReplaced,
         {FakeFileSystem::Key(d + "b.doc"), FakeFileSystem::Key(d + "new.doc")}},
        {"a source named twice is still the same file",
         [&](FakeFileSystem& f) {
             // The counterpart of the row before: with freed identities still being reused, a
             // genuine second name of a.txt must be told as the same file and not as a replaced
             // one.
             f.reusesFreedFiles = true;
             Files(f, {{d + "a.txt", "a"}});
             f.AddLink(d + "a.txt", d + "h.doc");
         },
         {d + "a.txt", d + "h.doc"}, d + "h.doc", SkipReason::kSameFile},
        {"a new name of 256 characters", [&](FakeFileSystem& f) { Files(f, {{d + longStem + ".txt", "long"}}); },
         {d + longStem + ".txt"}, d + longStem + ".txt", SkipReason::kNameTooLong},
        {"a new name of 255 characters is converted",
         [&](FakeFileSystem& f) { Files(f, {{d + longStem.substr(1) + ".t", "long"}}); }, {d + longStem.substr(1) + ".t"},
         "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionState state;
        state.MaskName1 = "Bak";
        state.ApplySelectedSlot();
        FakeHost host;
        FakeFileSystem files;
        ConversionEngine engine{state, host, files};
        c.setUp(files);
        const FakeFileSystem before = files;
        engine.RunDrop(c.batch);
        EXPECT_EQ(BrokenPromise(before, files, c.batch, "Bak", c.byTheTest), "");
        // An empty name marks a row that must convert: no report at all and one batch record.
        if (c.left.empty()) {
            EXPECT_TRUE(host.reports.empty());
            EXPECT_EQ(host.batches.size(), 1u);
            continue;
        }
        ASSERT_EQ(host.reports.size(), 1u);
        ASSERT_EQ(host.reports[0].size(), 1u);
        EXPECT_EQ(host.reports[0][0].path, c.left);
        EXPECT_EQ(host.reports[0][0].reason, c.reason);
    }
}

TEST(BatchRules, NoFileIsLost) {
    const std::string d = "C:\\d\\";
    // In each row the third list is the copies the log shows, which includes attempts that fail
    // later, and the fourth is what the shell was offered. A source in the third but not in the
    // fourth has to remain because its copy did not succeed or it vanished.
    const std::vector<BatchCase> cases = {
        {"full-width letters fold to one target",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "ａ.txt", "1"}, {d + "Ａ.doc", "2"}}); },
         {d + "ａ.txt", d + "Ａ.doc"}, {d + "ａ.txt"}, {d + "ａ.txt"}},
        {"a fold the path key misses: the written copy's identity tells",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "ａ.txt", "1"}, {d + "Ａ.doc", "2"}});
             // The path key now treats the two letters as different, so by name the targets look
             // distinct. Only the identity of the copy already written reveals the clash, which is
             // why this row is marked as judged by the file.
             f.keyMissesFolds = true;
         },
         {d + "ａ.txt", d + "Ａ.doc"}, {d + "ａ.txt"}, {d + "ａ.txt"}, "Bak", {}, true},
        {"no identities: the folded full path tells",
         [&](FakeFileSystem& f, FakeHost&) {
             // The second pair adds the named older target: r.txt would go to r.Bak, which is
             // named as r.bak and stored as R.BAK, so neither file may be touched. Only the first
             // full-width name converts.
             Files(f, {{d + "ａ.txt", "1"}, {d + "Ａ.doc", "2"}, {d + "r.txt", "3"}, {d + "R.BAK", "4"}});
             f.noIdentities = true;
         },
         {d + "ａ.txt", d + "Ａ.doc", d + "r.txt", d + "r.bak"}, {d + "ａ.txt"}, {d + "ａ.txt"}},
        {"Greek letters fold to one target",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "α.txt", "1"}, {d + "Α.doc", "2"}}); },
         {d + "α.txt", d + "Α.doc"}, {d + "α.txt"}, {d + "α.txt"}},
        {"a \".\" spelling of the same target",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "x.txt", "1"}, {d + "x.doc", "2"}}); },
         {d + "x.txt", d + ".\\x.doc"}, {d + "x.txt"}, {d + "x.txt"}},
        {"a \"..\" spelling of the same target",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "x.txt", "1"}, {d + "x.doc", "2"}});
             f.AddFolder(d + "sub");
         },
         {d + "x.txt", d + "sub\\..\\x.doc"}, {d + "x.txt"}, {d + "x.txt"}},
        {"a short name beside its long name is one source",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "longname.text", "1"}});
             // The short name is modelled as a second link to the same file. The name given first
             // is converted; treating the other as a file of its own would recycle one file twice.
             f.AddLink(d + "longname.text", d + "LONGNA~1.TEX");
         },
         {d + "longname.text", d + "LONGNA~1.TEX"}, {d + "longname.text"}, {d + "longname.text"}},
        {"a hard link beside its file is one source",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "f.txt", "1"}});
             f.AddLink(d + "f.txt", d + "h.doc");
         },
         {d + "h.doc", d + "f.txt"}, {d + "h.doc"}, {d + "h.doc"}},
        {"a named older target, source first",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}}); },
         {d + "r.txt", d + "r.Bak"}, {}, {}},
        {"a named older target, target first",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}}); },
         {d + "r.Bak", d + "r.txt"}, {}, {}},
        {"a named target in another spelling",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "r.txt", "new"}, {d + "R.BAK", "old"}}); },
         {d + "r.txt", d + "sub\\..\\r.bak"}, {}, {}},
        {"a target that is a hard link of another named file",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "a.txt", "1"}, {d + "b.doc", "2"}});
             // b.doc's target is a second name of a.txt's file. The name b.Bak itself appears
             // nowhere in the batch, so only the identity of the file found there can refuse it.
             f.AddLink(d + "a.txt", d + "b.Bak");
         },
         {d + "a.txt", d + "b.doc"}, {d + "a.txt"}, {d + "a.txt"}, "Bak", {}, true},
        {"an existing target linked to an unnamed file is replaced, the other name keeps its bytes",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "a.txt", "new"}, {d + "a.Bak", "old"}});
             // The copy has to take over the name a.Bak and not write into the file behind it, or
             // u.dat, which nobody named, would change its content too.
             f.AddLink(d + "a.Bak", d + "u.dat");
         },
         {d + "a.txt"}, {d + "a.txt"}, {d + "a.txt"}},
        {"a source whose target is itself through a trailing dot",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "n", "1"}, {d + "m.txt", "2"}}); },
         {d + "n", d + "m.txt"}, {d + "m.txt"}, {d + "m.txt"}, ""},
        {"a file that appears during the batch already carrying the extension",
         [&](FakeFileSystem& f, FakeHost& h) {
             Files(f, {{d + "a.txt", "1"}});
             // late.Bak does not exist when the batch begins and appears during the first file's
             // turn. It already carries the extension, so it must be left alone instead of being
             // copied onto itself and recycled.
             h.onMessages = [&f, d] { f.AddFile(d + "late.Bak", "late"); };
         },
         {d + "a.txt", d + "late.Bak"}, {d + "a.txt"}, {d + "a.txt"}, "Bak", {FakeFileSystem::Key(d + "late.Bak")}},
        {"a copy of this batch is not taken as a source",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "a.txt", "1"}}); },
         {d + "a.txt", d + "a.x.y"}, {d + "a.txt"}, {d + "a.txt"}, "x.y"},
        {"a slot text leading out of the folder",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "a.txt", "1"}, {d + "b.doc", "2"}, {"C:\\x", "there"}}); },
         {d + "a.txt", d + "b.doc"}, {}, {}, "\\..\\x"},
        {"a slot text with a slash",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "a.txt", "1"}, {"C:\\x", "there"}}); },
         {d + "a.txt"}, {}, {}, "/../../x"},
        {"a slot text naming a stream",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "a.txt", "1"}, {d + "a", "2"}}); },
         {d + "a.txt"}, {}, {}, "s:x"},
        {"an older target goes to the Recycle Bin with its bytes",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}, {d + "b.doc", "2"}}); },
         {d + "r.txt", d + "b.doc"}, {d + "r.txt", d + "b.doc"}, {d + "r.txt", d + "b.doc"}},
        {"no Recycle Bin takes the older target: it and its source stay",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}, {d + "b.doc", "2"}});
             // r.txt is copied, but the copy cannot take its place without displacing r.Bak, so
             // both stay. b.doc has no older target and is offered to the shell as usual.
             f.noRecycleBin = true;
         },
         {d + "r.txt", d + "b.doc"}, {d + "r.txt", d + "b.doc"}, {d + "b.doc"}},
        {"a failing copy keeps its source and the older target",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "big.txt", "big"}, {d + "big.Bak", "older"}, {d + "b.doc", "2"}});
             // The older big.Bak must outlive the failed copy: it may not go before the new
             // content is certain.
             f.failingTargets = {FakeFileSystem::Key(d + "big.Bak")};
         },
         {d + "big.txt", d + "b.doc"}, {d + "big.txt", d + "b.doc"}, {d + "b.doc"}},
        {"a source that vanishes before its turn",
         [&](FakeFileSystem& f, FakeHost& h) {
             Files(f, {{d + "a.txt", "1"}, {d + "b.doc", "2"}, {d + "c.txt", "3"}});
             // b.doc disappears while a.txt is in work, so each file has to be looked at again at
             // its turn. The batch goes on with c.txt.
             h.onMessages = [&f, d] { f.Remove(d + "b.doc"); };
         },
         {d + "a.txt", d + "b.doc", d + "c.txt"}, {d + "a.txt", d + "c.txt"}, {d + "a.txt", d + "c.txt"}, "Bak",
         {FakeFileSystem::Key(d + "b.doc")}},
        {"no identities, a folder alias: the resolved path tells the named older target",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}});
             // With identities off and the folder reached by another name, comparing the written
             // paths finds no match. Only resolving the alias shows that the second path is the
             // first one's target.
             f.AddFolderAlias("C:\\alias", "C:\\d");
             f.noIdentities = true;
         },
         {d + "r.txt", "C:\\alias\\r.Bak"}, {}, {}},
        {"no identities, a short name: the resolved path tells the named older target",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "verylongname.txt", "new"}, {d + "verylongname.Bak", "old"}});
             f.AddShortName(d + "verylongname.Bak", d + "VERYLO~1.BAK");
             f.noIdentities = true;
         },
         {d + "verylongname.txt", d + "VERYLO~1.BAK"}, {}, {}},
        {"no identities, a folder alias: the resolved path tells the target already written",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "x.txt", "1"}, {d + "x.doc", "2"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
             f.noIdentities = true;
         },
         {d + "x.txt", "C:\\alias\\x.doc"}, {d + "x.txt"}, {d + "x.txt"}},
        {"no identities, a plain file with its own target converts",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "p.txt", "1"}});
             f.noIdentities = true;
         },
         {d + "p.txt"}, {d + "p.txt"}, {d + "p.txt"}},
        {"nothing tells names apart: a folder alias to a named older target",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
             // Without identities and resolved paths the engine cannot rule out that two names
             // mean one file, so it refuses both. Even r.txt, whose path looks ordinary, stays as
             // it is.
             f.noIdentities = f.noFinalPaths = true;
         },
         {d + "r.txt", "C:\\alias\\r.Bak"}, {}, {}},
        {"nothing tells names apart: a short name of a named older target",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "verylongname.txt", "new"}, {d + "verylongname.Bak", "old"}});
             f.AddShortName(d + "verylongname.Bak", d + "VERYLO~1.BAK");
             f.noIdentities = f.noFinalPaths = true;
         },
         {d + "verylongname.txt", d + "VERYLO~1.BAK"}, {}, {}},
        {"nothing tells names apart: a folder alias to the target already written",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "x.txt", "1"}, {d + "x.doc", "2"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
             f.noIdentities = f.noFinalPaths = true;
         },
         {d + "x.txt", "C:\\alias\\x.doc"}, {}, {}},
        {"nothing tells names apart: the copy of this batch through an alias is not recycled",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "a.txt", "1"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
             // x.y turns a.txt into a.x.y, the very file the second path reaches through the
             // alias. Were that pair accepted, the batch's own copy could be taken for a source
             // and recycled.
             f.noIdentities = f.noFinalPaths = true;
         },
         {d + "a.txt", "C:\\alias\\a.x.y"}, {}, {}, "x.y"},
        {"a share's name for the folder: the written copy's identity tells",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "x.txt", "1"}, {d + "x.doc", "2"}});
             // Identities still work here, unlike in the alias rows before, and it is the identity
             // of the copy already written that shows the second target to be the same file.
             f.AddShareAlias("C:\\share", "C:\\d");
         },
         {d + "x.txt", "C:\\share\\x.doc"}, {d + "x.txt"}, {d + "x.txt"}, "Bak", {}, true},
        {"a target written by this batch, reached by a name that tells nothing",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "x.txt", "1"}, {d + "x.doc", "2"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
             // Only this one name is left without an identity. The target is there but cannot be
             // told apart from the copy just made, so x.doc is refused.
             f.unidentifiedNames = {FakeFileSystem::Key("C:\\alias\\x.Bak")};
         },
         {d + "x.txt", "C:\\alias\\x.doc"}, {d + "x.txt"}, {d + "x.txt"}, "Bak", {}, true},
        {"a named older target, named by a name that tells nothing",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "r.txt", "new"}, {d + "r.Bak", "old"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
             // Here the name that tells nothing is one of the batch's own paths. r.Bak could be
             // that named file, so r.txt must not replace it.
             f.unidentifiedNames = {FakeFileSystem::Key("C:\\alias\\r.Bak")};
         },
         {d + "r.txt", "C:\\alias\\r.Bak"}, {}, {}, "Bak", {}, true},
        {"a name ending in a dot is not read as its look-alike",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "a.txt", "look-alike"}}); },
         {d + "a.txt."}, {}, {}},
        {"a name ending in a space, and a folder ending in a dot",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "b.txt", "look-alike"}, {d + "c.txt", "look-alike"}});
             // The folder exists so that the second path would lead to c.txt once Windows dropped
             // the dot from "sub.". Both paths are refused for not being exact, though look-alikes
             // exist.
             f.AddFolder(d + "sub");
         },
         {d + "b.txt ", d + "sub.\\..\\c.txt"}, {}, {}},
        {"a \\\\?\\ name ending in a dot, or with a part not in its plain form",
         [&](FakeFileSystem& f, FakeHost&) { Files(f, {{d + "e.txt", "look-alike"}}); },
         {"\\\\?\\" + d + "e.txt.", "\\\\?\\" + d + ".\\e.txt", "\\\\?\\C:/d/e.txt"}, {}, {}},
        {"a source the shell leaves in place keeps its copy",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "a.txt", "1"}, {d + "b.doc", "2"}});
             // a.txt is still in the list offered to the shell, because that list records what was
             // asked for and not what was taken.
             f.unrecyclable = {FakeFileSystem::Key(d + "a.txt")};
         },
         {d + "a.txt", d + "b.doc"}, {d + "a.txt", d + "b.doc"}, {d + "a.txt", d + "b.doc"}},
        {"a source that vanishes while it is copied",
         [&](FakeFileSystem& f, FakeHost&) {
             Files(f, {{d + "a.txt", "1"}, {d + "b.doc", "2"}});
             f.beforeCopy = [&f, d](const std::string& source) {
                 // The source disappears after its copy was begun, so nothing of it may be offered
                 // to the shell; b.doc goes on alone.
                 if (source == d + "a.txt") f.Remove(source);
             };
         },
         {d + "a.txt", d + "b.doc"}, {d + "a.txt", d + "b.doc"}, {d + "b.doc"}, "Bak",
         {FakeFileSystem::Key(d + "a.txt")}},
    };
    // Each case twice: the target judged before the copy, and as a real system judges it, after
    // the copy and as a free name first.
    for (const bool freeFirst : {false, true}) {
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name + (freeFirst ? std::string(" (judged as a free name first)") : std::string()));
        ConversionState state;
        state.MaskName1 = c.ext;
        state.ApplySelectedSlot();
        FakeHost host;
        FakeFileSystem files;
        ConversionEngine engine{state, host, files};
        files.log = &host.log;
        files.asksFreeFirst = freeFirst;
        c.setUp(files, host);
        // Taken after setUp, so that files the case prepares count as already there, and before
        // the drop, so that each later change is either the engine's or listed in byTheTest.
        const FakeFileSystem before = files;

        engine.RunDrop(c.batch);

        Paths copied;
        for (const std::string& line : host.log) {
            // The file system writes "copy source > target". The prefix is five characters long,
            // so the source starts at 5 and its length is the position of " > " less 5.
            if (line.rfind("copy ", 0) == 0) copied.push_back(line.substr(5, line.find(" > ") - 5));
        }
        EXPECT_EQ(copied, c.copied);
        // A target the batch's own facts refuse starts no copy: not even a temporary is written.
        if (!c.judgedByTheFile) EXPECT_EQ(files.started, c.copied) << "a copy begun for a target the batch refuses";
        // All sources of a batch go in a single shell deletion, so the list holds one entry or,
        // when nothing was queued, none at all. An empty inner list would mean an empty request
        // was sent.
        EXPECT_EQ(files.recycled, c.recycled.empty() ? std::vector<Paths>{} : std::vector<Paths>{c.recycled});
        EXPECT_EQ(BrokenPromise(before, files, c.batch, c.ext, c.byTheTest), "");
    }
    }
}

// Batches that follow one another in one instance (its own, drops, hand-overs), each as the
// window starts it; the rules of a batch hold across them.
struct Step {
    enum Kind {
        kDrop,
        kCommandLine,  // the instance's own batch; `during` is handed over while it runs
        kHandOvers,    // each of `handOvers` taken, then run: those waiting together are one batch
    } kind;
    // Each inner list is one call. For kHandOvers several lists are all taken before RunWaiting is
    // called; the other kinds read only the first.
    std::vector<Paths> handOvers;  // kDrop, kCommandLine: the one batch
    Paths during = {};
    std::string ext = "Bak";
    int copyType = ConversionState::kReplace;
    // Runs before the step's snapshot, so its changes are not counted as the engine's work. A step
    // with such a change also takes the whole sequence out of the combined check at the end.
    std::function<void(FakeFileSystem&)> before = nullptr;  // what changes before the step
};

struct SequenceCase {
    const char* name;
    std::function<void(FakeFileSystem&)> setUp;
    std::vector<Step> steps;
    std::vector<std::pair<std::string, SkipReason>> told;  // over all batches, in order
    std::map<std::string, std::string> after;              // path -> its bytes at the end
};

TEST(BatchRules, NoFileIsLostAcrossTheBatchesOfOneInstance) {
    const std::string d = "C:\\d\\";
    // a.txt and a.doc both want a.Bak, the smallest clash two batches can have. The single letters
    // as bytes show which of them the copy holds.
    const auto ab = [d](FakeFileSystem& f) { Files(f, {{d + "a.txt", "t"}, {d + "a.doc", "d"}}); };
    // Two rows differ only in the file's identity. Rewriting a.txt's bytes in place keeps it the
    // same source, so it may replace its own earlier copy, and a.Bak ends as "t2". A new file
    // added under the recycled name is another source, so it is refused and a.Bak keeps "t", by
    // then the earlier file's only content outside the trash.
    const std::vector<SequenceCase> cases = {
        {"a hand-over during the own batch, its copy onto the own batch's", ab,
         {{Step::kCommandLine, {{d + "a.txt"}}, {d + "a.doc"}}},
         {{d + "a.doc", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "t"}, {d + "a.doc", "d"}}},
        {"the same in the other order", ab,
         {{Step::kCommandLine, {{d + "a.doc"}}, {d + "a.txt"}}},
         {{d + "a.txt", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "d"}, {d + "a.txt", "t"}}},
        {"two hand-overs one after the other", ab,
         {{Step::kHandOvers, {{d + "a.txt"}}}, {Step::kHandOvers, {{d + "a.doc"}}}},
         {{d + "a.doc", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "t"}, {d + "a.doc", "d"}}},
        {"two hand-overs waiting together make one batch", ab,
         {{Step::kHandOvers, {{d + "a.txt"}, {d + "a.doc"}}}},
         {{d + "a.doc", SkipReason::kSameFile}}, {{d + "a.Bak", "t"}, {d + "a.doc", "d"}}},
        {"a drop after a hand-over, in copy mode", ab,
         {{Step::kHandOvers, {{d + "a.txt"}}, {}, "Bak", ConversionState::kCopy},
          {Step::kDrop, {{d + "a.doc"}}, {}, "Bak", ConversionState::kCopy}},
         {{d + "a.doc", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "t"}, {d + "a.txt", "t"}, {d + "a.doc", "d"}}},
        {"the same source again replaces its own earlier copy", ab,
         {{Step::kDrop, {{d + "a.txt"}}, {}, "Bak", ConversionState::kCopy},
          {Step::kDrop, {{d + "a.txt"}}, {}, "Bak", ConversionState::kReplace,
           [d](FakeFileSystem& f) { f.nodes.at(f.entries.at(f.Locate(d + "a.txt")).file).bytes = "t2"; }}},
         {}, {{d + "a.Bak", "t2"}}},
        {"a new file under the recycled source's name is another file", ab,
         {{Step::kDrop, {{d + "a.txt"}}},
          {Step::kDrop, {{d + "a.txt"}}, {}, "Bak", ConversionState::kReplace,
           [d](FakeFileSystem& f) { f.AddFile(d + "a.txt", "new"); }}},
         {{d + "a.txt", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "t"}, {d + "a.txt", "new"}}},
        {"an earlier copy reached through a folder alias",
         [d](FakeFileSystem& f) {
             Files(f, {{d + "a.txt", "t"}, {d + "a.doc", "d"}});
             f.AddFolderAlias("C:\\alias", "C:\\d");
         },
         {{Step::kDrop, {{d + "a.txt"}}}, {Step::kDrop, {{"C:\\alias\\a.doc"}}}},
         {{"C:\\alias\\a.doc", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "t"}, {d + "a.doc", "d"}}},
        {"no identities: the folded path tells the earlier copy",
         [d](FakeFileSystem& f) {
             Files(f, {{d + "a.txt", "t"}, {d + "A.DOC", "d"}});
             f.noIdentities = true;
         },
         {{Step::kDrop, {{d + "a.txt"}}}, {Step::kDrop, {{d + "A.DOC"}}}},
         {{d + "A.DOC", SkipReason::kEarlierCopy}}, {{d + "a.Bak", "t"}, {d + "A.DOC", "d"}}},
        {"one folder by two names, the earlier copy through the one that tells nothing of it",
         [d](FakeFileSystem& f) {
             Files(f, {{d + "a.txt", "t"}, {d + "a.doc", "d"}});
             f.AddFolderAlias("C:\\share", "C:\\d");
             // The first copy is made through the share name, which gives no identity. When a.doc
             // later finds a.Bak through the ordinary folder name, the engine cannot tell whether
             // it is that copy, so it refuses with kSamenessUnknown instead of kEarlierCopy.
             f.unidentifiedNames = {FakeFileSystem::Key("C:\\share\\a.Bak")};
         },
         {{Step::kDrop, {{"C:\\share\\a.txt"}}}, {Step::kDrop, {{d + "a.doc"}}}},
         {{d + "a.doc", SkipReason::kSamenessUnknown}}, {{d + "a.Bak", "t"}, {d + "a.doc", "d"}}},
        {"an earlier copy named as a source is converted like any file", ab,
         {{Step::kDrop, {{d + "a.txt"}}}, {Step::kDrop, {{d + "a.Bak"}}, {}, "Old"}},
         {}, {{d + "a.Old", "t"}, {d + "a.doc", "d"}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionState state;
        FakeHost host;
        FakeFileSystem files;
        // One engine serves all steps of a row, since what it remembers about earlier copies is
        // the thing under test. The host is shared as well, so its reports add up over the
        // batches.
        ConversionEngine engine{state, host, files};
        c.setUp(files);
        const FakeFileSystem before = files;
        Paths named;
        std::vector<FakeFileSystem::Trashed> recycled;  // the sources every batch sent to the trash
        bool oneExt = true;
        for (const Step& step : c.steps) {
            if (step.before) step.before(files);
            state.MaskName1 = step.ext;
            state.ApplySelectedSlot();
            state.CopyType = step.copyType;
            // The combined check at the end takes a single extension and compares with the very
            // first snapshot. It applies only when all steps use the same extension and none
            // changed files beforehand.
            oneExt = oneExt && step.ext == c.steps[0].ext && !step.before;
            for (const Paths& paths : step.handOvers) named.insert(named.end(), paths.begin(), paths.end());
            named.insert(named.end(), step.during.begin(), step.during.end());
            // A snapshot for each step, taken after its own change, so that the sources recycled
            // in this step can be worked out separately from earlier ones.
            const FakeFileSystem beforeStep = files;
            switch (step.kind) {
                case Step::kDrop: engine.RunDrop(step.handOvers[0]); break;
                case Step::kCommandLine:
                    ASSERT_TRUE(engine.TakeCommandLine(step.handOvers[0]));
                    // The hook fires once, so the hand-over arrives during the command line's own
                    // batch and becomes the batch after it. With an empty list nothing would be
                    // queued.
                    host.onMessages = [&engine, &step] { engine.TakeHandedOver(step.during); };
                    engine.RunCommandLine();
                    break;
                case Step::kHandOvers:
                    for (const Paths& paths : step.handOvers) engine.TakeHandedOver(paths);
                    engine.RunWaiting();
                    break;
            }
            Paths stepNamed = step.during;
            for (const Paths& paths : step.handOvers) stepNamed.insert(stepNamed.end(), paths.begin(), paths.end());
            const std::vector<FakeFileSystem::Trashed> sources = RecycledSources(beforeStep, files, stepNamed);
            recycled.insert(recycled.end(), sources.begin(), sources.end());
        }
        std::vector<std::pair<std::string, SkipReason>> told;
        for (const auto& report : host.reports) {
            for (const SkippedFile& skipped : report) told.push_back({skipped.path, skipped.reason});
        }
        EXPECT_EQ(told, c.told);
        for (const auto& [path, bytes] : c.after) EXPECT_EQ(files.Bytes(path), bytes) << path;
        // Holds for each row, including those the combined check leaves out: no recycled source's
        // bytes may exist in the trash alone, for instance because a later batch overwrote the
        // only copy.
        EXPECT_EQ(BytesOnlyInTheTrash(files, recycled), "");
        // All the batches judged as one: each file any of them named is in place, or its copy
        // holds its bytes and it is in the trash.
        if (oneExt) EXPECT_EQ(BrokenPromise(before, files, named, c.steps[0].ext), "");
    }
}

TEST(ConversionStateTest, SelectedSlotGivesTheExtension) {
    ConversionState state;
    state.MaskName1 = "Bak";
    state.MaskName3 = "";
    // Slot 3 is selected but empty, while 7 and 0 select no slot. In all three cases the extension
    // has to become empty; keeping "stale" would rename files with a text the user no longer sees
    // selected.
    for (auto [type, ext] : std::vector<std::pair<int, std::string>>{{1, "Bak"}, {3, ""}, {7, ""}, {0, ""}}) {
        state.MaskExt = "stale";
        state.MaskType = type;
        state.ApplySelectedSlot();
        EXPECT_EQ(state.MaskExt, ext) << "MaskType " << type;
    }
}

}  // namespace
