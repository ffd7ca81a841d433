#pragma once
#include <string>
#include <vector>

// What the main window keeps between runs: the five extension slots, the selected slot, the
// extension in force and the change method, plus the lists of the run in progress.
struct ConversionState {
    static constexpr int kReplace = 1;  // CopyType: sources go to the Recycle Bin
    static constexpr int kCopy = 2;     // CopyType: sources stay

    std::vector<std::string> ParamFile;  // command-line paths; position n holds argument n, 0 unused
    std::string MaskExt;                 // extension applied by runs, without the dot
    std::vector<std::string> DeleteList; // sources queued for the Recycle Bin in this run
    int ParamFileCount = 0;              // all command-line arguments, also those not taken
    int MaskType = 1;                    // selected slot; values outside 1..5 are kept as loaded
    int CopyType = kReplace;             // any value but kReplace behaves as copy
    std::string CurrentFile;
    std::string MaskName1, MaskName2, MaskName3, MaskName4, MaskName5;

    // Slot n's text (1..5); other numbers name no slot.
    std::string* Slot(int n);
    const std::string* Slot(int n) const;

    // Sets MaskExt from the slot MaskType names, or empties it when MaskType names none.
    void ApplySelectedSlot();
};
