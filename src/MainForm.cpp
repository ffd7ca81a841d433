#include "MainForm.h"

#include <shellapi.h>

#include "AppException.h"
#include "Application.h"
#include "Language.h"
#include "MainFormLayout.h"
#include "Shell.h"
#include "WinText.h"
#include "resource.h"

namespace L = MainFormLayout;

TMain::TMain(SettingsLocation settings)
    : engine_(*this, *this, files_), settings_(std::move(settings)), journal_(JournalPaths(), TheApp().ExeName()) {}

void TMain::Create() {
    CreateMenu();
    const POINT position = LoadSettings();
    CreateForm(Text(IDS_MAIN_CAPTION), L::ClientWidth, L::ClientHeight, FormFont(), nullptr, IDI_TAILSWAP, &MainMenu1,
               &position);
    KeepOnScreen();
    files_.SetOwner(Handle());
    Taskbar.SetOwner(Handle());
    CreateControls();
    FormCreate();
    // A timer's message comes only once no window of the thread has anything left to paint, and
    // the wait for it lets the painted window reach the screen.
    startTimer_.Create(*this, USER_TIMER_MINIMUM);
    startTimer_.OnTimer = [this] { CompleteStart(); };
    startTimer_.SetEnabled(true);
}

void TMain::CompleteStart() {
    startTimer_.SetEnabled(false);
    if (startCompleted_) return;
    startCompleted_ = true;
    // The progress line is empty until a run: made here, it costs the start no child window.
    Animate1.Create(*this, L::Animate1, L"shell32.dll", L::FindFileAnimation, L::Animate1StopFrame);
    Animate1.SetVisible(false);
    Label6.CreateLine(*this, L::Label6, true);
    Label6.SetOwnFont(ProgressFont());
    Label7.CreateLine(*this, L::Label7, false);
    Label7.SetVisible(false);
    Mask.Create(*this, {Slot(1), Slot(2), Slot(3), Slot(4), Slot(5)}, FormFont());
}

void TMain::CreateControls() {
    webAddress_ = NeutralText(IDS_WEB_ADDRESS);
    mailAddress_ = NeutralText(IDS_MAIL_ADDRESS);
    mailLink_ = "mailto:" + mailAddress_;

    // Made in the order a reader reads the window, which is also the order of the Tab key.
    const std::string jump = Text(IDS_LINK_ACTION);
    Image1.Create(*this, L::Image1, IDI_TAILSWAP, Text(IDS_MAIN_CAPTION));
    Label2.Create(*this, L::Label2, L::Label2Caption);
    Label5.Create(*this, L::Label5, Text(IDS_DESCRIPTION), false);
    Label1.Create(*this, L::Label1, NeutralText(IDS_CREDIT));
    Label3.Create(*this, L::Label3, "(" + webAddress_ + ")");
    Label3.MakeLink(webAddress_, jump);
    Label3.OnClick = [this] { Label3Click(); };
    Label4.Create(*this, L::Label4, "(" + mailAddress_ + ")");
    Label4.MakeLink(mailLink_, jump);
    Label4.OnClick = [this] { Label4Click(); };
    Button1.Create(*this, L::Button1, Text(IDS_CLOSE));
    Button1.OnClick = [this] { Button1Click(); };
    Timer1.Create(*this, L::Timer1Interval);
    Timer1.OnTimer = [this] { Timer1Timer(); };
    handOverTimer_.Create(*this, 100);
    handOverTimer_.OnTimer = [this] { RunHandedOver(); };
}

void TMain::CreateMenu() {
    Menu& op1 = MainMenu1.AddSubmenu(*this, Menu_op1, Text(IDS_MENU_EXTENSION));
    op1.Add(*this, Mask_set, Text(IDS_MENU_EDIT_EXTENSIONS));
    op1.Add(*this, N2, "-");
    for (int n = 1; n <= 5; ++n) op1.Add(*this, *SlotItem(n), std::string());
    Menu& op2 = MainMenu1.AddSubmenu(*this, Menu_op2, Text(IDS_MENU_METHOD));
    op2.Add(*this, Move_chg, Text(IDS_MENU_REPLACE));
    op2.Add(*this, Copy_chg, Text(IDS_MENU_COPY));
    Menu& other = MainMenu1.AddSubmenu(*this, N1, Text(IDS_MENU_OTHER));
    other.Add(*this, DeskTop_set, Text(IDS_MENU_DESKTOP_SHORTCUT));
    other.Add(*this, SendTo_set, Text(IDS_MENU_SEND_TO));
    other.Add(*this, N3, "-");
    other.Add(*this, Undo_last, Text(IDS_MENU_UNDO));
    AddShortcut(Undo_last, 'Z', FCONTROL);

    Mask_set.OnClick = [this] { Mask_setClick(); };
    Mask1.OnClick = [this] { Mask1Click(); };
    Mask2.OnClick = [this] { Mask2Click(); };
    Mask3.OnClick = [this] { Mask3Click(); };
    Mask4.OnClick = [this] { Mask4Click(); };
    Mask5.OnClick = [this] { Mask5Click(); };
    Move_chg.OnClick = [this] { Move_chgClick(); };
    Copy_chg.OnClick = [this] { Copy_chgClick(); };
    DeskTop_set.OnClick = [this] { DeskTop_setClick(); };
    SendTo_set.OnClick = [this] { SendTo_setClick(); };
    Undo_last.OnClick = [this] { Undo_lastClick(); };
}

