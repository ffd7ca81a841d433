#pragma once
#include "Control.h"

// The common animation control showing a clip from a module's resources.
class Animate : public Control {
public:
    // A clip that is missing, unreadable or larger than `bounds` is not opened: the control
    // stays blank rather than showing a cut-out of something else.
    void Create(Form& form, const Bounds& bounds, HMODULE clipModule, int clipId, int stopFrame);
    void Play();
    void Stop();
    // For tests.
    bool Playing() const { return playing_; }
    bool ClipOpen() const { return clipOpen_; }

private:
    int stopFrame_ = 0;
    bool playing_ = false;
    bool clipOpen_ = false;
};
