#pragma once
#include <string>
#include <vector>

#include "Win.h"

// One undoable deletion of all `paths` into the Recycle Bin; the shell asks the user first
// and shows its own progress. False when the operation was cancelled: the user answered No, or
// cancelled it on the way. True says nothing of which files went.
bool RecycleFiles(HWND owner, const std::vector<std::string>& paths);

// Sends the one file `path` to the Recycle Bin without a question or a progress window of the
// shell's own. The shell's answer says nothing of where the file went: without a Recycle Bin
// that takes it, the shell deletes it for good without a word (on Windows and Wine alike), so
// the caller makes sure by other means. False where the shell reported a failure.
bool RecycleQuietly(HWND owner, const std::wstring& path);
// Whether the Recycle Bin answers for the volume that holds `path`: false where it has none
// (a share, a volume without one; under Wine a trash folder that is missing and cannot be made).
bool HasRecycleBin(const std::wstring& path);

// Hands an address to the shell's default open action.
void ShellOpen(const std::string& address);

// Every path of a shell drop, each read at its full length; releases the drop.
std::vector<std::string> TakeDroppedFiles(HDROP drop);

// A special folder's file-system path (CSIDL_...), or empty when it has none.
std::string SpecialFolderPath(HWND owner, int csidl);
