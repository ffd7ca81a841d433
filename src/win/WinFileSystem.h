#pragma once
#include <map>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "Win.h"

class Form;

// The file system of a run, through the W calls. Paths arrive as UTF-8; one longer than the
// classic limit reaches the calls that need it in its \\?\ form.
class WinFileSystem : public FileSystem {
public:
    // The shell's confirmation belongs to `owner` (none: a window of its own).
    explicit WinFileSystem(const Form* owner) : owner_(owner) {}
    WinFileSystem(const WinFileSystem&) = delete;
    WinFileSystem& operator=(const WinFileSystem&) = delete;

    FileFacts Inspect(const std::string& path) override;
    // Copies to a fresh name in the target's folder, then puts that in the target's place in
    // one step; on any failure the fresh file is removed again.
    CopyOutcome CopyReplacing(const std::string& source, const std::string& target) override;
    // The shell reports a refusal or a failure itself.
    void Recycle(const std::vector<std::string>& paths) override;

private:
    // Volume and file id of the open `file` (`path` names it); empty where the system cannot
    // tell.
    std::string Identity(HANDLE file, const std::wstring& path);

    const Form* owner_;
    // By volume root: asking a volume for its serial costs about a millisecond under Wine,
    // ten times the rest of an identity.
    std::map<std::wstring, DWORD> volumeSerials_;
};
