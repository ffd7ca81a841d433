// The settings file beside the program: read at start, written at every close; the user's copy
// where the program's folder takes no files.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "WineTest.h"

#include <shlobj.h>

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

// Another program (or a user) may make a folder where the user's copy would be: it holds no
// settings, so the file beside the program keeps the user's slot and method, at the run and after.
TEST_F(SettingsFile, AFolderInThePlaceOfTheUsersCopyLeavesTheSettingsBesideTheProgramInForce) {
    wt::WriteBytes(ini, "[Option]\r\nMaskName1=Kep\r\nCopyType=2\r\n");
    const std::string userCopy = wt::UserSettingsCopy();
    CreateDirectoryW(wt::W(userCopy.substr(0, userCopy.rfind('\\'))).c_str(), nullptr);
    wt::MakeDirectory(userCopy);
    struct Finally {
        std::string path;
        ~Finally() { RemoveDirectoryW(wt::W(path).c_str()); }
    } removed{userCopy};
    {
        // Newer than the file beside the program, as a copy the user left there would be.
        const HANDLE folder = CreateFileW(wt::W(userCopy).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(folder, INVALID_HANDLE_VALUE);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart += 36000000000ull;  // an hour
        const FILETIME later{t.LowPart, t.HighPart};
        const bool set = SetFileTime(folder, nullptr, nullptr, &later);
        CloseHandle(folder);
        ASSERT_TRUE(set);
    }
    wt::WriteBytes(dir + "\\a.txt", "alpha");

    wt::Process program(exe, {dir + "\\a.txt"}, dir);
    wt::DialogAnswerer answerer(program.Id(), IDYES);
    ASSERT_EQ(program.WaitExit(60000), 0);
    EXPECT_TRUE(answerer.Seen().empty()) << "copy mode asks nothing: " << answerer.Seen()[0].text;
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Kep"), "alpha");
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.txt"), "alpha") << "the source went as in replace mode";
    EXPECT_TRUE(wt::TrashedNames().empty());
    ExpectStored({{"Option", "MaskName1", "Kep"}, {"Option", "CopyType", "2"}});
    EXPECT_TRUE(wt::IsDirectory(userCopy));
}

// A folder that takes new files but refuses their removal (the append-only attribute of the
// Linux file system, set by root): asking whether it takes files must not leave a name there at
// each start. The settings are still written beside the program.
TEST_F(SettingsFile, AStartInAnAppendOnlyFolderLeavesNoNameThere) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no settings file yet
    };
    const Case cases[] = {{"a settings file beside the program", "[Option]\r\nMaskName1=Kep\r\n"},
                          {"no settings file yet", nullptr}};
    // The user's copy makes the start ask too, as it does where the folder took no files once.
    const std::string userCopy = wt::UserSettingsCopy();
    CreateDirectoryW(wt::W(userCopy.substr(0, userCopy.rfind('\\'))).c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir + "\\program" + std::to_string(&c - cases);
        const std::string program = folder + "\\Tailswap.exe", settings = folder + "\\Tailswap.INI";
        wt::MakeDirectory(folder);
        ASSERT_TRUE(CopyFileW(wt::W(exe).c_str(), wt::W(program).c_str(), FALSE));
        // Older than the file beside the program, where there is one.
        wt::WriteBytes(userCopy, "[Option]\r\nMaskName1=Old\r\n");
        if (c.before) wt::WriteBytes(settings, c.before);
        ASSERT_TRUE(wt::UnixShell("chattr +a '" + wt::UnixPath(folder) + "'")) << "the folder cannot be made append-only";
        struct Finally {
            std::string path;
            ~Finally() { wt::UnixShell("chattr -a '" + path + "'"); }
        } unlock{wt::UnixPath(folder)};
        for (int start = 1; start <= 3; ++start) {
            wt::Process started(program, {}, folder);
            wt::DialogAnswerer answerer(started.Id(), IDOK);
            const HWND window = started.WaitMainWindow(30000);
            ASSERT_NE(window, nullptr) << "no main window";
            PostMessageW(window, WM_CLOSE, 0, 0);
            EXPECT_EQ(started.WaitExit(30000), 0);
            EXPECT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text;
        }
        EXPECT_EQ(wt::NamesIn(folder), (std::set<std::string>{"Tailswap.exe", "Tailswap.INI"}));
        EXPECT_EQ(wt::IniValue(settings, "Option", "MaskName1"), c.before ? "Kep" : "Old");
        EXPECT_EQ(wt::IniValue(settings, "Option", "CopyType"), "1");
    }
    DeleteFileW(wt::W(userCopy).c_str());
}

