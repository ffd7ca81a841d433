// The guard object the entry holds: the first holder of a name runs, later ones end, and the
// name is free again once the holder is gone.
#include <gtest/gtest.h>

#include <memory>

#include "InstanceGuard.h"

namespace {

TEST(InstanceGuardObject, OnlyTheFirstHolderOfANameRunsUntilItIsGone) {
    const std::wstring name = L"TailswapGuardTest-" + std::to_wstring(GetCurrentProcessId());
    auto first = std::make_unique<InstanceGuard>(name);
    EXPECT_TRUE(first->First());
    {
        const InstanceGuard second(name);
        EXPECT_FALSE(second.First());
    }
    EXPECT_TRUE(InstanceGuard(name + L"-other").First()) << "another name is another instance";
    const InstanceGuard third(name);
    EXPECT_FALSE(third.First()) << "a second start's ending does not free the name";
    first.reset();
    EXPECT_TRUE(InstanceGuard(name).First()) << "free again once the first has gone";
}

TEST(InstanceGuardObject, IsNamedAfterTheProgramFileWithoutItsFolder) {
    EXPECT_EQ(InstanceGuard::NameOfThisProgram(), L"ui_tests.exe");
}

}  // namespace
