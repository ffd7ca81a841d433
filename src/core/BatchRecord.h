#pragma once
#include <string>
#include <vector>

// What a batch converted, as the engine knows it at the batch's end: enough for the window side
// to keep the batch so that it can be taken back later.
struct ConvertedFile {
    std::string source;
    std::string copy;
    // The copy's identity as the file system told it when the copy took its name; empty where
    // the volume gives none.
    std::string copyIdentity;
    // An older file under the copy's name went to the Recycle Bin just before the copy took it.
    bool olderTargetRecycled = false;
};

struct BatchRecord {
    // Replace mode: the batch asked for its sources to go to the Recycle Bin.
    bool replaces = false;
    std::vector<ConvertedFile> files;  // in the order they were converted
};
