// Files dropped on the open window are converted at once; the window stays.
#include <shlobj.h>

#include <functional>
#include <iostream>

#include "Application.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

// Each test gets a new folder and an emptied trash, so the counts of trashed names cover that
// test's sources alone.
class Drop : public UiTest {
protected:
    void SetUp() override {
        dir = wt::NewTestFolder();
        wt::EmptyTrash();
    }
    // Sent, not posted: the call returns only after the window has handled the drop, so a test can
    // check files and dialogs on the next line.
    void DropFiles(const std::vector<std::string>& paths) {
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    }
    std::string dir;
};

TEST_F(Drop, ConvertsFilesSkipsFoldersAndLeavesTheWindowOpen) {
    Start("");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::MakeDirectory(dir + "\\sub");
    // A path longer than 254 characters, still within what the A functions take.
    std::string deep = dir;
    // Each pass adds 41 characters, a backslash and 40 letters, and makes that folder before going
    // deeper. The loop ends with a length from 200 to 240, which leaves room for a file name.
    while (deep.size() < 200) {
        deep += "\\" + std::string(40, 'd');
        wt::MakeDirectory(deep);
    }
    // The 5 stands for the backslash and ".txt". With a folder path of 210 characters, 43 letters
    // are added: 210 + 1 + 43 + 4 = 258.
    const std::string longName = deep + "\\" + std::string(258 - deep.size() - 5, 'n') + ".txt";
    ASSERT_EQ(longName.size(), 258u);
    wt::WriteBytes(longName, "long");
    // What a path cut at 254 characters would name.
    const std::string cut = longName.substr(0, 254);
    // The cut takes off exactly the four characters of ".txt", so this is a real neighbour in the
    // same folder. If the path were shortened on the way, this file would be converted instead,
    // and its bytes are checked below.
    wt::WriteBytes(cut, "not dropped");

    wt::DialogAnswerer answerer(0, IDYES);
    DropFiles({dir + "\\sub", dir + "\\a.txt", longName, dir + "\\gone.txt"});

    EXPECT_TRUE(IsWindowVisible(main->Handle()));
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Bak"), "alpha");
    EXPECT_EQ(wt::ReadBytes(longName.substr(0, longName.size() - 4) + ".Bak"), "long");
    EXPECT_FALSE(wt::Exists(dir + "\\a.txt"));
    EXPECT_FALSE(wt::Exists(longName));
    EXPECT_EQ(wt::ReadBytes(cut), "not dropped");
    EXPECT_FALSE(wt::Exists(dir + "\\sub.Bak"));
    // The shell's question, then the box naming the folder and the missing file.
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].caption, "Tailswap");
    // The two converted sources, a.txt and the long name; the folder and the missing file add
    // nothing.
    EXPECT_EQ(wt::TrashedNames().size(), 2u);
    EXPECT_EQ(main->Label6.Text(), "");
    EXPECT_FALSE(main->Animate1.Visible());
}

TEST_F(Drop, NamesWindowsWouldRewriteAreLeftAndTheLookAlikesKept) {
    Start("");
    const std::string verbatim = "\\\\?\\" + dir;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.txt", "look-alike a"}, {"a.txt.", "named a"}, {"b.txt", "look-alike b"},
        {"b.txt ", "named b"},     {"e.txt", "look-alike e"}, {"e.txt.", "named e"}};
    for (const auto& [name, bytes] : files) wt::WriteBytes(verbatim + "\\" + name, bytes);
    // Makes sure that the pair really exists as two files; otherwise the checks below would prove
    // nothing.
    ASSERT_EQ(wt::ReadBytes(verbatim + "\\a.txt."), "named a");

    wt::DialogAnswerer answerer(0, IDYES);
    // The first two paths come in plain form, which Windows would resolve to the look-alikes, and
    // the third in verbatim form.
    DropFiles({dir + "\\a.txt.", dir + "\\b.txt ", verbatim + "\\e.txt."});

    for (const auto& [name, bytes] : files) EXPECT_EQ(wt::ReadBytes(verbatim + "\\" + name), bytes) << name;
    for (const char* copy : {"a.Bak", "a.txt.Bak", "b.Bak", "e.Bak"}) {
        EXPECT_FALSE(wt::Exists(verbatim + "\\" + copy)) << copy;
    }
    EXPECT_TRUE(wt::TrashedNames().empty());
    // The only box is the report of 0 out of 3 files. With nothing converted there are no sources
    // to recycle, so the shell asks nothing.
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_NE(answerer.Seen()[0].text.find("3 個のファイルのうち 0 個を変換しました"), std::string::npos);
    EXPECT_TRUE(IsWindow(main->Handle()));
}

