// The program entry: one instance per program file name, then the settings and the language,
// then the main window (which builds its slot dialog) and the loop. A later start hands its
// arguments to the instance and ends.
#include "Application.h"
#include "CommandLine.h"
#include "HandOverSender.h"
#include "Language.h"
#include "MainForm.h"
#include "SettingsLocation.h"
#include "resource.h"

namespace {

// How long a later start waits for the instance to take its paths or to end.
constexpr DWORD kHandOverLimit = 30000;

// Ends a later start whose instance did not take its arguments (it did not answer, or it refused
// them) and did not end: the user is told how many files were not converted.
int NotConverted(Application& app, HandOverResult result) {
    std::size_t files = 0;
    for (const std::string& arg : app.Arguments()) files += LooksLikePath(arg) ? 1 : 0;
    if (files) {
        const UINT text = result == HandOverResult::Refused ? IDS_HANDOVER_REFUSED : IDS_HANDOVER_NO_ANSWER;
        app.ShowMessageBox(FormatText(Text(text), {std::to_string(files)}), "Tailswap", MB_OK | MB_ICONERROR);
    }
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Application& app = TheApp();
    app.Initialize(instance);

    InstanceGuard guard;
    const HandOverResult handOver =
        guard.First() ? HandOverResult::RunHere : HandOverToInstance(guard, app.Arguments(), kHandOverLimit);
    if (handOver == HandOverResult::Taken) return 0;

    // Chosen once, and only now: a start that waited for the instance to end reads what it saved.
    const SettingsLocation settings = FindSettings();
    ChooseLanguage(settings.language);
    if (handOver != HandOverResult::RunHere) return NotConverted(app, handOver);

    try {
        TMain main(settings);
        main.Create();
        main.AcceptHandOvers(guard.Name());
        app.Run();
    } catch (...) {
        app.ShowCurrentException();
    }
    return 0;
}
