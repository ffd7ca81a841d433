#pragma once
#include <functional>
#include <string>

#include "Handles.h"
#include "Win.h"

// A file under a fresh name in a folder that is removed again unless it is committed. From its
// making to its commit it is marked for deletion on its open handle, so that the system removes
// it when the handle closes: after a failed copy, and also where the process is ended midway
// (killed, crashed), which no code of ours would outlive. Made by Link, it is instead a second
// name of an existing file, removed again unless it is moved or given up.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Remove(); }

    // Makes the file, marked, under a name in `folder` (a full path in the form the calls take,
    // ending in a backslash) that nothing stands under; false with the system's error where
    // none could be made or marked.
    bool Create(const std::wstring& folder);
    // Makes the file, unmarked and not held open, a second name of the file at `existing` under a
    // name in `folder`; false with the system's error (a volume without hard links among them).
    bool Link(const std::wstring& existing, const std::wstring& folder);
    // How many names the file has now; 0 where the system cannot tell.
    DWORD Names() const;
    // Closes the file and moves it by its name to the free name `path`; from then on it is no
    // longer temporary. False with the system's error.
    bool MoveTo(const std::wstring& path);
    // Fills the file with `source`'s bytes and last-write time; false with the system's error.
    bool CopyFrom(HANDLE source);
    // Unmarks the file and gives it the NT path `ntPath`, replacing nothing; from then on it is
    // no longer temporary, and its handle stays open until Remove. False with the system's error
    // (ERROR_ALREADY_EXISTS where the name is taken), the file then marked again.
    bool Commit(const std::wstring& ntPath);
    // Gives the file up as it stands, no longer temporary; its path.
    std::wstring Release();
    // Closes the file and removes it unless it was committed; false where it still stands (a
    // folder that takes new files but refuses their removal).
    bool Remove();

    HANDLE Handle() const { return file_.Get(); }
    const std::wstring& Path() const { return path_; }

private:
    // Takes the first name in `folder` under which `make` can make a file.
    bool Take(const std::wstring& folder, const std::function<bool(const std::wstring& path)>& make);

    UniqueHandle file_;
    std::wstring path_;  // empty once committed or removed
    DWORD attributes_ = 0;  // the source's, given to the copy once it has its name
};