// A copy made by an earlier drop of the same window is not replaced by another file's copy: its
// source is in the Recycle Bin only.
TEST_F(Drop, ALaterDropWhoseCopyWouldReplaceAnEarlierDropsCopyIsLeftAndTold) {
    Start("");
    wt::WriteBytes(dir + "\\a.txt", "the text");
    wt::WriteBytes(dir + "\\a.doc", "the document");
    wt::DialogAnswerer answerer(0, IDYES);
    DropFiles({dir + "\\a.txt"});
    DropFiles({dir + "\\a.doc"});

    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Bak"), "the text");
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.doc"), "the document");
    EXPECT_EQ(wt::TrashedNames(), std::vector<std::string>{"a.txt"});
    ASSERT_EQ(answerer.Seen().size(), 2u) << "the first drop's question, the second drop's box";
    EXPECT_EQ(answerer.Seen()[1].caption, "Tailswap");
    EXPECT_NE(answerer.Seen()[1].text.find(dir + "\\a.doc\n    → 変換先は、先に別のファイルから作ったコピーです"),
              std::string::npos)
        << answerer.Seen()[1].text;
}

// The shell's question is the window's own: over it, and the window takes no input meanwhile.
TEST_F(Drop, TheShellsQuestionBelongsToTheWindow) {
    Start("");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    HWND owner = nullptr;
    bool windowEnabled = true;
    wt::DialogAnswerer answerer(0, IDYES, [&] {
        for (HWND dialog : wt::WindowsOf(GetCurrentProcessId(), "#32770")) owner = GetWindow(dialog, GW_OWNER);
        windowEnabled = IsWindowEnabled(main->Handle()) != FALSE;
    });
    DropFiles({dir + "\\a.txt"});
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(owner, main->Handle());
    EXPECT_FALSE(windowEnabled);
    EXPECT_EQ(wt::TrashedNames(), std::vector<std::string>{"a.txt"});
}

TEST_F(Drop, CopyModeAsksNothingAndKeepsTheSources) {
    Start("[Option]\r\nCopyType=2\r\nMaskType=2\r\nMaskName2=Old\r\n");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::DialogAnswerer answerer(0, IDNO);
    DropFiles({dir + "\\a.txt"});
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Old"), "alpha");
    EXPECT_TRUE(wt::Exists(dir + "\\a.txt"));
    // The answerer is there to record: a recycle question, even one answered No, would leave an
    // entry here.
    EXPECT_TRUE(answerer.Seen().empty());
}

TEST_F(Drop, ACloseDuringARunWaitsUntilTheSourcesAreRecycled) {
    Start("");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::WriteBytes(dir + "\\b.txt", "beta");
    wt::DialogAnswerer answerer(0, IDYES);
    // Arrives while the run lets messages through.
    PostMessageW(main->Handle(), WM_CLOSE, 0, 0);
    // The sent drop is handled ahead of the close already waiting in the queue, so the close is
    // met only when the run itself pumps messages.
    DropFiles({dir + "\\a.txt", dir + "\\b.txt"});
    EXPECT_EQ(wt::ReadBytes(dir + "\\b.Bak"), "beta");
    EXPECT_FALSE(wt::Exists(dir + "\\a.txt"));
    EXPECT_FALSE(wt::Exists(dir + "\\b.txt"));
    EXPECT_FALSE(IsWindow(main->Handle())) << "the close was carried out after the run";
    EXPECT_EQ(wt::IniValue(settingsPath, "Option", "MaskName1"), "Bak");
}

