#pragma once
#include <functional>

#include "Control.h"
#include "Label.h"

// An edit box with its caption in a label just above it.
class LabeledEdit : public Control {
public:
    static constexpr int kLabelWidth = 44, kLabelHeight = 12, kLabelSpacing = 3;

    void Create(Form& form, const Bounds& bounds, const std::string& caption);
    Label& EditLabel() { return label_; }

    std::function<void()> OnChange;
    // Sees each typed single-byte character first; setting it to 0 swallows it. The two bytes
    // of a double-byte character pass unseen: no trail byte is taken for a character.
    std::function<void(char& key)> OnKeyPress;

    void Command(WORD notification) override;

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    Label label_;
    WNDPROC original_ = nullptr;
    bool trailPending_ = false;
};
