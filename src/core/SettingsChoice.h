#pragma once
// Which of the two settings files holds the user's settings, and which one a save writes: the
// file beside the program, or the user's own copy, kept where the program's folder takes no
// files.

enum class SettingsFile { BesideProgram, UserCopy };

// The two files as a start finds them.
struct SettingsFiles {
    bool besideExists = false;
    bool userCopyExists = false;  // false also where the system has no folder for it
    bool userCopyIsNewer = false;  // written after the file beside the program
    bool programFolderTakesFiles = true;
};

// The file that holds the user's settings. Where the program's folder takes no files, the
// user's copy wherever there is one: the file beside the program is then everyone's, and a
// change to it is no change of this user's. Where the folder takes files, the user's copy where
// it is the only one or the newer: a folder that takes files again thus keeps what the user left
// in the copy, never defaults or an older file, until a save has carried it over. The file beside
// the program otherwise.
SettingsFile SettingsToRead(const SettingsFiles& files);

// Beside the program wherever its folder takes files, or where the user has no folder of
// their own; the user's copy otherwise.
SettingsFile SettingsToWrite(bool programFolderTakesFiles, bool userCopyKnown);
