// The program entry: one instance per program file name, then the two windows and the loop.
#include "AppException.h"
#include "Application.h"
#include "FileExt.h"
#include "MainForm.h"
#include "MaskForm.h"
#include "WinText.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    Application& app = TheApp();
    app.Initialize(instance);

    // The guard follows the program's current file name, so copies under other names run side
    // by side and copies of the same name in other folders exclude each other.
    const std::wstring guardName = Wide(ExtractFileName(app.ExeName()));
    if (HANDLE other = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, guardName.c_str())) {
        CloseHandle(other);
        return 0;
    }
    HANDLE guard = CreateMutexW(nullptr, TRUE, guardName.c_str());
    // Two starts at nearly the same moment can both get past the test above; the later
    // creation finds the mutex there and ends like a second instance.
    if (guard && GetLastError() == ERROR_ALREADY_EXISTS) return 0;

    try {
        app.SetTitle("Tailswap");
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
    if (guard) ReleaseMutex(guard);
    return 0;
}
