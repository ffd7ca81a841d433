#pragma once
#include "Handles.h"
#include "Painted.h"

struct DestroyIconRelease {
    void operator()(HICON h) const { DestroyIcon(h); }
};
using UniqueIcon = Unique<HICON, DestroyIconRelease>;

// An icon of the program's resources, drawn at the size of its place.
class PaintedIcon : public Painted {
public:
    // `name`: what a screen reader calls the picture.
    void Create(Form& form, const Bounds& bounds, int iconId, const std::string& name);
    HICON Icon() const { return icon_.Get(); }  // For tests.

    void Paint(HDC dc) const override;
    void ApplyDpi(int dpi) override;

private:
    void MakeImage();

    int iconId_ = 0;
    UniqueIcon icon_;
};
