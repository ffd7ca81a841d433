// The program entry: one instance per program file name, then the main window (which builds its
// slot dialog) and the loop.
#include "AppException.h"
#include "Application.h"
#include "InstanceGuard.h"
#include "MainForm.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Application& app = TheApp();
    app.Initialize(instance);

    const InstanceGuard guard(InstanceGuard::NameOfThisProgram());
    if (!guard.First()) return 0;

    try {
        TMain main;
        main.Create();
        app.Run();
    } catch (const std::exception& e) {
        app.ShowException(e);
    } catch (...) {
        app.ShowException(AppException(""));
    }
    return 0;
}
