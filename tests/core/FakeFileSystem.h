#pragma once
// A file system in memory for the engine's tests and fuzzer: names fold as Windows folds them
// (also full-width and Greek letters), "." and ".." and trailing dots resolve, hard links share
// one file, a short name resolves to its long name, a folder alias (a symbolic link or a
// junction) reaches another folder, and a copy can be made to fail.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FileSystem.h"

class FakeFileSystem : public FileSystem {
public:
    struct Entry {
        std::string spelling;  // the name as created
        int file;              // shared by hard links
        std::string longName;  // for a short name: the name it stands for
    };
    struct Node {
        bool folder = false;
        std::string bytes;
    };
    struct Trashed {
        std::string path;
        std::string bytes;
    };

    // The key under which a path's file is stored: its resolved, folded full path.
    static std::string Key(const std::string& path);
    // The full path with "." and ".." resolved, not folded.
    static std::string Resolve(const std::string& path);

    void AddFile(const std::string& path, const std::string& bytes);
    void AddFolder(const std::string& path);
    // A second name for the file `existing` names.
    void AddLink(const std::string& existing, const std::string& link);
    // A second name that the system resolves to `existing`'s own.
    void AddShortName(const std::string& existing, const std::string& shortName);
    // A folder that leads to `folder`: every path under it reaches the same files.
    void AddFolderAlias(const std::string& alias, const std::string& folder);
    // The same, but the system resolves a name under it to itself, as a share's name for a
    // local folder resolves to the share: only the identity ties the two names.
    void AddShareAlias(const std::string& alias, const std::string& folder);
    // The key under which the file a path reaches is stored: Key with aliases followed.
    std::string Locate(const std::string& path) const;
    void Remove(const std::string& path);
    bool Has(const std::string& path) const;
    std::string Bytes(const std::string& path) const;

    void BatchBegins() override {
        ++batchesBegun;
        if (log) log->push_back("batch begins");
    }
    FileFacts Inspect(const std::string& path) override;
    FileFacts NameFacts(const std::string& path) override { return Facts(path, true); }
    bool Exists(const std::string& path) override { return Has(path); }
    // Judges the target before it copies anything: the order in which the engine's rules once
    // ran, whichever way a real system learns a free name's facts.
    CopyResult CopyReplacing(const std::string& source, const std::string& target, const TargetCheck& mayPlace) override;
    std::vector<std::string> Recycle(const std::vector<std::string>& paths) override;

    std::map<std::string, Entry> entries;  // by Key
    std::map<int, Node> nodes;
    std::vector<Trashed> trash;
    std::set<std::string> failingTargets;        // by Key: copies there fail
    std::set<std::string> readOnlyTargets;       // by Key: copies there are refused as read-only
    std::set<std::string> inUse;                 // by Key: sources or targets held open elsewhere
    std::set<std::string> unrecyclable;          // by Key: the shell leaves these in place
    bool declinesRecycle = false;                // the user answers No to the shell's question
    // By Key: folders that take new files but refuse their removal and renaming: a copy there
    // fails and its temporary file stays (not kept among the entries).
    std::set<std::string> appendOnlyFolders;
    // No Recycle Bin takes a file: an older target under a copy's name stays, and so does the copy's source.
    bool noRecycleBin = false;
    std::map<std::string, std::string> copies;   // target -> source, as asked
    // The sources of every copy begun, in order: each the point where a real system writes a
    // temporary copy in the target's folder, whatever the copy comes to.
    std::vector<std::string> started;
    std::vector<std::vector<std::string>> recycled;
    int batchesBegun = 0;                        // the batches told so far that they begin
    std::vector<std::string>* log = nullptr;     // "batch begins", "copy S > T" and "recycle" go here too
    std::function<void(const std::string& source)> beforeCopy;
    // Inspect's path key then misses the folds the lookup makes, as a system's own case rules
    // can reach further than any key built outside it.
    bool keyMissesFolds = false;
    // Inspect then gives no identities, as where the system cannot tell one.
    bool noIdentities = false;
    // Inspect then gives no resolved paths, as where the system cannot resolve a name.
    bool noFinalPaths = false;
    // By Key, not followed through aliases: names through which Inspect gives neither, as a
    // share's name for a file that is also reached by a local one.
    std::set<std::string> unidentifiedNames;
    // CopyReplacing then judges the target as a real system does: it copies first, asks with the
    // facts the name would have if it were free, and only where the name turns out taken, or
    // that answer was no, with the target as it stands.
    bool asksFreeFirst = false;
    // A new file then takes the number of a file whose last name has gone, as a file system may
    // give a freed identity (an inode) to its next new file.
    bool reusesFreedFiles = false;

private:
    // Inspect's facts; with `asIfMissing`, those the name would have if nothing stood there.
    FileFacts Facts(const std::string& path, bool asIfMissing) const;
    // The part of a copy that reads the source: kCopied where it could go on.
    CopyOutcome ReadSource(const std::string& source);
    // The part that puts the copy in the target's place, once `read` tells it could go on.
    CopyOutcome Place(const std::string& source, const std::string& target, CopyOutcome read, bool& olderRecycled);
    // The located key with the path's own spelling after the folder it reaches.
    std::string LocateUnfolded(const std::string& path) const;
    // `spelled` (lined up with `key`) with a leading folder alias replaced by its folder.
    std::string Through(const std::string& key, const std::string& spelled) const;

    // The number a new file gets.
    int NewFile();

    int nextFile_ = 1;
    std::map<std::string, std::string> aliases_;  // alias key -> folder key
    std::set<std::string> shares_;                // alias keys that do not resolve
};

// What a batch promises, checked against the file system before and after it: each named file
// is in place with its bytes, or its complete copy is at its target and it is in the trash; no
// other file changes, except an existing target, which holds a named file's bytes while the
// bytes it had are in the trash; nothing else appears; only what the batch put in the trash
// counts. `byTheTest` are the keys of the files the test itself removed or added during the
// batch. Empty when kept,
// otherwise what was broken.
std::string BrokenPromise(const FakeFileSystem& before, const FakeFileSystem& after,
                          const std::vector<std::string>& named, const std::string& ext,
                          const std::set<std::string>& byTheTest = {});

// The named files that a batch sent to the trash as its sources: the entries `after` put there
// since `before` under the key of a file of `named`.
std::vector<FakeFileSystem::Trashed> RecycledSources(const FakeFileSystem& before, const FakeFileSystem& after,
                                                     const std::vector<std::string>& named);
// Across batches, which the promise above judges one at a time: a source that one of them sent to
// the trash (`recycled`) whose bytes no file in place holds any more (nor one of `alsoHeld`, the
// bytes of files the test itself removed), as where a later batch's copy replaced the copy an
// earlier one made of it. Empty when there is none.
std::string BytesOnlyInTheTrash(const FakeFileSystem& files, const std::vector<FakeFileSystem::Trashed>& recycled,
                                const std::set<std::string>& alsoHeld = {});
