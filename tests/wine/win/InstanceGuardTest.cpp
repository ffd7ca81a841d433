// The guard object the entry holds: the first holder of a name runs, later ones end, and the
// name is free again once the holder is gone. A mutex belongs to a thread, so each later start
// is played by a thread of its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "InstanceGuard.h"
#include "WineTest.h"

namespace {

void OnAnotherThread(std::function<void()> body) { wt::Thread(std::move(body)).Join(); }

bool FirstElsewhere(const std::string& name) {
    bool first = false;
    OnAnotherThread([&] { first = InstanceGuard(name).First(); });
    return first;
}

TEST(InstanceGuardObject, OnlyTheFirstHolderOfANameRunsUntilItIsGone) {
    const std::string name = "TailswapGuardTest-" + std::to_string(GetCurrentProcessId());
    auto first = std::make_unique<InstanceGuard>(name);
    EXPECT_TRUE(first->First());
    EXPECT_FALSE(FirstElsewhere(name));
    EXPECT_TRUE(FirstElsewhere(name + "-other")) << "another name is another instance";
    EXPECT_FALSE(FirstElsewhere(name)) << "a second start's ending does not free the name";
    // A later start that waits keeps the name in existence; it is free all the same.
    const HANDLE waiting = OpenMutexW(SYNCHRONIZE, FALSE, std::wstring(name.begin(), name.end()).c_str());
    ASSERT_NE(waiting, nullptr);
    first.reset();
    EXPECT_TRUE(FirstElsewhere(name)) << "free again once the first has gone";
    CloseHandle(waiting);
    // Every guard of the name is gone, the later ones too: none left its mutex behind.
    const std::wstring wide(name.begin(), name.end());
    const HANDLE left = OpenMutexW(SYNCHRONIZE, FALSE, wide.c_str());
    EXPECT_EQ(left, nullptr) << "a handle of the guard's mutex is still open";
    if (left) CloseHandle(left);
}

TEST(InstanceGuardObject, ALaterStartTakesTheNameWhenTheHolderLetsGoOrEndsWithoutDoingSo) {
    const std::string name = "TailswapGuardWait-" + std::to_string(GetCurrentProcessId());
    for (bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo ? "the holder lets go" : "the holder's thread ends holding it");
        const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::unique_ptr<InstanceGuard> abandoned;
        wt::Thread holder([&] {
            auto guard = std::make_unique<InstanceGuard>(name);
            EXPECT_TRUE(guard->First());
            SetEvent(held);
            WaitForSingleObject(go, INFINITE);
            // Kept past its thread's end: the kernel then marks the mutex abandoned.
            if (!letsGo) abandoned = std::move(guard);
        });
        bool firstAtStart = true, takenWhileHeld = true, takenWithin = false;
        OnAnotherThread([&] {
            WaitForSingleObject(held, INFINITE);
            InstanceGuard later(name);
            firstAtStart = later.First();
            takenWhileHeld = later.TakeWithin(100);
            SetEvent(go);
            takenWithin = later.TakeWithin(10000);
        });
        holder.Join();
        EXPECT_FALSE(firstAtStart);
        EXPECT_FALSE(takenWhileHeld);
        EXPECT_TRUE(takenWithin);
        // Its thread has gone: only the handle is left to close, which the destructor does not
        // know; letting go from here would fail harmlessly.
        abandoned.reset();
        CloseHandle(held);
        CloseHandle(go);
    }
}

TEST(InstanceGuardObject, ANameBeyondAsciiIsTheKernelObjectOfItsUtf16Spelling) {
    const std::string suffix = "-" + std::to_string(GetCurrentProcessId());
    const InstanceGuard guard("拡張子変換😀" + suffix);
    ASSERT_TRUE(guard.First());
    const HANDLE same = OpenMutexW(SYNCHRONIZE, FALSE, (L"拡張子変換😀" + std::wstring(suffix.begin(), suffix.end())).c_str());
    EXPECT_NE(same, nullptr);
    if (same) CloseHandle(same);
}

TEST(InstanceGuardObject, IsNamedAfterTheProgramFileWithoutItsFolder) {
    EXPECT_EQ(InstanceGuard().Name(), "ui_tests.exe");
    EXPECT_EQ(InstanceGuard("another").Name(), "another");
}

}  // namespace
