/*
 * Makes a system push button on a form and turns its click notification, passed to Command, into a
 * call of OnClick.
 */
#pragma once
#include <functional>

#include "Control.h"

class Button : public Control {
public:
    // `isDefault`: drawn as the button that Enter presses (see Form::SetDialogKeys).
    void Create(Form& form, const Bounds& bounds, const std::string& caption, bool isDefault = false) {
        CreateChild(form, L"BUTTON", WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
                    bounds, caption);
    }
    // May be left empty: a click then does nothing.
    std::function<void()> OnClick;
    void Command(WORD notification) override {
        if (notification == BN_CLICKED && OnClick) OnClick();
    }
};
