#include "TaskbarProgress.h"

void TaskbarProgress::Use(ITaskbarList3* list) {
    list->AddRef();
    *list_.Out() = list;
    tried_ = true;
}

ITaskbarList3* TaskbarProgress::List() {
    if (!tried_) {
        tried_ = true;
        if (com_.Start() &&
            SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, list_.Out())) &&
            FAILED(list_->HrInit())) {
            list_.Out();
        }
    }
    return window_ ? list_.Get() : nullptr;
}

void TaskbarProgress::Show(int done, int total) {
    ITaskbarList3* list = List();
    if (!list || total <= 0) return;
    // From no progress this turns the button to progress; a paused one stays paused.
    list->SetProgressValue(window_, static_cast<ULONGLONG>(done), static_cast<ULONGLONG>(total));
}

void TaskbarProgress::SetPaused(bool paused) {
    if (ITaskbarList3* list = List()) list->SetProgressState(window_, paused ? TBPF_PAUSED : TBPF_NORMAL);
}

void TaskbarProgress::Clear() {
    // Nothing was shown where the list was never needed: no COM for a run that never showed one.
    if (!tried_) return;
    if (ITaskbarList3* list = List()) list->SetProgressState(window_, TBPF_NOPROGRESS);
}