// The program in a folder that takes no files, as Program Files is to a standard user: a
// read-only bind mount of `store`, through which the test still changes what the program sees;
// root ignores file modes. The user's copy of the settings is in the sandbox's %APPDATA%.
class SettingsOfAReadOnlyProgram : public wt::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        store = dir + "\\store";
        program = dir + "\\program";
        files = dir + "\\files";
        userCopy = wt::UserSettingsCopy();
        wt::MakeDirectory(store);
        wt::MakeDirectory(program);
        wt::MakeDirectory(files);
        ASSERT_TRUE(CopyFileW(wt::W(exe).c_str(), wt::W(store + "\\Tailswap.exe").c_str(), FALSE));
        bound_.emplace("mount --bind '" + wt::UnixPath(store) + "' '" + wt::UnixPath(program) + "'",
                       wt::UnixPath(program));
        ASSERT_TRUE(bound_->Made());
    }
    void TakesFiles(bool takes) {
        ASSERT_TRUE(wt::UnixShell(std::string("mount -o remount,bind,") + (takes ? "rw" : "ro") + " '" +
                                  wt::UnixPath(program) + "'"));
        const bool made = CreateDirectoryW(wt::W(program + "\\probe").c_str(), nullptr);
        RemoveDirectoryW(wt::W(program + "\\probe").c_str());
        ASSERT_EQ(made, takes) << "the program's folder " << (made ? "takes" : "refuses") << " files";
    }
    // Starts the program without paths and closes it; the caption of its close button.
    std::string CloseButtonOfAStart() {
        wt::Process started(program + "\\Tailswap.exe", {}, files);
        wt::DialogAnswerer answerer(started.Id(), IDOK);
        const HWND window = started.WaitMainWindow(30000);
        EXPECT_NE(window, nullptr) << "no main window";
        std::string caption;
        for (const wt::Child& c : window ? wt::ChildrenOf(window) : std::vector<wt::Child>()) {
            if (c.cls == "Button") caption = c.text;
        }
        if (window) PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(started.WaitExit(30000), 0);
        EXPECT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text;
        return caption;
    }
    // Converts `name`, made in the files' folder, from the command line; the new names there.
    std::set<std::string> Convert(const std::string& name) {
        wt::WriteBytes(files + "\\" + name, name);
        wt::Process started(program + "\\Tailswap.exe", {files + "\\" + name}, files);
        wt::DialogAnswerer answerer(started.Id(), IDYES);
        EXPECT_EQ(started.WaitExit(60000), 0);
        EXPECT_TRUE(answerer.Seen().empty()) << answerer.Seen()[0].text;
        return wt::NamesIn(files, name.substr(0, name.find('.')) + ".*");
    }

    std::string store, program, files, userCopy;

private:
    wt::AtEnd removeUserCopy_{[this] { DeleteFileW(wt::W(userCopy).c_str()); }};
    std::optional<wt::Mount> bound_;  // unmounted before the user's copy goes
};

// APPDATA as the programs started meanwhile see it (nullopt: not set); put back as it was.
class AppDataOfStarts {
public:
    explicit AppDataOfStarts(const std::optional<std::string>& value) : before_(Current()) { Set(value); }
    ~AppDataOfStarts() { Set(before_); }
    AppDataOfStarts(const AppDataOfStarts&) = delete;
    AppDataOfStarts& operator=(const AppDataOfStarts&) = delete;

private:
    static std::optional<std::string> Current() {
        const DWORD size = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
        if (!size) return std::nullopt;
        std::wstring value(size, L'\0');
        value.resize(GetEnvironmentVariableW(L"APPDATA", value.data(), size));
        return wt::U8(value);
    }
    static void Set(const std::optional<std::string>& value) {
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", value ? wt::W(*value).c_str() : nullptr));
    }
    std::optional<std::string> before_;
};

const char kMySlots[] = "[Option]\r\nMaskType=3\r\nMaskName3=Mine\r\nCopyType=2\r\n";

// The user's copy is where APPDATA points, as Windows sets it at logon to the user's roaming
// application data: another folder there is the one read and written.
TEST_F(SettingsOfAReadOnlyProgram, TheUsersCopyIsWhereAppDataPoints) {
    const std::string roaming = dir + "\\roaming";
    const std::string copyThere = roaming + "\\Tailswap\\Tailswap.INI";
    wt::MakeDirectory(roaming);
    TakesFiles(false);
    const AppDataOfStarts appData(roaming);
    CloseButtonOfAStart();
    EXPECT_TRUE(wt::Exists(copyThere)) << "the close wrote no user's copy where APPDATA points";
    EXPECT_FALSE(wt::Exists(userCopy)) << "written in the profile's folder instead";
    CreateDirectoryW(wt::W(roaming + "\\Tailswap").c_str(), nullptr);
    wt::WriteBytes(copyThere, kMySlots);
    EXPECT_EQ(Convert("a.txt"), (std::set<std::string>{"a.Mine", "a.txt"})) << "the user's copy there was not read";
}

