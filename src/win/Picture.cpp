#include "Picture.h"

#include "Application.h"

void Picture::Create(Form& form, const Bounds& bounds, int iconId) {
    CreateChild(form, L"STATIC", WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, 0, bounds, std::string());
    const auto icon = static_cast<HICON>(LoadImageW(TheApp().InstanceHandle(), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                                    bounds.width, bounds.height, LR_SHARED));
    SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}
