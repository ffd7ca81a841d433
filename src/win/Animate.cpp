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

Animate::~Animate() {
    if (clipOpen_ && IsWindow(Handle())) SendMessageW(Handle(), ACM_OPENW, 0, 0);
}

void Animate::Create(Form& form, const Bounds& bounds, const wchar_t* clipModule, int clipId, int stopFrame) {
    clipModuleName_ = clipModule;
    clipId_ = clipId;
    bounds_ = bounds;
    stopFrame_ = stopFrame;
    // Centred: the control keeps the size it was given instead of taking the clip's.
    CreateChild(form, ANIMATE_CLASSW, ACS_TRANSPARENT | ACS_CENTER, 0, bounds, std::string());
}

// The control reads the clip from the module's resources while it is open.
void Animate::OpenClip() {
    clipTried_ = true;
    if (clipModuleName_) clipModule_.Reset(LoadLibraryW(clipModuleName_));
    const HMODULE module = clipModuleName_ ? clipModule_.Get() : GetModuleHandleW(nullptr);
    clipOpen_ = module && ClipFits(module, clipId_, bounds_) &&
                SendMessageW(Handle(), ACM_OPENW, reinterpret_cast<WPARAM>(module),
                             reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(clipId_))) != 0;
}

void Animate::Play() {
    playing_ = true;
    if (!clipTried_) OpenClip();
    if (clipOpen_) SendMessageW(Handle(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
}

void Animate::Stop() {
    playing_ = false;
    if (!clipOpen_) return;
    SendMessageW(Handle(), ACM_STOP, 0, 0);
    SendMessageW(Handle(), ACM_PLAY, 1, MAKELONG(stopFrame_, stopFrame_));
}
