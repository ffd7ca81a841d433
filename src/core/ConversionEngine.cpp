#include "ConversionEngine.h"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "CommandLine.h"
#include "FilePath.h"
#include "Utf.h"
#include "ScopeExit.h"

namespace {

// The ways a path can be known to be the same file as another: its identity while it exists,
// the path the file system resolves it to, and its spelled-out and folded full path. Two paths
// whose keys fold alike count as one file even in a folder that tells case apart: at worst a
// file is left alone.
std::vector<std::string> SamenessKeys(const FileFacts& facts) {
    std::vector<std::string> keys;
    if (facts.exists && !facts.identity.empty()) keys.push_back("id " + facts.identity);
    if (!facts.finalPathKey.empty()) keys.push_back("final " + facts.finalPathKey);
    if (!facts.fullPathKey.empty()) keys.push_back("path " + facts.fullPathKey);
    return keys;
}

// Only the identity and the resolved path see through a folder alias or a short name; with
// neither, another name of the same file looks like another file.
bool Identified(const FileFacts& facts) { return !facts.identity.empty() || !facts.finalPathKey.empty(); }

template <typename Keyed>
bool AnyIn(const std::vector<std::string>& keys, const Keyed& set) {
    for (const std::string& key : keys) {
        if (set.count(key)) return true;
    }
    return false;
}

// The identity key among a file's sameness keys, empty where it has none.
std::string IdentityKey(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (key.compare(0, 3, "id ") == 0) return key;
    }
    return std::string();
}

// Whether a copy an earlier batch made shares a key with `targetKeys`, unless it was copied from
// the very file now to be copied (`sourceId`): the same identity, not merely the same name, which
// a new file may have taken since the first went to the Recycle Bin.
bool AnotherFilesCopy(const std::vector<std::string>& targetKeys, const std::map<std::string, std::string>& copies,
                      const std::string& sourceId) {
    for (const std::string& key : targetKeys) {
        const auto found = copies.find(key);
        if (found != copies.end() && (sourceId.empty() || found->second != sourceId)) return true;
    }
    return false;
}

// Every file system Windows writes takes at most 255 UTF-16 units in a part of a name; a longer
// one would fail only once the whole copy has been made, and be told as any failed copy.
bool NameTooLong(const std::string& path) { return Utf16FromUtf8(ExtractFileName(path)).size() > 255; }
int NamedCount(const std::vector<std::string>& paths) {
    return static_cast<int>(std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return !p.empty(); }));
}

bool Shares(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return AnyIn(a, std::set<std::string>(b.begin(), b.end()));
}

// The slot texts come from a settings file anyone can edit: a separator would put the target
// in another folder, a ":" would make it an alternate stream of another file.
bool StaysInFolder(const std::string& ext) { return ext.find_first_of("\\/:") == std::string::npos; }

// A name the Win32 rules would change before any call sees it: a part ending in a dot or a
// space loses them, so that "a.txt." reads, copies and recycles "a.txt". Such a file can exist
// (made on a share by another system, or through the \\?\ form), and only the \\?\ form
// reaches it, which the shell's deletion does not take. In the \\?\ form every part is taken
// as it stands, so a part that is not in its plain form ("." or "..", an empty part, a
// slash) is refused as well: the shell would read it otherwise.
bool NameNotExact(const std::string& path) {
    static const std::string kVerbatim = "\\\\?\\";
    const bool verbatim = path.compare(0, kVerbatim.size(), kVerbatim) == 0;
    std::string rest = verbatim ? path.substr(kVerbatim.size()) : path;
    if (verbatim && rest.compare(0, 4, "UNC\\") == 0) rest = rest.substr(4);
    if (verbatim && rest.find('/') != std::string::npos) return true;
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = rest.find_first_of(verbatim ? "\\" : "\\/", start);
        const std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const bool dots = part == "." || part == "..";
        if (verbatim && (part.empty() || dots)) return true;
        if (!dots && !part.empty() && (part.back() == '.' || part.back() == ' ')) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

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
    if (running_) CountIn(paths);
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
    Run([this] { RunPending(); });
}

void ConversionEngine::Submit(Job job) {
    if (running_) {
        CountIn(job.paths);
        pending_.push_back(std::move(job));
        return;
    }
    CountIn(job.paths);
    Run([this, &job] {
        RunJob(job);
        RunPending();
    });
}

