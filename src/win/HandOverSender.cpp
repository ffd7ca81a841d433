#include "HandOverSender.h"

#include <algorithm>

#include "CommandLine.h"
#include "FilePath.h"
#include "HandOver.h"
#include "HandOverReceiver.h"
#include "LongPath.h"
#include "WinText.h"

namespace {

// How long one answer is awaited before the start looks again (the instance may be between two
// files, in a wait that takes no messages, or gone).
constexpr DWORD kAnswerWait = 2000;
// Between two looks when there is nobody to ask yet, or the instance is closing.
constexpr DWORD kRetryWait = 100;

// A one-time claim on a hand-over: a semaphore of count one, which either the instance takes
// (it has the paths) or this start takes back (it has not, and never will, even if the message is
// read after its answer was given up on). So a hand-over happens exactly once whatever the timing.
class Claim {
public:
    explicit Claim(const std::string& name) : name_(name) {
        semaphore_.Reset(CreateSemaphoreW(nullptr, 1, 1, Wide(name).c_str()));
        // Another's object of that name: its count is not this start's to judge by.
        if (semaphore_ && GetLastError() == ERROR_ALREADY_EXISTS) semaphore_.Reset();
    }

    explicit operator bool() const { return static_cast<bool>(semaphore_); }
    const std::string& Name() const { return name_; }
    // Takes the count back unless the instance has: true when the instance took the hand-over.
    bool TakenByInstance() { return WaitForSingleObject(semaphore_.Get(), 0) != WAIT_OBJECT_0; }

private:
    std::string name_;
    UniqueHandle semaphore_;
};

// The instance's current folder is not this start's: a relative path goes over as this start
// means it. A full path goes over untouched, so that the instance reads it as it was typed.
std::string FullPath(const std::string& path) {
    if (!LooksLikePath(path) || IsFullPath(path)) return path;
    const std::wstring full = FullPathName(Wide(path));
    return full.empty() ? path : Utf8(full);
}

DWORD Elapsed(DWORD since) { return GetTickCount() - since; }

// Sends each part in turn while the instance keeps them: the answer to the last one sent.
DWORD_PTR SendParts(HWND window, const std::vector<HandOverMessage>& parts, DWORD start, DWORD limitMs) {
    DWORD_PTR answer = 0;
    for (const HandOverMessage& part : parts) {
        std::string bytes = EncodeHandOver(part);
        COPYDATASTRUCT data{kHandOverKind, static_cast<DWORD>(bytes.size()), bytes.data()};
        answer = 0;
        const DWORD left = limitMs - std::min(limitMs, Elapsed(start));
        SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                            std::max<DWORD>(1, std::min(kAnswerWait, left)), &answer);
        if (answer != kHandOverPartKept) break;
    }
    return answer;
}

}  // namespace

HandOverResult HandOverToInstance(InstanceGuard& guard, const std::vector<std::string>& args, DWORD limitMs) {
    std::vector<std::string> fullArgs;
    for (const std::string& arg : args) fullArgs.push_back(FullPath(arg));

    const DWORD start = GetTickCount();
    unsigned serial = 0;
    while (Elapsed(start) < limitMs) {
        bool closing = false, refused = false;
        for (HWND window : HandOverReceivers()) {
            Claim claim(HandOverClaimName(GetCurrentProcessId(), serial++));
            if (!claim) continue;
            // Without paths the instance comes to the front, which Windows allows it only when
            // the start the user made lends it that right.
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            AllowSetForegroundWindow(pid);
            const DWORD_PTR answer =
                SendParts(window, SplitHandOver(guard.Name(), claim.Name(), fullArgs, kHandOverMaxBytes), start, limitMs);
            if (claim.TakenByInstance()) return HandOverResult::Taken;
            closing = closing || answer == kHandOverClosing;
            refused = refused || answer == kHandOverDeclined;
        }
        if (refused) return HandOverResult::Refused;
        // Nobody to ask yet (the instance is starting), or the instance is closing: the guard
        // comes free when it has ended.
        if (guard.TakeWithin(closing ? 4 * kRetryWait : kRetryWait)) return HandOverResult::RunHere;
    }
    return guard.TakeWithin(0) ? HandOverResult::RunHere : HandOverResult::NoAnswer;
}
