// The program started with paths, as Explorer's Send To starts it: it converts them with the
// stored settings and closes by itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::WriteBytes;

// Each test lays out files in a fresh situation, starts the program through Run with their paths,
// and afterwards compares the folder, the trash and the dialogs that came up. Run returns the
// dialogs only after waiting for the process, so the checks that follow it look at the final
// state. What must be seen while a question is still open is recorded in a callback and asserted
// later. A settings file has to be written before Run, because the program reads it for that
// start.
constexpr DWORD kRunTimeout = 60000;

class CommandLineRun : public wt::ProgramFolderTest {
protected:
    // Runs the program on `args` to its end, answering every dialog with `answer`.
    std::vector<wt::SeenDialog> Run(const std::vector<std::string>& args, int answer = IDYES,
                                    std::function<void(DWORD pid)> beforeAnswer = nullptr) {
        // The process starts first because the answerer needs its id.
        wt::Process program(exe, args, dir);
        const DWORD pid = program.Id();
        // The lambda adapts the callback to one without arguments by binding the process id. It
        // holds references to locals, which is sound because the answerer is declared last and so
        // destroyed before them.
        wt::DialogAnswerer answerer(pid, answer, beforeAnswer ? std::function<void()>([&] { beforeAnswer(pid); }) : nullptr);
        // An EXPECT, since a fatal ASSERT returns void and cannot be used in a function that
        // returns a value. After a failure the caller's checks still run.
        EXPECT_EQ(program.WaitExit(kRunTimeout), 0) << "the program did not close by itself with exit code 0";
        return answerer.Seen();
    }

    // Takes the bare file name without its folder and compares it exactly, including case.
    bool Trashed(const std::string& name) {
        const auto names = wt::TrashedNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(CommandLineRun, DefaultsCopyToBakRecycleBothSourcesOnceAndSaveTheSettings) {
    WriteBytes(dir + "\\a.txt", "alpha\r\n");
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after "be".
    WriteBytes(dir + "\\b.doc", std::string("be\0ta", 5));

    // While the shell asks, every copy is written, the sources are still there, and the window
    // shows the last file beside the running animation.
    bool copiesBeforeQuestion = false, sourcesBeforeQuestion = false, progressShown = false, busyShown = false;
    const auto dialogs = Run({dir + "\\a.txt", dir + "\\b.doc"}, IDYES, [&](DWORD pid) {
        copiesBeforeQuestion = Exists(dir + "\\a.Bak") && Exists(dir + "\\b.Bak");
        sourcesBeforeQuestion = Exists(dir + "\\a.txt") && Exists(dir + "\\b.doc");
        for (HWND main : wt::WindowsOf(pid, "TailswapForm")) {
            for (const wt::Child& c : wt::ChildrenOf(main)) {
                // Or-ing with the earlier value keeps a match once found, whatever children come
                // after it.
                progressShown = progressShown || (c.cls == "Static" && c.text == dir + "\\b.doc");
                busyShown = busyShown || (c.cls == "SysAnimate32" && c.visible);
            }
        }
    });
    EXPECT_TRUE(copiesBeforeQuestion);
    EXPECT_TRUE(sourcesBeforeQuestion);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(busyShown);

    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "alpha\r\n");
    EXPECT_EQ(ReadBytes(dir + "\\b.Bak"), std::string("be\0ta", 5));
    EXPECT_FALSE(Exists(dir + "\\a.txt"));
    EXPECT_FALSE(Exists(dir + "\\b.doc"));
    EXPECT_TRUE(Trashed("a.txt"));
    EXPECT_TRUE(Trashed("b.doc"));
    EXPECT_EQ(dialogs.size(), 1u) << "one confirmation for the whole batch";

    // Comparing whole vectors fixes the order of the keys too, and fails on an extra key.
    EXPECT_EQ(wt::IniKeys(ini, "Main"), (std::vector<std::string>{"Top", "Left"}));
    EXPECT_EQ(wt::IniKeys(ini, "Option"), wt::kOptionKeys);
    EXPECT_EQ(wt::IniValue(ini, "Option", "MaskName1"), "Bak");
    EXPECT_EQ(wt::IniValue(ini, "Option", "CopyType"), "1");
}

TEST_F(CommandLineRun, DeclinedConfirmationKeepsSourcesAndCopies) {
    WriteBytes(dir + "\\a.txt", "alpha");
    const auto dialogs = Run({dir + "\\a.txt"}, IDNO);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(ReadBytes(dir + "\\a.txt"), "alpha");
    // The copy was written before the question, so answering no leaves both files.
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "alpha");
    EXPECT_TRUE(wt::TrashedNames().empty());
}

