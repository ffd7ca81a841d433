#pragma once
// The main window and its slot dialog created in this process, as the entry creates them, on a
// settings file that the test writes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainForm.h"
#include "MaskForm.h"

// The settings found and the language chosen from them, as the entry does before it makes the
// main window on them.
SettingsLocation SettingsAndLanguageAsTheEntryChoosesThem();

// A shell drop of UTF-16 paths, as Explorer hands it over; the window that takes it frees it.
HDROP MakeDrop(const std::vector<std::string>& paths);
// Drops `paths` on `window` from any thread as the shell does: only while the window takes
// drops (else the pointer shows the drop refused and nothing is sent); true when it was made.
bool DropAsTheShellDoes(HWND window, const std::vector<std::string>& paths);
// The command-line run on `paths`, as the start-up timer starts it.
void RunCommandLine(TMain& main, const std::vector<std::string>& paths);
// Dispatches what is waiting for this thread's windows, those destroyed among them, but a quit.
void DispatchMessagesLeft();

class UiTest : public ::testing::Test {
protected:
    // Creates the forms afresh, also where a case of a table made them before, on `settings` and
    // the undo journal `journal` beside the test program (none where empty), and lets the window
    // complete its start as the program's loop does.
    void Start(const std::string& settings, const std::string& journal = std::string());
    // Lets messages through until the window has made what it makes once it is up.
    static bool WaitForStart(const TMain& form);
    // Destroys the forms and the messages left for them; also when the test ends.
    void Stop();
    ~UiTest() override { Stop(); }

    // What the menu shows, item by item ("-" for a separator), as the system holds it.
    static std::vector<std::string> MenuTexts(HMENU menu);
    static bool MenuChecked(HMENU menu, const MenuItem& item);
    static bool InMenu(HMENU menu, const MenuItem& item);
    // A control's or painted element's place on its window; a width of 0 leaves the size unchecked (sized to text).
    static void ExpectBounds(const Control& control, const Bounds& expected, const char* name);
    static void ExpectBounds(const Painted& element, const Bounds& expected, const char* name);
    // Clicks a menu item the way the system reports it.
    void Click(const MenuItem& item);
    // The same with `tick` called every 50 ms meanwhile by a thread timer made before the click:
    // its first ticks come in the main window's loop, the later ones in the loop of a modal
    // dialog the click opens.
    void ClickTicking(const MenuItem& item, TIMERPROC tick);
    HMENU SlotMenu() { return main->Menu_op1.Submenu()->Handle(); }
    HMENU MethodMenu() { return main->Menu_op2.Submenu()->Handle(); }

    std::string settingsPath, journalPath;
    std::unique_ptr<TMain> main;
    TMask* mask = nullptr;  // the main window's slot dialog

private:
    static void ExpectBounds(const Bounds& actual, const Bounds& expected, const char* name);
};
