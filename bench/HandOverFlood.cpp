// What hostile local senders make a running instance hold: SENDERS claims, each from a sender
// of its own, each sending all but the last of the most parts a hand-over may have, every part
// as full of one-character arguments as a message may be. Nothing is ever converted: no part
// is the last. Prints how many parts the instance kept of each before it answered otherwise,
// leaves three seconds for its memory to be read from outside, then closes it.
//   HandOverFlood.exe SENDERS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HandOver.h"

namespace {

// The window that takes hand-overs, once it does: the window class is also the slot dialog's.
BOOL CALLBACK FindReceiver(HWND window, LPARAM found) {
    if (!GetPropW(window, L"Tailswap.HandOver")) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int senders = argc > 1 ? _wtoi(argv[1]) : 8;
    // Started just before: it may not take hand-overs yet.
    HWND window = nullptr;
    for (int i = 0; i < 300 && !window; ++i) {
        EnumWindows(FindReceiver, reinterpret_cast<LPARAM>(&window));
        if (!window) Sleep(100);
    }
    if (!window) {
        std::fprintf(stderr, "no running instance\n");
        return 1;
    }
    const std::size_t perPart = (kHandOverMaxBytes - 200) / 4;
    std::string kept;
    for (int s = 0; s < senders; ++s) {
        // Claims are not made: the instance takes a claim only with a last part, never sent.
        const std::string claim = HandOverClaimName(900000 + s, 1);
        unsigned n = 1;
        for (; n < kHandOverMaxParts; ++n) {
            const std::string bytes = EncodeHandOver(
                {"Tailswap.exe", claim, n, kHandOverMaxParts, std::vector<std::string>(perPart, "a")});
            COPYDATASTRUCT data{kHandOverKind, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 30000,
                                &answer);
            if (answer != kHandOverPartKept) break;
        }
        kept += (s ? " " : "") + std::to_string(n - 1);
    }
    std::printf("%d senders, parts kept: %s\n", senders, kept.c_str());
    std::fflush(stdout);
    // The caller reads the instance's memory now.
    Sleep(3000);
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}
