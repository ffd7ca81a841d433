#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "ConversionEngine.h"

namespace {

using Paths = std::vector<std::string>;

// A file system of names, and a log of everything the engine asks of the window.
class FakeHost : public RunHost {
public:
    std::set<std::string> files;
    std::set<std::string> folders;
    std::set<std::string> refusedTargets;
    std::map<std::string, std::string> copies;  // target -> source
    std::vector<Paths> recycled;
    std::vector<std::string> log;
    std::function<void()> onMessages;  // what arrives while the engine lets messages through

    bool IsFolder(const std::string& path) override { return folders.count(path) || !files.count(path); }
    bool CopyFileTo(const std::string& source, const std::string& target) override {
        log.push_back("copy " + source + " > " + target);
        if (refusedTargets.count(target)) return false;
        copies[target] = source;
        files.insert(target);
        return true;
    }
    void RecycleFiles(const Paths& paths) override { recycled.push_back(paths); log.push_back("recycle"); }
    void ShowProgress(const std::string& text) override { log.push_back("progress " + text); }
    void ShowBusy(bool busy) override { log.push_back(busy ? "busy" : "idle"); }
    void ProcessMessages() override {
        if (!onMessages) return;
        auto handler = std::move(onMessages);
        onMessages = nullptr;
        handler();
    }
    void Wait(unsigned ms) override { log.push_back("wait " + std::to_string(ms)); }
    void CloseMainWindow() override { log.push_back("close"); }
};

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        state.MaskName1 = "Bak";
        state.ApplySelectedSlot();
        host.files = {"C:\\d\\a.txt", "C:\\d\\b.doc", "C:\\d\\c.Bak"};
        host.folders = {"C:\\d\\sub"};
    }
    ConversionState state;
    FakeHost host;
    ConversionEngine engine{state, host};
};

TEST_F(Engine, CommandLineRunCopiesRecyclesOnceThenCloses) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\a.txt", "C:\\d\\b.doc"}));
    engine.RunCommandLine();
    const std::vector<std::string> expected = {
        "busy",
        "progress C:\\d\\a.txt", "wait 200", "copy C:\\d\\a.txt > C:\\d\\a.Bak",
        "progress C:\\d\\b.doc", "wait 200", "copy C:\\d\\b.doc > C:\\d\\b.Bak",
        "recycle", "wait 1000", "progress ", "idle", "wait 1000", "close"};
    EXPECT_EQ(host.log, expected);
    ASSERT_EQ(host.recycled.size(), 1u);
    EXPECT_EQ(host.recycled[0], (Paths{"C:\\d\\a.txt", "C:\\d\\b.doc"}));
    EXPECT_TRUE(state.DeleteList.empty());
}

TEST_F(Engine, ArgumentsWithoutBackslashCountButAreNotTaken) {
    ASSERT_TRUE(engine.TakeCommandLine({"-x", "C:\\d\\a.txt", "a.txt"}));
    EXPECT_EQ(state.ParamFileCount, 3);
    EXPECT_EQ(state.ParamFile, (Paths{"", "", "C:\\d\\a.txt", ""}));
    EXPECT_FALSE(engine.TakeCommandLine({}));
}

TEST_F(Engine, TakesEveryArgumentOfALongCommandLine) {
    Paths args(12000, "x");
    args.back() = "C:\\d\\a.txt";
    ASSERT_TRUE(engine.TakeCommandLine(args));
    EXPECT_EQ(state.ParamFileCount, 12000);
    engine.RunCommandLine();
    EXPECT_EQ(host.copies.count("C:\\d\\a.Bak"), 1u);
}

TEST_F(Engine, SkipsFoldersMissingAndEmptyPathsSilently) {
    engine.RunDrop({"C:\\d\\sub", "C:\\d\\gone.txt", "", "C:\\d\\a.txt"});
    EXPECT_EQ(host.copies, (std::map<std::string, std::string>{{"C:\\d\\a.Bak", "C:\\d\\a.txt"}}));
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}}));
    for (const std::string& line : host.log) EXPECT_EQ(line.find("gone"), std::string::npos) << line;
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 0);
}

TEST_F(Engine, CopyModeQueuesNothingAndNeverRecycles) {
    for (int copyType : {ConversionState::kCopy, 0, 7}) {
        state.CopyType = copyType;
        host.recycled.clear();
        engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
        EXPECT_TRUE(host.recycled.empty()) << "CopyType " << copyType;
        EXPECT_EQ(host.copies.size(), 2u);
    }
}

