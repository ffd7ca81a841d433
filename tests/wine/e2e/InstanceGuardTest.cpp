// One instance per program file name.
#include <gtest/gtest.h>

#include "WineTest.h"

namespace {

class InstanceGuard : public ::testing::Test {
protected:
    void SetUp() override {
        dir = wt::NewTestFolder();
        wt::WriteBytes(dir + "\\a.txt", "alpha");
    }
    std::string dir;
};

TEST_F(InstanceGuard, ASecondStartOfTheSameNameEndsAtOnceAndConvertsNothing) {
    wt::MakeDirectory(dir + "\\one");
    wt::MakeDirectory(dir + "\\two");
    wt::CopyProgramTo(dir + "\\one\\Tailswap.exe");
    wt::CopyProgramTo(dir + "\\two\\Tailswap.exe");

    wt::Process first(dir + "\\one\\Tailswap.exe", {}, dir);
    const HWND window = first.WaitMainWindow(30000);
    ASSERT_NE(window, nullptr);
    for (const char* copy : {"\\one\\Tailswap.exe", "\\two\\Tailswap.exe"}) {
        wt::Process second(dir + copy, {dir + "\\a.txt"}, dir);
        EXPECT_EQ(second.WaitExit(30000), 0) << copy;
    }
    EXPECT_FALSE(wt::Exists(dir + "\\a.Bak"));
    EXPECT_FALSE(wt::Exists(dir + "\\two\\Tailswap.INI")) << "the second start must not get as far as a window";
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(IsWindowVisible(window));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(first.WaitExit(30000), 0);

    // Once the first has ended, the name is free again.
    wt::Process again(dir + "\\two\\Tailswap.exe", {}, dir);
    EXPECT_NE(again.WaitMainWindow(30000), nullptr);
}

TEST_F(InstanceGuard, DifferentProgramNamesRunSideBySide) {
    wt::CopyProgramTo(dir + "\\Tailswap.exe");
    wt::CopyProgramTo(dir + "\\Other.exe");
    wt::Process first(dir + "\\Tailswap.exe", {}, dir);
    ASSERT_NE(first.WaitMainWindow(30000), nullptr);
    wt::Process second(dir + "\\Other.exe", {}, dir);
    EXPECT_NE(second.WaitMainWindow(30000), nullptr);
    EXPECT_TRUE(first.Running());
}

}  // namespace

namespace {

// A smoke test only: a process start under Wine is too slow to land two starts in the gap between
// opening and creating the mutex, so this passes without the check for that gap. That branch is
// decided by IsOnlyInstance, tested in the core.
TEST_F(InstanceGuard, SmokeTestStartsAtNearlyTheSameMomentLeaveOneInstance) {
    wt::CopyProgramTo(dir + "\\Tailswap.exe");
    for (int round = 0; round < 3; ++round) {
        wt::Process first(dir + "\\Tailswap.exe", {}, dir);
        wt::Process second(dir + "\\Tailswap.exe", {}, dir);
        ASSERT_TRUE(first.WaitMainWindow(30000) || second.WaitMainWindow(30000));
        // The other one ends by itself.
        for (int waited = 0; first.Running() && second.Running() && waited < 30000; waited += 50) Sleep(50);
        const std::size_t windows = wt::WindowsOf(first.Id(), "TailswapForm").size() +
                                    wt::WindowsOf(second.Id(), "TailswapForm").size();
        EXPECT_EQ(windows, 1u) << "round " << round;
        EXPECT_NE(first.Running(), second.Running()) << "round " << round;
    }
}

}  // namespace
