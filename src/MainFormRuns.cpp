// The window side of the conversion runs.
#include "Application.h"
#include "MainForm.h"
#include "Language.h"
#include "MainFormLayout.h"
#include "ScopeExit.h"
#include "Shell.h"
#include "ShownName.h"
#include "WinUndoFiles.h"
#include "resource.h"

namespace L = MainFormLayout;

namespace {

static_assert(IDS_SKIP_MISSING + static_cast<int>(SkipReason::kStopped) == IDS_SKIP_STOPPED,
              "a text for every reason, in the engine's order");

}  // namespace

void TMain::Timer1Timer() {
    // The command line's batch comes once an undo asked for before it has ended.
    if (undoing_) return;
    Timer1.SetEnabled(false);
    const ScopeExit refresh([this] { RefreshUndoItem(); });
    engine_.RunCommandLine();
    CloseIfAskedDuringRun();
}

void TMain::FormDropFiles(const std::vector<std::string>& paths) {
    if (undoing_) return FormDropFilesDuringUndo(paths);
    // A run greys the undo; one that throws must not leave it greyed.
    const ScopeExit refresh([this] { RefreshUndoItem(); });
    engine_.RunDrop(paths);
    CloseIfAskedDuringRun();
}

LRESULT TMain::FormCopyData(ULONG_PTR kind, const void* data, std::size_t bytes) {
    const HandOverReceiver::Received received = handOvers_.Receive(kind, data, bytes, engine_.TakesHandOvers());
    if (!received.taken) return received.answer;
    // Nothing is run from here: the start waits for this answer.
    if (engine_.TakeHandedOver(received.args) == ConversionEngine::HandOver::Queued) {
        handOverTimer_.SetEnabled(true);
        RefreshUndoItem();
    } else {
        BringToFront();
    }
    return received.answer;
}

void TMain::RunHandedOver() {
    // A dialog over the window (the slot dialog, a message box) is answered first; the paths
    // are then converted with the slot and method it leaves. An undo in progress is finished first.
    if (!IsWindowEnabled(Handle()) || undoing_) return;
    handOverTimer_.SetEnabled(false);
    const ScopeExit refresh([this] { RefreshUndoItem(); });
    engine_.RunWaiting();
    CloseIfAskedDuringRun();
}

void TMain::CloseIfAskedDuringRun() {
    if (!engine_.Idle() || !closeAfterRun_) return;
    closeAfterRun_ = false;
    if (IsWindow(Handle())) Close();
}

void TMain::ShowProgress(const std::string& text) {
    CompleteStart();
    Label6.SetCaption(ShownName(text));
}

void TMain::ShowBusy(bool busy) {
    CompleteStart();
    if (busy && !undoing_) {
        batchBegan_ = WinUndoFiles::Now();
        batchOffset_ = WinUndoFiles::LocalOffsetMinutes();
        journal_.BatchBegins(batchBegan_, batchOffset_);
    }
    if (busy) {
        Undo_last.SetEnabled(false);
        Animate1.SetVisible(true);
        Animate1.Play();
    } else {
        Animate1.SetVisible(false);
        Animate1.Stop();
        Label7.SetVisible(false);
        Label7.SetCaption(std::string());
        Taskbar.Clear();
    }
}

void TMain::ShowCount(int current, int total) {
    CompleteStart();
    Label7.SetCaption(FormatText(Text(IDS_RUN_COUNT), {std::to_string(current), std::to_string(total)}));
    if (!Label7.Visible()) Label7.SetVisible(true);
    // The files done: the one in work is not yet.
    Taskbar.Show(current - 1, total);
}

// The shell's question holds the run up until the user answers.
void TMain::ShowRecycling(bool asking) { Taskbar.SetPaused(asking); }

void TMain::FormEscape() {
    if (engine_.Running()) AskStop();
}

void TMain::CloseOrAskStop() {
    if (engine_.Running()) return AskStop();
    Close();
}

void TMain::AskStop() {
    if (engine_.Stopping()) return;
    if (TheApp().ShowMessageBox(Text(IDS_STOP_CONFIRM), Text(IDS_MAIN_CAPTION), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        engine_.Stop();
    }
}

// Logging off waits for the run as a close from another program does; the window then closes,
// and the next try to log off goes through.
bool TMain::FormQueryEndSession() {
    if (engine_.Idle() && !undoing_) return true;
    closeAfterRun_ = true;
    return false;
}

void TMain::ProcessMessages() { TheApp().ProcessMessages(); }

void TMain::Wait(unsigned milliseconds) {
    // Past the point of no more intake (the wait before a command-line run's close) a drop is
    // refused as it is made, and the pointer shows it; one made before is still converted.
    if (!engine_.TakesHandOvers()) AcceptDrops(false);
    // The window answers meanwhile: Esc and the close box ask their question at once.
    TheApp().ProcessMessagesFor(milliseconds);
}

// The engine asks; the close itself goes through the one door once every batch is done.
void TMain::RequestClose() { closeAfterRun_ = true; }

void TMain::ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) {
    std::string text = FormatText(Text(IDS_SKIPS_SUMMARY), {std::to_string(named), std::to_string(converted)});
    const std::size_t listed = std::min<std::size_t>(skipped.size(), L::SkipsListed);
    for (std::size_t n = 0; n < listed; ++n) {
        const std::string why =
            FormatText(Text(IDS_SKIP_MISSING + static_cast<UINT>(skipped[n].reason)), {ShownName(skipped[n].temporary)});
        text += "\n\n" + FormatText(Text(IDS_SKIPS_LINE), {ShownName(skipped[n].path), why});
    }
    if (skipped.size() > listed) text += "\n\n" + FormatText(Text(IDS_SKIPS_REST), {std::to_string(skipped.size() - listed)});
    Warn(text);
}
