#pragma once
// The undo's file system in memory: files by exact path, a Recycle Bin with deletion times from
// a clock the test sets, volumes that do not answer, and a restore and a recycle that can be
// made to fail or to lie as Wine's can.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UndoBatch.h"

class FakeUndoFiles : public UndoFiles {
public:
    struct File {
        std::string bytes;
        std::string identity;
        std::uint64_t written = 1;
        std::uint64_t created = 0;  // none told
        bool folder = false;        // or a link: no plain file
    };
    struct Item {
        std::string path;  // deleted from
        File file;
        std::uint64_t deletedAt = 0;
        int id = 0;
        int zoneMinutes = 0;  // east of UTC where it was deleted
    };

    std::map<std::string, File> files;
    std::vector<Item> bin;  // a restored item leaves it
    std::set<std::string> unreachable;  // path prefixes whose volume does not answer
    std::set<std::string> folders;      // folders that exist; none given: every one does
    std::uint64_t now = 0;  // the deletion time of the next recycle
    int zoneMinutes = 0;    // the zone the clock is in now
    bool binAnswers = true;
    bool restoreSaysYesAndDoesNothing = false;
    bool restoreFails = false;
    // As a volume too full for the file: the part the restore left is removed again.
    bool restoreFindsVolumeFull = false;
    // As Wine's trash restores: a rename that replaces whatever stands under the name.
    bool restoreReplaces = false;
    // As a lister that cannot tell two items of one path apart: a restore brings back the item
    // deleted last from the listed one's path.
    bool restoreTakesTheLatest = false;
    bool recycleFails = false;
    // As Wine's shell lists items: deletion times to the minute, in the local time of the zone
    // they were deleted in.
    bool minutes = false;
    bool localTimes = false;
    int listings = 0;  // of the whole bin
    std::vector<std::string> log;

    void Add(const std::string& path, const std::string& bytes, const std::string& identity = "",
             std::uint64_t written = 1);
    void Trash(const std::string& path, const std::string& bytes, std::uint64_t deletedAt);

    PathState Look(const std::string& path) override;
    bool OpenBin(const std::vector<std::string>& folders, int localOffsetMinutes) override;
    std::vector<BinItem> ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) override;
    RestoreOutcome Restore(const BinItem& item, std::optional<std::uint64_t> size) override;
    bool Recycle(const std::string& path) override;

private:
    bool Unreachable(const std::string& path) const;
    // The items of the one listing, and the ids of those handed out, by token: a token stays
    // good for the whole undo.
    std::vector<Item> listedBin_;
    int offset_ = 0;
    std::vector<int> listed_;
    int nextId_ = 1;
};

// Records the undo's steps as "taking N/M path" and "taken path".
class RecordedSteps : public UndoSteps {
public:
    void Taking(const JournalFile& file, std::size_t index, std::size_t total) override {
        log.push_back("taking " + std::to_string(index + 1) + "/" + std::to_string(total) + " " + file.source);
    }
    void Taken(const JournalFile& file) override { log.push_back("taken " + file.source); }
    std::vector<std::string> log;
};