TEST_F(Drop, OnlyTheDroppedFilesAreConvertedWhateverTheirNames) {
    Start("");
    for (const wt::NamesCase& c : wt::NamesCases()) {
        const wt::LaidOutCase laid = wt::LayOut(dir, c);
        const std::vector<std::string>& paths = laid.paths;

        // The progress line shows the real name of the last file while the shell asks.
        std::string progress;
        {
            // The label has to be read while the question is up, since it is empty again once a
            // run is over. The inner block ends this answerer before the next case makes its own.
            wt::DialogAnswerer answerer(0, IDYES, [&] { progress = wt::WindowTextOf(main->Label6.Handle()); });
            DropFiles(paths);
            EXPECT_EQ(answerer.Seen().size(), 1u) << c.what;
        }
        EXPECT_EQ(progress, paths.back()) << c.what;
        wt::ExpectOnlyTheNamedFilesConverted(laid.folder, c, laid.before);
        EXPECT_TRUE(IsWindow(main->Handle()));
    }
}


// A right-to-left override in a name would turn the rest of its line around: "report", the
// override, "fdp.exe" would read "reportexe.pdf". The window spells such characters out.
TEST_F(Drop, ANameCannotDisguiseItselfWhereItIsShown) {
    Start("");
    const std::string rlo = "\u202E";
    const std::string file = dir + "\\report" + rlo + "fdp.exe", folder = dir + "\\sub" + rlo + "dir";
    wt::WriteBytes(file, "report");
    wt::MakeDirectory(folder);
    std::string progress;
    wt::DialogAnswerer answerer(0, IDYES, [&] {
        if (progress.empty()) progress = wt::WindowTextOf(main->Label6.Handle());
    });
    DropFiles({folder + "\\inner.txt", folder, file});
    EXPECT_EQ(progress, dir + "\\report<U+202E>fdp.exe") << "while the shell asks";
    EXPECT_EQ(wt::ReadBytes(dir + "\\report" + rlo + "fdp.Bak"), "report") << "the file itself is converted";
    ASSERT_EQ(answerer.Seen().size(), 2u);
    const std::string box = answerer.Seen()[1].text;
    EXPECT_NE(box.find(dir + "\\sub<U+202E>dir\\inner.txt\n    → 見つかりません"), std::string::npos) << box;
    EXPECT_NE(box.find(dir + "\\sub<U+202E>dir\n    → フォルダーです"), std::string::npos) << box;
    EXPECT_EQ(box.find(rlo), std::string::npos) << box;
}


// A way for the user to close the window, paired with the name that failures are reported under.
struct CloseCase {
    const char* name;
    std::function<void(TMain&)> ask;  // posted, so that it arrives while the run lets messages through
};