// Held open without leave to delete it once its copy is made, a source cannot go to the Recycle
// Bin; Wine's shell then stops, and leaves the files after it as well. Each one left is told,
// keeps its copy beside it, and has nothing to be taken back.
TEST_F(CommandLineRun, SourcesTheShellLeavesAfterYesAreToldAndKeepTheirCopies) {
    for (const char* name : {"a.txt", "h.txt", "z.txt", "k.txt"}) WriteBytes(dir + "\\" + name, name);
    // Holds `name` from the moment its copy stands, while the shell asks.
    HANDLE held = INVALID_HANDLE_VALUE;
    const auto holdOnceCopied = [&](const std::string& name, const std::string& copy) {
        return [&, name, copy](DWORD) {
            if (held != INVALID_HANDLE_VALUE || !Exists(dir + "\\" + copy)) return;
            held = CreateFileW(wt::W(dir + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr);
        };
    };
    const auto dialogs =
        Run({dir + "\\a.txt", dir + "\\h.txt", dir + "\\z.txt"}, IDYES, holdOnceCopied("h.txt", "h.Bak"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << "h.txt was not held during the shell's question";
    CloseHandle(held);

    EXPECT_EQ(ReadBytes(dir + "\\h.txt"), "h.txt");
    EXPECT_EQ(ReadBytes(dir + "\\h.Bak"), "h.txt");
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "a.txt");
    EXPECT_TRUE(Trashed("a.txt"));
    EXPECT_FALSE(Trashed("h.txt"));
    ASSERT_FALSE(dialogs.empty());
    const wt::SeenDialog& box = dialogs.back();
    ASSERT_EQ(box.caption, "Tailswap");
    EXPECT_NE(box.text.find(dir + "\\h.txt\n    → ごみ箱に移せませんでした"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find(dir + "\\a.txt"), std::string::npos) << box.text;
    // The file after it, where the shell left it too, is told as well.
    const bool zLeft = Exists(dir + "\\z.txt");
    EXPECT_EQ(ReadBytes(dir + "\\z.Bak"), "z.txt");
    EXPECT_EQ(box.text.find(dir + "\\z.txt\n    → ごみ箱に移せませんでした") != std::string::npos, zLeft) << box.text;
    const int converted = zLeft ? 1 : 2;
    EXPECT_NE(box.text.find("3 個のファイルのうち " + std::to_string(converted) + " 個を変換しました"), std::string::npos)
        << box.text;
    // The journal tells the source the shell took as gone, and a source it left as kept beside
    // its copy, never as gone.
    const std::string journal = dir + "\\Tailswap.UNDO";
    const std::string kept = ReadBytes(journal);
    const auto told = [&](const std::string& name) {
        return kept.find("\nrecycled\t" + dir + "\\" + name + "\n") != std::string::npos;
    };
    EXPECT_TRUE(told("a.txt")) << kept;
    EXPECT_FALSE(told("h.txt")) << kept;
    EXPECT_EQ(told("z.txt"), !zLeft) << kept;

    // A batch whose only source the shell leaves converts nothing: the last batch that did stays
    // the one to take back.
    held = INVALID_HANDLE_VALUE;
    Run({dir + "\\k.txt"}, IDYES, holdOnceCopied("k.txt", "k.Bak"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << "k.txt was not held during the shell's question";
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(dir + "\\k.txt"), "k.txt");
    EXPECT_EQ(ReadBytes(dir + "\\k.Bak"), "k.txt");
    EXPECT_EQ(ReadBytes(journal), kept) << "the journal of a batch that converted nothing replaced the last one's";
}

TEST_F(CommandLineRun, CopyModeKeepsSourcesOverwritesTargetsAndAsksNothing) {
    WriteBytes(ini, "[Option]\r\nCopyType=2\r\n");
    WriteBytes(dir + "\\a.txt", "new contents");
    WriteBytes(dir + "\\a.Bak", "old contents that are longer");
    // "ソ" ends in the byte 0x5C in Shift_JIS: the dot before it still starts the extension.
    const std::string so = "ソ";
    WriteBytes(dir + "\\" + so + ".txt", "so");

    const auto dialogs = Run({dir + "\\a.txt", dir + "\\" + so + ".txt"});

    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(ReadBytes(dir + "\\a.Bak"), "new contents");
    EXPECT_EQ(ReadBytes(dir + "\\a.txt"), "new contents");
    EXPECT_EQ(ReadBytes(dir + "\\" + so + ".Bak"), "so");
    EXPECT_TRUE(Exists(dir + "\\" + so + ".txt"));
    // The older target alone goes to the trash, with its bytes.
    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"a.Bak"}));
    EXPECT_EQ(ReadBytes(wt::SandboxDir() + "\\home\\.local\\share\\Trash\\files\\a.Bak"), "old contents that are longer");
}

TEST_F(CommandLineRun, SkipsFoldersMissingPathsAndArgumentsWithoutBackslash) {
    wt::MakeDirectory(dir + "\\sub");
    WriteBytes(dir + "\\plain.txt", "taken only with a backslash");
    wt::MakeDirectory(dir + "\\x;y");
    WriteBytes(dir + "\\x;y\\b;c.doc", "semicolons");
    // Splitting the last argument at its semicolons would yield this existing file as the first
    // piece; its unchanged contents at the end rule that out.
    WriteBytes(dir + "\\x", "a fragment of the path above");

    const auto dialogs = Run({dir + "\\sub", dir + "\\gone.txt", "plain.txt", "-x", dir + "\\x;y\\b;c.doc"});

    EXPECT_FALSE(Exists(dir + "\\sub.Bak"));
    EXPECT_FALSE(Exists(dir + "\\gone.Bak"));
    EXPECT_FALSE(Exists(dir + "\\plain.Bak"));
    EXPECT_TRUE(Exists(dir + "\\plain.txt"));
    EXPECT_TRUE(wt::IsDirectory(dir + "\\sub"));
    EXPECT_EQ(ReadBytes(dir + "\\x;y\\b;c.Bak"), "semicolons");
    EXPECT_FALSE(Exists(dir + "\\x;y\\b;c.doc"));
    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"b;c.doc"}));
    EXPECT_EQ(ReadBytes(dir + "\\x"), "a fragment of the path above");
    // The shell's question, then the box naming the folder and the missing file; the arguments
    // that were never taken as paths are not among them.
    ASSERT_EQ(dialogs.size(), 2u);
    // The size assertion has already ended the test on any other count, so index 1 is valid here.
    EXPECT_EQ(dialogs[1].caption, "Tailswap");
    // Three arguments count as files: the folder, the missing file and the one with semicolons,
    // which alone is converted. "plain.txt" and "-x" stay out of the total.
    EXPECT_NE(dialogs[1].text.find("3 個のファイルのうち 1 個を変換しました"), std::string::npos) << dialogs[1].text;
    EXPECT_NE(dialogs[1].text.find(dir + "\\sub\n    → フォルダーです"), std::string::npos) << dialogs[1].text;
    EXPECT_NE(dialogs[1].text.find(dir + "\\gone.txt\n    → 見つかりません"), std::string::npos) << dialogs[1].text;
}