void TMain::FormCreate() {
    engine_.SetOwnFiles(OwnFiles());
    Timer1.SetEnabled(false);
    if (MenuItem* item = SlotItem(MaskType)) item->SetChecked(true);
    ApplySelectedSlot();
    RefreshSlotItems();
    Move_chg.SetChecked(CopyType == kReplace);
    Copy_chg.SetChecked(CopyType == kCopy);
    undoable_ = journal_.Read().has_value();
    RefreshUndoItem();
    if (engine_.TakeCommandLine(TheApp().Arguments())) Timer1.SetEnabled(true);
}

void TMain::FormShow() { AcceptDrops(true); }

bool TMain::FormCloseQuery() {
    // A close asked for during a run (the button, the close box, Alt+F4, the run's own end)
    // waits for the run, and for the batches waiting: the sources are only recycled at a batch's
    // end, and a start that handed its paths over has ended believing they will be converted. A
    // close during an undo (a message to the disabled window) waits for the undo as well.
    if (!engine_.Idle() || undoing_) {
        closeAfterRun_ = true;
        return false;
    }
    // A drop made before the window stopped taking them is converted before it goes.
    AcceptDrops(false);
    if (DropWaiting()) {
        closeAfterRun_ = true;
        return false;
    }
    // From here the window goes: a start that comes now waits for it and runs by itself.
    engine_.StopIntake();
    handOvers_.Close();
    // The window closes even when the settings cannot be written; the user has been told.
    try {
        SaveSettings();
    } catch (const AppException& e) {
        TheApp().ShowException(e);
    }
    return true;
}

// Slots count from 1; any number outside 1 to 5 gives null, which callers must test unless their
// own loop keeps to that range.
MenuItem* TMain::SlotItem(int n) {
    MenuItem* items[] = {&Mask1, &Mask2, &Mask3, &Mask4, &Mask5};
    return n >= 1 && n <= 5 ? items[n - 1] : nullptr;
}

void TMain::SelectSlot(int n) {
    // Clears the other checks as it sets the new one: for n = 3, Mask3 is checked and the other
    // four are not.
    for (int i = 1; i <= 5; ++i) SlotItem(i)->SetChecked(i == n);
    MaskType = n;
    ApplySelectedSlot();
}

void TMain::RefreshSlotItems() {
    for (int n = 1; n <= 5; ++n) {
        const std::string& text = *Slot(n);
        MenuItem& item = *SlotItem(n);
        if (text.empty()) {
            // An empty slot is hidden rather than removed, so it can reappear under the same
            // number once it has a text.
            item.SetVisible(false);
        } else {
            item.SetCaption(FormatText(Text(IDS_MENU_SLOT), {std::to_string(n), MenuLiteral(text)}));
            item.SetVisible(true);
        }
    }
}

void TMain::Move_chgClick() {
    Move_chg.SetChecked(true);
    Copy_chg.SetChecked(false);
    CopyType = kReplace;
}

void TMain::Copy_chgClick() {
    Move_chg.SetChecked(false);
    Copy_chg.SetChecked(true);
    CopyType = kCopy;
}

void TMain::Mask_setClick() {
    CompleteStart();
    Undo_last.SetEnabled(false);
    Mask.ShowModal();
    RefreshSlotItems();
    RefreshUndoItem();
}

void TMain::Label3Click() { OpenAddress(webAddress_); }
void TMain::Label4Click() { OpenAddress(mailLink_); }

// Wine's launcher is silent where no program takes the address; the user hears of it here.
void TMain::OpenAddress(const std::string& address) {
    if (ShellOpen(Handle(), address)) return;
    Warn(FormatText(Text(IDS_LINK_FAILED), {address}));
}

void TMain::Warn(const std::string& text) { TheApp().ShowMessageBox(text, Text(IDS_MAIN_CAPTION), MB_OK | MB_ICONWARNING); }
