#pragma once
#include <string>
#include <vector>

// What the main window keeps between runs: the five extension slots, the selected slot, the
// extension in force and the change method, plus the lists of the run in progress.
struct ConversionState {
    static constexpr int kReplace = 1;  // CopyType: sources go to the Recycle Bin
    static constexpr int kCopy = 2;     // CopyType: sources stay

    // Settings, loaded from and saved to the settings file.
    int MaskType = 1;         // selected slot; values outside 1..5 are kept as loaded
    int CopyType = kReplace;  // any value but kReplace behaves as copy
    std::string MaskName1, MaskName2, MaskName3, MaskName4, MaskName5;
    // Derived from the settings, never saved.
    std::string MaskExt;  // extension applied by runs, without the dot

    // Runs: the command line taken at start and the run in progress.
    std::vector<std::string> ParamFile;   // command-line paths; position n holds argument n, 0 unused
    int ParamFileCount = 0;               // all command-line arguments, also those not taken
    std::vector<std::string> DeleteList;  // sources queued for the Recycle Bin in this run

    // Slot n's text (1..5); other numbers name no slot.
    std::string* Slot(int n);

    // Sets MaskExt from the slot MaskType names, or empties it when MaskType names none.
    void ApplySelectedSlot();
};
