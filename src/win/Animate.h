#pragma once
#include "Control.h"

// The common animation control showing one of the system's shell animations.
class Animate : public Control {
public:
    void Create(Form& form, const Bounds& bounds, int shellAnimationId, int stopFrame);
    void Play();
    void Stop();
    bool Playing() const { return playing_; }

private:
    int stopFrame_ = 0;
    bool playing_ = false;
};
