// A file that already stands under a copy's name, as a user meets it in replace mode: it goes to
// the trash with its bytes just before the copy takes its name, without a question of its own;
// where the trash cannot take it, it and its source stay, and the box tells why.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::UnixPath;
using wt::WriteBytes;

constexpr DWORD kRunTimeout = 60000;
const char kKeptReason[] = "変換先の名前の既存のファイルをごみ箱に移せないため、そのままにしました";

class OlderTarget : public wt::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        WriteBytes(ini, "[Option]\r\nMaskName1=Bak\r\n");
        trash = UnixPath(wt::SandboxDir()) + "/home/.local/share/Trash";
    }
    // Runs the program on `paths` to its end, answering every dialog with Yes.
    std::vector<wt::SeenDialog> Run(const std::vector<std::string>& paths) {
        wt::Process program(exe, paths, dir);
        wt::DialogAnswerer answerer(program.Id(), IDYES);
        EXPECT_EQ(program.WaitExit(kRunTimeout), 0);
        return answerer.Seen();
    }
    std::string trash;  // the sandbox's trash, as a Unix path

    // Leaves the sandbox without a trash until the value goes: a file stands where its folder
    // was, which Wine cannot make again (a missing folder it would).
    struct NoTrash {
        explicit NoTrash(const std::string& trash) : trash(trash) {
            made = wt::UnixShell("mv '" + trash + "' '" + trash + ".away' && touch '" + trash + "'");
        }
        ~NoTrash() { wt::UnixShell("rm -f '" + trash + "' && mv '" + trash + ".away' '" + trash + "'"); }
        std::string trash;
        bool made = false;
    };
};

TEST_F(OlderTarget, GoesToTheTrashWithItsBytesAndTheCopyTakesItsName) {
    const std::string folder = dir + "\\files";
    wt::MakeDirectory(folder);
    for (const char* name : {"r.txt", "s.txt", "t.txt"}) WriteBytes(folder + "\\" + name, std::string("new ") + name);
    WriteBytes(folder + "\\r.Bak", "last week's backup");
    const auto before = wt::Snapshot(folder);
    const std::vector<std::string> named = {folder + "\\r.txt", folder + "\\s.txt", folder + "\\t.txt"};

    const auto dialogs = Run(named);

    EXPECT_EQ(dialogs.size(), 1u) << "the shell's one question about the sources, nothing else";
    EXPECT_EQ(ReadBytes(folder + "\\r.Bak"), "new r.txt");
    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"r.Bak", "r.txt", "s.txt", "t.txt"}));
    EXPECT_EQ(ReadBytes(wt::WindowsPath(trash) + "\\files\\r.Bak"), "last week's backup");
    EXPECT_EQ(wt::NamesIn(folder), (std::set<std::string>{"r.Bak", "s.Bak", "t.Bak"}));
    EXPECT_EQ(wt::BrokenPromise(folder, before, named, "Bak"), "");
}

// The trash folder cannot be made for this run: in its place stands a file.
TEST_F(OlderTarget, WhereTheTrashIsMissingItAndItsSourceStay) {
    const std::string folder = dir + "\\files";
    wt::MakeDirectory(folder);
    WriteBytes(folder + "\\r.txt", "new");
    WriteBytes(folder + "\\r.Bak", "last week's backup");
    const NoTrash noTrash(trash);
    ASSERT_TRUE(noTrash.made);

    const auto dialogs = Run({folder + "\\r.txt"});

    EXPECT_EQ(ReadBytes(folder + "\\r.Bak"), "last week's backup");
    EXPECT_EQ(ReadBytes(folder + "\\r.txt"), "new");
    EXPECT_EQ(wt::NamesIn(folder), (std::set<std::string>{"r.txt", "r.Bak"}));
    ASSERT_EQ(dialogs.size(), 1u) << "the box of the file left, and no question";
    EXPECT_NE(dialogs[0].text.find(folder + "\\r.txt\n    → " + kKeptReason), std::string::npos) << dialogs[0].text;
}

// Without a trash the shell would ask to delete the batch's sources for good, and a Yes would
// leave them nowhere: each source stays beside its copy, and the box tells it, with no question.
TEST_F(OlderTarget, WhereTheTrashIsMissingTheSourcesStayBesideTheirCopies) {
    const std::string folder = dir + "\\files";
    wt::MakeDirectory(folder);
    WriteBytes(folder + "\\a.txt", "a");
    WriteBytes(folder + "\\b.txt", "b");
    const NoTrash noTrash(trash);
    ASSERT_TRUE(noTrash.made);

    const auto dialogs = Run({folder + "\\a.txt", folder + "\\b.txt"});

    EXPECT_EQ(ReadBytes(folder + "\\a.txt"), "a");
    EXPECT_EQ(ReadBytes(folder + "\\b.txt"), "b");
    EXPECT_EQ(ReadBytes(folder + "\\a.Bak"), "a");
    EXPECT_EQ(ReadBytes(folder + "\\b.Bak"), "b");
    ASSERT_EQ(dialogs.size(), 1u) << "the box of the files left, and no question";
    for (const char* name : {"a.txt", "b.txt"}) {
        EXPECT_NE(dialogs[0].text.find(folder + "\\" + name + "\n    → ごみ箱に移せませんでした"), std::string::npos)
            << dialogs[0].text;
    }
}

// A folder on a file system of its own, which the trash on the root one takes a file from only
// as a copy: the file is deleted from its folder as it would be for good where no trash takes
// it, without a word, and the program cannot tell the two apart.
TEST_F(OlderTarget, WhereTheShellWouldDeleteItForGoodItAndItsSourceStay) {
    const std::string folder = dir + "\\tmpfs";
    wt::MakeDirectory(folder);
    ASSERT_TRUE(wt::UnixShell("mount -t tmpfs -o size=4m tmpfs '" + UnixPath(folder) + "'"));
    struct Finally {
        std::string path;
        ~Finally() { wt::UnixShell("umount '" + path + "'"); }
    } unmount{UnixPath(folder)};
    WriteBytes(folder + "\\r.txt", "new");
    WriteBytes(folder + "\\r.Bak", "last week's backup");

    const auto dialogs = Run({folder + "\\r.txt"});

    EXPECT_EQ(ReadBytes(folder + "\\r.Bak"), "last week's backup");
    EXPECT_EQ(ReadBytes(folder + "\\r.txt"), "new");
    EXPECT_EQ(wt::NamesIn(folder), (std::set<std::string>{"r.txt", "r.Bak"}));
    ASSERT_EQ(dialogs.size(), 1u) << "the box of the file left, and no question";
    EXPECT_NE(dialogs[0].text.find(folder + "\\r.txt\n    → " + kKeptReason), std::string::npos) << dialogs[0].text;
}

}  // namespace
