// The copy's temporary file, seen from outside the program: it never outlives a copy, also
// where the program is killed midway; none is made for a target the batch refuses; and where a
// folder keeps it against the program's will, the box names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::UnixPath;
using wt::W;
using wt::WriteBytes;

constexpr DWORD kRunTimeout = 60000;

// The size of each temporary file of the program's in `folder`, by name.
std::map<std::string, ULONGLONG> Temporaries(const std::string& folder) {
    std::map<std::string, ULONGLONG> found;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(W(folder + "\\~ts*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        found[wt::U8(data.cFileName)] = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

class TemporaryCopy : public wt::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        folder = dir + "\\files";
        wt::MakeDirectory(folder);
    }
    // A file of `megabytes` MiB of zeros, made by the system's own tool.
    void BigFile(const std::string& name, int megabytes) {
        ASSERT_TRUE(wt::UnixShell("head -c " + std::to_string(megabytes) + "M /dev/zero > '" + UnixPath(folder) + "/" +
                                  name + "'"));
    }
    // Runs the program on `args` to its end, answering every dialog with Yes; `whileRunning` is
    // called every few milliseconds until it ends.
    std::vector<wt::SeenDialog> Run(const std::vector<std::string>& args, const std::function<void()>& whileRunning) {
        wt::Process program(exe, args, dir);
        wt::DialogAnswerer answerer(program.Id(), IDYES);
        while (program.Running()) {
            whileRunning();
            Sleep(2);
        }
        EXPECT_EQ(program.WaitExit(kRunTimeout), 0);
        return answerer.Seen();
    }
    std::string folder;
};

TEST_F(TemporaryCopy, AProgramKilledMidwayThroughACopyLeavesNoTemporaryFile) {
    WriteBytes(ini, "[Option]\r\nCopyType=2\r\n");  // copy mode: no question before the copy
    BigFile("big-killed-midway.txt", 600);
    // A watcher of its own, outside Wine: it finds the program's process by the file named only
    // on its command line, then kill -9s it as soon as a temporary file has bytes.
    const std::string watcher = dir + "\\watch.sh";
    WriteBytes(dir + "\\needle", folder + "\\big-killed-midway.txt\n");
    WriteBytes(watcher, "cd '" + UnixPath(folder) + "' || exit 1\n"
                        "pid=\n"
                        "for i in $(seq 3000); do\n"
                        // One process a look, not one a process: a loaded machine must not let the
                        // copy end while the watcher is still looking for its program. The whole
                        // path, read from a file: another sandbox's program may convert a file of the
                        // same name, and grep's own command line must not hold what it looks for.
                        "  found=$(grep -alF -f '" + UnixPath(dir) + "/needle' /proc/[0-9]*/cmdline 2>/dev/null | head -n 1)\n"
                        "  pid=${found#/proc/}; pid=${pid%/cmdline}\n"
                        "  [ -n \"$pid\" ] && break\n"
                        "  sleep 0.01\n"
                        "done\n"
                        "while kill -0 \"$pid\" 2>/dev/null; do\n"
                        "  for f in ./~ts*.tmp; do\n"
                        "    [ -s \"$f\" ] && kill -9 \"$pid\" && echo killed > '" + UnixPath(dir) + "/killed' && exit 0\n"
                        "  done\n"
                        "done\n");
    // Ahead of everything else on the machine: a loaded one must not let the copy end unwatched.
    wt::Process watch("C:\\windows\\system32\\start.exe", {"/unix", "/usr/bin/nice", "-n", "-15", "/bin/sh", UnixPath(watcher)},
                      dir);
    watch.WaitExit(10000);

    wt::Process program(exe, {folder + "\\big-killed-midway.txt"}, dir);
    std::map<std::string, ULONGLONG> seen;
    while (program.Running()) {
        for (const auto& [name, size] : Temporaries(folder)) seen[name] = std::max(seen[name], size);
        Sleep(2);
    }
    ASSERT_TRUE(Exists(dir + "\\killed")) << "the program ended before the watcher killed it";
    ASSERT_FALSE(Exists(folder + "\\big-killed-midway.Bak")) << "the copy was complete before the kill";
    // The system removes the file once the process's handles are closed: give that a moment.
    for (int i = 0; i < 500 && !Temporaries(folder).empty(); ++i) Sleep(10);
    EXPECT_TRUE(Temporaries(folder).empty()) << "a temporary file stays: " << Temporaries(folder).begin()->first;
    EXPECT_EQ(wt::NamesIn(folder), (std::set<std::string>{"big-killed-midway.txt"}));
}

TEST_F(TemporaryCopy, ANamedOlderTargetStartsNoCopy) {
    WriteBytes(ini, "[Option]\r\nMaskName1=Bak\r\n");
    BigFile("r.txt", 50);
    WriteBytes(folder + "\\r.Bak", "the older copy");
    std::set<std::string> seen;
    const auto dialogs = Run({folder + "\\r.txt", folder + "\\r.Bak"}, [&] {
        for (const auto& entry : Temporaries(folder)) seen.insert(entry.first);
    });

    EXPECT_TRUE(seen.empty()) << "a temporary file appeared: " << *seen.begin();
    EXPECT_EQ(ReadBytes(folder + "\\r.Bak"), "the older copy");
    EXPECT_EQ(wt::NamesIn(folder), (std::set<std::string>{"r.txt", "r.Bak"}));
    ASSERT_EQ(dialogs.size(), 1u) << "the box of the files left, and no question";
    EXPECT_NE(dialogs[0].text.find(folder + "\\r.txt\n    → 指定した別のファイルと同じファイルです"), std::string::npos)
        << dialogs[0].text;
}

// A new name longer than a file system takes is told as such, before any copy is begun.
TEST_F(TemporaryCopy, ANewNameTooLongStartsNoCopyAndIsToldSo) {
    WriteBytes(ini, "[Option]\r\nMaskName1=Bakery\r\n");
    const std::string stem = folder + "\\" + std::string(250, 'n');
    WriteBytes(stem + ".t", "long");
    std::set<std::string> seen;
    const auto dialogs = Run({stem + ".t"}, [&] {
        for (const auto& entry : Temporaries(folder)) seen.insert(entry.first);
    });

    EXPECT_TRUE(seen.empty()) << "a temporary file appeared: " << *seen.begin();
    EXPECT_EQ(ReadBytes(stem + ".t"), "long");
    EXPECT_EQ(wt::NamesIn(folder).size(), 1u);
    EXPECT_TRUE(wt::TrashedNames().empty());
    ASSERT_EQ(dialogs.size(), 1u) << "the box of the files left, and no question";
    EXPECT_NE(dialogs[0].text.find(stem + ".t\n    → 新しい名前が長すぎます (255 文字まで)"), std::string::npos)
        << dialogs[0].text;
}

// A folder that takes new files but refuses their removal (the append-only attribute of the
// Linux file system, set by root): the program's temporary file stays, and the box names it.
TEST_F(TemporaryCopy, ATemporaryFileTheFolderKeepsIsNamedInTheBox) {
    WriteBytes(ini, "[Option]\r\nMaskName1=Bak\r\n");
    WriteBytes(folder + "\\a.txt", "a");
    ASSERT_TRUE(wt::UnixShell("chattr +a '" + UnixPath(folder) + "'")) << "the folder cannot be made append-only";
    struct Finally {
        std::string path;
        ~Finally() { wt::UnixShell("chattr -a '" + path + "'"); }
    } unlock{UnixPath(folder)};

    const auto dialogs = Run({folder + "\\a.txt"}, [] {});

    EXPECT_EQ(ReadBytes(folder + "\\a.txt"), "a");
    EXPECT_FALSE(Exists(folder + "\\a.Bak"));
    EXPECT_TRUE(wt::TrashedNames().empty());
    const auto left = Temporaries(folder);
    ASSERT_EQ(left.size(), 1u) << "the folder did not keep the temporary file";
    const std::string temporary = folder + "\\" + left.begin()->first;
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].text.find(folder + "\\a.txt\n    → コピーできず、一時ファイル " + temporary + " を削除できませんでした"),
              std::string::npos)
        << dialogs[0].text;
}

}  // namespace
