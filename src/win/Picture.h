#pragma once
#include "Control.h"
#include "Handles.h"

struct DestroyIconRelease {
    void operator()(HICON h) const { DestroyIcon(h); }
};
using UniqueIcon = Unique<HICON, DestroyIconRelease>;

// Shows an icon of the program's resources, drawn at the size of the control.
class Picture : public Control {
public:
    void Create(Form& form, const Bounds& bounds, int iconId);
    void ApplyDpi(int dpi) override;

private:
    void ShowIcon();

    int iconId_ = 0;
    UniqueIcon icon_;
};
