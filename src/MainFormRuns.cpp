// The window side of the conversion runs.
#include "Application.h"
#include "InstanceGuard.h"
#include "MainForm.h"
#include "Language.h"
#include "MainFormLayout.h"
#include "Shell.h"
#include "resource.h"

namespace L = MainFormLayout;

namespace {

static_assert(IDS_SKIP_MISSING + static_cast<int>(SkipReason::kEarlierCopy) == IDS_SKIP_EARLIER_COPY,
              "a text for every reason, in the engine's order");

}  // namespace

void TMain::Timer1Timer() {
    Timer1.SetEnabled(false);
    engine_.RunCommandLine();
    CloseIfAskedDuringRun();
}

void TMain::FormDropFiles(const std::vector<std::string>& paths) {
    engine_.RunDrop(paths);
    CloseIfAskedDuringRun();
}

LRESULT TMain::FormCopyData(ULONG_PTR kind, const void* data, std::size_t bytes) {
    const std::optional<HandOverRequest> request = ReadHandOver(kind, data, bytes);
    if (!request) return 0;
    if (!engine_.TakesHandOvers()) return kHandOverRefused;
    // The start may have given this attempt up meanwhile; then it has not ended and will ask again.
    if (!request->Claim()) return 0;
    // Nothing is run from here: the start waits for this answer.
    if (engine_.TakeHandedOver(request->args) == ConversionEngine::HandOver::Queued) {
        handOverTimer_.SetEnabled(true);
    } else {
        BringToFront();
    }
    return kHandOverTaken;
}

void TMain::RunHandedOver() {
    // A dialog over the window (the slot dialog, a message box) is answered first; the paths
    // are then converted with the slot and method it leaves.
    if (!IsWindowEnabled(Handle())) return;
    handOverTimer_.SetEnabled(false);
    engine_.RunWaiting();
    CloseIfAskedDuringRun();
}

void TMain::CloseIfAskedDuringRun() {
    if (!engine_.Idle() || !closeAfterRun_) return;
    closeAfterRun_ = false;
    if (IsWindow(Handle())) Close();
}

void TMain::ShowProgress(const std::string& text) { Label6.SetCaption(text); }

void TMain::ShowBusy(bool busy) {
    if (busy) {
        Animate1.SetVisible(true);
        Animate1.Play();
    } else {
        Animate1.SetVisible(false);
        Animate1.Stop();
    }
}

void TMain::ProcessMessages() { TheApp().ProcessMessages(); }

void TMain::Wait(unsigned milliseconds) { Sleep(milliseconds); }

// The engine asks; the close itself goes through the one door once every batch is done.
void TMain::RequestClose() { closeAfterRun_ = true; }

void TMain::ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) {
    std::string text = FormatText(Text(IDS_SKIPS_SUMMARY), {std::to_string(named), std::to_string(converted)});
    const std::size_t listed = std::min<std::size_t>(skipped.size(), L::SkipsListed);
    for (std::size_t n = 0; n < listed; ++n) {
        const std::string why = FormatText(Text(IDS_SKIP_MISSING + static_cast<UINT>(skipped[n].reason)), {skipped[n].temporary});
        text += "\n\n" + FormatText(Text(IDS_SKIPS_LINE), {skipped[n].path, why});
    }
    if (skipped.size() > listed) text += "\n\n" + FormatText(Text(IDS_SKIPS_REST), {std::to_string(skipped.size() - listed)});
    TheApp().ShowMessageBox(text, Text(IDS_MAIN_CAPTION), MB_OK | MB_ICONWARNING);
}
