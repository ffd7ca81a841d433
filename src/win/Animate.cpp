#include "Animate.h"

#include <commctrl.h>

void Animate::Create(Form& form, const Bounds& bounds, int shellAnimationId, int stopFrame) {
    stopFrame_ = stopFrame;
    // Centred: the control keeps the size it was given instead of taking the clip's.
    CreateChild(form, ANIMATE_CLASSW, ACS_TRANSPARENT | ACS_CENTER, 0, bounds, std::string());
    // The animation lives in shell32's resources; where it is missing the control stays blank.
    const HMODULE shell = GetModuleHandleW(L"shell32.dll");
    SendMessageW(Handle(), ACM_OPENW, reinterpret_cast<WPARAM>(shell),
                 reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(shellAnimationId)));
    Stop();
}

void Animate::Play() {
    playing_ = true;
    SendMessageW(Handle(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
}

void Animate::Stop() {
    playing_ = false;
    SendMessageW(Handle(), ACM_STOP, 0, 0);
    SendMessageW(Handle(), ACM_PLAY, 1, MAKELONG(stopFrame_, stopFrame_));
}