template <typename Work>
void ConversionEngine::Run(Work work) {
    for (const Job& waiting : pending_) CountIn(waiting.paths);
    running_ = true;
    // A batch that throws (a window control that cannot be made) must not leave the engine
    // running for good: every close would wait for it, and no later batch would run.
    const ScopeExit reset([this, pastFirst = std::uncaught_exceptions()] {
        const bool thrown = std::uncaught_exceptions() > pastFirst;
        running_ = false;
        stopping_ = false;
        runTotal_ = runDone_ = 0;
        if (!thrown) return;
        try {
            host_.ShowBusy(false);
        } catch (...) {
            // The exception on its way out is the one the window reports.
        }
    });
    work();
}

void ConversionEngine::CountIn(const std::vector<std::string>& paths) {
    runTotal_ += NamedCount(paths);
    // A batch queued while a file is in work shows in the count at once, not at the next file.
    if (running_ && runDone_ > 0) host_.ShowCount(runDone_, runTotal_);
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

ConversionEngine::Batch::Batch(const ConversionState& state, const EarlierCopies& earlier, bool earlierUnknown)
    : ext(state.MaskExt),
      replaces(state.CopyType == ConversionState::kReplace),
      extStaysInFolder(StaysInFolder(ext)),
      earlier(earlier),
      earlierUnknown(earlierUnknown) {}

void ConversionEngine::ConvertBatch(const std::vector<std::string>& paths) {
    files_.BatchBegins();
    Batch batch(state_, earlierCopies_, earlierUnknown_);
    host_.ShowBusy(true);
    const std::vector<FileFacts> facts = InspectNamed(batch, paths);
    int named = NamedCount(paths);
    state_.DeleteList.clear();
    for (std::size_t n = 0; n < paths.size(); ++n) {
        if (!stopping_) {
            ChangeExt(batch, paths[n], facts[n]);
        } else if (!paths[n].empty()) {
            Skip(batch, paths[n], SkipReason::kStopped);
        }
    }
    // Told in this batch's box, after its own files: no handed-over file goes untold.
    if (stopping_) named += TellWaitingStopped(batch);
    if (batch.replaces) DeleteFiles(batch);
    // A later copy of the same source may replace its copy again: its keys name the newest.
    for (const auto& [key, sourceId] : batch.written) earlierCopies_[key] = sourceId;
    earlierUnknown_ = earlierUnknown_ || batch.writtenUnknown;
    BatchRecord record{batch.replaces, {}};
    for (Batch::Converted& done : batch.done) record.files.push_back(std::move(done.file));
    if (!record.files.empty()) host_.BatchConverted(record);
    host_.BatchEnded();
    host_.Wait(pacing_.afterRun);
    host_.ShowProgress(std::string());
    host_.ShowBusy(false);
    if (!batch.skipped.empty()) host_.ReportSkips(batch.converted, named, batch.skipped);
}

std::vector<FileFacts> ConversionEngine::InspectNamed(Batch& batch, const std::vector<std::string>& paths) {
    for (const std::string& own : ownFiles_) {
        for (std::string& key : SamenessKeys(files_.Inspect(own))) batch.own.insert(std::move(key));
    }
    // Each named file is inspected once, here; its turn only looks whether it is still there
    // (under Wine each inspection costs several calls to the wineserver).
    std::vector<FileFacts> facts(paths.size());
    for (std::size_t n = 0; n < paths.size(); ++n) {
        if (paths[n].empty()) continue;
        // A name the Win32 rules rewrite is never converted, but what it reaches (the look-alike
        // the user may have meant) counts as named, so that no other copy overwrites it.
        facts[n] = files_.Inspect(paths[n]);
        if (!facts[n].exists || facts[n].folder) continue;
        batch.namedUnknown = batch.namedUnknown || !Identified(facts[n]);
        for (std::string& key : SamenessKeys(facts[n])) batch.named.insert(std::move(key));
    }
    return facts;
}

int ConversionEngine::TellWaitingStopped(Batch& batch) {
    int told = 0;
    for (const Job& waiting : pending_) {
        for (const std::string& path : waiting.paths) {
            if (path.empty()) continue;
            Skip(batch, path, SkipReason::kStopped);
            ++told;
        }
    }
    pending_.clear();
    return told;
}

void ConversionEngine::ChangeExt(Batch& batch, const std::string& path, FileFacts source) {
    if (path.empty()) return;
    host_.ShowCount(++runDone_, runTotal_);
    // Never read, copied or recycled: any call would reach the look-alike.
    if (NameNotExact(path)) return Skip(batch, path, SkipReason::kNameNotExact);
    // A file gone since the batch began is not copied; one that has come is inspected now.
    bool came = false;
    if (source.exists && !files_.Exists(path)) {
        source = FileFacts{};
    } else if (!source.exists && files_.Exists(path)) {
        source = files_.Inspect(path);
        came = source.exists;
    }
    if (!source.exists) return Skip(batch, path, SkipReason::kMissing);
    if (source.folder) return Skip(batch, path, SkipReason::kFolder);
    if (!batch.extStaysInFolder) return Skip(batch, path, SkipReason::kExtensionRefused);
    host_.ShowProgress(path);
    host_.ProcessMessages();
    host_.Wait(pacing_.beforeEachFile);

    const std::string target = ChangeFileExt(path, batch.ext);
    const std::vector<std::string> sourceKeys = SamenessKeys(source);
    // Skipped, so that no file's only contents end up in the Recycle Bin or nowhere: a file
    // named twice (a short name beside its long name, a hard link beside its file), handled
    // once; a copy made by this batch, taken as a source.
    const std::optional<SkipReason> sourceSame = SourceSame(batch, path, sourceKeys);
    // Where the file system cannot say which file a name reaches, a source to be recycled may
    // be a copy this batch made, and so may a file that came during the batch (named by a
    // spelling, a folder alias, that only an identity or a resolved path would tie to the copy):
    // maybe the same counts as the same.
    const bool sourceUnknown =
        (batch.replaces && !Identified(source)) ||
        (came && !batch.written.empty() && (!Identified(source) || batch.writtenUnknown));
    batch.handled.insert(sourceKeys.begin(), sourceKeys.end());
    std::optional<SkipReason> refusal;
    if (sourceSame) refusal = sourceSame;
    else if (NameTooLong(target)) refusal = SkipReason::kNameTooLong;
    // A target that the batch's own facts refuse by its name (another named file, a copy of this
    // batch or of an earlier one, the program's own files, the source itself) is refused before
    // anything is copied: with a large file that is minutes of disk work and its size in room for
    // nothing. Only the name is asked, not whether it is taken, which under Wine costs a scan of
    // the folder for every free name; what only the file under the name can tell (another name
    // of a named file, a file that cannot be identified) is judged as the copy finds it.
    else if (sourceUnknown) refusal = TargetRefusal(batch, sourceKeys, true, files_.Inspect(target));
    else refusal = TargetRefusal(batch, sourceKeys, false, files_.NameFacts(target));
    if (refusal) Skip(batch, path, *refusal);
    else Copy(batch, path, target, sourceKeys);
    host_.ProcessMessages();
}

std::optional<SkipReason> ConversionEngine::SourceSame(const Batch& batch, const std::string& path,
                                                       const std::vector<std::string>& sourceKeys) {
    const auto seen = [&](const std::string& key) { return batch.handled.count(key) || batch.written.count(key); };
    const std::string id = IdentityKey(sourceKeys);
    bool byName = false;
    for (const std::string& key : sourceKeys) byName = byName || (key != id && seen(key));
    if (byName) return SkipReason::kSameFile;
    if (id.empty() || !seen(id)) return std::nullopt;
    // Tied by the identity the listing found alone. A file system may give the identity of a file
    // that went to its next new file, a copy of this batch among them: where another file stands
    // under the name now (moved there in the place of the one listed), that is what happened.
    // Looked at only here, which is rare: each inspection costs.
    const FileFacts now = files_.Inspect(path);
    if (!now.exists) return SkipReason::kMissing;
    return IdentityKey(SamenessKeys(now)) == id ? SkipReason::kSameFile : SkipReason::kReplaced;
}

std::optional<SkipReason> ConversionEngine::TargetRefusal(const Batch& batch,
                                                          const std::vector<std::string>& sourceKeys,
                                                          bool sourceUnknown, const FileFacts& target) {
    const std::vector<std::string> targetKeys = SamenessKeys(target);
    // A file copied onto itself: told as such, not as another named file it would be.
    if (Shares(sourceKeys, targetKeys)) return SkipReason::kTargetIsSource;
    // A second source whose copy would overwrite the first one's; a named file that another
    // source's copy would overwrite.
    if (AnyIn(targetKeys, batch.written) || AnyIn(targetKeys, batch.named)) return SkipReason::kSameFile;
    // Another file's copy that an earlier batch made, its source perhaps in the Recycle Bin only.
    if (AnotherFilesCopy(targetKeys, batch.earlier, IdentityKey(sourceKeys))) return SkipReason::kEarlierCopy;
    // The program would write its settings over the copy, or the copy over the program.
    if (AnyIn(targetKeys, batch.own)) return SkipReason::kOwnFile;
    // An existing target that the file system cannot identify may be any named file or any copy
    // this batch or an earlier one made.
    if (sourceUnknown ||
        (target.exists && (!Identified(target) || batch.namedUnknown || batch.writtenUnknown || batch.earlierUnknown))) {
        return SkipReason::kSamenessUnknown;
    }
    return std::nullopt;
}

void ConversionEngine::Copy(Batch& batch, const std::string& path, const std::string& target,
                            const std::vector<std::string>& sourceKeys) {
    // The target is judged once more as the copy finds it, right before the copy takes its place:
    // it may have changed while the copy was made.
    bool toldOlder = false;
    const auto mayPlace = [&](const FileFacts& facts) {
        const bool may = !TargetRefusal(batch, sourceKeys, false, facts);
        // A target let be replaced may go to the Recycle Bin from here on.
        if (may && facts.exists && !toldOlder) {
            host_.OlderMayGo(path);
            toldOlder = true;
        }
        return may;
    };
    host_.CopyBegins(path, target);
    const FileSystem::CopyResult result = files_.CopyReplacing(path, target, mayPlace);
    // Whatever else went wrong, the user must learn of a file the program left in the folder.
    if (!result.temporaryLeft.empty()) {
        batch.skipped.push_back({path, SkipReason::kTemporaryLeft, result.temporaryLeft});
        return;
    }
    switch (result.outcome) {
        case CopyOutcome::kCopied: break;
        case CopyOutcome::kRefused:
            return Skip(batch, path,
                        TargetRefusal(batch, sourceKeys, false, result.judged).value_or(SkipReason::kCopyFailed));
        case CopyOutcome::kTargetReadOnly: return Skip(batch, path, SkipReason::kTargetReadOnly);
        case CopyOutcome::kInUse: return Skip(batch, path, SkipReason::kInUse);
        case CopyOutcome::kFailed: return Skip(batch, path, SkipReason::kCopyFailed);
        case CopyOutcome::kOlderTargetKept: return Skip(batch, path, SkipReason::kOlderTargetKept);
    }
    // The copy is a new file: its identity is known only now, and it is what ties the copy to a
    // name that resolves elsewhere (a share's name for a local folder). A name that was taken may
    // have been a link, which the copy replaced: both its keys before and the copy's count.
    batch.writtenUnknown = batch.writtenUnknown || (!Identified(result.judged) && !Identified(result.made));
    const std::string sourceId = IdentityKey(sourceKeys);
    for (std::string& key : SamenessKeys(result.judged)) batch.written[std::move(key)] = sourceId;
    for (std::string& key : SamenessKeys(result.made)) batch.written[std::move(key)] = sourceId;
    ++batch.converted;
    ConvertedFile converted{path, target, result.made.identity, result.madeSize, result.madeWritten,
                            result.olderTargetRecycled, false};
    host_.CopyMade(converted);
    batch.done.push_back({std::move(converted), batch.skipped.size()});
}

void ConversionEngine::ForgetCopiesGone(const std::vector<std::string>& copies) {
    for (const std::string& copy : copies) {
        if (files_.Exists(copy)) continue;
        // The name's keys only: the identity of the file that went stays, should it come back.
        for (const std::string& key : SamenessKeys(files_.Inspect(copy))) earlierCopies_.erase(key);
    }
}

void ConversionEngine::DeleteFiles(Batch& batch) {
    // In replace mode every converted file's source is queued.
    for (const Batch::Converted& done : batch.done) state_.DeleteList.push_back(done.file.source);
    if (state_.DeleteList.empty()) return;
    host_.SourcesOffered();
    // Where the user answered No, the sources stay beside their copies as chosen, untold.
    host_.ShowRecycling(true);
    const std::vector<std::string> stayed = files_.Recycle(state_.DeleteList);
    host_.ShowRecycling(false);
    state_.DeleteList.clear();
    const std::set<std::string> left(stayed.begin(), stayed.end());
    // None left is all gone or the user's No, which leaves every one: one look tells which.
    const bool answeredNo = stayed.empty() && files_.Exists(batch.done.front().file.source);
    // From the last, so that each position still counts only the lines named before it.
    for (std::size_t n = batch.done.size(); n-- > 0;) {
        Batch::Converted& done = batch.done[n];
        if (!left.count(done.file.source)) {
            done.file.sourceRecycled = !answeredNo;
            continue;
        }
        batch.skipped.insert(batch.skipped.begin() + static_cast<std::ptrdiff_t>(done.toldAt),
                             {done.file.source, SkipReason::kNotRecycled});
        // Not converted after all: there is nothing to take back.
        --batch.converted;
        batch.done.erase(batch.done.begin() + static_cast<std::ptrdiff_t>(n));
    }
}
