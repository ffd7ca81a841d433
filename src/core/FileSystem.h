#pragma once
#include <string>
#include <vector>

// What a run needs to know about a path before it decides anything.
struct FileFacts {
    bool exists = false;
    bool folder = false;
    // Two existing paths name one file exactly when their identities are equal and not empty
    // (volume and file number: hard links, short names and links resolve to one). Empty for a
    // missing path, and where the system cannot tell.
    std::string identity;
    // The full path as the file system resolves it ("." and ".." gone, trailing dots and spaces
    // dropped), folded by its case rules: two spellings of one path that does not exist yet
    // give the same key.
    std::string fullPathKey;
};

// The file-system side of a run. Paths are UTF-8.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual FileFacts Inspect(const std::string& path) = 0;
    // All or nothing: on true `target` holds a complete copy of `source` (an existing target
    // replaced in one step); on false no file was created and an existing target keeps its
    // bytes.
    virtual bool CopyReplacing(const std::string& source, const std::string& target) = 0;
    // One undoable shell deletion of all of `paths` (never empty); the shell asks the user.
    virtual void Recycle(const std::vector<std::string>& paths) = 0;
};
