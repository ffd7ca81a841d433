// The main window: its layout, its menus built from the settings, and the choices made there.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "AddressRecorder.h"
#include "AppException.h"
#include "FilePath.h"
#include "Application.h"
#include "UiFixture.h"
#include "WineTest.h"
#include "resource.h"

namespace {

using Texts = std::vector<std::string>;

// One row of stored settings and what the menus must show for it. slotMenu is the whole expected
// menu in order, with "-" for a separator.
struct MenuCase {
    const char* name;
    std::string settings;
    Texts slotMenu;
    int checkedSlot;  // 0: none of the visible ones
    bool moveChecked, copyChecked;
    std::string maskExt;
};

class MainWindow : public UiTest {};

TEST_F(MainWindow, MenusFollowTheStoredSettings) {
    // In the second row slot 3 is selected but has no name, so its item is not in the menu, no
    // visible slot is checked and MaskExt stays empty; CopyType=0 checks neither method. In the
    // third row A&B appears as A&&B, since a menu takes a single & as the mark of an access key,
    // while MaskExt keeps the text as typed.
    const MenuCase cases[] = {
        {"defaults", "", {"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)"}, 1, true, false, "Bak"},
        {"slot 3 selected but empty, method 0",
         "[Option]\r\nMaskType=3\r\nMaskName2=Zip\r\nCopyType=0\r\n",
         {"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)", "Zipで置き換え(ｺﾋﾟｰ)"}, 0, false, false, ""},
        {"ampersand shown as typed, copy",
         "[Option]\r\nMaskType=2\r\nMaskName2=A&B\r\nMaskName5=Five\r\nCopyType=2\r\n",
         {"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)", "A&&Bで置き換え(ｺﾋﾟｰ)", "Fiveで置き換え(ｺﾋﾟｰ)"}, 2, false, true, "A&B"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.settings);
        EXPECT_EQ(MenuTexts(SlotMenu()), c.slotMenu);
        for (int n = 1; n <= 5; ++n) {
            const MenuItem& item = *main->SlotItem(n);
            // An unnamed slot has no item in the menu to read a check mark from. In the second
            // row, for example, slots 3 to 5 are passed over and slots 1 and 2 must both be
            // unchecked.
            if (InMenu(SlotMenu(), item)) {
                EXPECT_EQ(MenuChecked(SlotMenu(), item), n == c.checkedSlot) << "slot " << n;
            }
        }
        EXPECT_EQ(MenuChecked(MethodMenu(), main->Move_chg), c.moveChecked);
        EXPECT_EQ(MenuChecked(MethodMenu(), main->Copy_chg), c.copyChecked);
        EXPECT_EQ(main->MaskExt, c.maskExt);
        // These three menus do not depend on the settings, so every row expects the same texts.
        EXPECT_EQ(MenuTexts(MethodMenu()), (Texts{"置き換え(元ﾃﾞｰﾀは削除)", "ｺﾋﾟｰ(元ﾃﾞｰﾀは残す)"}));
        EXPECT_EQ(MenuTexts(main->N1.Submenu()->Handle()), (Texts{"ﾃﾞｨｽｸﾄｯﾌﾟにｼｮｰﾄｶｯﾄ作成", "SendTo(送る)に登録", "-", "直前の変換を元に戻す\tCtrl+Z"}));
        EXPECT_EQ(MenuTexts(GetMenu(main->Handle())), (Texts{"拡張子設定", "変更方法", "その他"}));
    }
}

TEST_F(MainWindow, AHiddenSelectedSlotKeepsItsCheckMarkWhenShownAgain) {
    Start("[Option]\r\nMaskType=3\r\n");
    EXPECT_TRUE(main->Mask3.Checked());
    EXPECT_FALSE(InMenu(SlotMenu(), main->Mask3));
    // The name is changed in memory only, and RefreshSlotItems brings the menu in line with it.
    // The check mark must come from the state the item kept while hidden, and MaskExt must not
    // follow.
    main->MaskName3 = "Lzh";
    main->RefreshSlotItems();
    EXPECT_EQ(MenuTexts(SlotMenu()), (Texts{"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)", "Lzhで置き換え(ｺﾋﾟｰ)"}));
    EXPECT_TRUE(MenuChecked(SlotMenu(), main->Mask3));
    EXPECT_EQ(main->MaskExt, "") << "showing the item does not select it";
}

TEST_F(MainWindow, SelectingSlotsAndMethods) {
    Start("[Option]\r\nMaskName2=Zip\r\nMaskName4=Tar\r\n");
    Click(main->Mask4);
    EXPECT_EQ(main->MaskType, 4);
    EXPECT_EQ(main->MaskExt, "Tar");
    // Only the named slots are looked at: 1 has its default name, 2 and 4 come from the settings.
    // Slots 3 and 5 have no name and so no item.
    for (int n : {1, 2, 4}) EXPECT_EQ(MenuChecked(SlotMenu(), *main->SlotItem(n)), n == 4) << n;
    Click(main->Mask4);  // the selected one again changes nothing
    EXPECT_EQ(main->MaskType, 4);
    EXPECT_TRUE(MenuChecked(SlotMenu(), main->Mask4));

    Click(main->Copy_chg);
    EXPECT_EQ(main->CopyType, 2);
    EXPECT_TRUE(MenuChecked(MethodMenu(), main->Copy_chg));
    EXPECT_FALSE(MenuChecked(MethodMenu(), main->Move_chg));
    Click(main->Move_chg);
    EXPECT_EQ(main->CopyType, 1);
    EXPECT_TRUE(MenuChecked(MethodMenu(), main->Move_chg));
    EXPECT_FALSE(MenuChecked(MethodMenu(), main->Copy_chg));
}

struct FontFacts {
    std::string lfFaceName;
    LONG lfHeight;
    BYTE lfUnderline, lfCharSet;
};

// If GetObjectW fails, the zeroed LOGFONTW yields an empty face name and height 0, which no
// expectation here accepts.
FontFacts FontOf(HFONT font) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    return {wt::U8(lf.lfFaceName), lf.lfHeight, lf.lfUnderline, lf.lfCharSet};
}

