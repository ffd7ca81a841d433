// The settings file beside the program: read at start, written at every close.
#include <gtest/gtest.h>

#include "WineTest.h"

namespace {

// One value of the settings file after the run, as the profile functions read it.
struct Stored {
    // Both pointers are borrowed, so they must outlive the struct; the tests below pass string
    // literals.
    const char* section;
    const char* key;
    std::string value;
};

class SettingsFile : public wt::ProgramFolderTest {
protected:
    // Starts the program without paths, reads its window position, closes it.
    RECT RunAndClose(std::vector<wt::SeenDialog>* dialogs = nullptr) {
        // Declared before the answerer, so it is destroyed after it: the watching thread has ended
        // before the process is closed and its handles are released.
        wt::Process program(exe, {}, dir);
        wt::DialogAnswerer answerer(program.Id(), IDOK);
        RECT r{};
        const HWND window = program.WaitMainWindow(30000);
        EXPECT_NE(window, nullptr) << "no main window";
        // The empty rectangle fails the callers' position checks too, and the destructor of the
        // process closes or ends what still runs.
        if (!window) return r;
        // Read before WM_CLOSE, since the position is gone once the window is.
        GetWindowRect(window, &r);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitExit(30000), 0);
        // Taken after the exit, so that dialogs shown while closing are included.
        if (dialogs) *dialogs = answerer.Seen();
        return r;
    }

    void ExpectStored(const std::vector<Stored>& values) {
        for (const Stored& v : values) {
            SCOPED_TRACE(std::string(v.section) + "." + v.key);
            // IniValue gives "<missing>" for an absent key, so an expected "" proves that the key
            // was written with an empty value.
            EXPECT_EQ(wt::IniValue(ini, v.section, v.key), v.value);
        }
    }
};

TEST_F(SettingsFile, FirstStartUsesTheDefaultsAndWritesAllNineKeys) {
    const RECT r = RunAndClose();
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    ExpectStored({{"Main", "Left", "10"},
                  {"Main", "Top", "10"},
                  {"Option", "MaskType", "1"},
                  {"Option", "MaskName1", "Bak"},
                  {"Option", "MaskName2", ""},
                  {"Option", "MaskName3", ""},
                  {"Option", "MaskName4", ""},
                  {"Option", "MaskName5", ""},
                  {"Option", "CopyType", "1"}});
    // The order in which they are written.
    EXPECT_EQ(wt::ReadBytes(ini).find("[Main]\r\nTop=10\r\nLeft=10\r\n"), 0u) << wt::ReadBytes(ini);
    // The seven keys of this section and the two of Main make the nine.
    EXPECT_EQ(wt::IniKeys(ini, "Option"), wt::kOptionKeys);
}

TEST_F(SettingsFile, HexAndJunkIntegersAndOutOfRangeValuesAreKept) {
    // 0x20 is 2 * 16 = 32 and comes back in decimal; "abc" is no number and gives the default 10.
    // MaskType 7 lies beyond the five MaskName slots and still has to survive the round trip.
    wt::WriteBytes(ini, "[Main]\r\nLeft=0x20\r\nTop=abc\r\n[Option]\r\nMaskType=7\r\nMaskName1=Old\r\n"
                        "MaskName4=Four\r\nCopyType=0\r\n");
    const RECT r = RunAndClose();
    EXPECT_EQ(r.left, 32);
    EXPECT_EQ(r.top, 10);
    ExpectStored({{"Main", "Left", "32"},
                  {"Main", "Top", "10"},
                  {"Option", "MaskType", "7"},
                  {"Option", "CopyType", "0"},
                  {"Option", "MaskName1", "Old"},
                  {"Option", "MaskName4", "Four"}});
}

TEST_F(SettingsFile, StoredSlotAndMethodZeroApplyToARunAsCopy) {
    // MaskType 2 selects MaskName2, which turns a.txt into a.Zip.
    wt::WriteBytes(ini, "[Option]\r\nMaskType=2\r\nMaskName2=Zip\r\nCopyType=0\r\n");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::Process program(exe, {dir + "\\a.txt"}, dir);
    // Yes is the answer that would let a deletion through, so a wrongly asked confirmation shows
    // up in the list of dialogs and can cost a.txt as well.
    wt::DialogAnswerer answerer(program.Id(), IDYES);
    ASSERT_EQ(program.WaitExit(60000), 0);
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Zip"), "alpha");
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.txt"), "alpha");
    EXPECT_TRUE(answerer.Seen().empty()) << "a CopyType other than 1 must not delete";
    ExpectStored({{"Option", "CopyType", "0"}});
}

TEST_F(SettingsFile, LongValuesAreReadUpTo2047Bytes) {
    // 3000 bytes go in and 2047 must come out. IniValue has room for 4096 characters, so the cut
    // measured here is the program's own.
    wt::WriteBytes(ini, "[Option]\r\nMaskName2=" + std::string(3000, 'x') + "\r\n");
    RunAndClose();
    ExpectStored({{"Option", "MaskName2", std::string(2047, 'x')}});
}

TEST_F(SettingsFile, ARefusedWriteIsReportedAndTheWindowStillCloses) {
    // A folder where the file should be: the profile functions cannot write it, even as root.
    wt::MakeDirectory(ini);
    std::vector<wt::SeenDialog> dialogs;
    RunAndClose(&dialogs);
    // One message for the whole refused save, not one for each key; the assertion also guards the
    // indexing below.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "Tailswap");
    EXPECT_NE(dialogs[0].text.find(ini + " に書き込めません"), std::string::npos) << dialogs[0].text;
}

}  // namespace
