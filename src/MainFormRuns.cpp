// The window side of the conversion runs.
#include "Application.h"
#include "MainForm.h"
#include "MainFormLayout.h"
#include "Shell.h"

namespace L = MainFormLayout;

namespace {

std::string Filled(std::string text, const std::string& first, const std::string& second = std::string()) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%1", first}, {"%2", second}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

static_assert(sizeof L::SkipReasonTexts / sizeof *L::SkipReasonTexts == static_cast<std::size_t>(SkipReason::kCopyFailed) + 1,
              "a text for every reason");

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

void TMain::CloseIfAskedDuringRun() {
    if (engine_.Running() || !closeAfterRun_) return;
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

void TMain::CloseMainWindow() { Close(); }

void TMain::ReportSkips(int converted, int named, const std::vector<SkippedFile>& skipped) {
    std::string text = Filled(L::SkipsSummary, std::to_string(named), std::to_string(converted));
    const std::size_t listed = std::min<std::size_t>(skipped.size(), L::SkipsListed);
    for (std::size_t n = 0; n < listed; ++n) {
        text += "\n\n" + Filled(L::SkipsLine, skipped[n].path, L::SkipReasonTexts[static_cast<int>(skipped[n].reason)]);
    }
    if (skipped.size() > listed) text += "\n\n" + Filled(L::SkipsRest, std::to_string(skipped.size() - listed));
    TheApp().ShowMessageBox(text, L::Caption, MB_OK | MB_ICONWARNING);
}
