#pragma once
#include "Win.h"

class Form;
class FormAccessible;

// The form's own object for screen readers (MSAA's IAccessible over its client area), made
// when a client first asks for it: what the form draws itself has no window a reader could
// find. A client may hold the object beyond the window's life; from the window's end every call
// answers "disconnected" and touches nothing of the form.
class FormAccessibleHolder {
public:
    FormAccessibleHolder() = default;
    FormAccessibleHolder(const FormAccessibleHolder&) = delete;
    FormAccessibleHolder& operator=(const FormAccessibleHolder&) = delete;
    ~FormAccessibleHolder() { Disconnect(); }

    // The answer to WM_GETOBJECT for the client area; 0 where it cannot be given.
    LRESULT Answer(Form& form, WPARAM wParam);
    void Disconnect();

private:
    FormAccessible* object_ = nullptr;
    // Handing the object to another process needs COM on this thread, from the first request on.
    bool comStarted_ = false;
};
