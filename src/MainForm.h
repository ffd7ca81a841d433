#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Animate.h"
#include "Button.h"
#include "ConversionEngine.h"
#include "ConversionState.h"
#include "Form.h"
#include "HandOverReceiver.h"
#include "Label.h"
#include "MaskForm.h"
#include "Menu.h"
#include "PaintedIcon.h"
#include "PaintedText.h"
#include "SettingsLocation.h"
#include "TaskbarProgress.h"
#include "Timer.h"
#include "UndoBatch.h"
#include "UndoJournalFile.h"
#include "WinFileSystem.h"

// The main window. It owns the conversion state for the life of the program and is the
// window side of every run: progress line, busy animation, waits and the shell's dialogs.
class TMain : public Form, public ConversionState, private RunHost, private UndoSteps {
public:
    static constexpr int kDesktopFolder = 1;
    static constexpr int kSendToFolder = 2;

    // The settings are read from and written to `settings`; the language is chosen before.
    explicit TMain(SettingsLocation settings);
    // Builds the window and its controls, then runs FormCreate.
    void Create();
    // From now on later starts of `program` hand their files to this window.
    void AcceptHandOvers(const std::string& program) { handOvers_.Open(Handle(), program); }
    // Makes what the window needs only once it is up, the slot dialog, the busy animation and the
    // progress line: after the window's first paint, or before where one of them is needed first.
    void CompleteStart();
    bool StartCompleted() const { return startCompleted_; }  // For tests.

    // The fixed texts and the picture are drawn by the window itself: a child window each would
    // cost the start of the program twice, once made and once shown.
    PaintedText Label1;
    Button Button1;
    PaintedIcon Image1;
    PaintedText Label2;
    PaintedText Label3;
    PaintedText Label4;
    PaintedText Label5;
    Timer Timer1;
    Label Label6;
    Animate Animate1;
    Label Label7;
    // How far a run is, on the taskbar button too.
    TaskbarProgress Taskbar;
    MainMenu MainMenu1;
    MenuItem Menu_op1, Mask_set, N2, Mask1, Mask2, Mask3, Mask4, Mask5;
    MenuItem Menu_op2, Move_chg, Copy_chg;
    MenuItem N1, DeskTop_set, SendTo_set, N3, Undo_last;
    // The slot dialog, over this window.
    TMask Mask;

    void FormCreate();
    void Button1Click() { CloseOrAskStop(); }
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
    void Undo_lastClick();
    void Timer1Timer();

    void SelectSlot(int n);
    void RefreshSlotItems();
    MenuItem* SlotItem(int n);

    // Reads the settings; returns where the window was when it closed the last time.
    POINT LoadSettings();
    void SaveSettings();
    void SaveSettingsTo(const std::string& path);
    // The program, its settings files and its undo journals, which no conversion may replace.
    std::vector<std::string> OwnFiles() const;
    // Where the last batch is kept for its undo, best first: beside the program, then in the
    // user's folder, where the settings go too once the program's folder takes no files; only
    // the user's once the settings are there.
    std::vector<std::string> JournalPaths() const;

    void CreateShortcut(int folder, const std::string& linkName, const std::string& target,
                        const std::string& workingFolder);

    // The window side of a run.
    void ShowProgress(const std::string& text) override;
    void ShowBusy(bool busy) override;
    // The `current`th file of `total` has its turn; shown beside the busy animation and on the
    // taskbar button.
    void ShowCount(int current, int total) override;
    void ShowRecycling(bool asking) override;
    void ProcessMessages() override;
    void Wait(unsigned milliseconds) override;
    void RequestClose() override;
    void ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) override;
    void BatchConverted(const BatchRecord& batch) override;
    void CopyBegins(const std::string& source, const std::string& copy) override;
    void OlderMayGo(const std::string& source) override;
    void CopyMade(const ConvertedFile& file) override;
    void SourcesOffered() override;
    void BatchEnded() override;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormEscape() override;
    void FormCloseCommand() override { CloseOrAskStop(); }
    bool FormQueryEndSession() override;
    void FormDropFiles(const std::vector<std::string>& paths) override;
    // The paths of a later start of the program, handed over to this instance.
    LRESULT FormCopyData(ULONG_PTR kind, const void* data, std::size_t bytes) override;

private:
    void CreateControls();
    void CreateMenu();
    void RunHandedOver();
    void OpenAddress(const std::string& address);
    // A box over the window that tells what could not be done.
    void Warn(const std::string& text);
    void CloseIfAskedDuringRun();
    // The user's close: during a run, the question whether to stop it after the file in work.
    void CloseOrAskStop();
    void AskStop();
    // The undo of the last batch: its menu item is enabled only while there is one to take back
    // and nothing else is in progress.
    bool UndoAllowed() const;
    void RefreshUndoItem();
    UndoOutcome UndoLast(const UndoJournal& journal);
    void ReportUndo(const UndoOutcome& outcome, const UndoJournal& journal);
    // Where the undo is: the file it is taking back, `index` of `total` counted from 0.
    void ShowUndoProgress(const std::string& file, std::size_t index, std::size_t total);
    void Taking(const JournalFile& file, std::size_t index, std::size_t total) override;
    void Taken(const JournalFile& file) override;
    // A drop while the undo runs or asks is converted once it has ended.
    void FormDropFilesDuringUndo(const std::vector<std::string>& paths);
    void RunDropsAfterUndo();

    WinFileSystem files_;
    ConversionEngine engine_;
    std::string webAddress_, mailAddress_, mailLink_;
    const SettingsLocation settings_;
    // The last batch, kept for its undo.
    UndoJournalFile journal_;
    HandOverReceiver handOvers_;
    // Runs handed-over paths once the start that sent them has its answer and no dialog is up.
    Timer handOverTimer_;
    Timer startTimer_;
    bool startCompleted_ = false;
    // A close asked for during a run (by the user or by the run's own end) waits for every batch
    // in progress or waiting: the sources are only recycled at a batch's end.
    bool closeAfterRun_ = false;
    // A journal that reads, as last seen; the undo reads it once more.
    bool undoable_ = false;
    // From the undo's question until its box: a hand-over's batch waits for it.
    bool undoing_ = false;
    std::vector<std::vector<std::string>> dropsDuringUndo_;
    // When the batch in progress began, as the Recycle Bin keeps deletion times, and in which zone.
    std::uint64_t batchBegan_ = 0;
    int batchOffset_ = 0;
};