TEST_F(Engine, KeepsSourcesWhoseCopyDidNotHappen) {
    host.refusedTargets = {"C:\\d\\a.Bak"};  // the copy fails
    host.files.insert("C:\\d\\e.txt");
    host.files.insert("C:\\d\\e.doc");  // e.txt and e.doc both go to e.Bak
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\c.Bak", "C:\\d\\e.txt", "C:\\d\\e.doc", "C:\\d\\b.doc"});
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\d\\e.txt", "C:\\d\\b.doc"}}));
    EXPECT_EQ(host.copies.at("C:\\d\\e.Bak"), "C:\\d\\e.txt");
    // The file that already carries the extension is not copied onto itself.
    for (const std::string& line : host.log) EXPECT_EQ(line.find("copy C:\\d\\c.Bak"), std::string::npos);
}

TEST_F(Engine, SameFileIsComparedWithoutCase) {
    host.files.insert("C:\\d\\x.BAK");
    engine.RunDrop({"C:\\d\\x.BAK"});
    EXPECT_TRUE(host.copies.empty());
    EXPECT_TRUE(host.recycled.empty());
}

TEST_F(Engine, APathWithSemicolonsIsRecycledWhole) {
    host.files.insert("C:\\x;y\\a;b.txt");
    engine.RunDrop({"C:\\x;y\\a;b.txt", "C:\\d\\a.txt"});
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\x;y\\a;b.txt", "C:\\d\\a.txt"}}));
}

TEST_F(Engine, NothingQueuedMeansNoShellDeletion) {
    engine.RunDrop({"C:\\d\\sub", "C:\\d\\c.Bak"});
    EXPECT_TRUE(host.recycled.empty());
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "recycle"), 0);
}

TEST_F(Engine, EmptyExtensionEndsTheNameInADot) {
    state.MaskExt.clear();
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(host.copies.count("C:\\d\\a."), 1u);
}

TEST_F(Engine, ADropDuringARunWaitsForItAndKeepsItsQueue) {
    host.onMessages = [&] { engine.RunDrop({"C:\\d\\b.doc"}); };
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_FALSE(engine.Running());
}

TEST_F(Engine, ADropDuringTheCommandLineRunIsConvertedBeforeTheClose) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\a.txt"}));
    host.onMessages = [&] { engine.RunDrop({"C:\\d\\b.doc"}); };
    engine.RunCommandLine();
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_EQ(host.log.back(), "close");
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "close"), 1);
}

TEST_F(Engine, TheStartupRunDuringADropRunsAfterItAndCloses) {
    ASSERT_TRUE(engine.TakeCommandLine({"C:\\d\\b.doc"}));
    host.onMessages = [&] { engine.RunCommandLine(); };
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\d\\a.txt"}, {"C:\\d\\b.doc"}}));
    EXPECT_EQ(host.log.back(), "close");
}

TEST_F(Engine, ARunKeepsTheExtensionAndMethodItStartedWith) {
    state.MaskName2 = "Old";
    host.onMessages = [&] {
        state.MaskExt = "Old";
        state.CopyType = ConversionState::kCopy;
    };
    engine.RunDrop({"C:\\d\\a.txt", "C:\\d\\b.doc"});
    EXPECT_EQ(host.copies.count("C:\\d\\b.Bak"), 1u);
    EXPECT_EQ(host.recycled, (std::vector<Paths>{{"C:\\d\\a.txt", "C:\\d\\b.doc"}}));
    host.recycled.clear();
    engine.RunDrop({"C:\\d\\a.txt"});
    EXPECT_EQ(host.copies.count("C:\\d\\a.Old"), 1u);
    EXPECT_TRUE(host.recycled.empty());
}

TEST(ConversionStateTest, SelectedSlotGivesTheExtension) {
    ConversionState state;
    state.MaskName1 = "Bak";
    state.MaskName3 = "";
    for (auto [type, ext] : std::vector<std::pair<int, std::string>>{{1, "Bak"}, {3, ""}, {7, ""}, {0, ""}}) {
        state.MaskExt = "stale";
        state.MaskType = type;
        state.ApplySelectedSlot();
        EXPECT_EQ(state.MaskExt, ext) << "MaskType " << type;
    }
}

}  // namespace
