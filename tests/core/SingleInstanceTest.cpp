#include <gtest/gtest.h>

#include "SingleInstance.h"

namespace {

struct GuardCase {
    const char* name;
    bool openedExisting;
    GuardCreation creation;
    bool onlyInstance;
};

TEST(IsOnlyInstance, EndsWheneverAnotherStartHoldsTheName) {
    const GuardCase cases[] = {
        {"nothing there, created", false, GuardCreation::New, true},
        {"another instance found by name", true, GuardCreation::New, false},
        {"created, but another start made it first", false, GuardCreation::AlreadyThere, false},
        {"found by name and already there", true, GuardCreation::AlreadyThere, false},
        {"creation failed: runs unguarded", false, GuardCreation::Failed, true},
        {"found by name, creation failed", true, GuardCreation::Failed, false},
    };
    for (const GuardCase& c : cases) {
        EXPECT_EQ(IsOnlyInstance(c.openedExisting, c.creation), c.onlyInstance) << c.name;
    }
}

}  // namespace
