// Batches that could lose a file, run as Send To runs them (replace mode, the shell's question
// answered Yes), judged on disk and in the sandbox's trash: every named file is in place with
// its bytes, or its complete copy stands beside it and it is in the trash; no other file
// changes, except an existing target of a named file; nothing else appears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::UnixPath;
using wt::W;
using wt::WriteBytes;

constexpr DWORD kRunTimeout = 60000;

using Files = std::map<std::string, std::string>;  // name in the folder -> bytes

std::string ShortName(const std::string& path) {
    wchar_t shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameW(W(path).c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    const std::string text = wt::U8(shortPath);
    return text.substr(text.rfind('\\') + 1);
}

// The boxes the program itself showed (the shell's confirmation has a caption of its own).
std::vector<wt::SeenDialog> SkipBoxes(const std::vector<wt::SeenDialog>& dialogs) {
    std::vector<wt::SeenDialog> boxes;
    for (const wt::SeenDialog& d : dialogs) {
        if (d.caption == "Tailswap") boxes.push_back(d);
    }
    return boxes;
}

class BatchSafety : public wt::ProgramFolderTest {
protected:
    // Runs a Unix shell script, as root in the sandbox.
    bool Shell(const std::string& command) { return wt::UnixShell(command); }

    // Runs the program on `args` to its end, answering every dialog with Yes; `whileRunning`
    // is called every few milliseconds with the program's id until it ends.
    std::vector<wt::SeenDialog> Run(const std::vector<std::string>& args,
                                    std::function<void(DWORD pid)> whileRunning = nullptr) {
        wt::Process program(exe, args, dir);
        const DWORD pid = program.Id();
        wt::DialogAnswerer answerer(pid, IDYES);
        if (whileRunning) {
            while (program.Running()) {
                whileRunning(pid);
                Sleep(5);
            }
        }
        EXPECT_EQ(program.WaitExit(kRunTimeout), 0) << "the program did not close by itself with exit code 0";
        return answerer.Seen();
    }
};

struct Case {
    const char* name;
    Files files;
    // The named files by their names in the folder: what a short name stands for, a hard link by
    // each name the batch gives it.
    std::vector<std::string> named;
    std::function<std::vector<std::string>(const std::string& folder)> args;
    std::vector<std::string> trashed;  // sorted
    std::string slot = "Bak";
    std::vector<std::pair<std::string, std::string>> links = {};  // new name, existing name
};

std::vector<std::string> Paths(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(folder + "\\" + name);
    return paths;
}

TEST_F(BatchSafety, NoNamedFileIsLost) {
    const std::vector<Case> cases = {
        {"full-width letters", {{"ａ.txt", "a txt"}, {"Ａ.doc", "A doc"}}, {"ａ.txt", "Ａ.doc"},
         [](const std::string& f) { return Paths(f, {"ａ.txt", "Ａ.doc"}); }, {"ａ.txt"}},
        {"Greek letters", {{"α.txt", "alpha"}, {"Α.doc", "ALPHA"}}, {"α.txt", "Α.doc"},
         [](const std::string& f) { return Paths(f, {"α.txt", "Α.doc"}); }, {"α.txt"}},
        {"a dot spelling", {{"x.txt", "x txt"}, {"x.doc", "x doc"}}, {"x.txt", "x.doc"},
         [](const std::string& f) { return Paths(f, {"x.txt", ".\\x.doc"}); }, {"x.txt"}},
        {"a short name beside its long name", {{"a long name.text", "long"}}, {"a long name.text"},
         [](const std::string& f) {
             const std::string shortName = ShortName(f + "\\a long name.text");
             EXPECT_NE(shortName, "") << "no short name";
             EXPECT_NE(shortName, "a long name.text");
             return Paths(f, {"a long name.text", shortName});
         },
         {"a long name.text"}},
        {"a hard link beside its file", {{"f.txt", "linked"}}, {"f.txt", "h.doc"},
         [](const std::string& f) { return Paths(f, {"f.txt", "h.doc"}); }, {"f.txt"}, "Bak", {{"h.doc", "f.txt"}}},
        {"a named older target, source first", {{"r.txt", "new"}, {"r.Bak", "older"}}, {"r.txt", "r.Bak"},
         [](const std::string& f) { return Paths(f, {"r.txt", "r.Bak"}); }, {}},
        {"a named older target, target first", {{"r.txt", "new"}, {"r.Bak", "older"}}, {"r.Bak", "r.txt"},
         [](const std::string& f) { return Paths(f, {"r.Bak", "r.txt"}); }, {}},
        {"a slot text with a backslash", {{"a.txt", "a"}, {"b.doc", "b"}, {"x", "there before"}},
         {"a.txt", "b.doc"}, [](const std::string& f) { return Paths(f, {"a.txt", "b.doc"}); }, {}, "\\..\\x"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "\\case" + std::to_string(++n);
        wt::MakeDirectory(folder);
        wt::EmptyTrash();
        WriteBytes(ini, "[Option]\r\nMaskName1=" + c.slot + "\r\n");
        for (const auto& [name, bytes] : c.files) WriteBytes(folder + "\\" + name, bytes);
        for (const auto& [link, existing] : c.links) {
            ASSERT_TRUE(CreateHardLinkW(W(folder + "\\" + link).c_str(), W(folder + "\\" + existing).c_str(), nullptr));
        }
        const Files before = wt::Snapshot(folder);

        const std::vector<std::string> args = c.args(folder);
        const auto dialogs = Run(args);

        EXPECT_EQ(wt::TrashedNames(), c.trashed);
        // The shell's confirmation, and the program's own box for the files it left.
        EXPECT_EQ(dialogs.size() - SkipBoxes(dialogs).size(), c.trashed.empty() ? 0u : 1u);
        EXPECT_EQ(SkipBoxes(dialogs).size(), c.trashed.size() < args.size() ? 1u : 0u);
        EXPECT_EQ(wt::BrokenPromise(folder, before, Paths(folder, c.named), c.slot), "");
    }
}

TEST_F(BatchSafety, ASourceThatVanishesBeforeItsTurnIsSkipped) {
    const std::string folder = dir + "\\files";
    wt::MakeDirectory(folder);
    WriteBytes(folder + "\\a.txt", "a");
    WriteBytes(folder + "\\b.doc", "b");
    WriteBytes(folder + "\\c.txt", "c");
    const Files before = wt::Snapshot(folder);

    // While the window shows the first file, the second one goes; from then on it is a missing
    // path, skipped without a word.
    bool removed = false, goneShown = false;
    Run(Paths(folder, {"a.txt", "b.doc", "c.txt"}), [&](DWORD pid) {
        for (HWND main : wt::WindowsOf(pid, "TailswapForm")) {
            for (const wt::Child& child : wt::ChildrenOf(main)) {
                if (child.cls != "Static") continue;
                goneShown = goneShown || child.text == folder + "\\b.doc";
                if (!removed && child.text == folder + "\\a.txt") {
                    removed = DeleteFileW(W(folder + "\\b.doc").c_str()) != FALSE;
                }
            }
        }
    });

    ASSERT_TRUE(removed) << "the first file was never seen in the window";
    EXPECT_FALSE(goneShown);
    EXPECT_FALSE(Exists(folder + "\\b.Bak"));
    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(wt::BrokenPromise(folder, before, Paths(folder, {"a.txt", "b.doc", "c.txt"}), "Bak", {folder + "\\b.doc"}),
              "");
}

// A file system of its own, mounted in the test's folder and then filled.
class FullDisk : public BatchSafety {
protected:
    void SetUp() override {
        BatchSafety::SetUp();
        const char* sandbox = std::getenv("TAILSWAP_SANDBOX");
        ASSERT_NE(sandbox, nullptr);
        full = dir + "\\full";
        wt::MakeDirectory(full);
        unixFull = UnixPath(full);
        mounted = Shell("mount -t tmpfs -o size=3m tmpfs '" + unixFull + "'");
        ASSERT_TRUE(mounted) << "could not mount a tmpfs on " << unixFull;
    }
    void TearDown() override {
        if (mounted) Shell("umount '" + unixFull + "'");
    }

    std::string full, unixFull;
    bool mounted = false;
};

TEST_F(FullDisk, AFailedCopyLeavesNothingAndTheOlderTargetKeepsItsBytes) {
    WriteBytes(full + "\\big.txt", std::string(2 * 1024 * 1024, 'b'));
    WriteBytes(full + "\\small.txt", "");
    // Copied after a copy into the same folder succeeded, whose fresh name it takes again.
    WriteBytes(full + "\\after.txt", std::string(512 * 1024, 'a'));
    WriteBytes(full + "\\big.Bak", "the older copy");
    ASSERT_TRUE(Shell("dd if=/dev/zero of='" + unixFull + "/filler' bs=4096 2>/dev/null; test -s '" + unixFull +
                      "/filler'"));
    const Files before = wt::Snapshot(full);

    Run(Paths(full, {"big.txt", "small.txt", "after.txt"}));

    // Compared without printing: a cut-short copy would fill the report.
    EXPECT_TRUE(ReadBytes(full + "\\big.txt") == std::string(2 * 1024 * 1024, 'b'));
    const std::string older = ReadBytes(full + "\\big.Bak");
    EXPECT_TRUE(older == "the older copy") << "big.Bak now holds " << older.size() << " bytes";
    EXPECT_EQ(wt::BrokenPromise(full, before, Paths(full, {"big.txt", "small.txt", "after.txt"}), "Bak"), "");
    EXPECT_FALSE(Exists(full + "\\after.Bak"));
    // The empty file's copy needs no room: it is complete.
    EXPECT_EQ(ReadBytes(full + "\\small.Bak"), "");
}

// The same names of one file on two file systems: the root one, where every file has an
// identity, and a tmpfs of its own, where Wine cannot read a volume serial. A folder alias is
// a Unix symbolic link, which Wine shows as the folder itself.
class Aliases : public BatchSafety {
protected:
    void TearDown() override {
        if (mounted) Shell("umount '" + UnixPath(dir + "\\tmpfs") + "'");
    }

    struct Row {
        const char* name;
        Files files;                          // in real\ .
        std::vector<std::string> named;       // names in real\ the arguments stand for
        std::function<std::vector<std::string>(const std::string& where)> args;
        std::vector<std::string> trashed;
    };

    void RunRows(const std::string& where) {
        const std::vector<Row> rows = {
            {"a folder alias to a named older target", {{"r.txt", "new"}, {"r.Bak", "older"}}, {"r.txt", "r.Bak"},
             [](const std::string& w) { return std::vector<std::string>{w + "\\real\\r.txt", w + "\\alias\\r.Bak"}; },
             {}},
            {"the short name of a named older target",
             {{"verylongname.txt", "new"}, {"verylongname.Bak", "older"}},
             {"verylongname.txt", "verylongname.Bak"},
             [](const std::string& w) {
                 const std::string shortName = ShortName(w + "\\real\\verylongname.Bak");
                 EXPECT_NE(shortName, "");
                 EXPECT_NE(shortName, "verylongname.Bak");
                 return std::vector<std::string>{w + "\\real\\verylongname.txt", w + "\\real\\" + shortName};
             },
             {}},
            {"a folder alias to the target already written", {{"x.txt", "x txt"}, {"x.doc", "x doc"}},
             {"x.txt", "x.doc"},
             [](const std::string& w) { return std::vector<std::string>{w + "\\real\\x.txt", w + "\\alias\\x.doc"}; },
             {"x.txt"}},
            {"a plain file in its own folder", {{"p.txt", "plain"}}, {"p.txt"},
             [](const std::string& w) { return std::vector<std::string>{w + "\\real\\p.txt"}; }, {"p.txt"}},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            wt::EmptyTrash();
            // A fresh folder per row, and its alias.
            Shell("rm -rf '" + UnixPath(where) + "/real' '" + UnixPath(where) + "/alias'; mkdir '" + UnixPath(where) +
                  "/real' && ln -s real '" + UnixPath(where) + "/alias'");
            ASSERT_TRUE(wt::IsDirectory(where + "\\alias"));
            for (const auto& [name, bytes] : row.files) WriteBytes(where + "\\real\\" + name, bytes);
            const Files before = wt::Snapshot(where + "\\real");

            Run(row.args(where));

            EXPECT_EQ(wt::TrashedNames(), row.trashed);
            EXPECT_EQ(wt::BrokenPromise(where + "\\real", before, Paths(where + "\\real", row.named), "Bak"), "");
        }
    }
    bool mounted = false;
};

TEST_F(Aliases, OnTheRootFileSystem) {
    wt::MakeDirectory(dir + "\\root");
    RunRows(dir + "\\root");
}

TEST_F(Aliases, OnATmpfsWithoutVolumeSerial) {
    const std::string where = dir + "\\tmpfs";
    wt::MakeDirectory(where);
    mounted = Shell("mount -t tmpfs -o size=4m tmpfs '" + UnixPath(where) + "'");
    ASSERT_TRUE(mounted) << "could not mount a tmpfs";
    RunRows(where);
}

// Names that the Win32 rules would read as their look-alikes; the files themselves can be
// reached only in the \\?\ form.
TEST_F(BatchSafety, NamesWindowsWouldRewriteAreLeftAndTheLookAlikesKept) {
    const std::string verbatim = "\\\\?\\" + dir;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.txt", "look-alike a"}, {"a.txt.", "named a"}, {"b.txt", "look-alike b"},
        {"b.txt ", "named b"},     {"e.txt", "look-alike e"}, {"e.txt.", "named e"}};
    for (const auto& [name, bytes] : files) WriteBytes(verbatim + "\\" + name, bytes);
    ASSERT_EQ(ReadBytes(verbatim + "\\a.txt."), "named a") << "no file named with a trailing dot";

    const auto dialogs = Run({dir + "\\a.txt.", dir + "\\b.txt ", verbatim + "\\e.txt."});

    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadBytes(verbatim + "\\" + name), bytes) << name;
    for (const char* copy : {"a.Bak", "a.txt.Bak", "b.Bak", "e.Bak"}) EXPECT_FALSE(Exists(verbatim + "\\" + copy)) << copy;
    EXPECT_TRUE(wt::TrashedNames().empty());
    const auto boxes = SkipBoxes(dialogs);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("3 個のファイルのうち 0 個を変換しました"), std::string::npos) << boxes[0].text;
    for (const std::string& path : {dir + "\\a.txt.", dir + "\\b.txt ", verbatim + "\\e.txt."}) {
        EXPECT_NE(boxes[0].text.find(path + "\n    → Windows がこの名前のままでは扱えません"), std::string::npos) << path;
    }
}

