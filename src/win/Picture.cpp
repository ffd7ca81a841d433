#include "Picture.h"

#include <utility>

#include "Application.h"
#include "Dpi.h"

void Picture::Create(Form& form, const Bounds& bounds, int iconId) {
    iconId_ = iconId;
    CreateChild(form, L"STATIC", WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, 0, bounds, std::string());
    ShowIcon();
}

void Picture::ApplyDpi(int dpi) {
    Control::ApplyDpi(dpi);
    ShowIcon();
}

// An image of the icon made for the size, not a smaller one stretched.
void Picture::ShowIcon() {
    const UniqueIcon previous(std::move(icon_));
    icon_.Reset(Dpi::LoadIconAt(TheApp().InstanceHandle(), iconId_, GetBounds().width));
    SendMessageW(Handle(), STM_SETICON, reinterpret_cast<WPARAM>(icon_.Get()), 0);
}
