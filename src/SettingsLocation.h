#pragma once
// Where the settings live: beside the program, or in the user's application data where the
// program's folder cannot be written (Program Files for a standard user, a read-only share). The
// entry finds them once, chooses the language from them and hands them to the main window, which
// reads and writes them.
#include <string>
#include <vector>

struct SettingsLocation {
    std::string besideProgram;  // <program>.INI
    std::string userCopy;       // %APPDATA%\Tailswap\<the same name>; empty where there is no such folder
    std::string readFrom;       // the one of the two that holds the user's settings
    // The Language key there, where the user's copy has none the one beside the program (a copy
    // made by an earlier version left it behind); empty for no choice.
    std::string language;

    // Both files, which no conversion may replace.
    std::vector<std::string> Files() const { return {besideProgram, userCopy}; }
    // Where a save goes now: beside the program while its folder takes files, else the user's
    // copy. A file that cannot be written in a folder that can (a folder in its place, say) is
    // reported; only a folder that takes no files moves the settings.
    std::string WriteTo() const;
};

SettingsLocation FindSettings();