TEST_F(CommandLineRun, SourcesWithoutTheirOwnCopyAreNotRecycled) {
    WriteBytes(dir + "\\a.txt", "copy fails: a.Bak is a folder");
    wt::MakeDirectory(dir + "\\a.Bak");
    // Differs from the target extension "Bak" only in case, so it has to be recognised regardless
    // of case.
    WriteBytes(dir + "\\c.BAK", "already carries the extension");
    WriteBytes(dir + "\\e.txt", "first source for e.Bak");
    // Both e files map to e.Bak. The first argument gets the copy, and recycling this second one
    // would lose its contents.
    WriteBytes(dir + "\\e.doc", "second source for e.Bak");
    WriteBytes(dir + "\\f.txt", "plain");

    Run({dir + "\\a.txt", dir + "\\c.BAK", dir + "\\e.txt", dir + "\\e.doc", dir + "\\f.txt"});

    EXPECT_EQ(ReadBytes(dir + "\\a.txt"), "copy fails: a.Bak is a folder");
    EXPECT_EQ(ReadBytes(dir + "\\c.BAK"), "already carries the extension");
    EXPECT_EQ(ReadBytes(dir + "\\e.Bak"), "first source for e.Bak");
    EXPECT_EQ(ReadBytes(dir + "\\e.doc"), "second source for e.Bak");
    EXPECT_EQ(ReadBytes(dir + "\\f.Bak"), "plain");
    // Of five sources only the two with a copy of their own are listed; the exact comparison also
    // catches any extra entry.
    EXPECT_EQ(wt::TrashedNames(), (std::vector<std::string>{"e.txt", "f.txt"}));
}

TEST_F(CommandLineRun, NothingQueuedMeansNoConfirmation) {
    wt::MakeDirectory(dir + "\\sub");
    const auto dialogs = Run({dir + "\\sub", dir + "\\gone.txt"});
    // Only the program's own word on what it left.
    ASSERT_EQ(dialogs.size(), 1u);
    // The caption tells the program's own box from the shell's question, which the count of one
    // alone would not.
    EXPECT_EQ(dialogs[0].caption, "Tailswap");
}

}  // namespace
