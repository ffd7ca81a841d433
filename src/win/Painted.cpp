#include "Painted.h"

#include "Dpi.h"
#include "Form.h"

void Painted::Place(Form& form, const Bounds& design) {
    form.AddPainted(*this);
    form_ = &form;
    design_ = design;
    SetBounds(Dpi::Scale(design, form.CurrentDpi()));
}

bool Painted::Contains(POINT point) const {
    const RECT r = Rect();
    return PtInRect(&r, point) != FALSE;
}

void Painted::ApplyDpi(int dpi) { SetBounds(Dpi::Scale(design_, dpi)); }

void Painted::SetBounds(const Bounds& bounds) {
    Invalidate();
    bounds_ = bounds;
    Invalidate();
}

void Painted::Invalidate() const {
    if (bounds_.width <= 0 || bounds_.height <= 0) return;
    const RECT r = Rect();
    InvalidateRect(form_->Handle(), &r, TRUE);
}