// Windows drops a trailing dot or space, so that a.txt's new name is a.txt itself: told so,
// not as another named file.
TEST_F(BatchSafety, ASlotTextWindowsReadsAsTheFilesOwnExtensionIsToldAsTheFileItself) {
    // A trailing space survives the settings file only in quotes, which the profile functions drop.
    for (const std::string slot : {"txt.", "\"txt \""}) {
        SCOPED_TRACE(slot);
        wt::EmptyTrash();
        WriteBytes(ini, "[Option]\r\nMaskName1=" + slot + "\r\n");
        const std::string folder = dir + "\\" + (slot == "txt." ? "dot" : "space");
        wt::MakeDirectory(folder);
        WriteBytes(folder + "\\a.txt", "a");
        const Files before = wt::Snapshot(folder);

        const auto dialogs = Run({folder + "\\a.txt"});

        EXPECT_EQ(wt::Snapshot(folder), before);
        EXPECT_TRUE(wt::TrashedNames().empty());
        ASSERT_EQ(dialogs.size(), 1u) << "no shell question, only the program's box";
        ASSERT_EQ(dialogs[0].caption, "Tailswap");
        EXPECT_NE(dialogs[0].text.find(folder + "\\a.txt\n    → 新しい名前がこのファイル自身になります"), std::string::npos)
            << dialogs[0].text;
    }
}

