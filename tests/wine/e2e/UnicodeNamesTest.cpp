// Names as people write them today, handed over by the command line: only the files named are
// converted and recycled, whatever the ANSI code page can hold; and the program works from a
// folder whose name that code page cannot hold.
#include <gtest/gtest.h>

#include "WineTest.h"

namespace {

class UnicodeNames : public wt::ProgramFolderTest {
protected:
    // Runs the program on `args` to its end answering Yes; `whileAsked` runs while the shell asks.
    void Run(const std::vector<std::string>& args, std::function<void(DWORD pid)> whileAsked = nullptr) {
        wt::Process program(exe, args, dir);
        const DWORD pid = program.Id();
        wt::DialogAnswerer answerer(pid, IDYES, whileAsked ? std::function<void()>([&] { whileAsked(pid); }) : nullptr);
        EXPECT_EQ(program.WaitExit(60000), 0) << "the program did not close by itself";
    }
};

TEST_F(UnicodeNames, OnlyTheNamedFilesAreConvertedAndRecycled) {
    for (const wt::NamesCase& c : wt::NamesCases()) {
        const wt::LaidOutCase laid = wt::LayOut(dir, c);
        const std::vector<std::string>& args = laid.paths;

        // The progress line shows the real name of the last file while the shell asks.
        std::string progress;
        Run(args, [&](DWORD pid) {
            for (HWND main : wt::WindowsOf(pid, "TailswapForm")) {
                for (const wt::Child& child : wt::ChildrenOf(main)) {
                    if (child.cls == "Static" && child.text == args.back()) progress = child.text;
                }
            }
        });
        EXPECT_EQ(progress, args.back()) << c.what;
        wt::ExpectOnlyTheNamedFilesConverted(laid.folder, c, laid.before);
    }
}

TEST_F(UnicodeNames, ASourcePathOf300CharactersIsConverted) {
    std::string folder = dir + "\\long";
    wt::MakeDirectory(folder);
    const std::size_t wanted = 300 - std::string("\\é.txt").size() + 1;  // "é" is one character, two bytes
    // Stop one short, so that the last folder's name is never empty, whatever the sandbox's depth.
    while (wt::W(folder).size() + 62 < wanted) {
        folder += "\\" + std::string(60, 'd');
        wt::MakeDirectory(folder);
    }
    folder += "\\" + std::string(wanted - wt::W(folder).size() - 1, 'e');
    wt::MakeDirectory(folder);
    const std::string source = folder + "\\é.txt";
    ASSERT_EQ(wt::W(source).size(), 300u);
    wt::WriteBytes(source, "far down");
    const auto before = wt::Snapshot(folder);

    Run({source});

    EXPECT_EQ(wt::ReadBytes(folder + "\\é.Bak"), "far down");
    // The shell takes it into the Recycle Bin or leaves it where it was: never lost.
    EXPECT_EQ(wt::BrokenPromise(folder, before, {source}, "Bak"), "");
}

// A settings file as every earlier build wrote it: code page 932 bytes.
const std::string kOldSettings =
    "[Main]\r\nTop=60\r\nLeft=50\r\n[Option]\r\nMaskType=2\r\nMaskName1=Bak\r\n"
    "MaskName2=\x95\x5C\x83\x5C\r\nMaskName3=\r\nMaskName4=\r\nMaskName5=\r\nCopyType=2\r\n";

TEST_F(UnicodeNames, AProgramInAFolderOutsideTheCodePageKeepsItsSettingsBesideIt) {
    for (const char* folderName : {"José", "😀 Tools"}) {
        SCOPED_TRACE(folderName);
        const std::string home = dir + "\\" + folderName;
        wt::MakeDirectory(home);
        const std::string program = home + "\\Tailswap.exe", settings = home + "\\Tailswap.INI";
        wt::CopyProgramTo(program);
        wt::WriteBytes(settings, kOldSettings);
        wt::WriteBytes(home + "\\a.txt", "alpha");

        // Slot 2 ("表ソ") in copy mode, as the old file says.
        wt::Process run(program, {home + "\\a.txt"}, home);
        wt::DialogAnswerer answerer(run.Id(), IDOK);
        ASSERT_EQ(run.WaitExit(60000), 0);
        EXPECT_TRUE(answerer.Seen().empty()) << "a message: " << answerer.Seen().front().text;
        EXPECT_EQ(wt::ReadBytes(home + "\\a.表ソ"), "alpha");
        EXPECT_EQ(wt::ReadBytes(home + "\\a.txt"), "alpha");

        // Rewritten in the same code page with the same values.
        const std::string written = wt::ReadBytes(settings);
        EXPECT_NE(written.find("MaskName2=\x95\x5C\x83\x5C\r\n"), std::string::npos) << written;
        EXPECT_NE(written.find("Left=50\r\n"), std::string::npos) << written;
        EXPECT_NE(written.find("CopyType=2\r\n"), std::string::npos) << written;
        EXPECT_EQ(wt::IniValue(settings, "Option", "MaskName2"), "表ソ");
    }
}

}  // namespace
