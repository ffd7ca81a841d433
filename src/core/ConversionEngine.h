#pragma once
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BatchRecord.h"
#include "ConversionState.h"
#include "FileSystem.h"

// Why a named path was left as it was.
enum class SkipReason {
    kMissing,
    kFolder,
    kExtensionRefused,   // the slot text would put the copy outside the file's folder
    kNameNotExact,       // the Win32 rules would read the name as another one
    kSameFile,           // the same file as another named file, or its target a copy of this batch
    kSamenessUnknown,    // the file system cannot tell whether two names are one file
    kOwnFile,            // the copy would replace the program or its settings file
    kTargetReadOnly,
    kInUse,
    kCopyFailed,
    kTemporaryLeft,      // the copy failed, and its temporary file could not be removed
    kNotRecycled,        // its copy was made, but the shell left it in place: both stay
    kTargetIsSource,     // the new name reaches the file itself (the extension it has, or one
                         // that Windows reads so: "txt." or "txt " for a.txt)
    kOlderTargetKept,    // the file under the new name could not go to the Recycle Bin
    kEarlierCopy,        // the new name is another file's copy, made by an earlier batch
    kReplaced,           // another file stands under the name than the one the batch began with
    kNameTooLong,        // the new name is longer than a file system takes
    kStopped,            // the user stopped the run before the file's turn
};

struct SkippedFile {
    std::string path;
    SkipReason reason;
    std::string temporary = {};  // kTemporaryLeft: the temporary file that stays
};

// The window side of a run, so that a run can be watched without a window.
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual void ShowProgress(const std::string& text) = 0;
    virtual void ShowBusy(bool busy) = 0;
    // The `current`th of the run's `total` named files has its turn. The run is every batch from
    // the one that began it to the last one waiting, so a batch queued meanwhile adds to `total`
    // and the count goes on through it.
    virtual void ShowCount(int /*current*/, int /*total*/) {}
    // Around the offer of a batch's sources to the Recycle Bin, where the shell asks its question.
    virtual void ShowRecycling(bool /*asking*/) {}
    virtual void ProcessMessages() = 0;
    virtual void Wait(unsigned milliseconds) = 0;
    // Asks for the window to close once no batch is in progress or waiting; the window decides.
    virtual void RequestClose() = 0;
    // Once after a batch that left named files unconverted, in the order they were named.
    virtual void ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) = 0;
    // Once after a batch that converted at least one file, once its sources were offered to the
    // Recycle Bin and before any skips are reported. ShowBusy(true) opens every batch.
    virtual void BatchConverted(const BatchRecord& /*batch*/) {}
    // Each step of a file as it comes, so that a record written ahead of the work can tell, at any
    // point, what the batch has changed: before a copy is made (it may take its name from then
    // on), before an older file under its name may go to the Recycle Bin, once it has taken its
    // name, before the shell is asked to recycle the batch's sources, and once at every batch's
    // end, after BatchConverted where that comes.
    virtual void CopyBegins(const std::string& /*source*/, const std::string& /*copy*/) {}
    virtual void OlderMayGo(const std::string& /*source*/) {}
    virtual void CopyMade(const ConvertedFile& /*file*/) {}
    virtual void SourcesOffered() {}
    virtual void BatchEnded() {}
};

struct Pacing {
    unsigned beforeEachFile = 200;
    unsigned afterRun = 1000;
    unsigned beforeClose = 1000;
};

// Runs batches of paths against the conversion state. Runs happen on the window's thread and
// let it process messages between files, so a drop or the start-up timer can arrive in the
// middle of a run: such a batch waits until the running one has ended, and the running batch
// keeps the extension and method it started with.
//
// A batch never loses a file: every file it names stays in place, or its complete copy stands
// beside it and it goes to the Recycle Bin; no other file changes, except an existing target,
// which goes to the Recycle Bin just before the copy takes its name. Nor do the batches of one
// instance (its own, drops, hand-overs) lose one between them: no copy replaces a copy that an
// earlier one made of another file.
class ConversionEngine {
public:
    ConversionEngine(ConversionState& state, RunHost& host, FileSystem& files, Pacing pacing = {});
    ConversionEngine(const ConversionEngine&) = delete;
    ConversionEngine& operator=(const ConversionEngine&) = delete;

    // Takes the program's arguments (without the program itself); true when there is a
    // command-line run to start.
    bool TakeCommandLine(const std::vector<std::string>& args);

    // Converts the taken command-line paths, then every batch that is waiting, then asks for
    // the close: from that point on it takes no more hand-overs.
    void RunCommandLine();
    // Converts dropped paths; the window stays open.
    void RunDrop(const std::vector<std::string>& paths);

