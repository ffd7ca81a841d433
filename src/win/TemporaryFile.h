#pragma once
#include <string>

#include "Handles.h"
#include "Win.h"

// A file under a fresh name in a folder that is removed again unless it is committed. From its
// making to its commit it is marked for deletion on its open handle, so that the system removes
// it when the handle closes: after a failed copy, and also where the process is ended midway
// (killed, crashed), which no code of ours would outlive. Each step answers ERROR_SUCCESS or the
// system's error for it, which the caller reads as the reason (a source in use, a full disk).
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Remove(); }

    // Makes the file, marked, under a name in `folder` (a full path in the form the calls take,
    // ending in a backslash) that nothing stands under.
    DWORD Create(const std::wstring& folder);
    // Fills the file with `source`'s bytes and last-write time.
    DWORD CopyFrom(HANDLE source);
    // Unmarks the file and gives it the NT path `ntPath`, replacing nothing; from then on it is
    // no longer temporary, and its handle stays open until Remove. ERROR_ALREADY_EXISTS where
    // the name is taken; on any error the file is marked again.
    DWORD Commit(const std::wstring& ntPath);
    // Closes the file and removes it unless it was committed; false where it still stands (a
    // folder that takes new files but refuses their removal).
    bool Remove();

    HANDLE Handle() const { return file_.Get(); }
    const std::wstring& Path() const { return path_; }

private:
    UniqueHandle file_;
    std::wstring path_;  // empty once committed or removed
    DWORD attributes_ = 0;  // the source's, given to the copy once it has its name
};
