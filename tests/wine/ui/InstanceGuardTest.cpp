// The guard object the entry holds: the first holder of a name runs, later ones end, and the
// name is free again once the holder is gone.
#include <gtest/gtest.h>

#include <memory>

#include "InstanceGuard.h"

namespace {

TEST(InstanceGuardObject, OnlyTheFirstHolderOfANameRunsUntilItIsGone) {
    const std::string name = "TailswapGuardTest-" + std::to_string(GetCurrentProcessId());
    auto first = std::make_unique<InstanceGuard>(name);
    EXPECT_TRUE(first->First());
    {
        const InstanceGuard second(name);
        EXPECT_FALSE(second.First());
    }
    EXPECT_TRUE(InstanceGuard(name + "-other").First()) << "another name is another instance";
    const InstanceGuard third(name);
    EXPECT_FALSE(third.First()) << "a second start's ending does not free the name";
    first.reset();
    EXPECT_TRUE(InstanceGuard(name).First()) << "free again once the first has gone";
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
    EXPECT_EQ(InstanceGuard::NameOfThisProgram(), "ui_tests.exe");
}

}  // namespace
