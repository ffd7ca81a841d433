#pragma once
// The running instance's side of the hand-over: its main window takes what later starts send.
#include <string>
#include <vector>

#include "HandOver.h"
#include "Win.h"

// The windows marked as taking hand-overs, of whatever program name: each reads the name in the
// message and answers 0 to another program's.
std::vector<HWND> HandOverReceivers();

class HandOverReceiver {
public:
    HandOverReceiver() = default;
    HandOverReceiver(const HandOverReceiver&) = delete;
    HandOverReceiver& operator=(const HandOverReceiver&) = delete;
    ~HandOverReceiver() { Close(); }

    // Marks `window` as the one that later starts of `program` hand over to.
    void Open(HWND window, const std::string& program);
    // Takes the mark away; the parts kept are dropped.
    void Close();

    struct Received {
        LRESULT answer = 0;  // what the sender is told
        bool taken = false;  // the claim is this instance's: `args` are its to convert
        std::vector<std::string> args;
    };
    // A WM_COPYDATA, read as untrusted bytes. A part before the last is kept; with the last, the
    // hand-over is claimed for good unless its start has given this attempt up. While not
    // `taking`, nothing is kept or claimed and the sender is told that the instance is closing.
    Received Receive(ULONG_PTR kind, const void* data, std::size_t bytes, bool taking);

private:
    HWND window_ = nullptr;
    std::string program_;
    HandOverAssembly parts_;
};
