/*
 * Starts and stops a form's Win32 timer; Create must come before SetEnabled, which needs its form.
 */
#include "Timer.h"

#include "Form.h"

void Timer::Create(Form& form, UINT interval) {
    form_ = &form;
    interval_ = interval;
    id_ = form.AddTimer(*this);
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) SetTimer(form_->Handle(), id_, interval_, nullptr);
    else KillTimer(form_->Handle(), id_);
}