TEST_F(BatchSafety, TheProgramsOwnFilesAreNeverReplaced) {
    const std::string program = ReadBytes(exe);
    struct OwnCase {
        const char* what;
        std::string slot, name, bytes;
    };
    const OwnCase cases[] = {
        {"a settings backup restored as INI", "INI", "Tailswap.Bak", "[Option]\r\nMaskName1=restored\r\n"},
        {"a text turned into the program", "exe", "Tailswap.txt", "not a program"},
        {"a text turned into the undo journal", "UNDO", "Tailswap.txt", "not a journal"},
    };
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.what);
        wt::EmptyTrash();
        WriteBytes(ini, "[Option]\r\nMaskName1=" + c.slot + "\r\n");
        WriteBytes(dir + "\\" + c.name, c.bytes);
        const std::string journal = Exists(dir + "\\Tailswap.UNDO") ? ReadBytes(dir + "\\Tailswap.UNDO") : "<none>";

        const auto dialogs = Run({dir + "\\" + c.name});

        EXPECT_EQ(ReadBytes(dir + "\\" + c.name), c.bytes);
        EXPECT_TRUE(ReadBytes(exe) == program) << "the program was replaced";
        EXPECT_EQ(wt::IniValue(ini, "Option", "MaskName1"), c.slot) << "the settings are the program's own";
        EXPECT_EQ(Exists(dir + "\\Tailswap.UNDO") ? ReadBytes(dir + "\\Tailswap.UNDO") : "<none>", journal)
            << "the undo journal is the program's own";
        EXPECT_TRUE(wt::TrashedNames().empty());
        const auto boxes = SkipBoxes(dialogs);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(dir + "\\" + c.name + "\n    → 変換先がこのプログラム自身のファイルです"),
                  std::string::npos)
            << boxes[0].text;
        DeleteFileW(W(dir + "\\" + c.name).c_str());
    }
}

