#pragma once
#include <string>

#include "Win.h"

// A second name of an existing file (a hard link) in a folder, kept while the file's own name
// is handed to the shell: removed again unless it is moved onto the file's name or given up.
// Neither held open nor marked for deletion: under Wine a deletion of the file's other name
// waits for every handle to the file, and is done only when the last one closes.
class SecondName {
public:
    SecondName() = default;
    SecondName(const SecondName&) = delete;
    SecondName& operator=(const SecondName&) = delete;
    ~SecondName() { Remove(); }

    // Makes the second name of the file at `existing` under a name in `folder` (a full path in
    // the form the calls take, ending in a backslash); ERROR_SUCCESS or the system's error (a
    // volume without hard links among them).
    DWORD Link(const std::wstring& existing, const std::wstring& folder);
    // How many names the file has now; 0 where the system cannot tell.
    DWORD Names() const;
    // Moves the second name to the free name `path`; from then on it is no longer this
    // object's. ERROR_SUCCESS or the system's error.
    DWORD MoveTo(const std::wstring& path);
    // Gives the second name up as it stands; its path.
    std::wstring Release();
    // Removes the second name unless it was moved or given up; false where it still stands.
    bool Remove();

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;  // empty once moved, given up or removed
};
