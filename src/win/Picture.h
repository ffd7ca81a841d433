#pragma once
#include "Control.h"

// Shows an icon of the program's resources at its own size.
class Picture : public Control {
public:
    void Create(Form& form, const Bounds& bounds, int iconId);
};