    // False once past the point of no more intake (the last batch done, the window closing): a
    // later start must then run its paths itself.
    bool TakesHandOvers() const { return !closing_; }
    enum class HandOver {
        Queued,   // converted after the batch in progress, or by RunWaiting
        NoPaths,  // nothing to convert: the window is what the start asked for
    };
    // Takes the arguments another start of the program hands over, by the command line's rules,
    // while TakesHandOvers. They wait as one batch, together with other handed-over paths that
    // have not begun; nothing runs from here, since the start that sent them awaits the answer.
    HandOver TakeHandedOver(const std::vector<std::string>& args);
    // Converts the batches waiting, unless a batch is in progress (which converts them itself).
    void RunWaiting();
    // No more hand-overs: the window is closing.
    void StopIntake() { closing_ = true; }
    // Ends the run after the file in work: the batch is completed with the files done so far, and
    // the files not reached, its own and those of every batch waiting, are told as stopped.
    void Stop() {
        if (running_) stopping_ = true;
    }
    bool Stopping() const { return stopping_; }

    bool Running() const { return running_; }
    // No batch in progress and none waiting.
    bool Idle() const { return !running_ && pending_.empty(); }


    // The copies among `copies` that no longer stand (an undo sent them to the Recycle Bin) stop
    // counting as this instance's earlier copies: their names are free for any file again.
    void ForgetCopiesGone(const std::vector<std::string>& copies);

    // Files that no copy may replace, whatever name a batch reaches them by: the program and
    // its settings files.
    void SetOwnFiles(std::vector<std::string> paths) { ownFiles_ = std::move(paths); }

private:
    struct Job {
        bool commandLine;
        std::vector<std::string> paths;
        bool handedOver = false;
    };

    // Sameness key of a copy an earlier batch made -> the identity key ("id ...") of the file it
    // was copied from, empty where that file had none.
    using EarlierCopies = std::map<std::string, std::string>;

    // What one batch holds to: made fresh for each, fixed or gathered as it goes.
    struct Batch {
        Batch(const ConversionState& state, const EarlierCopies& earlier, bool earlierUnknown);
        std::string ext;
        bool replaces;
        bool extStaysInFolder;
        // Sameness keys (see ConversionEngine.cpp) of the files the batch names, of the sources
        // whose turn has come and of the program's own files.
        std::set<std::string> named, handled, own;
        // The keys of the targets written, as EarlierCopies holds them.
        EarlierCopies written;
        // The copies earlier batches of this instance made.
        const EarlierCopies& earlier;
        // A named file, or a copy this batch or an earlier one made, that the file system could
        // not identify: any existing target may be it.
        bool namedUnknown = false;
        bool writtenUnknown = false;
        bool earlierUnknown;
        int converted = 0;
        std::vector<SkippedFile> skipped;
        // What the host keeps so that the batch can be taken back: each file converted, and where
        // its line goes among `skipped` should the shell leave its source (the box tells the
        // files in the order they were named).
        struct Converted {
            ConvertedFile file;
            std::size_t toldAt;
        };
        std::vector<Converted> done;
    };

    void Submit(Job job);
    void RunJob(const Job& job);
    void ConvertBatch(const std::vector<std::string>& paths);
    // The named files' facts, each inspected once; gathers the batch's named and own keys.
    std::vector<FileFacts> InspectNamed(Batch& batch, const std::vector<std::string>& paths);
    void ChangeExt(Batch& batch, const std::string& path, FileFacts source);
    // Why a source that shares a key with one handled before or with a copy of this batch is
    // left, where it is; nothing where it shares none.
    std::optional<SkipReason> SourceSame(const Batch& batch, const std::string& path,
                                         const std::vector<std::string>& sourceKeys);
    // Why no copy may take `target`'s place, if none may: by the batch's own facts alone.
    static std::optional<SkipReason> TargetRefusal(const Batch& batch, const std::vector<std::string>& sourceKeys,
                                                   bool sourceUnknown, const FileFacts& target);
    void Copy(Batch& batch, const std::string& path, const std::string& target,
              const std::vector<std::string>& sourceKeys);
    static void Skip(Batch& batch, const std::string& path, SkipReason reason) { batch.skipped.push_back({path, reason}); }
    void DeleteFiles(Batch& batch);
    void RunPending();
    // The run in progress or about to begin: one more batch of `paths` to count.
    void CountIn(const std::vector<std::string>& paths);
    // Runs `work` as the run: the flags and the count are reset and the window left idle however
    // it ends.
    template <typename Work>
    void Run(Work work);
    // The files of the batches waiting, moved into `batch`'s box as stopped; how many.
    int TellWaitingStopped(Batch& batch);

    ConversionState& state_;
    RunHost& host_;
    FileSystem& files_;
    Pacing pacing_;
    bool running_ = false;
    bool closing_ = false;
    bool stopping_ = false;
    // The run's named files so far and those whose turn has come.
    int runTotal_ = 0;
    int runDone_ = 0;
    std::deque<Job> pending_;
    std::vector<std::string> ownFiles_;
    // Every copy the batches of this instance made so far, kept for its life: such a copy's
    // source may be in the Recycle Bin only, so another file's copy must never replace it, in a
    // later batch as within its own. Its own source may copy onto it again.
    EarlierCopies earlierCopies_;
    // One of them the file system could not identify.
    bool earlierUnknown_ = false;
};
