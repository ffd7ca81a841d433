#include "PaintedIcon.h"

#include "Application.h"
#include "Dpi.h"
#include "WinText.h"

void PaintedIcon::Create(Form& form, const Bounds& bounds, int iconId, const std::string& name) {
    iconId_ = iconId;
    facts_.kind = Kind::Picture;
    facts_.name = Wide(name);
    Place(form, bounds);
    MakeImage();
}

void PaintedIcon::ApplyDpi(int dpi) {
    Painted::ApplyDpi(dpi);
    MakeImage();
}

// An image of the icon made for the size, not a smaller one stretched.
void PaintedIcon::MakeImage() {
    icon_.Reset(Dpi::LoadIconAt(TheApp().InstanceHandle(), iconId_, GetBounds().width));
}

void PaintedIcon::Paint(HDC dc) const {
    const Bounds b = GetBounds();
    DrawIconEx(dc, b.left, b.top, icon_.Get(), b.width, b.height, 0, nullptr, DI_NORMAL);
}
