#include "InstanceGuard.h"

#include "Application.h"
#include "FilePath.h"
#include "HandOver.h"
#include "WinText.h"

namespace {

GuardWait WaitResult(DWORD result) {
    switch (result) {
        case WAIT_OBJECT_0: return GuardWait::Owned;
        case WAIT_ABANDONED: return GuardWait::Abandoned;
        case WAIT_TIMEOUT: return GuardWait::Held;
        default: return GuardWait::Failed;
    }
}

}  // namespace

InstanceGuard::InstanceGuard() : InstanceGuard(ExtractFileName(TheApp().ExeName())) {}

InstanceGuard::InstanceGuard(const std::string& name) : name_(name) {
    // The kernel keeps object names in UTF-16, so this is the same object an ANSI call of the
    // same name would open. Asked for ownership at creation, given it only when it is new.
    mutex_.Reset(CreateMutexW(nullptr, TRUE, Wide(name).c_str()));
    const bool alreadyThere = GetLastError() == ERROR_ALREADY_EXISTS;
    const GuardCreation creation = !mutex_        ? GuardCreation::Failed
                                   : alreadyThere ? GuardCreation::AlreadyThere
                                                  : GuardCreation::New;
    const GuardWait wait = creation == GuardCreation::AlreadyThere ? WaitResult(WaitForSingleObject(mutex_.Get(), 0))
                                                                   : GuardWait::Failed;
    first_ = IsOnlyInstance(creation, wait);
}

InstanceGuard::~InstanceGuard() {
    // Let go before the handle closes, so that a waiting start takes it as let go, not abandoned.
    if (mutex_ && first_) ReleaseMutex(mutex_.Get());
}

bool InstanceGuard::TakeWithin(DWORD ms) {
    if (first_ || !mutex_) return first_;
    first_ = IsOnlyInstance(GuardCreation::AlreadyThere, WaitResult(WaitForSingleObject(mutex_.Get(), ms)));
    return first_;
}
