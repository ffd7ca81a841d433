#pragma once
#include <functional>
#include <string>

#include "Win.h"

// The names the copy keeps for a while beside its target, and takes away again.

// Calls `make` (ERROR_SUCCESS once it has made a file under the path, else the system's error)
// for the first name in `folder` (a full path in the form the calls take, ending in a backslash)
// under which nothing stands, and sets `taken` to it. Returns ERROR_SUCCESS, or the error that
// stopped the search.
DWORD TakeTemporaryName(const std::wstring& folder, const std::function<DWORD(const std::wstring& path)>& make,
                        std::wstring& taken);

// Removes the file under `path` (no handle of ours open on it); false where it still stands (a
// folder that takes new files but refuses their removal).
bool RemoveTemporaryName(const std::wstring& path);
