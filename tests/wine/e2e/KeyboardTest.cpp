// The program from the keyboard alone, as its user presses the keys.
#include "WineTest.h"

namespace {

class Keyboard : public wt::ProgramFolderTest {};

// The window opens with the focus on 終了, and a focused push button is the one Enter presses.
TEST_F(Keyboard, EnterAsTheWindowOpensEndsTheProgram) {
    wt::Process program(exe, {}, dir);
    const HWND window = program.WaitMainWindow(30000);
    ASSERT_NE(window, nullptr) << "no main window";
    // Pressed through the system's input, as the other end-to-end tests press keys: the X focus
    // that a synthesized press would move stays where the window manager put it.
    for (int waited = 0; GetForegroundWindow() != window && waited < 10000; waited += 50) {
        SetForegroundWindow(window);
        Sleep(50);
    }
    ASSERT_EQ(GetForegroundWindow(), window) << "the window never came to the front";
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    EXPECT_EQ(program.WaitExit(30000), 0) << "Enter left the window open";
    if (program.Running()) PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace
