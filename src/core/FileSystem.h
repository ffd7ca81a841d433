#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a run needs to know about a path before it decides anything.
//
// Two paths name one file when they share any key. A key that is empty promises nothing, and
// only the first two keys tell files apart beyond the spelling:
// - identity: volume and file id, while the file exists. Hard links, short names, links and
//   aliases of a folder resolve to one. Empty where the volume has no serial or no stable file
//   ids (FAT-family media, some redirectors, some mounts under Wine).
// - finalPathKey: the path the file system itself resolves the name to (links, junctions,
//   substituted and mapped drives and short names followed), folded by its case rules; for a
//   path that does not exist yet, the resolved path of its folder with the name appended. A
//   hard link keeps its own. Empty where the system cannot resolve the name.
// - fullPathKey: the full path as the Win32 rules spell it out ("." and ".." gone, trailing
//   dots and spaces dropped), folded. Two spellings of one path share it; two names of one
//   file through a link or a short name do not.
struct FileFacts {
    bool exists = false;
    bool folder = false;
    std::string identity;
    std::string finalPathKey;
    std::string fullPathKey;
};

enum class CopyOutcome {
    kCopied,
    kRefused,  // the target's check said no: nothing was written
    kTargetReadOnly,
    kInUse,   // the source or the target is held open by another program
    kFailed,  // anything else: a full disk, a refusal, a folder in the way
    kOlderTargetKept,  // the file under the target's name could not go to the Recycle Bin: it stays
};

// The file-system side of a run. Paths are UTF-8.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual FileFacts Inspect(const std::string& path) = 0;
    // What the name alone tells, as Inspect tells it of a free name: its full path and the path
    // its folder resolves to with the name appended; never whether anything stands under it, nor
    // who. Cheaper than Inspect where a look-up of a free name scans its folder (Wine).
    virtual FileFacts NameFacts(const std::string& path) = 0;
    // Whether anything stands under the name now: a look without the questions of Inspect.
    virtual bool Exists(const std::string& path) = 0;
    // Whether a copy may take the place of a target with these facts: a pure judgement,
    // asked as the copy finds the target right before it takes its place, and before any
    // failure is reported; false leaves everything as it was (kRefused). A copy may ask it with
    // the facts of a free name (which a file system may learn from the copy's own fresh file in
    // the target's folder, cheaper than from the name), then, where the name turns out taken,
    // with the target as it stands.
    using TargetCheck = std::function<bool(const FileFacts& target)>;
    struct CopyResult {
        CopyOutcome outcome = CopyOutcome::kFailed;
        // The facts the check last judged the target by (none where it was never asked): on
        // kRefused those it said no to, on kCopied those it let the copy replace.
        FileFacts judged;
        // On kCopied, what Inspect would tell of the copy under the target's name, and its size
        // and last-write time as it took that name.
        FileFacts made;
        std::uint64_t madeSize = 0;
        std::uint64_t madeWritten = 0;
        // Otherwise, where a file the copy made stays in the target's folder: its path. Its
        // temporary copy that could not be removed again, or (rarer) the second name under which
        // an older target stays where it could not have its own back.
        std::string temporaryLeft;
        // The file that stood under the target's name was sent to the Recycle Bin.
        bool olderTargetRecycled = false;
    };
    // All or nothing: on kCopied `target` holds a complete copy of `source`, and an existing
    // target went to the Recycle Bin just before the copy took its name; otherwise no file was
    // created, and an existing target keeps its bytes under its name or, sent there before a
    // failure, in the Recycle Bin. An existing target that cannot be sure to go to the Recycle
    // Bin stays (kOlderTargetKept): it is never deleted for good.
    virtual CopyResult CopyReplacing(const std::string& source, const std::string& target,
                                     const TargetCheck& mayPlace) = 0;
    // One undoable shell deletion of all of `paths` (never empty); the shell asks the user.
    // Returns those still in place once the shell has returned, each looked at then (held open
    // elsewhere, refused by the Recycle Bin), whatever the shell answered; none where the user
    // answered No, since every path then stays as the user chose.
    virtual std::vector<std::string> Recycle(const std::vector<std::string>& paths) = 0;
};
