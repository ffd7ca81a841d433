/*
 * A push button that runs its OnClick callback, if one is set, when Command receives BN_CLICKED;
 * other notifications are ignored.
 */
#pragma once
#include <functional>

#include "Control.h"

class Button : public Control {
public:
    void Create(Form& form, const Bounds& bounds, const std::string& caption) {
        CreateChild(form, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, caption);
    }
    std::function<void()> OnClick;
    void Command(WORD notification) override {
        if (notification == BN_CLICKED && OnClick) OnClick();
    }
};
