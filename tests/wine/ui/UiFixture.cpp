/*
 * Builds the program's main window in the test process and drives it with real window messages.
 * Start clears the previous window, writes the settings and journal files, then creates the form
 * and pumps messages until it reports itself started. The menu helpers read state back from the
 * system's own menus, and the drop helpers pack paths into the memory block that WM_DROPFILES
 * carries.
 */
#include "UiFixture.h"

#include <shlobj.h>

#include <cstring>

#include "Application.h"
#include "FilePath.h"
#include "Language.h"
#include "WineTest.h"

SettingsLocation SettingsAndLanguageAsTheEntryChoosesThem() {
    SettingsLocation settings = FindSettings();
    ChooseLanguage(settings.language);
    return settings;
}

void UiTest::Start(const std::string& settings, const std::string& journal) {
    // The window of an earlier Start goes before its files are deleted and replaced.
    Stop();
    settingsPath = ChangeFileExt(TheApp().ExeName(), "INI");
    journalPath = ChangeFileExt(TheApp().ExeName(), "UNDO");
    // Both files are deleted first, so an empty argument means no file instead of one left by an
    // earlier case.
    DeleteFileW(wt::W(settingsPath).c_str());
    DeleteFileW(wt::W(journalPath).c_str());
    if (!settings.empty()) wt::WriteBytes(settingsPath, settings);
    if (!journal.empty()) wt::WriteBytes(journalPath, journal);
    main = std::make_unique<TMain>(SettingsAndLanguageAsTheEntryChoosesThem());
    main->Create();
    // The test runner's own arguments are no files to convert.
    main->Timer1.SetEnabled(false);
    mask = &main->Mask;
    main->Show();
    TheApp().ProcessMessages();
    ASSERT_TRUE(WaitForStart(*main)) << "the window did not complete its start";
}

bool UiTest::WaitForStart(const TMain& form) {
    // Counts passes, not time: a message ends the 10 ms wait early, so 500 passes last at most
    // about five seconds of waiting.
    for (int waited = 0; !form.StartCompleted() && waited < 5000; waited += 10) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        TheApp().ProcessMessages();
    }
    return form.StartCompleted();
}

void UiTest::Stop() {
    // mask points into the form that main owns, so it is cleared before the form is destroyed.
    mask = nullptr;
    main.reset();
    DispatchMessagesLeft();
}

void DispatchMessagesLeft() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is removed but dropped; left queued, it would end the next message loop on this
        // thread.
        if (msg.message != WM_QUIT) DispatchMessageW(&msg);
    }
}

std::vector<std::string> UiTest::MenuTexts(HMENU menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = L"";
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        texts.push_back(info.fType & MFT_SEPARATOR ? "-" : wt::U8(text));
    }
    return texts;
}

bool UiTest::MenuChecked(HMENU menu, const MenuItem& item) {
    return (GetMenuState(menu, item.Id(), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool UiTest::InMenu(HMENU menu, const MenuItem& item) {
    // GetMenuState answers -1 when the menu holds no item of that id.
    return GetMenuState(menu, item.Id(), MF_BYCOMMAND) != static_cast<UINT>(-1);
}

void UiTest::ExpectBounds(const Control& control, const Bounds& expected, const char* name) {
    ExpectBounds(control.GetBounds(), expected, name);
}

void UiTest::ExpectBounds(const Painted& element, const Bounds& expected, const char* name) {
    ExpectBounds(element.GetBounds(), expected, name);
}

void UiTest::ExpectBounds(const Bounds& b, const Bounds& expected, const char* name) {
    EXPECT_EQ(b.left, expected.left) << name;
    EXPECT_EQ(b.top, expected.top) << name;
    if (expected.width) {
        EXPECT_EQ(b.width, expected.width) << name;
        EXPECT_EQ(b.height, expected.height) << name;
    }
}

// SendMessageW returns only after the command is handled, including any modal dialog it opens.
void UiTest::Click(const MenuItem& item) { SendMessageW(main->Handle(), WM_COMMAND, MAKEWPARAM(item.Id(), 0), 0); }

void UiTest::ClickTicking(const MenuItem& item, TIMERPROC tick) {
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, tick);
    ASSERT_NE(timer, 0u);
    Click(item);
    KillTimer(nullptr, timer);
}

HDROP MakeDrop(const std::vector<std::string>& paths) {
    std::wstring list;
    // Each path ends in a null and the list in one more: "C:\a" alone takes 6 units, 12 bytes.
    for (const std::string& p : paths) list += wt::W(p) + L'\0';
    list += L'\0';
    const std::size_t bytes = list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // Offset from the start of the block to the list, which follows the header directly.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), bytes);
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

bool DropAsTheShellDoes(HWND window, const std::vector<std::string>& paths) {
    if (!IsWindow(window) || !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return false;
    const HDROP drop = MakeDrop(paths);
    if (PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) return true;
    // A failed post leaves the block with this function, so it is freed here.
    GlobalFree(drop);
    return false;
}

void RunCommandLine(TMain& main, const std::vector<std::string>& paths) {
    main.ParamFileCount = static_cast<int>(paths.size());
    // Slot 0 stays blank and paths start at 1: two paths give a count of 2 and three entries.
    main.ParamFile.assign(1, std::string());
    main.ParamFile.insert(main.ParamFile.end(), paths.begin(), paths.end());
    main.Timer1Timer();
}
