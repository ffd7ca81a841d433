#pragma once
#include <functional>

#include "Win.h"

class Form;

// A window timer on a form; OnTimer runs on the form's thread.
class Timer {
public:
    Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Create(Form& form, UINT interval);
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }     // For tests.
    UINT Interval() const { return interval_; }  // For tests.

    std::function<void()> OnTimer;
    void Fire() {
        if (enabled_ && OnTimer) OnTimer();
    }

private:
    Form* form_ = nullptr;
    UINT id_ = 0;
    UINT interval_ = 0;
    bool enabled_ = false;
};
