#pragma once
#include <string>

#include "Animate.h"
#include "Button.h"
#include "ConversionEngine.h"
#include "ConversionState.h"
#include "Form.h"
#include "Label.h"
#include "MaskForm.h"
#include "Menu.h"
#include "Picture.h"
#include "Timer.h"
#include "WinFileSystem.h"

// The main window. It owns the conversion state for the life of the program and is the
// window side of every run: progress line, busy animation, waits and the shell's dialogs.
class TMain : public Form, public ConversionState, private RunHost {
public:
    static constexpr int kDesktopFolder = 1;
    static constexpr int kSendToFolder = 2;

    TMain();
    // Builds the window and its controls, then runs FormCreate.
    void Create();

    Label Label1;
    Button Button1;
    Picture Image1;
    Label Label2;
    Label Label3;
    Label Label4;
    Label Label5;
    Timer Timer1;
    Label Label6;
    Animate Animate1;
    MainMenu MainMenu1;
    MenuItem Menu_op1, Mask_set, N2, Mask1, Mask2, Mask3, Mask4, Mask5;
    MenuItem Menu_op2, Move_chg, Copy_chg;
    MenuItem N1, DeskTop_set, SendTo_set;
    // The slot dialog, over this window.
    TMask Mask;

    void FormCreate();
    void Button1Click() { Close(); }
    void Label3Click();
    void Label4Click();
    void Mask1Click() { SelectSlot(1); }
    void Mask2Click() { SelectSlot(2); }
    void Mask3Click() { SelectSlot(3); }
    void Mask4Click() { SelectSlot(4); }
    void Mask5Click() { SelectSlot(5); }
    void Move_chgClick();
    void Copy_chgClick();
    void Mask_setClick();
    void DeskTop_setClick();
    void SendTo_setClick();
    void Timer1Timer();

    void SelectSlot(int n);
    void RefreshSlotItems();
    MenuItem* SlotItem(int n);

    // Where the settings are read and written: beside the program, or the user's own copy
    // where the program's folder cannot be written.
    std::string SettingsPath() const { return settingsPath_; }
    // Where the settings are read from: the language is read there before any window exists.
    void FindSettings();
    void LoadSettings();
    void SaveSettings();
    void SaveSettingsTo(const std::string& path);
    // The program and its settings files, which no conversion may replace.
    std::vector<std::string> OwnFiles() const;

    void CreateShortcut(int folder, const std::string& linkName, const std::string& target,
                        const std::string& workingFolder);

    // The window side of a run.
    void ShowProgress(const std::string& text) override;
    void ShowBusy(bool busy) override;
    void ProcessMessages() override;
    void Wait(unsigned milliseconds) override;
    void RequestClose() override;
    void ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) override;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormDropFiles(const std::vector<std::string>& paths) override;
    // The paths of a later start of the program, handed over to this instance.
    LRESULT FormCopyData(ULONG_PTR kind, const void* data, std::size_t bytes) override;

private:
    void CreateControls();
    void CreateMenu();
    void RunHandedOver();
    void CloseIfAskedDuringRun();

    WinFileSystem files_;
    ConversionEngine engine_;
    std::string webAddress_, mailAddress_;
    std::string settingsPath_;
    // Runs handed-over paths once the start that sent them has its answer and no dialog is up.
    Timer handOverTimer_;
    // A close asked for during a run (by the user or by the run's own end) waits for every batch
    // in progress or waiting: the sources are only recycled at a batch's end.
    bool closeAfterRun_ = false;
};
