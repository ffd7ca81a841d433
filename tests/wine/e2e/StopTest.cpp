// A Send To run the user stops: the program completes the files done, tells every file not
// reached (a later start's too) and closes as a command-line run does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "WineTest.h"

namespace {

using wt::Exists;
using wt::ReadBytes;
using wt::Within;

constexpr DWORD kStart = 30000;
constexpr DWORD kRunTimeout = 120000;
const char kStopQuestion[] = "変換を中止しますか?";
const char kStopped[] = "中止したため変換していません";

// What the count beside the busy animation shows: the file in work and the run's files; 0 of 0
// where it shows none.
struct Count {
    int current = 0, total = 0;
};

Count CountOf(HWND main) {
    static const std::regex shape("(\\d+) / (\\d+)");
    for (const wt::Child& c : wt::ChildrenOf(main)) {
        std::smatch m;
        if (c.cls == "Static" && c.visible && std::regex_match(c.text, m, shape)) {
            return {std::atoi(m[1].str().c_str()), std::atoi(m[2].str().c_str())};
        }
    }
    return {};
}

HWND CloseButtonOf(HWND main) {
    for (const wt::Child& c : wt::ChildrenOf(main)) {
        if (c.cls == "Button") return c.hwnd;
    }
    return nullptr;
}

class StopRun : public wt::ProgramFolderTest {
protected:
    std::vector<std::string> MakeFiles(const std::string& stem, int count) {
        std::vector<std::string> paths;
        for (int n = 0; n < count; ++n) {
            paths.push_back(dir + "\\" + stem + std::to_string(100 + n) + ".txt");
            wt::WriteBytes(paths.back(), stem + " " + std::to_string(n));
        }
        return paths;
    }
    static std::string Bak(const std::string& path) { return path.substr(0, path.size() - 4) + ".Bak"; }
    // The stop's question Yes, the shell's Yes, the box OK; each dialog kept.
    static int Answer(const wt::SeenDialog& d) {
        if (d.text.find(kStopQuestion) != std::string::npos) return IDYES;
        return d.caption == "Tailswap" ? IDOK : IDYES;
    }
    static const wt::SeenDialog* BoxWith(const std::vector<wt::SeenDialog>& seen, const std::string& text) {
        for (const wt::SeenDialog& d : seen) {
            if (d.text.find(text) != std::string::npos) return &d;
        }
        return nullptr;
    }
};

TEST_F(StopRun, TheCloseButtonStopsACommandLineRunAndTheProgramEndsWithItsSettingsWritten) {
    DeleteFileW(wt::W(ini).c_str());
    const std::vector<std::string> paths = MakeFiles("f", 30);
    wt::Process program(exe, paths, dir);
    wt::DialogAnswerer answerer(program.Id(), Answer);
    const HWND window = program.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Within(kRunTimeout, [&] { return CountOf(window).current >= 5; }));
    EXPECT_EQ(CountOf(window).total, 30);
    PostMessageW(CloseButtonOf(window), BM_CLICK, 0, 0);
    EXPECT_EQ(program.WaitExit(kRunTimeout), 0) << "the stopped command-line run did not close by itself";

    int done = 0;
    for (const std::string& path : paths) done += Exists(Bak(path));
    EXPECT_GE(done, 5);
    EXPECT_LT(done, 30) << "the stop came too late to leave anything";
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE(paths[n]);
        EXPECT_EQ(Exists(paths[n]), n >= done) << "the files done first, every later one untouched";
        EXPECT_EQ(Exists(Bak(paths[n])), n < done);
    }
    EXPECT_EQ(wt::TrashedNames().size(), static_cast<std::size_t>(done));
    const std::vector<wt::SeenDialog> seen = answerer.Seen();
    ASSERT_NE(BoxWith(seen, kStopQuestion), nullptr);
    const wt::SeenDialog* box = BoxWith(seen, kStopped);
    ASSERT_NE(box, nullptr) << "the box naming the files not reached";
    EXPECT_NE(box->text.find("30 個のファイルのうち " + std::to_string(done) + " 個を変換しました。"), std::string::npos)
        << box->text;
    EXPECT_EQ(wt::IniKeys(ini, "Main"), (std::vector<std::string>{"Top", "Left"})) << "the settings were written";
    EXPECT_EQ(wt::IniValue(ini, "Option", "MaskName1"), "Bak");
}

// The later start's files join the count, and after the stop they are named in the box with the
// running batch's files not reached: none is dropped untold.
TEST_F(StopRun, AHandOverWaitingBehindAStoppedBatchIsToldNotDropped) {
    const std::vector<std::string> first = MakeFiles("f", 60);
    const std::vector<std::string> later = MakeFiles("s", 3);
    wt::Process running(exe, first, dir);
    wt::DialogAnswerer answerer(running.Id(), Answer);
    const HWND window = running.WaitMainWindow(kStart);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Within(kStart, [&] { return CountOf(window).current >= 1; }));
    wt::Process second(exe, later, dir);
    EXPECT_EQ(second.WaitExit(kRunTimeout), 0) << "handed over";
    ASSERT_TRUE(Exists(first.back())) << "the run ended before the hand-over came";
    EXPECT_TRUE(Within(kStart, [&] { return CountOf(window).total == 63; })) << "the handed-over files join the run's count";
    // Near the end, so that the box names every file not reached (it names ten).
    ASSERT_TRUE(Within(kRunTimeout, [&] { return CountOf(window).current >= 56; }));
    PostMessageW(CloseButtonOf(window), BM_CLICK, 0, 0);
    EXPECT_EQ(running.WaitExit(kRunTimeout), 0);

    for (const std::string& path : later) {
        EXPECT_EQ(ReadBytes(path), "s " + std::to_string(&path - later.data())) << path;
        EXPECT_FALSE(Exists(Bak(path))) << path;
    }
    const std::vector<wt::SeenDialog> seen = answerer.Seen();
    const wt::SeenDialog* box = BoxWith(seen, kStopped);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->text.find("63 個のファイルのうち"), std::string::npos) << box->text;
    for (const std::string& path : later) {
        EXPECT_NE(box->text.find(path + "\n    → " + kStopped), std::string::npos) << path << " in " << box->text;
    }
}

}  // namespace
