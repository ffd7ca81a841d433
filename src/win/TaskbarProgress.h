#pragma once
#include <shobjidl.h>

#include "Com.h"
#include "Win.h"

// How far a run is, on the window's taskbar button. The shell's taskbar list is made at the first
// call, so that a start without files loads no COM; where the system has none (Wine, an old
// Windows) every call does nothing.
class TaskbarProgress {
public:
    TaskbarProgress() = default;
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    void SetOwner(HWND window) { window_ = window; }
    // `done` of `total` files; drawn as in progress, or paused while the run waits for the user.
    void Show(int done, int total);
    void SetPaused(bool paused);
    // No progress on the button: the run has ended.
    void Clear();
    // For tests: the list to use instead of the shell's, taken before any call.
    void Use(ITaskbarList3* list);

private:
    ITaskbarList3* List();

    HWND window_ = nullptr;
    bool tried_ = false;
    // Declared first, so that the list goes before COM is uninitialised.
    ComInit com_{ComInit::kLater};
    ComPtr<ITaskbarList3> list_;
};
