#pragma once
#include <string>

#include "Win.h"

class Form;

// A fixed text or picture that the form draws on its own client area. It has no window: each
// child window costs a round trip to the system when it is made and again when the form is
// shown, which the start of the program pays for every one.
class Painted {
public:
    Painted() = default;
    Painted(const Painted&) = delete;
    Painted& operator=(const Painted&) = delete;
    virtual ~Painted() = default;

    // In client-area pixels at the form's DPI.
    Bounds GetBounds() const { return bounds_; }
    RECT Rect() const { return {bounds_.left, bounds_.top, bounds_.left + bounds_.width, bounds_.top + bounds_.height}; }
    bool Contains(POINT point) const;

    // Called by the form's window procedure; `dc` is the form's, its font and colours undefined.
    virtual void Paint(HDC dc) const = 0;
    virtual bool HandCursor() const { return false; }
    virtual void Click() {}

    // What a screen reader is told of it: the kind of element, its name as the window shows it,
    // for a link the address it opens and its default action in the words the form was given.
    enum class Kind { Text, Link, Picture };
    struct Facts {
        Kind kind = Kind::Text;
        std::wstring name, value, action;
    };
    const Facts& Accessible() const { return facts_; }
    // A link takes the keyboard's focus, as the system's link control does.
    bool Focusable() const { return facts_.kind == Kind::Link; }
    // Places the element at the form's new DPI; the form's font is already the new one.
    virtual void ApplyDpi(int dpi);

protected:
    // `design` is the place in 96-DPI pixels; the element takes it at the form's DPI.
    void Place(Form& form, const Bounds& design);
    // Repaints the old and the new place, nothing else.
    void SetBounds(const Bounds& bounds);
    const Form& Owner() const { return *form_; }
    Facts facts_;

private:
    void Invalidate() const;

    const Form* form_ = nullptr;
    Bounds design_{};
    Bounds bounds_{};
};
