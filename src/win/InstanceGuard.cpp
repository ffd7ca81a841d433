#include "InstanceGuard.h"

#include <algorithm>

#include "Application.h"
#include "CommandLine.h"
#include "FilePath.h"
#include "LongPath.h"
#include "SingleInstance.h"
#include "WinText.h"

namespace {

// Carried by the main window of a running instance only: what a later start looks for.
const wchar_t kReceiverProperty[] = L"Tailswap.HandOver";

// How long one answer is awaited before the start looks again (the instance may be between two
// files, in a wait that takes no messages, or gone).
constexpr DWORD kAnswerWait = 2000;
// Between two looks when there is nobody to ask yet, or the instance is closing.
constexpr DWORD kRetryWait = 100;

GuardWait WaitResult(DWORD result) {
    switch (result) {
        case WAIT_OBJECT_0: return GuardWait::Owned;
        case WAIT_ABANDONED: return GuardWait::Abandoned;
        case WAIT_TIMEOUT: return GuardWait::Held;
        default: return GuardWait::Failed;
    }
}

// A one-time claim on a hand-over: a semaphore of count one, which either the instance takes
// (it has the paths) or this start takes back (it has not, and never will, even if the message is
// read after its answer was given up on). So a hand-over happens exactly once whatever the timing.
class Claim {
public:
    explicit Claim(const std::string& name) : name_(name) {
        handle_ = CreateSemaphoreW(nullptr, 1, 1, Wide(name).c_str());
        if (handle_ && GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(handle_);
            handle_ = nullptr;
        }
    }
    ~Claim() {
        if (handle_) CloseHandle(handle_);
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    const std::string& Name() const { return name_; }
    // Takes the count back unless the instance has: true when the instance took the hand-over.
    bool TakenByInstance() { return WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0; }

private:
    std::string name_;
    HANDLE handle_ = nullptr;
};

std::vector<HWND> Receivers() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            if (GetPropW(hwnd, kReceiverProperty)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The instance's current folder is not this start's: a relative path goes over as this start
// means it. A full path goes over untouched, so that the instance reads it as it was typed.
std::string FullPath(const std::string& path) {
    if (!LooksLikePath(path) || IsFullPath(path)) return path;
    const std::wstring full = FullPathName(Wide(path));
    return full.empty() ? path : Utf8(full);
}

DWORD Elapsed(DWORD since) { return GetTickCount() - since; }

}  // namespace

InstanceGuard::InstanceGuard(const std::string& utf8Name) {
    // The kernel keeps object names in UTF-16, so this is the same object an ANSI call of the
    // same name would open. Asked for ownership at creation, given it only when it is new.
    const std::wstring name = Wide(utf8Name);
    mutex_ = CreateMutexW(nullptr, TRUE, name.c_str());
    const GuardCreation creation = !mutex_ ? GuardCreation::Failed
                                   : GetLastError() == ERROR_ALREADY_EXISTS ? GuardCreation::AlreadyThere
                                                                             : GuardCreation::New;
    const GuardWait wait = creation == GuardCreation::AlreadyThere ? WaitResult(WaitForSingleObject(mutex_, 0))
                                                                   : GuardWait::Failed;
    first_ = IsOnlyInstance(creation, wait);
}

InstanceGuard::~InstanceGuard() {
    if (!mutex_) return;
    if (first_) ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

bool InstanceGuard::TakeWithin(DWORD ms) {
    if (first_ || !mutex_) return first_;
    first_ = IsOnlyInstance(GuardCreation::AlreadyThere, WaitResult(WaitForSingleObject(mutex_, ms)));
    return first_;
}

std::string InstanceGuard::NameOfThisProgram() { return ExtractFileName(TheApp().ExeName()); }

HandOverResult HandOverToInstance(InstanceGuard& guard, const std::vector<std::string>& args, DWORD limitMs) {
    HandOverMessage message;
    message.program = InstanceGuard::NameOfThisProgram();
    for (const std::string& arg : args) message.args.push_back(FullPath(arg));

    const DWORD start = GetTickCount();
    unsigned serial = 0;
    while (Elapsed(start) < limitMs) {
        bool closing = false;
        for (HWND window : Receivers()) {
            Claim claim(HandOverClaimName(GetCurrentProcessId(), serial++));
            if (!claim) continue;
            message.claim = claim.Name();
            std::string bytes = EncodeHandOver(message);
            COPYDATASTRUCT data{kHandOverKind, static_cast<DWORD>(bytes.size()), bytes.data()};
            // Without paths the instance comes to the front, which Windows allows it only when
            // the start the user made lends it that right.
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            AllowSetForegroundWindow(pid);
            DWORD_PTR answer = 0;
            const DWORD left = limitMs - std::min(limitMs, Elapsed(start));
            SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                std::max<DWORD>(1, std::min(kAnswerWait, left)), &answer);
            if (claim.TakenByInstance()) return HandOverResult::Taken;
            closing = closing || answer == static_cast<DWORD_PTR>(kHandOverRefused);
        }
        // Nobody to ask yet (the instance is starting), or the instance is closing: the guard
        // comes free when it has ended.
        if (guard.TakeWithin(closing ? 4 * kRetryWait : kRetryWait)) return HandOverResult::RunHere;
    }
    return guard.TakeWithin(0) ? HandOverResult::RunHere : HandOverResult::NoAnswer;
}

void AcceptHandOvers(HWND window) { SetPropW(window, kReceiverProperty, reinterpret_cast<HANDLE>(1)); }

void StopHandOvers(HWND window) { RemovePropW(window, kReceiverProperty); }

bool HandOverRequest::Claim() const {
    const HANDLE handle = OpenSemaphoreW(SYNCHRONIZE, FALSE, Wide(claim).c_str());
    if (!handle) return false;
    const bool taken = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return taken;
}

std::optional<HandOverRequest> ReadHandOver(ULONG_PTR kind, const void* data, std::size_t bytes) {
    if (kind != kHandOverKind) return std::nullopt;
    std::optional<HandOverMessage> message = DecodeHandOver(data, bytes);
    if (!message || message->program != InstanceGuard::NameOfThisProgram()) return std::nullopt;
    return HandOverRequest{std::move(message->claim), std::move(message->args)};
}