// The user's own closes (the button, the close box, Alt+F4) ask whether to stop the run instead.
TEST_F(Drop, EveryWayOfClosingFromOutsideDuringARunWaitsUntilTheSourcesAreRecycled) {
    const CloseCase cases[] = {
        {"WM_CLOSE from another program", [](TMain& m) { PostMessageW(m.Handle(), WM_CLOSE, 0, 0); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start("");
        const std::string sub = dir + "\\" + std::to_string(&c - cases);
        wt::MakeDirectory(sub);
        wt::WriteBytes(sub + "\\a.txt", "alpha");
        wt::WriteBytes(sub + "\\b.txt", "beta");
        {
            wt::DialogAnswerer answerer(0, IDYES);
            c.ask(*main);
            DropFiles({sub + "\\a.txt", sub + "\\b.txt"});
            EXPECT_EQ(answerer.Seen().size(), 1u) << "the shell's confirmation came";
        }
        EXPECT_EQ(wt::ReadBytes(sub + "\\b.Bak"), "beta");
        EXPECT_FALSE(wt::Exists(sub + "\\a.txt"));
        EXPECT_FALSE(wt::Exists(sub + "\\b.txt"));
        EXPECT_FALSE(IsWindow(main->Handle())) << "the close was carried out after the run";
    }
}

// A drop that the window has not yet taken when it closes is converted first.
TEST_F(Drop, ADropWaitingAtTheCloseIsConvertedBeforeTheWindowGoes) {
    Start("");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    const auto before = wt::Snapshot(dir);
    const HWND window = main->Handle();
    wt::DialogAnswerer answerer(0, IDYES);
    ASSERT_TRUE(DropAsTheShellDoes(window, {dir + "\\a.txt"}));
    main->Close();
    for (int i = 0; i < 500 && IsWindow(window); ++i) {
        TheApp().ProcessMessages();
        Sleep(10);
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(wt::BrokenPromise(dir, before, {dir + "\\a.txt"}, "Bak"), "");
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Bak"), "alpha");
}

// A command-line run's window closes by itself, about two seconds after its sources went to the
// Recycle Bin. A file dropped on it meanwhile is converted, or the drop is refused where it is
// made (the pointer shows it), never taken and then lost; the delays cover the wait after the
// run, the wait before the close and the close.
TEST_F(Drop, ADropOnACommandLineRunsWindowAsItClosesIsConvertedOrRefused) {
    const unsigned delays[] = {0, 400, 800, 1200, 1600, 2000, 2400, 2800};
    std::string outcomes;
    for (unsigned delay : delays) {
        SCOPED_TRACE("dropped " + std::to_string(delay) + " ms after the run's sources were recycled");
        Start("");
        const std::string sub = dir + "\\" + std::to_string(delay);
        wt::MakeDirectory(sub);
        wt::EmptyTrash();
        wt::WriteBytes(sub + "\\a.txt", "alpha");
        wt::WriteBytes(sub + "\\late.txt", "late");
        const auto before = wt::Snapshot(sub);
        const HWND window = main->Handle();
        bool made = false;
        {
            wt::DialogAnswerer answerer(0, IDYES);
            wt::Thread shell([&] {
                for (int i = 0; i < 1000 && wt::Exists(sub + "\\a.txt"); ++i) Sleep(5);
                Sleep(delay);
                made = DropAsTheShellDoes(window, {sub + "\\late.txt"});
            });
            RunCommandLine(*main, {sub + "\\a.txt"});
            // A close that waits for a drop made before the window stopped taking them.
            for (int i = 0; i < 1000 && IsWindow(window); ++i) {
                TheApp().ProcessMessages();
                Sleep(10);
            }
        }
        EXPECT_FALSE(IsWindow(window)) << "the window closed";
        std::vector<std::string> named = {sub + "\\a.txt"};
        if (made) named.push_back(sub + "\\late.txt");
        EXPECT_EQ(wt::BrokenPromise(sub, before, named, "Bak"), "");
        if (made) {
            EXPECT_EQ(wt::ReadBytes(sub + "\\late.Bak"), "late") << "a drop taken is converted";
        } else {
            EXPECT_EQ(wt::ReadBytes(sub + "\\late.txt"), "late") << "a drop refused changes nothing";
            EXPECT_FALSE(wt::Exists(sub + "\\late.Bak"));
        }
        outcomes += std::to_string(delay) + (made ? " ms taken, " : " ms refused, ");
    }
    std::cout << outcomes << "\n";
}

// The class layer reads the drop and hands a form its paths as UTF-8 text, each at full length.
class DropTarget : public Form {
public:
    void Create() { CreateForm("drop target", 100, 100, {"Tahoma", 12, DEFAULT_CHARSET}, nullptr, 0); }
    std::vector<std::vector<std::string>> drops;

protected:
    // Keeps one entry per drop, so the test can tell a single call with three paths from three
    // calls with one path each.
    void FormDropFiles(const std::vector<std::string>& paths) override { drops.push_back(paths); }
};

TEST(FormDrop, AFormIsHandedTheDroppedPathsAsText) {
    DropTarget target;
    target.Create();
    // Only text travels here, so the files need not exist. The second path goes past MAX_PATH and
    // holds a character that takes two UTF-16 units but four UTF-8 bytes: 310 units become 312
    // bytes, so a buffer sized by the wrong count would cut it.
    const std::vector<std::string> paths = {"C:\\José\\a.txt", "Z:\\😀\\" + std::string(300, 'n') + ".txt", "D:\\x"};
    SendMessageW(target.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    ASSERT_EQ(target.drops.size(), 1u);
    EXPECT_EQ(target.drops[0], paths);
}

}  // namespace
