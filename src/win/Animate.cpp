#include "Animate.h"

#include <commctrl.h>

#include "AviHeader.h"

namespace {

// Wine's shell32 holds one 80x50 placeholder reading "Searching" under every clip id; centred in
// a 16x16 control it showed the letters "rc". The control cannot scale a clip, so one that does
// not fit is not shown at all.
bool ClipFits(HMODULE module, int clipId, const Bounds& bounds) {
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(clipId), L"AVI");
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    const std::optional<FrameSize> size =
        AviFrameSize(std::string(static_cast<const char*>(bytes), SizeofResource(module, found)));
    return size && size->width <= static_cast<std::uint32_t>(bounds.width) &&
           size->height <= static_cast<std::uint32_t>(bounds.height);
}

}  // namespace

void Animate::Create(Form& form, const Bounds& bounds, HMODULE clipModule, int clipId, int stopFrame) {
    stopFrame_ = stopFrame;
    // Centred: the control keeps the size it was given instead of taking the clip's.
    CreateChild(form, ANIMATE_CLASSW, ACS_TRANSPARENT | ACS_CENTER, 0, bounds, std::string());
    clipOpen_ = ClipFits(clipModule, clipId, bounds) &&
                SendMessageW(Handle(), ACM_OPENW, reinterpret_cast<WPARAM>(clipModule),
                             reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(clipId))) != 0;
    Stop();
}

void Animate::Play() {
    playing_ = true;
    if (clipOpen_) SendMessageW(Handle(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
}

void Animate::Stop() {
    playing_ = false;
    if (!clipOpen_) return;
    SendMessageW(Handle(), ACM_STOP, 0, 0);
    SendMessageW(Handle(), ACM_PLAY, 1, MAKELONG(stopFrame_, stopFrame_));
}
