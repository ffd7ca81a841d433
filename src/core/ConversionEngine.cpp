#include "ConversionEngine.h"

#include "CommandLine.h"
#include "FileExt.h"

ConversionEngine::ConversionEngine(ConversionState& state, RunHost& host, Pacing pacing)
    : state_(state), host_(host), pacing_(pacing) {}

bool ConversionEngine::TakeCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    state_.ParamFileCount = static_cast<int>(args.size());
    state_.ParamFile.assign(args.size() + 1, std::string());
    for (std::size_t n = 0; n < args.size(); ++n) {
        if (LooksLikePath(args[n])) state_.ParamFile[n + 1] = args[n];
    }
    return true;
}

void ConversionEngine::RunCommandLine() {
    std::vector<std::string> paths;
    for (int n = 1; n <= state_.ParamFileCount && n < static_cast<int>(state_.ParamFile.size()); ++n) {
        paths.push_back(state_.ParamFile[n]);
    }
    Submit({true, std::move(paths)});
}

void ConversionEngine::RunDrop(const std::vector<std::string>& paths) { Submit({false, paths}); }

void ConversionEngine::Submit(Job job) {
    if (running_) {
        pending_.push_back(std::move(job));
        return;
    }
    running_ = true;
    RunJob(job);
    RunPending();
    running_ = false;
}

void ConversionEngine::RunPending() {
    while (!pending_.empty()) {
        Job next = std::move(pending_.front());
        pending_.pop_front();
        RunJob(next);
    }
}

void ConversionEngine::RunJob(const Job& job) {
    ConvertBatch(job.paths);
    if (!job.commandLine) return;
    // Drops that came in meanwhile are still converted before the program ends.
    RunPending();
    host_.Wait(pacing_.beforeClose);
    host_.CloseMainWindow();
}

void ConversionEngine::ConvertBatch(const std::vector<std::string>& paths) {
    runExt_ = state_.MaskExt;
    runReplaces_ = state_.CopyType == ConversionState::kReplace;
    writtenTargets_.clear();

    host_.ShowBusy(true);
    state_.DeleteList.clear();
    for (const std::string& path : paths) {
        state_.CurrentFile = path;
        ChangeExt(path);
    }
    if (runReplaces_) DeleteFiles();
    host_.Wait(pacing_.afterRun);
    host_.ShowProgress(std::string());
    host_.ShowBusy(false);
}

void ConversionEngine::ChangeExt(const std::string& path) {
    if (host_.IsFolder(path)) return;
    host_.ShowProgress(path);
    host_.ProcessMessages();
    host_.Wait(pacing_.beforeEachFile);

    const std::string target = ChangeFileExt(path, runExt_);
    const std::string targetKey = FileNameKey(target);
    // A file that already carries the extension would be copied onto itself and then recycled;
    // a second source for a target of this batch would overwrite the first one's copy. Both
    // would leave a file's only contents in the Recycle Bin.
    const bool sameFile = targetKey == FileNameKey(path);
    const bool alreadyWritten = writtenTargets_.count(targetKey) != 0;
    if (!sameFile && !alreadyWritten && host_.CopyFileTo(path, target)) {
        writtenTargets_.insert(targetKey);
        if (runReplaces_) state_.DeleteList.push_back(path);
    }
    host_.ProcessMessages();
}

void ConversionEngine::DeleteFiles() {
    if (!state_.DeleteList.empty()) host_.RecycleFiles(state_.DeleteList);
    state_.DeleteList.clear();
}
