#include "HandOverReceiver.h"

#include "Handles.h"
#include "WinText.h"

namespace {

HandOverReceiver::Received Answer(std::uintptr_t answer) { return {static_cast<LRESULT>(answer), false, {}}; }

// Carried by the main window of a running instance only: what a later start looks for.
const wchar_t kReceiverProperty[] = L"Tailswap.HandOver";

// Takes the one count of the sender's claim; false when the sender has taken it back, having
// given this attempt up.
bool TakeClaim(const std::string& claim) {
    const UniqueHandle semaphore(OpenSemaphoreW(SYNCHRONIZE, FALSE, Wide(claim).c_str()));
    return semaphore && WaitForSingleObject(semaphore.Get(), 0) == WAIT_OBJECT_0;
}

}  // namespace

std::vector<HWND> HandOverReceivers() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
            if (GetPropW(hwnd, kReceiverProperty)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void HandOverReceiver::Open(HWND window, const std::string& program) {
    Close();
    window_ = window;
    program_ = program;
    SetPropW(window_, kReceiverProperty, reinterpret_cast<HANDLE>(1));
}

void HandOverReceiver::Close() {
    if (window_ && IsWindow(window_)) RemovePropW(window_, kReceiverProperty);
    window_ = nullptr;
    parts_ = HandOverAssembly();
}

HandOverReceiver::Received HandOverReceiver::Receive(ULONG_PTR kind, const void* data, std::size_t bytes, bool taking) {
    if (kind != kHandOverKind || !window_) return {};
    std::optional<HandOverMessage> message = DecodeHandOver(data, bytes);
    // Not read: refused, so that its start says so rather than asking again until its time is up.
    if (!message) return Answer(kHandOverDeclined);
    if (message->program != program_) return {};
    const std::string claim = message->claim;
    if (!taking) {
        parts_.Forget(claim);
        return Answer(kHandOverClosing);
    }
    Received received;
    switch (parts_.Add(std::move(*message), received.args)) {
        case HandOverAssembly::Step::Kept: received.answer = static_cast<LRESULT>(kHandOverPartKept); break;
        case HandOverAssembly::Step::Refused: received.answer = static_cast<LRESULT>(kHandOverDeclined); break;
        case HandOverAssembly::Step::Unknown: break;
        case HandOverAssembly::Step::Whole:
            // The start may have given this attempt up meanwhile; then it has not ended and will ask again.
            received.taken = TakeClaim(claim);
            if (received.taken) received.answer = static_cast<LRESULT>(kHandOverTaken);
            break;
    }
    if (!received.taken) received.args.clear();
    return received;
}