// WM_GETFONT answers null for a window that uses the system font, so a control that was never
// given a font shows up as empty facts.
FontFacts FontOf(HWND hwnd) { return FontOf(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0))); }

// Halves are rounded down: bounds {108, 116, 75, 25} give 108 + 37 = 145 and 116 + 12 = 128.
POINT Middle(const Bounds& b) { return {b.left + b.width / 2, b.top + b.height / 2}; }

POINT OnScreen(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

// The cursor in force after the window has answered the real mouse resting at `client`.
HCURSOR CursorAt(HWND window, POINT client) {
    const POINT at = OnScreen(window, client);
    // WM_SETCURSOR carries no coordinates, so a handler that decides by place has to ask where the
    // mouse is; the real pointer must therefore be moved first. Clearing the cursor before the
    // message keeps a hand left by an earlier call from passing as this call's answer.
    SetCursorPos(at.x, at.y);
    SetCursor(nullptr);
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

HCURSOR CursorOver(HWND window, const Painted& element) { return CursorAt(window, Middle(element.GetBounds())); }

TEST_F(MainWindow, LayoutAsDrawn) {
    Start("[Main]\r\nLeft=40\r\nTop=30\r\n");
    const HWND w = main->Handle();
    RECT client, frame;
    GetClientRect(w, &client);
    GetWindowRect(w, &frame);
    // The client area starts at 0, 0, so right and bottom are its width and height. The frame's
    // size is not fixed here because it depends on the system's border and caption metrics.
    EXPECT_EQ(client.right, 278);
    EXPECT_EQ(client.bottom, 207);
    EXPECT_EQ(frame.left, 40);
    EXPECT_EQ(frame.top, 30);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "registered as a drop target when shown";
    EXPECT_EQ(wt::WindowTextOf(w), "Tailswap");

    // A size of 0, 0 leaves the size out of the comparison: Label6 is given that way below and is
    // then required to be 262 wide. From left 8 that ends at 270, leaving 8 of the 278 pixels free
    // on the right as well.
    ExpectBounds(main->Label1, {64, 56, 0, 0}, "Label1");
    ExpectBounds(main->Button1, {108, 116, 75, 25}, "Button1");
    ExpectBounds(main->Image1, {8, 8, 32, 32}, "Image1");
    ExpectBounds(main->Label2, {48, 8, 0, 0}, "Label2");
    ExpectBounds(main->Label3, {64, 72, 0, 0}, "Label3");
    ExpectBounds(main->Label4, {64, 88, 0, 0}, "Label4");
    ExpectBounds(main->Label5, {56, 24, 217, 17}, "Label5");
    ExpectBounds(main->Label6, {8, 184, 0, 0}, "Label6");
    EXPECT_EQ(main->Label6.GetBounds().width, 262) << "the progress line spans the window";
    ExpectBounds(main->Animate1, {8, 160, 16, 16}, "Animate1");
    ExpectBounds(main->Label7, {28, 162, 0, 0}, "Label7");
    EXPECT_FALSE(main->Label7.Visible()) << "the count shows during a run only";
    EXPECT_EQ(main->Label2.Text(), "Tailswap  Ver" TAILSWAP_TEST_VERSION);
    EXPECT_EQ(main->Label5.Text(), "ファイルの拡張子変更(コピー)を行います。");
    EXPECT_EQ(main->Button1.Text(), "終了");
    // The address stands between parentheses. The click test further down cuts off exactly one
    // character at each end to get at it, so it relies on this form.
    EXPECT_EQ(main->Label3.Text().front(), '(');
    EXPECT_EQ(main->Label3.Text().back(), ')');
    // The credit line and the addresses come from the table of no language.
    EXPECT_EQ(main->Label1.Text().rfind("(C) ", 0), 0u) << main->Label1.Text();
    // More than two characters means that something stands between the parentheses.
    EXPECT_GT(main->Label3.Text().size(), 2u);
    EXPECT_GT(main->Label4.Text().size(), 2u);
    EXPECT_EQ(main->Label6.Text(), "");
    EXPECT_FALSE(main->Animate1.Visible());
    EXPECT_FALSE(main->Animate1.Playing());
    EXPECT_EQ(main->Timer1.Interval(), 500u);
    // Auto-sized labels take the size of their text.
    EXPECT_GT(main->Label2.GetBounds().width, 50);
    EXPECT_GT(main->Label2.GetBounds().height, 8);

    EXPECT_EQ(FontOf(main->Label2.FontHandle()).lfFaceName, "ＭＳ Ｐゴシック");
    // A negative lfHeight gives the height of the characters without the internal leading. At 96
    // dpi, -12 is 12 * 72 / 96 = 9 points and -16 is 12 points.
    EXPECT_EQ(FontOf(main->Label2.FontHandle()).lfHeight, -12);
    EXPECT_EQ(FontOf(main->Label2.FontHandle()).lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(FontOf(main->Label6.Handle()).lfFaceName, "ＭＳ ゴシック");
    EXPECT_EQ(FontOf(main->Label6.Handle()).lfHeight, -16);
    EXPECT_TRUE(FontOf(main->Label3.FontHandle()).lfUnderline);
    EXPECT_TRUE(FontOf(main->Label4.FontHandle()).lfUnderline);
    // The colour each text is drawn in, and the window's answer when the mouse is over one.
    for (const PaintedText* link : {&main->Label3, &main->Label4}) {
        // Colour and cursor are tested together because they are what tells the user that a text
        // is a link. The system cursors are shared, so loading IDC_HAND again gives the same
        // handle and the handles can be compared.
        EXPECT_EQ(link->TextColor(), RGB(0, 0, 255));
        EXPECT_EQ(CursorOver(w, *link), LoadCursor(nullptr, IDC_HAND));
    }
    for (const PaintedText* plain : {&main->Label1, &main->Label2, &main->Label5}) {
        EXPECT_NE(plain->TextColor(), RGB(0, 0, 255));
        EXPECT_NE(CursorOver(w, *plain), LoadCursor(nullptr, IDC_HAND));
    }

    // Tab order starts at the button.
    EXPECT_EQ(GetNextDlgTabItem(w, nullptr, FALSE), main->Button1.Handle());
}

// The window as the entry makes it, without letting any message through yet.
void CreateUnstarted(std::unique_ptr<TMain>& main) {
    // Without the settings file the window starts from the defaults, whatever an earlier test left
    // there.
    DeleteFileW(wt::W(ChangeFileExt(TheApp().ExeName(), "INI")).c_str());
    // When `main` already holds a window, the new TMain is constructed first and the old one is
    // destroyed by the assignment, before Create runs. Two objects exist for that moment.
    main = std::make_unique<TMain>(SettingsAndLanguageAsTheEntryChoosesThem());
    main->Create();
    // With the timer off, its handler cannot run in between and change what the test looks at.
    main->Timer1.SetEnabled(false);
}

// The slot dialog, the busy animation and the (empty) progress line are not part of what the
// window shows at first: they are made once it is up, so that it shows without waiting for them.
TEST_F(MainWindow, TheSlotDialogTheBusyAnimationAndTheProgressLineAreMadeOnceTheWindowIsUp) {
    // These checks have to come before Show and before any wait: they hold only as long as the
    // start has not completed.
    CreateUnstarted(main);
    EXPECT_FALSE(main->StartCompleted());
    EXPECT_EQ(main->Mask.Handle(), nullptr);
    EXPECT_EQ(main->Animate1.Handle(), nullptr);
    EXPECT_EQ(main->Label6.Handle(), nullptr);
    main->Show();
    ASSERT_TRUE(WaitForStart(*main)) << "nothing completed the start once the window was up";
    EXPECT_TRUE(IsWindow(main->Mask.Handle()));
    EXPECT_FALSE(main->Mask.Visible());
    EXPECT_TRUE(IsWindow(main->Animate1.Handle()));
    EXPECT_FALSE(main->Animate1.Visible());
    ExpectBounds(main->Animate1, {8, 160, 16, 16}, "Animate1");
    EXPECT_TRUE(IsWindow(main->Label6.Handle()));
    EXPECT_EQ(main->Label6.Text(), "");
    ExpectBounds(main->Label6, {8, 184, 0, 0}, "Label6");
    EXPECT_EQ(main->Label6.GetBounds().width, 262) << "the progress line spans the window";
}

TMask* openedMask = nullptr;
// Shared with the timer procedure below through globals, because a timer procedure has no
// parameter to pass a context in.
bool maskCame = false;

void CALLBACK CloseOpenedMask(HWND, UINT, UINT_PTR, DWORD) {
    // Ticks that come before the dialog is visible do nothing, so the dialog is closed by the
    // first tick that finds it open. The flag is set before the close is sent and therefore stands
    // for a dialog that really was shown.
    if (!openedMask || !openedMask->Visible()) return;
    maskCame = true;
    SendMessageW(openedMask->Handle(), WM_CLOSE, 0, 0);
}

// Asked for before the start completed (a run of files handed over at once, a quick click on
// the menu), each makes what it needs first.
TEST_F(MainWindow, ARunOrTheSlotDialogBeforeTheStartCompletedMakesWhatTheyNeedFirst) {
    CreateUnstarted(main);
    main->Show();
    // The test does not wait for the start after Show, so the progress line and then the animation
    // are asked for while they may not exist yet. ShowProgress and ShowBusy have to make them on
    // demand.
    main->ShowProgress("C:\\a.txt");
    EXPECT_EQ(main->Label6.Text(), "C:\\a.txt") << "the progress of a run that came first";
    main->ShowBusy(true);
    EXPECT_TRUE(main->Animate1.Visible()) << "the busy animation of a run that came first";
    EXPECT_TRUE(main->Animate1.Playing());
    main->ShowBusy(false);
    EXPECT_FALSE(main->Animate1.Visible());

    // A fresh window for the second half: the calls above have already made parts of the first
    // one, and the slot dialog must be asked for from one whose start has not completed.
    CreateUnstarted(main);
    main->Show();
    openedMask = &main->Mask;
    maskCame = false;
    ClickTicking(main->Mask_set, CloseOpenedMask);
    // Cleared so that a late tick finds nothing instead of reaching into a dialog that is
    // destroyed along with its window.
    openedMask = nullptr;
    EXPECT_TRUE(maskCame) << "the slot dialog asked for first did not come";
}

// The pixels of `r` of the window's client area as last painted (the window's DC without its
// children clipped reads the window's surface).
std::vector<COLORREF> PixelsIn(HWND window, const RECT& r) {
    const HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
    std::vector<COLORREF> pixels;
    // Rows from top to bottom, each from left to right, with the right and bottom edges left out.
    // Two results for the same rectangle are thus equal exactly when every pixel is.
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(window, dc);
    return pixels;
}

// The strip of the client area that the progress label runs along.
std::vector<COLORREF> ProgressStrip(const TMain& main) {
    const Bounds label = main.Label6.GetBounds();
    RECT client;
    GetClientRect(main.Handle(), &client);
    // The strip runs to the edge of the client area and not just to the end of the label, so
    // remains of a longer name to its right would be seen too. With the label at 8, 184 in a
    // client area 278 wide it is 270 by 20 pixels.
    return PixelsIn(main.Handle(), {label.left, label.top, client.right, label.top + 20});
}

TEST_F(MainWindow, TheProgressLabelShowsEachNameAsAFullRepaintWould) {
    Start("");
    // The order of the steps matters, as each is named after the change from the caption before
    // it. The narrower and the empty caption are the ones where old pixels could stay behind.
    const struct {
        const char* caption;
        const char* change;
    } steps[] = {
        {"C:\\a\\file-1.txt", "from empty"},
        {"C:\\a\\file-2.txt", "same width"},
        {"C:\\a\\a much longer name.txt", "wider"},
        {"C:\\b.txt", "narrower"},
        {"", "empty again"},
    };
    int previousWidth = -1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        main->ShowProgress(step.caption);
        TheApp().ProcessMessages();
        const int width = main->Label6.GetBounds().width;
        if (std::string(step.change) == "same width") {
            EXPECT_EQ(width, previousWidth) << "the case it stands for";
        }
        previousWidth = width;
        // The strip is read first as the ordinary update left it, then the whole window is erased
        // and painted again. RDW_UPDATENOW has the painting done before the call returns, so the
        // second reading needs no message loop.
        const std::vector<COLORREF> shown = ProgressStrip(*main);
        RedrawWindow(main->Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Compared inside EXPECT_TRUE so that a failure prints the message and not thousands of
        // colour values.
        EXPECT_TRUE(shown == ProgressStrip(*main)) << "what the window shows differs from a repaint of it";
    }
}

TEST_F(MainWindow, BothWindowsCarryTheProgramIcon) {
    Start("");
    const auto icon = [](int width, int height) {
        // LR_SHARED gives the same handle for the same resource and size, which is what lets the
        // handles be compared with those of the window class.
        return LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TAILSWAP), IMAGE_ICON, width, height,
                          LR_SHARED);
    };
    const HANDLE bigIcon = icon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    const HANDLE smallIcon = icon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    // Without this check a missing icon would compare as null against null and pass.
    ASSERT_NE(bigIcon, nullptr);
    // The window class's: a window has them from its creation.
    for (const Form* form : {static_cast<const Form*>(main.get()), static_cast<const Form*>(mask)}) {
        EXPECT_EQ(reinterpret_cast<HANDLE>(GetClassLongPtrW(form->Handle(), GCLP_HICON)), bigIcon);
        EXPECT_EQ(reinterpret_cast<HANDLE>(GetClassLongPtrW(form->Handle(), GCLP_HICONSM)), smallIcon);
    }
}

// A left click with the mouse at `at` on the screen, as the system delivers it. As a user would,
// it waits until `form` is in front and `target` is what the pointer is on: the handler the last
// click started may have taken the foreground for a while.
void ClickWithTheMouseAt(POINT at, HWND form, HWND target) {
    // Up to 200 tries of 50 ms, ten seconds in all. Each try asks for the foreground again and
    // lets messages through, because the change of foreground and the painting of windows need
    // them.
    for (int waited = 0; waited < 10000; waited += 50) {
        if (GetForegroundWindow() == form && WindowFromPoint(at) == target) break;
        SetForegroundWindow(form);
        TheApp().ProcessMessages();
        Sleep(50);
    }
    // A failed ASSERT leaves only this function. The calling test goes on without the click and
    // then fails at its own wait for the effect.
    ASSERT_EQ(GetForegroundWindow(), form) << "the form never came to the front";
    ASSERT_EQ(WindowFromPoint(at), target) << "another window covers the place";
    // The two inputs carry no position, so they act where the pointer is and it has to be moved
    // first. Press and release go in one SendInput call, which keeps other input from coming
    // between them. They are only queued: the caller must let messages through before it can see
    // any effect.
    SetCursorPos(at.x, at.y);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// At `client` of the client area of `form`, where only the form itself is.
void ClickWithTheMouse(const Form& form, POINT client) {
    // The form is also the expected target: the painted elements have no windows of their own, so
    // the window under such a place is the form itself.
    ClickWithTheMouseAt(OnScreen(form.Handle(), client), form.Handle(), form.Handle());
}

// In the middle of the painted `element`.
void ClickWithTheMouse(const Form& form, const Painted& element) {
    ClickWithTheMouse(form, Middle(element.GetBounds()));
}

// What the recorder wrote, without the line end; empty after `ms` without it.
std::string RecordedAddress(const std::string& file, DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        // The click or key is still waiting in the queue when this is called, so letting messages
        // through is what makes the address go out at all.
        TheApp().ProcessMessages();
        std::string text = wt::Exists(file) ? wt::ReadBytes(file) : std::string();
        // Only a text that ends in a line feed is accepted, since another program writes the file
        // and it may be read half written.
        if (!text.empty() && text.back() == '\n') {
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
            return text;
        }
        Sleep(50);
    }
    return std::string();
}

TEST_F(MainWindow, AClickOnEachLinkHandsItsAddressToTheShell) {
    const std::string dir = wt::NewTestFolder();
    // Each scheme has its own file, so an address handed over under the wrong scheme does not show
    // up where it is looked for.
    const AddressRecorder web("https", dir + "\\web.txt"), mail("mailto", dir + "\\mail.txt");
    Start("");
    // Drops the parenthesis at each end: the text "(abc)" has 5 characters, and 3 are taken from
    // position 1.
    const std::string webAddress = main->Label3.Text().substr(1, main->Label3.Text().size() - 2);
    const std::string mailAddress = main->Label4.Text().substr(1, main->Label4.Text().size() - 2);

    ClickWithTheMouse(*main, main->Label3);
    EXPECT_EQ(RecordedAddress(dir + "\\web.txt", 20000), webAddress);
    ClickWithTheMouse(*main, main->Label4);
    EXPECT_EQ(RecordedAddress(dir + "\\mail.txt", 20000), "mailto:" + mailAddress);
    EXPECT_TRUE(IsWindow(main->Handle()));
}

// From the keyboard: Tab to a link, then Enter or Space opens it as a click does.
TEST_F(MainWindow, EnterAndSpaceOnEachLinkHandItsAddressToTheShell) {
    const std::string dir = wt::NewTestFolder();
    // The focus starts at the button, so one Tab reaches the web link and two reach the mail link.
    // The addresses are written out here, whereas the click test takes them from the labels.
    const struct {
        const char* keys;
        const char* scheme;
        std::string address;
    } cases[] = {
        {"Tab Return", "https", "https://tailswap.invalid/"},
        {"Tab space", "https", "https://tailswap.invalid/"},
        {"Tab Tab Return", "mailto", "mailto:tailswap@tailswap.invalid"},
        {"Tab Tab space", "mailto", "mailto:tailswap@tailswap.invalid"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new file for each case, opened1.txt to opened4.txt, so that the wait cannot be
        // satisfied by the address of the case before.
        const std::string file = dir + "\\opened" + std::to_string(++n) + ".txt";
        const AddressRecorder recorder(c.scheme, file);
        // A fresh window for each case puts the focus back to where the Tabs are counted from.
        Start("");
        ASSERT_TRUE(wt::PressKeys(main->Handle(), c.keys)) << c.keys;
        EXPECT_EQ(RecordedAddress(file, 20000), c.address) << c.keys;
        EXPECT_TRUE(IsWindow(main->Handle())) << c.keys;
    }
}

// Where no program takes the address (Wine's launcher would say nothing), the user is told.
TEST_F(MainWindow, ALinkThatNoProgramTakesIsToldAsNotOpened) {
    // The wide string is the command to register, naming a program that does not exist; the narrow
    // string in the other tests is the file to write to.
    const AddressRecorder none("https", std::wstring(L"C:\\nowhere\\no-browser.exe \"%1\""));
    Start("");
    // Has to stand ready before the click, as the message box appears while the click is being
    // handled and would otherwise wait for a user.
    wt::DialogAnswerer answerer(0, IDOK);
    ClickWithTheMouse(*main, main->Label3);
    const std::vector<wt::SeenDialog> seen = BoxesOnceOneCame(answerer, 20000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Tailswap");
    EXPECT_NE(seen[0].text.find("https://tailswap.invalid/ を開けませんでした。"), std::string::npos) << seen[0].text;
    EXPECT_TRUE(IsWindow(main->Handle()));
}

// The left and top edges belong to the bounds, the right and bottom ones do not: with left 108 and
// width 75, x = 182 is inside and 183 is outside.
bool Inside(const Bounds& b, POINT p) {
    return p.x >= b.left && p.x < b.left + b.width && p.y >= b.top && p.y < b.top + b.height;
}

// Places near the links where the window shows only its face colour.
struct Beside {
    const char* name;
    POINT at;
};

// Computed from the bounds in force, because the labels take the size of their text. The last
// place is halfway down the gap: a web text at top 72 and 12 high, with the mail text at 88, gives
// (72 + 12 + 88) / 2 = 86.
std::vector<Beside> PlacesBesideTheLinks(const TMain& m) {
    const Bounds web = m.Label3.GetBounds(), mail = m.Label4.GetBounds();
    return {
        {"right of the web address", {web.left + web.width + 4, web.top + web.height / 2}},
        {"left of the mail address", {mail.left - 4, mail.top + mail.height / 2}},
        {"between the two addresses", {web.left + 4, (web.top + web.height + mail.top) / 2}},
    };
}

// The texts have no windows of their own: the window takes the mouse for them, by the place of
// each text.
TEST_F(MainWindow, OnlyALinksTextTakesTheClickAndShowsTheHand) {
    Start("");
    std::vector<std::string> clicked;
    // Replacing the handlers of the links also keeps their addresses from going to the shell in
    // this test.
    main->Label1.OnClick = [&] { clicked.push_back("Label1"); };
    main->Label3.OnClick = [&] { clicked.push_back("Label3"); };
    main->Label4.OnClick = [&] { clicked.push_back("Label4"); };
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    // A click on the credit line follows each click looked at: once it has come, so has the one
    // before it.
    const auto clickedBefore = [&](const std::function<void()>& click) {
        // Returns what the given click set off, without the marker click on Label1. A click on
        // Label3 records Label3, Label1 and returns Label3; a click beside the links records only
        // Label1 and returns an empty list.
        clicked.clear();
        click();
        ClickWithTheMouse(*main, main->Label1);
        for (int waited = 0; waited < 10000 && (clicked.empty() || clicked.back() != "Label1"); waited += 20) {
            TheApp().ProcessMessages();
            Sleep(20);
        }
        EXPECT_FALSE(clicked.empty()) << "the click on the credit line never came";
        if (!clicked.empty()) clicked.pop_back();
        return clicked;
    };
    for (const Beside& b : PlacesBesideTheLinks(*main)) {
        SCOPED_TRACE(b.name);
        for (const PaintedText* text : {&main->Label1, &main->Label2, &main->Label3, &main->Label4, &main->Label5}) {
            // Makes sure the place really lies outside every text. Should a text grow over it, the
            // test stops here instead of blaming the handling of clicks.
            ASSERT_FALSE(Inside(text->GetBounds(), b.at)) << "the case it stands for: " << text->Text();
        }
        EXPECT_NE(CursorAt(main->Handle(), b.at), hand);
        EXPECT_EQ(clickedBefore([&] { ClickWithTheMouse(*main, b.at); }), std::vector<std::string>{});
    }
    EXPECT_EQ(clickedBefore([&] { ClickWithTheMouse(*main, main->Label3); }), std::vector<std::string>{"Label3"});
    EXPECT_EQ(clickedBefore([&] { ClickWithTheMouse(*main, main->Label4); }), std::vector<std::string>{"Label4"});
}

TEST_F(MainWindow, TheFixedTextsAndThePictureAreDrawnOnTheWindow) {
    Start("");
    TheApp().ProcessMessages();
    const COLORREF face = GetSysColor(COLOR_BTNFACE), blue = RGB(0, 0, 255);
    // Takes the element's own rectangle from the window, as the texts and the picture are painted
    // there and have no surface of their own.
    const auto pixelsOf = [&](const Painted& element) {
        const Bounds b = element.GetBounds();
        return PixelsIn(main->Handle(), {b.left, b.top, b.left + b.width, b.top + b.height});
    };
    const auto any = [](const std::vector<COLORREF>& pixels, const std::function<bool(COLORREF)>& is) {
        return std::any_of(pixels.begin(), pixels.end(), is);
    };
    const struct {
        const char* name;
        const Painted& element;
    } drawn[] = {{"Label1", main->Label1}, {"Image1", main->Image1}, {"Label2", main->Label2},
                 {"Label3", main->Label3}, {"Label4", main->Label4}, {"Label5", main->Label5}};
    for (const auto& d : drawn) {
        // A single pixel that differs from the face colour is enough, so this shows that something
        // was drawn but not that it is right.
        EXPECT_TRUE(any(pixelsOf(d.element), [&](COLORREF c) { return c != face; })) << d.name << " is not drawn";
    }
    for (const PaintedText* link : {&main->Label3, &main->Label4}) {
        // Looks for one pixel of pure blue; smoothed edges of the letters may have other shades.
        EXPECT_TRUE(any(pixelsOf(*link), [&](COLORREF c) { return c == blue; })) << link->Text() << " is not blue";
    }
    for (const PaintedText* plain : {&main->Label1, &main->Label2, &main->Label5}) {
        EXPECT_FALSE(any(pixelsOf(*plain), [&](COLORREF c) { return c == blue; })) << plain->Text() << " is blue";
    }
}

TEST_F(MainWindow, TheCloseButtonSavesAndCloses) {
    Start("");
    // Start was given no settings, so a MaskType found in the file at the end comes from the save
    // on closing.
    Click(main->Mask1);
    // SendMessageW returns only after the click has been handled, so the window can be checked
    // right away.
    SendMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(main->Handle()));
    EXPECT_EQ(wt::IniValue(settingsPath, "Option", "MaskType"), "1");
}

struct PositionCase {
    const char* name;
    int left, top;
    bool kept;
};

TEST_F(MainWindow, ASavedPositionOffEveryScreenComesBackOnAVisibleOneIsKeptExactly) {
    // The kept rows include windows that are only partly off the screen: at left -100 a window
    // with a client area 278 wide still shows most of itself. For the extreme rows, 2147483647 +
    // 278 no longer fits in an int. The lowest value is written as a subtraction because
    // 2147483648 is not an int literal.
    const PositionCase cases[] = {
        {"on screen", 40, 30, true},
        {"partly off the left edge", -100, 30, true},
        {"partly below the bottom", 40, 1000, true},
        {"far left, written by hand", -5000, 30, false},
        {"beyond the right edge", 5000, 30, false},
        {"above the top", 40, -5000, false},
        {"beyond the bottom right", 9000, 9000, false},
        // Where the far edges would pass the last coordinate.
        {"at the last coordinate", 2147483647, 2147483647, false},
        {"near the last coordinate", 2147483000, 2147483000, false},
        {"at the first coordinate", -2147483647 - 1, -2147483647 - 1, false},
    };
    // Filled by the first row and compared by all rows, so a row with a position on the screen
    // must stay first.
    SIZE normal{};
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start("[Main]\r\nLeft=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) + "\r\n");
        RECT r;
        GetWindowRect(main->Handle(), &r);
        // The first row's window, on screen as made, has the size every other one must have.
        if (&c == cases) normal = {r.right - r.left, r.bottom - r.top};
        EXPECT_EQ(r.right - r.left, normal.cx);
        EXPECT_EQ(r.bottom - r.top, normal.cy);
        EXPECT_GT(normal.cx, 100);
        if (c.kept) {
            EXPECT_EQ(r.left, c.left);
            EXPECT_EQ(r.top, c.top);
        } else {
            MONITORINFO info{};
            // GetMonitorInfoW fails unless cbSize is set beforehand.
            info.cbSize = sizeof(info);
            ASSERT_TRUE(GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info));
            // A window that was brought back must lie wholly within the work area of the nearest
            // monitor, so it may not end up under a taskbar either.
            EXPECT_GE(r.left, info.rcWork.left);
            EXPECT_GE(r.top, info.rcWork.top);
            EXPECT_LE(r.right, info.rcWork.right);
            EXPECT_LE(r.bottom, info.rcWork.bottom);
        }
        // What is saved is where the window is.
        SendMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
        // Compared with where the window actually was and not with the stored value: for the row
        // at -5000 the file must now hold the corrected left edge.
        EXPECT_EQ(wt::IniValue(settingsPath, "Main", "Left"), std::to_string(r.left));
        EXPECT_EQ(wt::IniValue(settingsPath, "Main", "Top"), std::to_string(r.top));
    }
}

struct ThrowCase {
    const char* name;
    std::function<void()> handler;
    std::string boxText;
};

TEST_F(MainWindow, AnExceptionInAHandlerIsShownInTheExceptionBoxAndTheProgramGoesOn) {
    // The message of an AppException is shown as it is. For another exception the box still comes
    // but its text is empty, so "internal" must not reach the user.
    const ThrowCase cases[] = {
        {"the program's own", [] { throw AppException("書き込めません"); }, "書き込めません"},
        {"any other", [] { throw std::runtime_error("internal"); }, ""},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start("");
        // The handler of an ordinary menu item is replaced, so the exception takes the same way
        // out as one thrown in real use.
        main->DeskTop_set.OnClick = c.handler;
        {
            // The inner block ends the answerer before the next click, which must work without any
            // box being answered.
            wt::DialogAnswerer answerer(0, IDOK);
            Click(main->DeskTop_set);
            const auto seen = answerer.Seen();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].caption, "Tailswap");
            EXPECT_EQ(seen[0].text, c.boxText);
        }
        ASSERT_TRUE(IsWindow(main->Handle()));
        Click(main->Copy_chg);
        EXPECT_EQ(main->CopyType, 2) << "the next click is handled";
    }
}

