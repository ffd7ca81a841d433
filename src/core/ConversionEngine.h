#pragma once
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "ConversionState.h"

// Everything a run does to the world goes through here, so that a run can be watched and made
// to fail without a window or a file system.
class RunHost {
public:
    virtual ~RunHost() = default;
    // True for folders and for paths without usable attributes (missing, unreachable, empty).
    virtual bool IsFolder(const std::string& path) = 0;
    // Copies, replacing an existing target; false when the system refused.
    virtual bool CopyFileTo(const std::string& source, const std::string& target) = 0;
    // One undoable shell deletion of all of `paths` (never empty).
    virtual void RecycleFiles(const std::vector<std::string>& paths) = 0;
    virtual void ShowProgress(const std::string& text) = 0;
    virtual void ShowBusy(bool busy) = 0;
    virtual void ProcessMessages() = 0;
    virtual void Wait(unsigned milliseconds) = 0;
    virtual void CloseMainWindow() = 0;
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
class ConversionEngine {
public:
    ConversionEngine(ConversionState& state, RunHost& host, Pacing pacing = {});
    ConversionEngine(const ConversionEngine&) = delete;
    ConversionEngine& operator=(const ConversionEngine&) = delete;

    // Takes the program's arguments (without the program itself); true when there is a
    // command-line run to start.
    bool TakeCommandLine(const std::vector<std::string>& args);

    // Converts the taken command-line paths, then closes the main window.
    void RunCommandLine();
    // Converts dropped paths; the window stays open.
    void RunDrop(const std::vector<std::string>& paths);

    bool Running() const { return running_; }

private:
    struct Job {
        bool commandLine;
        std::vector<std::string> paths;
    };

    void Submit(Job job);
    void RunJob(const Job& job);
    void ConvertBatch(const std::vector<std::string>& paths);
    void ChangeExt(const std::string& path);
    void DeleteFiles();
    void RunPending();

    ConversionState& state_;
    RunHost& host_;
    Pacing pacing_;
    bool running_ = false;
    std::deque<Job> pending_;

    // Fixed at the start of a batch.
    std::string runExt_;
    bool runReplaces_ = false;
    std::set<std::string> writtenTargets_;
};