TEST_F(BatchSafety, FilesLeftAreToldOnceBeforeTheProgramCloses) {
    const std::string folder = dir + "\\five";
    wt::MakeDirectory(folder);
    for (const char* name : {"r.txt", "u.txt", "x.txt", "y.txt", "z.txt"}) WriteBytes(folder + "\\" + name, name);
    WriteBytes(folder + "\\r.Bak", "read-only older copy");
    SetFileAttributesW(W(folder + "\\r.Bak").c_str(), FILE_ATTRIBUTE_READONLY);
    HANDLE held = CreateFileW(W(folder + "\\u.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const auto dialogs = Run(Paths(folder, {"r.txt", "u.txt", "x.txt", "y.txt", "z.txt"}));
    CloseHandle(held);

    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"x.txt", "y.txt", "z.txt"}));
    EXPECT_EQ(ReadBytes(folder + "\\r.Bak"), "read-only older copy");
    EXPECT_EQ(ReadBytes(folder + "\\u.txt"), "u.txt");
    EXPECT_FALSE(Exists(folder + "\\u.Bak"));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_NE(dialogs[0].caption, "Tailswap") << "the shell's confirmation first";
    const std::string& text = dialogs[1].text;
    EXPECT_EQ(dialogs[1].caption, "Tailswap");
    EXPECT_NE(text.find("5 個のファイルのうち 3 個を変換しました"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "\\r.txt\n    → 変換先が読み取り専用です"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "\\u.txt\n    → ほかのプログラムが使用中です"), std::string::npos) << text;
    EXPECT_EQ(text.find("x.txt"), std::string::npos) << text;

    // A full success says nothing but the shell's question.
    wt::EmptyTrash();
    WriteBytes(folder + "\\w.txt", "w");
    const auto quiet = Run(Paths(folder, {"u.txt", "w.txt"}));
    EXPECT_EQ(quiet.size(), 1u);
    EXPECT_TRUE(SkipBoxes(quiet).empty());
}