// Refuses, once, the making of a window of one class on this thread: as where the system is out
// of the resources a control needs.
HHOOK refusingHook = nullptr;
// Makes the hook refuse only once, so that the animation can be made when the next drop asks for
// it, and tells the test that the refusal took place.
bool refused = false;

// A nonzero result for HCBT_CREATEWND makes the creation of that window fail with a null handle.
// Everything else is passed on, so the exception box can still be made.
LRESULT CALLBACK RefuseAnimation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !refused) {
        const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        // lpszClass may hold a class atom instead of a pointer, and comparing that as a string
        // would read from a bad address. Class names do not depend on case, hence lstrcmpiW.
        if (!IS_INTRESOURCE(cs->lpszClass) && lstrcmpiW(cs->lpszClass, L"SysAnimate32") == 0) {
            refused = true;
            return 1;
        }
    }
    return CallNextHookEx(refusingHook, code, wParam, lParam);
}

TEST_F(MainWindow, AControlThatCannotBeMadeInsideABatchLeavesTheWindowClosableAndTheNextDropConverts) {
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::WriteBytes(dir + "\\b.txt", "beta");
    // The busy animation is made at the batch's start, the window's start not completed yet.
    CreateUnstarted(main);
    main->Show();
    refused = false;
    // Set for this thread only, which is where the window makes its controls, and only after Show,
    // so that the refusal falls inside the batch.
    refusingHook = SetWindowsHookExW(WH_CBT, RefuseAnimation, nullptr, GetCurrentThreadId());
    ASSERT_NE(refusingHook, nullptr);
    {
        wt::DialogAnswerer answerer(0, IDOK);
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\a.txt"})), 0);
        // The drop has been handled completely when SendMessageW returns. The hook is removed
        // before the first ASSERT, so a failure cannot leave it in place for later tests.
        UnhookWindowsHookEx(refusingHook);
        ASSERT_TRUE(refused) << "the animation was made elsewhere than inside the batch";
        ASSERT_EQ(answerer.Seen().size(), 1u) << "the fault is told in the exception box";
        EXPECT_EQ(answerer.Seen()[0].caption, "Tailswap");
    }
    // The fault came before the conversion of the file, so a.txt must be untouched; the hidden
    // count shows that the window no longer takes itself to be in a run.
    EXPECT_EQ(wt::ReadBytes(dir + "\\a.txt"), "alpha");
    EXPECT_FALSE(main->Label7.Visible());
    {
        wt::DialogAnswerer answerer(0, IDYES);
        SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\b.txt"})), 0);
    }
    // The defaults apply, slot 1 with Bak and the method that moves: b.txt becomes b.Bak and the
    // original is gone.
    EXPECT_EQ(wt::ReadBytes(dir + "\\b.Bak"), "beta") << "the next drop converts";
    EXPECT_FALSE(wt::Exists(dir + "\\b.txt"));
    // Not expected to see anything. If the window still believed in an unfinished run and asked
    // about it, the answerer would reply and record the box, where otherwise the click would hang.
    wt::DialogAnswerer answerer(0, IDYES);
    SendMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(main->Handle())) << "終了 ends the program";
    EXPECT_TRUE(answerer.Seen().empty()) << "no run to ask about";
}

}  // namespace
