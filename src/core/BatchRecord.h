#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a batch converted, each fact as the engine learnt it: enough for the window side to keep
// the batch so that it can be taken back later.
struct ConvertedFile {
    std::string source;
    std::string copy;
    // The copy as it took its name: its identity as the file system told it (empty where the
    // volume gives none), its size and last-write time.
    std::string copyIdentity;
    std::uint64_t copySize = 0;
    std::uint64_t copyWritten = 0;
    // An older file under the copy's name went to the Recycle Bin just before the copy took it.
    bool olderTargetRecycled = false;
    // The shell's deletion took the source (replace mode, the user's yes), as looked at after it.
    bool sourceRecycled = false;
};

struct BatchRecord {
    // Replace mode: the batch asked for its sources to go to the Recycle Bin.
    bool replaces = false;
    std::vector<ConvertedFile> files;  // in the order they were converted
};
