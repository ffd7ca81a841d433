/*
 * Picks the settings file to read and the one to write from flags alone, touching no file; in
 * SettingsToRead the first test that matches decides.
 */
#include "SettingsChoice.h"

SettingsFile SettingsToRead(const SettingsFiles& files) {
    if (!files.userCopyExists) return SettingsFile::BesideProgram;
    if (!files.programFolderTakesFiles) return SettingsFile::UserCopy;
    if (!files.besideExists || files.userCopyIsNewer) return SettingsFile::UserCopy;
    return SettingsFile::BesideProgram;
}

SettingsFile SettingsToWrite(bool programFolderTakesFiles, bool userCopyKnown) {
    return programFolderTakesFiles || !userCopyKnown ? SettingsFile::BesideProgram : SettingsFile::UserCopy;
}
