#pragma once
#include "Control.h"
#include "Font.h"

// A static text. An auto-sized label takes the size of its text in its font.
class Label : public Control {
public:
    // With `accessKey` an "&" in the caption marks the key that moves the focus to the next
    // control, as a dialog's label does; without, the caption shows as it stands.
    void Create(Form& form, const Bounds& bounds, const std::string& caption, bool autoSize = true,
                bool accessKey = false);
    // A line of the width of `bounds`, as high as a line of its font, that keeps its place whatever
    // its text: a run changes it for every file, and nothing is measured then. With `path`, a path
    // too long for it is shortened in its middle, keeping the file name whole; its window text,
    // which a screen reader reads, stays the whole path.
    void CreateLine(Form& form, const Bounds& bounds, bool path);
    void SetCaption(const std::string& caption);
    void SetOwnFont(const FontSpec& spec);

    bool PaintsOwnColor() const override { return true; }
    void ApplyDpi(int dpi) override;

private:
    void MakeOwnFont();
    void FitToText();
    void FitLineHeight();

    bool autoSize_ = true;
    bool line_ = false;
    // A face of its own, its height at 96 DPI; none: the form's.
    FontSpec ownSpec_{};
    bool hasOwnSpec_ = false;
    Font ownFont_;
};
