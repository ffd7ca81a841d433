#pragma once
// A file system in memory for the engine's tests and fuzzer: names fold as Windows folds them
// (also full-width and Greek letters), "." and ".." and trailing dots resolve, hard links share
// one file, and a copy can be made to fail.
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
    void Remove(const std::string& path);
    bool Has(const std::string& path) const;
    std::string Bytes(const std::string& path) const;

    FileFacts Inspect(const std::string& path) override;
    bool CopyReplacing(const std::string& source, const std::string& target) override;
    void Recycle(const std::vector<std::string>& paths) override;

    std::map<std::string, Entry> entries;  // by Key
    std::map<int, Node> nodes;
    std::vector<Trashed> trash;
    std::set<std::string> failingTargets;        // by Key: copies there fail
    std::map<std::string, std::string> copies;   // target -> source, as asked
    std::vector<std::vector<std::string>> recycled;
    std::vector<std::string>* log = nullptr;     // "copy S > T" and "recycle" go here too
    std::function<void(const std::string& source)> beforeCopy;
    // Inspect's path key then misses the folds the lookup makes, as a system's own case rules
    // can reach further than any key built outside it.
    bool keyMissesFolds = false;
    // Inspect then gives no identities, as where the system cannot tell one.
    bool noIdentities = false;

private:
    int nextFile_ = 1;
};

// What a batch promises, checked against the file system before and after it: each named file
// is in place with its bytes, or its complete copy is at its target and it is in the trash; no
// other file changes, except an existing target, which holds a named file's bytes; nothing
// else appears. `byTheTest` are the keys of the files the test itself removed or added during
// the batch. Empty when kept,
// otherwise what was broken.
std::string BrokenPromise(const FakeFileSystem& before, const FakeFileSystem& after,
                          const std::vector<std::string>& named, const std::string& ext,
                          const std::set<std::string>& byTheTest = {});
