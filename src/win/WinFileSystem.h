#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "Win.h"

class TemporaryFile;

// The file system of a run, through the W calls. Paths arrive as UTF-8; one longer than the
// classic limit reaches the calls that need it in its \\?\ form.
class WinFileSystem : public FileSystem {
public:
    WinFileSystem() = default;
    WinFileSystem(const WinFileSystem&) = delete;
    WinFileSystem& operator=(const WinFileSystem&) = delete;

    // The shell's questions belong to `owner` from now on (none: a window of their own). The
    // program's window is made after its file system, which is made for its engine.
    void SetOwner(HWND owner) { owner_ = owner; }

    void BatchBegins() override { volumes_.clear(); }
    FileFacts Inspect(const std::string& path) override;
    FileFacts NameFacts(const std::string& path) override;
    bool Exists(const std::string& path) override;
    // Copies to a temporary file in the target's folder, then gives it the target's name, an
    // existing target having gone to the Recycle Bin just before; on any failure or refusal, and
    // where the process is ended midway, the temporary file goes again. A free target is judged
    // by what the temporary file tells of its folder.
    CopyResult CopyReplacing(const std::string& source, const std::string& target, const TargetCheck& mayPlace) override;
    // The shell reports a refusal or a failure itself; the paths left are found by looking.
    std::vector<std::string> Recycle(const std::vector<std::string>& paths) override;
    // Sends the file at the full path `to`, on a volume whose Recycle Bin the caller has found
    // to answer, to the Recycle Bin without a question, sure that it is there (kCopied), or
    // leaves it as it was (kOlderTargetKept, kInUse; nothing where the volume keeps no second
    // names, and nothing was tried);
    // `left` names a second name of it that stays. Costs nothing per item of the bin.
    std::optional<CopyOutcome> RecycleSure(const std::wstring& to, std::string& left);

protected:
    // Whether the Recycle Bin answers for the volume whose root is `root`; a test counts the
    // questions through it.
    virtual bool RecycleBinAnswers(const std::wstring& root);

private:
    // The copy's three steps: a temporary copy in the target's folder; put on the target's name
    // where that is free (nullopt: it is not, or not to be told so); a target judged as it stands
    // replaced.
    CopyOutcome MakeTemporaryCopy(const std::wstring& from, const std::wstring& folder, TemporaryFile& temporary);
    std::optional<CopyOutcome> PlaceOnFreeName(TemporaryFile& temporary, const std::wstring& to,
                                               const TargetCheck& judge, FileFacts& made);
    CopyOutcome ReplaceStanding(TemporaryFile& temporary, const std::string& target, const std::wstring& to,
                                const TargetCheck& judge, CopyResult& result);
    // Sends the older file at the full path `to` to the Recycle Bin, sure that it is there
    // (kCopied), or leaves it as it was (kOlderTargetKept, kInUse); `left` names a second name of
    // it that stays (it could not be removed, or the file could not have its own name back).
    CopyOutcome RecycleOlder(const std::wstring& to, std::string& left);
    static void ReadMadeFile(HANDLE copy, CopyResult& result);
    // Volume and file id of the open `file` (`path` names it); empty where the system cannot
    // tell.
    std::string Identity(HANDLE file, const std::wstring& path);

    // What a volume tells of the files on it, by its root; kept for one batch.
    struct Volume {
        bool known = false;  // it gave its serial
        DWORD serial = 0;
        bool longIds = false;  // its file ids need all 128 bits
    };

    HWND owner_ = nullptr;
    std::map<std::wstring, Volume> volumes_;
};
