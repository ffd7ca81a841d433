#include "ConversionEngine.h"

#include "CommandLine.h"
#include "FileExt.h"

namespace {

// The ways a path can be known to be the same file as another: its identity while it exists,
// its resolved and folded full path always. Two paths whose full paths fold alike count as one
// file even in a folder that tells case apart: at worst a file is left alone.
std::vector<std::string> SamenessKeys(const FileFacts& facts) {
    std::vector<std::string> keys;
    if (facts.exists && !facts.identity.empty()) keys.push_back("id " + facts.identity);
    if (!facts.fullPathKey.empty()) keys.push_back("path " + facts.fullPathKey);
    return keys;
}

bool AnyIn(const std::vector<std::string>& keys, const std::set<std::string>& set) {
    for (const std::string& key : keys) {
        if (set.count(key)) return true;
    }
    return false;
}

bool Shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return AnyIn(a, std::set<std::string>(b.begin(), b.end()));
}

// The slot texts come from a settings file anyone can edit: a separator would put the target
// in another folder, a ":" would make it an alternate stream of another file.
bool StaysInFolder(const std::string& ext) { return ext.find_first_of("\\/:") == std::string::npos; }

}  // namespace

ConversionEngine::ConversionEngine(ConversionState& state, RunHost& host, FileSystem& files, Pacing pacing)
    : state_(state), host_(host), files_(files), pacing_(pacing) {}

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

ConversionEngine::HandOver ConversionEngine::TakeHandedOver(const std::vector<std::string>& args) {
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (LooksLikePath(arg)) paths.push_back(arg);
    }
    if (paths.empty()) return HandOver::NoPaths;
    // Starts at nearly the same moment are mostly one selection opened at once: one batch keeps
    // its rules (no copy overwriting another named file's copy) across them, and asks once.
    if (!pending_.empty() && pending_.back().handedOver) {
        std::vector<std::string>& waiting = pending_.back().paths;
        waiting.insert(waiting.end(), paths.begin(), paths.end());
    } else {
        pending_.push_back({false, std::move(paths), true});
    }
    return HandOver::Queued;
}

void ConversionEngine::RunWaiting() {
    if (running_) return;
    running_ = true;
    RunPending();
    running_ = false;
}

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
    // Drops and hand-overs that came in meanwhile are still converted before the program ends.
    RunPending();
    closing_ = true;
    host_.Wait(pacing_.beforeClose);
    host_.RequestClose();
}

void ConversionEngine::ConvertBatch(const std::vector<std::string>& paths) {
    runExt_ = state_.MaskExt;
    runReplaces_ = state_.CopyType == ConversionState::kReplace;
    runExtStaysInFolder_ = StaysInFolder(runExt_);
    named_.clear();
    handled_.clear();
    written_.clear();

    host_.ShowBusy(true);
    for (const std::string& path : paths) {
        const FileFacts facts = files_.Inspect(path);
        if (!facts.exists || facts.folder) continue;
        for (std::string& key : SamenessKeys(facts)) named_.insert(std::move(key));
    }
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
    const FileFacts source = files_.Inspect(path);
    if (!source.exists || source.folder || !runExtStaysInFolder_) return;
    host_.ShowProgress(path);
    host_.ProcessMessages();
    host_.Wait(pacing_.beforeEachFile);

    const std::string target = ChangeFileExt(path, runExt_);
    const std::vector<std::string> sourceKeys = SamenessKeys(source);
    std::vector<std::string> targetKeys = SamenessKeys(files_.Inspect(target));
    // Skipped, so that no file's only contents end up in the Recycle Bin or nowhere: a file
    // copied onto itself; a second source that would overwrite the first one's copy; a named
    // file that another source's copy would overwrite; a copy made by this batch taken as a
    // source. A file named twice (a short name beside its long name, a hard link beside its
    // file) is handled once.
    const bool skip = AnyIn(sourceKeys, handled_) || AnyIn(sourceKeys, written_) || Shares(sourceKeys, targetKeys) ||
                      AnyIn(targetKeys, written_) || AnyIn(targetKeys, named_);
    handled_.insert(sourceKeys.begin(), sourceKeys.end());
    if (!skip && files_.CopyReplacing(path, target)) {
        // The copy is a new file: its identity is known only now.
        for (std::string& key : SamenessKeys(files_.Inspect(target))) targetKeys.push_back(std::move(key));
        written_.insert(targetKeys.begin(), targetKeys.end());
        if (runReplaces_) state_.DeleteList.push_back(path);
    }
    host_.ProcessMessages();
}

void ConversionEngine::DeleteFiles() {
    if (!state_.DeleteList.empty()) files_.Recycle(state_.DeleteList);
    state_.DeleteList.clear();
}
