#pragma once
#include <functional>

#include "Control.h"
#include "Label.h"

// An edit box with its caption in a label just above it.
class LabeledEdit : public Control {
public:
    static constexpr int kLabelSpacing = 3;

    // The label stands just above the edit; its caption may mark an access key ("&2") that
    // moves the focus to the edit.
    void Create(Form& form, const Bounds& bounds, const std::string& caption, int labelWidth, int labelHeight);
    Label& EditLabel() { return label_; }  // For tests.

    std::function<void()> OnChange;
    // Sees each typed character first, a character beyond the 16-bit range whole (its two
    // surrogates arrive as two messages); setting it to 0 swallows it.
    std::function<void(char32_t& key)> OnKeyPress;

    void Command(WORD notification) override;

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT KeyPress(HWND hwnd, WPARAM wParam, LPARAM lParam);

    Label label_;
    WNDPROC original_ = nullptr;
    wchar_t pendingHigh_ = 0;
};
