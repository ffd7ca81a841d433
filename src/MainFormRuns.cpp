// The window side of the conversion runs.
#include "Application.h"
#include "MainForm.h"
#include "Shell.h"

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
