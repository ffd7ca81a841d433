// The program entry: one instance per program file name, then the main window (which builds its
// slot dialog) and the loop. A later start hands its arguments to the instance and ends.
#include <optional>

#include "AppException.h"
#include "Application.h"
#include "CommandLine.h"
#include "HandOverSender.h"
#include "MainForm.h"
#include "UiLanguage.h"
#include "resource.h"

namespace {

// How long a later start waits for the instance to take its paths or to end.
constexpr DWORD kHandOverLimit = 30000;

std::string NotConvertedMessage(std::size_t files) {
    return "実行中の Tailswap が応答しないため、" + std::to_string(files) + " 個のファイルを変換できませんでした。";
}

// Ends a later start: 0 once the instance has its arguments; otherwise the user is told how many
// files were not converted. Nothing when this start holds the guard after all and runs itself.
std::optional<int> HandOver(InstanceGuard& guard, Application& app) {
    const std::vector<std::string> args = app.Arguments();
    const HandOverResult result = HandOverToInstance(guard, args, kHandOverLimit);
    switch (result) {
        case HandOverResult::Taken: return 0;
        case HandOverResult::RunHere: return std::nullopt;
        case HandOverResult::NoAnswer:
        case HandOverResult::Refused: break;
    }
    std::size_t files = 0;
    for (const std::string& arg : args) files += LooksLikePath(arg) ? 1 : 0;
    const std::string text = result == HandOverResult::Refused
                                 ? FormatText(app.Text(IDS_HANDOVER_REFUSED), {std::to_string(files)})
                                 : NotConvertedMessage(files);
    if (files) app.ShowMessageBox(text, "Tailswap", MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Application& app = TheApp();
    app.Initialize(instance);

    InstanceGuard guard;
    if (!guard.First()) {
        if (const std::optional<int> code = HandOver(guard, app)) return *code;
    }

    try {
        TMain main;
        main.Create();
        main.AcceptHandOvers(guard.Name());
        app.Run();
    } catch (const std::exception& e) {
        app.ShowException(e);
    } catch (...) {
        app.ShowException(AppException(""));
    }
    return 0;
}
