#include <gtest/gtest.h>

#include "SettingsChoice.h"

namespace {

const char* Name(SettingsFile file) { return file == SettingsFile::UserCopy ? "the user's copy" : "beside the program"; }

struct ReadCase {
    const char* what;
    SettingsFiles files;
    SettingsFile expected;
};

TEST(SettingsToRead, TheFileThatHoldsTheUsersSettingsIsRead) {
    // beside exists, user's copy exists, the copy newer, the program's folder takes files
    const ReadCase cases[] = {
        {"a first start", {false, false, false, true}, SettingsFile::BesideProgram},
        {"a first start in a folder that takes no files", {false, false, false, false}, SettingsFile::BesideProgram},
        {"only beside the program", {true, false, false, true}, SettingsFile::BesideProgram},
        {"only beside a program whose folder takes no files", {true, false, false, false}, SettingsFile::BesideProgram},
        // A folder that takes files again: the copy is all the user has, no defaults instead.
        {"only the user's copy", {false, true, false, true}, SettingsFile::UserCopy},
        {"only the user's copy, its time unknown", {false, true, true, true}, SettingsFile::UserCopy},
        // Saved there while the folder took no files, beside an older file left from before.
        {"both, the copy newer", {true, true, true, true}, SettingsFile::UserCopy},
        // Carried back beside the program once the folder took files again.
        {"both, the copy older", {true, true, false, true}, SettingsFile::BesideProgram},
        // The file beside a program in a folder that takes no files is everyone's.
        {"both, the copy older, the folder taking no files", {true, true, false, false}, SettingsFile::UserCopy},
        {"both, the copy newer, the folder taking no files", {true, true, true, false}, SettingsFile::UserCopy},
        {"only the copy, the folder taking no files", {false, true, false, false}, SettingsFile::UserCopy},
    };
    for (const ReadCase& c : cases) EXPECT_STREQ(Name(SettingsToRead(c.files)), Name(c.expected)) << c.what;
}

struct WriteCase {
    bool programFolderTakesFiles;
    bool userCopyKnown;
    SettingsFile expected;
};

TEST(SettingsToWrite, BesideTheProgramWhereItsFolderTakesFilesElseTheUsersCopy) {
    const WriteCase cases[] = {
        {true, true, SettingsFile::BesideProgram},
        {true, false, SettingsFile::BesideProgram},
        {false, true, SettingsFile::UserCopy},
        // Nowhere else to go: the refused write is reported.
        {false, false, SettingsFile::BesideProgram},
    };
    for (const WriteCase& c : cases) {
        EXPECT_STREQ(Name(SettingsToWrite(c.programFolderTakesFiles, c.userCopyKnown)), Name(c.expected))
            << "folder takes files " << c.programFolderTakesFiles << ", user's folder known " << c.userCopyKnown;
    }
}

}  // namespace
