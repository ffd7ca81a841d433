// The program entry: one instance per program file name, then the two windows and the loop.
#include "AppException.h"
#include "Application.h"
#include "InstanceGuard.h"
#include "MainForm.h"
#include "MaskForm.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Application& app = TheApp();
    app.Initialize(instance);

    const InstanceGuard guard(InstanceGuard::NameOfThisProgram());
    if (!guard.First()) return 0;

    try {
        TMain main;
        Main = &main;
        main.Create();
        TMask mask;
        Mask = &mask;
        mask.Create(main.Handle());
        app.Run();
        Mask = nullptr;
        Main = nullptr;
    } catch (const std::exception& e) {
        app.ShowException(e);
    } catch (...) {
        app.ShowException(AppException(""));
    }
    return 0;
}
