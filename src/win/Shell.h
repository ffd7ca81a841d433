#pragma once
#include <string>
#include <vector>

#include "Win.h"

// One undoable deletion of all `paths` into the Recycle Bin; the shell asks the user first
// and shows its own progress. False when the operation was cancelled: the user answered No, or
// cancelled it on the way. True says nothing of which files went.
bool RecycleFiles(HWND owner, const std::vector<std::string>& paths);

// Sends one file to the Recycle Bin without asking and without progress, as an undoable
// deletion; true only where the shell said so and the file is gone from its path. Never
// deleted for good without a word: where the path's volume has no Recycle Bin nothing is done,
// and should the bin refuse the file after all, the shell asks whether to delete it for good.
bool RecycleQuietly(HWND owner, const std::string& path);
// The same, where the caller has just asked HasRecycleBin for the path's volume: under Wine each
// question reads the whole trash.
bool RecycleQuietlyOnBin(HWND owner, const std::string& path);
// Whether the Recycle Bin answers for the volume that holds `path`: false where it has none
// (a share, a volume without one; under Wine a trash folder that is missing and cannot be made).
bool HasRecycleBin(const std::wstring& path);

// Hands an address to the shell's default open action; false where no program took it.
bool ShellOpen(HWND owner, const std::string& address);

// Every path of a shell drop, each read at its full length; releases the drop.
std::vector<std::string> TakeDroppedFiles(HDROP drop);

// A special folder's file-system path (CSIDL_...), or empty when it has none.
std::string SpecialFolderPath(HWND owner, int csidl);