// The program in a folder that takes no files: a read-only bind mount of `store`, through
// which the test still changes what the program sees.
TEST_F(BatchSafety, SettingsMoveToTheUserWhereTheProgramsFolderCannotBeWritten) {
    wchar_t appData[MAX_PATH] = L"";
    ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH), 0u);
    const std::string userCopy = wt::U8(appData) + "\\Tailswap\\Tailswap.INI";
    const std::string userJournal = wt::U8(appData) + "\\Tailswap\\Tailswap.UNDO";
    DeleteFileW(W(userCopy).c_str());
    DeleteFileW(W(userJournal).c_str());
    const std::string store = dir + "\\store", program = dir + "\\program", files = dir + "\\files";
    wt::MakeDirectory(store);
    wt::MakeDirectory(program);
    wt::MakeDirectory(files);
    CopyFileW(W(exe).c_str(), W(store + "\\Tailswap.exe").c_str(), FALSE);
    WriteBytes(store + "\\Tailswap.INI", "[Option]\r\nMaskType=2\r\nMaskName2=Old\r\n");
    ASSERT_TRUE(Shell("mount --bind '" + UnixPath(store) + "' '" + UnixPath(program) + "' && mount -o remount,ro,bind '" +
                      UnixPath(program) + "'"));
    struct Finally {
        std::function<void()> run;
        ~Finally() { run(); }
    } unmount{[&] { Shell("umount '" + UnixPath(program) + "'"); }};
    ASSERT_FALSE(CreateDirectoryW(W(program + "\\probe").c_str(), nullptr)) << "the folder is writable";

    WriteBytes(files + "\\a.txt", "a");
    auto run = [&](const std::string& path) {
        wt::Process started(program + "\\Tailswap.exe", {path}, files);
        wt::DialogAnswerer answerer(started.Id(), IDYES);
        EXPECT_EQ(started.WaitExit(kRunTimeout), 0);
        return answerer.Seen();
    };
    const auto first = run(files + "\\a.txt");
    EXPECT_EQ(ReadBytes(files + "\\a.Old"), "a");
    EXPECT_EQ(first.size(), 1u) << "only the shell's question, no settings error";
    EXPECT_TRUE(SkipBoxes(first).empty()) << SkipBoxes(first)[0].text;
    EXPECT_EQ(wt::IniValue(userCopy, "Option", "MaskType"), "2");
    EXPECT_EQ(wt::IniValue(userCopy, "Option", "MaskName2"), "Old");
    // The batch is kept for its undo where the settings go.
    EXPECT_NE(ReadBytes(userJournal).find(files + "\\a.txt"), std::string::npos);
    EXPECT_FALSE(Exists(store + "\\Tailswap.UNDO"));

    // Beside the program the first slot is chosen now; the user's copy still says the second.
    WriteBytes(store + "\\Tailswap.INI", "[Option]\r\nMaskType=1\r\nMaskName2=Old\r\n");
    WriteBytes(files + "\\b.txt", "b");
    const auto second = run(files + "\\b.txt");
    EXPECT_EQ(ReadBytes(files + "\\b.Old"), "b") << "the user's copy was not read";
    EXPECT_FALSE(Exists(files + "\\b.Bak"));
    EXPECT_TRUE(SkipBoxes(second).empty());
    EXPECT_EQ(ReadBytes(store + "\\Tailswap.INI"), "[Option]\r\nMaskType=1\r\nMaskName2=Old\r\n");
    EXPECT_NE(ReadBytes(userJournal).find(files + "\\b.txt"), std::string::npos) << "the next batch replaces it";
    DeleteFileW(W(userCopy).c_str());

    // A program in a folder that can be written keeps its settings beside itself.
    WriteBytes(files + "\\c.txt", "c");
    Run({files + "\\c.txt"});
    EXPECT_EQ(wt::IniValue(ini, "Option", "MaskName1"), "Bak");
    EXPECT_FALSE(Exists(userCopy));
    EXPECT_NE(ReadBytes(dir + "\\Tailswap.UNDO").find(files + "\\c.txt"), std::string::npos);
    EXPECT_NE(ReadBytes(userJournal).find(files + "\\b.txt"), std::string::npos)
        << "another program's journal in the user's folder was removed";
}

}  // namespace