// Where APPDATA tells no folder, the shell's folder for the user's roaming application data
// holds the copy: under Wine, as on Windows, the place APPDATA names when it is set.
TEST_F(SettingsOfAReadOnlyProgram, WithoutAUsableAppDataTheShellsFolderHoldsTheUsersCopy) {
    wchar_t shellFolder[MAX_PATH] = L"";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shellFolder)));
    ASSERT_TRUE(wt::SamePath(wt::U8(shellFolder) + "\\Tailswap\\Tailswap.INI", userCopy))
        << "APPDATA is not the shell's folder: " << wt::U8(shellFolder);
    struct Case {
        const char* what;
        std::optional<std::string> appData;
    };
    const Case cases[] = {{"APPDATA not set", std::nullopt}, {"APPDATA empty", ""}, {"APPDATA a relative path", "roaming"}};
    TakesFiles(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = std::to_string(&c - cases);
        const AppDataOfStarts appData(c.appData);
        DeleteFileW(wt::W(userCopy).c_str());
        CloseButtonOfAStart();
        EXPECT_TRUE(wt::Exists(userCopy)) << "the close wrote no user's copy in the shell's folder";
        CreateDirectoryW(wt::W(userCopy.substr(0, userCopy.rfind('\\'))).c_str(), nullptr);
        wt::WriteBytes(userCopy, kMySlots);
        EXPECT_EQ(Convert("a" + row + ".txt"), (std::set<std::string>{"a" + row + ".Mine", "a" + row + ".txt"}))
            << "the user's copy in the shell's folder was not read";
    }
}

TEST_F(SettingsOfAReadOnlyProgram, LanguageEnBesideItHoldsOnTheFirstStartAndOnEveryLaterOne) {
    struct Case {
        const char* what;
        const char* userCopy;  // nullptr: none yet
    };
    const Case cases[] = {{"no user's copy yet", nullptr},
                          {"a user's copy without the key, as an earlier version left it",
                           "[Main]\r\nTop=10\r\nLeft=10\r\n[Option]\r\nMaskType=1\r\nMaskName1=Bak\r\n"}};
    const std::string beside = "[Option]\r\nLanguage=en\r\n";
    wt::WriteBytes(store + "\\Tailswap.INI", beside);
    TakesFiles(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(wt::W(userCopy).c_str());
        if (c.userCopy) {
            CreateDirectoryW(wt::W(userCopy.substr(0, userCopy.rfind('\\'))).c_str(), nullptr);
            wt::WriteBytes(userCopy, c.userCopy);
        }
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            EXPECT_EQ(CloseButtonOfAStart(), "Close");
        }
        if (!c.userCopy) {
            EXPECT_EQ(wt::IniValue(userCopy, "Option", "Language"), "en") << "not carried over";
        }
    }
    EXPECT_EQ(wt::ReadBytes(store + "\\Tailswap.INI"), beside);
}

TEST_F(SettingsOfAReadOnlyProgram, AFolderThatTakesFilesAgainKeepsTheUsersSlots) {
    struct Case {
        const char* what;
        const char* beside;  // nullptr: no file beside the program
    };
    const Case cases[] = {{"an older file beside the program", "[Option]\r\nMaskType=2\r\nMaskName2=Old\r\n"},
                          {"no file beside the program", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = std::to_string(&c - cases);
        auto converted = [&](const char* stem) { return Convert(stem + row + ".txt"); };
        auto mine = [&](const char* stem) { return std::set<std::string>{stem + row + ".Mine", stem + row + ".txt"}; };
        DeleteFileW(wt::W(store + "\\Tailswap.INI").c_str());
        if (c.beside) wt::WriteBytes(store + "\\Tailswap.INI", c.beside);
        TakesFiles(false);
        // What a session left while the folder took no files: the third slot, copy mode.
        CreateDirectoryW(wt::W(userCopy.substr(0, userCopy.rfind('\\'))).c_str(), nullptr);
        wt::WriteBytes(userCopy, "[Option]\r\nMaskType=3\r\nMaskName3=Mine\r\nCopyType=2\r\n");
        EXPECT_EQ(converted("a"), mine("a"));

        TakesFiles(true);
        EXPECT_EQ(converted("b"), mine("b")) << "the user's slots are gone";
        // Carried over beside the program, which is read from now on.
        EXPECT_EQ(wt::IniValue(store + "\\Tailswap.INI", "Option", "MaskName3"), "Mine");
        EXPECT_EQ(wt::IniValue(store + "\\Tailswap.INI", "Option", "MaskType"), "3");
        DeleteFileW(wt::W(userCopy).c_str());
        EXPECT_EQ(converted("c"), mine("c"));
    }
}

}  // namespace
