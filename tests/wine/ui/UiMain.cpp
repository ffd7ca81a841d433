/*
 * Initializes the application object that the tests share, then runs them.
 */
#include <gtest/gtest.h>

#include "Application.h"

int main(int argc, char** argv) {
    TheApp().Initialize(GetModuleHandleW(nullptr));
    TheApp().SetTitle("Tailswap");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
