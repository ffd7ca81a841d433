// Batches that could lose a file, run as Send To runs them (replace mode, the shell's question
// answered Yes), judged on disk and in the sandbox's trash: every named file is in place with
// its bytes, or its complete copy stands beside it and it is in the trash; no other file
// changes, except an existing target of a named file; nothing else appears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::W;
using wt::WriteBytes;

constexpr DWORD kRunTimeout = 60000;

using Files = std::map<std::string, std::string>;  // name in the folder -> bytes

Files FilesIn(const std::string& dir) {
    Files files;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(W(dir + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        const std::string name = wt::U8(found.cFileName);
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files[name] = ReadBytes(dir + "\\" + name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return files;
}

std::string Folded(const std::string& name) {
    std::wstring wide = W(name);
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return wt::U8(wide);
}

// The file name a named path's copy gets: its name with the extension replaced.
std::string TargetName(const std::string& name, const std::string& ext) {
    return name.substr(0, name.rfind('.')) + "." + ext;
}

// What a batch promises, for the files of one folder. `named` are the names of the files the
// batch named (one file may be named under several names), `gone` those the test removed.
std::string BrokenPromise(const Files& before, const Files& after, const std::vector<std::string>& trashed,
                          const std::vector<std::vector<std::string>>& named, const std::string& ext,
                          const std::set<std::string>& gone = {}) {
    std::map<std::string, std::set<std::string>> allowed;  // folded target name -> bytes it may hold
    std::set<std::string> namedNames;
    for (const auto& names : named) {
        for (const std::string& name : names) {
            namedNames.insert(Folded(name));
            allowed[Folded(TargetName(name, ext))].insert(before.at(name));
        }
    }
    const auto find = [](const Files& files, const std::string& name) {
        for (const auto& [n, bytes] : files) {
            if (Folded(n) == Folded(name)) return files.find(n);
        }
        return files.end();
    };
    for (const auto& names : named) {
        if (gone.count(names[0])) continue;
        const std::string& bytes = before.at(names[0]);
        bool inPlace = false, recycled = false;
        for (const std::string& name : names) {
            const auto now = find(after, name);
            if (now != after.end() && now->second != bytes) return name + ": named, changed in place";
            inPlace = inPlace || now != after.end();
            recycled = recycled || std::count(trashed.begin(), trashed.end(), name) != 0;
        }
        if (!inPlace && !recycled) return names[0] + ": named, neither in place nor in the trash";
        if (inPlace) continue;
        bool copied = false;
        for (const std::string& name : names) {
            const auto copy = find(after, TargetName(name, ext));
            copied = copied || (copy != after.end() && copy->second == bytes);
        }
        if (!copied) return names[0] + ": recycled without its complete copy";
    }
    for (const auto& [name, bytes] : before) {
        if (namedNames.count(Folded(name)) || gone.count(name)) continue;
        const auto now = find(after, name);
        if (now == after.end()) return name + ": not named, vanished";
        const auto target = allowed.find(Folded(name));
        if (now->second != bytes && (target == allowed.end() || !target->second.count(now->second))) {
            return name + ": not named, changed";
        }
    }
    for (const auto& [name, bytes] : after) {
        if (find(before, name) != before.end()) continue;
        const auto target = allowed.find(Folded(name));
        if (target == allowed.end() || !target->second.count(bytes)) return name + ": appeared, not a copy of a named file";
    }
    return std::string();
}

std::string ShortName(const std::string& path) {
    wchar_t shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameW(W(path).c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    const std::string text = wt::U8(shortPath);
    return text.substr(text.rfind('\\') + 1);
}

class BatchSafety : public wt::ProgramFolderTest {
protected:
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
    // Each argument, with the names it stands for (a short name or a link: more than one).
    std::vector<std::vector<std::string>> named;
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
        {"full-width letters", {{"ａ.txt", "a txt"}, {"Ａ.doc", "A doc"}}, {{"ａ.txt"}, {"Ａ.doc"}},
         [](const std::string& f) { return Paths(f, {"ａ.txt", "Ａ.doc"}); }, {"ａ.txt"}},
        {"Greek letters", {{"α.txt", "alpha"}, {"Α.doc", "ALPHA"}}, {{"α.txt"}, {"Α.doc"}},
         [](const std::string& f) { return Paths(f, {"α.txt", "Α.doc"}); }, {"α.txt"}},
        {"a dot spelling", {{"x.txt", "x txt"}, {"x.doc", "x doc"}}, {{"x.txt"}, {"x.doc"}},
         [](const std::string& f) { return Paths(f, {"x.txt", ".\\x.doc"}); }, {"x.txt"}},
        {"a short name beside its long name", {{"a long name.text", "long"}}, {{"a long name.text"}},
         [](const std::string& f) {
             const std::string shortName = ShortName(f + "\\a long name.text");
             EXPECT_NE(shortName, "") << "no short name";
             EXPECT_NE(shortName, "a long name.text");
             return Paths(f, {"a long name.text", shortName});
         },
         {"a long name.text"}},
        {"a hard link beside its file", {{"f.txt", "linked"}}, {{"f.txt", "h.doc"}},
         [](const std::string& f) { return Paths(f, {"f.txt", "h.doc"}); }, {"f.txt"}, "Bak", {{"h.doc", "f.txt"}}},
        {"a named older target, source first", {{"r.txt", "new"}, {"r.Bak", "older"}}, {{"r.txt"}, {"r.Bak"}},
         [](const std::string& f) { return Paths(f, {"r.txt", "r.Bak"}); }, {}},
        {"a named older target, target first", {{"r.txt", "new"}, {"r.Bak", "older"}}, {{"r.Bak"}, {"r.txt"}},
         [](const std::string& f) { return Paths(f, {"r.Bak", "r.txt"}); }, {}},
        {"a slot text with a backslash", {{"a.txt", "a"}, {"b.doc", "b"}, {"x", "there before"}},
         {{"a.txt"}, {"b.doc"}}, [](const std::string& f) { return Paths(f, {"a.txt", "b.doc"}); }, {}, "\\..\\x"},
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
        const Files before = FilesIn(folder);

        const auto dialogs = Run(c.args(folder));

        auto trashed = wt::TrashedNames();
        std::sort(trashed.begin(), trashed.end());
        EXPECT_EQ(trashed, c.trashed);
        EXPECT_EQ(dialogs.size(), c.trashed.empty() ? 0u : 1u);
        EXPECT_EQ(BrokenPromise(before, FilesIn(folder), trashed, c.named, c.slot), "");
    }
}

TEST_F(BatchSafety, ASourceThatVanishesBeforeItsTurnIsSkipped) {
    const std::string folder = dir + "\\files";
    wt::MakeDirectory(folder);
    WriteBytes(folder + "\\a.txt", "a");
    WriteBytes(folder + "\\b.doc", "b");
    WriteBytes(folder + "\\c.txt", "c");
    const Files before = FilesIn(folder);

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
    auto trashed = wt::TrashedNames();
    std::sort(trashed.begin(), trashed.end());
    EXPECT_EQ(trashed, (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(BrokenPromise(before, FilesIn(folder), trashed, {{"a.txt"}, {"b.doc"}, {"c.txt"}}, "Bak", {"b.doc"}), "");
}

// A file system of its own, mounted in the test's folder and then filled: runs a Unix shell
// script through Wine's start /unix, as root in the sandbox.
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

    // Z:\a\b -> /a/b
    static std::string UnixPath(const std::string& windowsPath) {
        std::string path = windowsPath.substr(2);
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }

    bool Shell(const std::string& command) {
        const std::string script = dir + "\\script.sh", done = dir + "\\script.rc";
        DeleteFileW(W(done).c_str());
        WriteBytes(script, command + "\necho $? > '" + UnixPath(done) + "'\n");
        wt::Process start("C:\\windows\\system32\\start.exe", {"/wait", "/unix", "/bin/sh", UnixPath(script)}, dir);
        start.WaitExit(30000);
        for (int i = 0; i < 300 && !Exists(done); ++i) Sleep(10);
        const bool ok = Exists(done) && ReadBytes(done) == "0\n";
        DeleteFileW(W(script).c_str());
        DeleteFileW(W(done).c_str());
        return ok;
    }

    std::string full, unixFull;
    bool mounted = false;
};

TEST_F(FullDisk, AFailedCopyLeavesNothingAndTheOlderTargetKeepsItsBytes) {
    WriteBytes(full + "\\big.txt", std::string(2 * 1024 * 1024, 'b'));
    WriteBytes(full + "\\small.txt", "");
    WriteBytes(full + "\\big.Bak", "the older copy");
    ASSERT_TRUE(Shell("dd if=/dev/zero of='" + unixFull + "/filler' bs=4096 2>/dev/null; test -s '" + unixFull +
                      "/filler'"));
    const Files before = FilesIn(full);

    Run(Paths(full, {"big.txt", "small.txt"}));

    // Compared without printing: a cut-short copy would fill the report.
    EXPECT_TRUE(ReadBytes(full + "\\big.txt") == std::string(2 * 1024 * 1024, 'b'));
    const std::string older = ReadBytes(full + "\\big.Bak");
    EXPECT_TRUE(older == "the older copy") << "big.Bak now holds " << older.size() << " bytes";
    const Files after = FilesIn(full);
    const std::vector<std::string> trashed = wt::TrashedNames();
    const std::string broken = BrokenPromise(before, after, trashed, {{"big.txt"}, {"small.txt"}}, "Bak");
    EXPECT_TRUE(broken.empty()) << broken.substr(0, 200);
    // The empty file's copy needs no room: it is complete.
    EXPECT_EQ(after.count("small.Bak"), 1u);
}

}  // namespace
