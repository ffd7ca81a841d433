#include "LabeledEdit.h"

#include "Application.h"
#include "Utf.h"

void LabeledEdit::Create(Form& form, const Bounds& b, const std::string& caption, int labelWidth, int labelHeight) {
    // Created before the edit, so that the label's access key leads to the edit as the next
    // control. With b.top 40 and a label height of 13 its top is 40 - 13 - 3 = 24.
    label_.Create(form, {b.left, b.top - labelHeight - kLabelSpacing, labelWidth, labelHeight}, caption, false, true);
    CreateChild(form, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, b, std::string());
    // Must precede the change of procedure, as EditProc uses this pointer unchecked.
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabeledEdit::EditProc)));
}

void LabeledEdit::Command(WORD notification) {
    if (notification == EN_CHANGE && OnChange) OnChange();
}

LRESULT CALLBACK LabeledEdit::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<LabeledEdit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_CHAR && self->OnKeyPress) return self->KeyPress(hwnd, wParam, lParam);
    return CallWindowProcW(self->original_, hwnd, msg, wParam, lParam);
}

LRESULT LabeledEdit::KeyPress(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const auto unit = static_cast<wchar_t>(wParam);
    // The first half of a pair is held back until the second shows which character it is.
    if (IsHighSurrogate(unit)) {
        pendingHigh_ = unit;
        return 0;
    }
    const wchar_t high = pendingHigh_;
    pendingHigh_ = 0;
    const bool pair = high && IsLowSurrogate(unit);
    char32_t key = pair ? CombineSurrogates(high, unit) : unit;
    try {
        OnKeyPress(key);
    } catch (const std::exception&) {
        TheApp().ShowCurrentException();
        key = 0;
    }
    if (key == 0) return 0;
    // Both halves in one change, so that a change never shows half a character.
    if (pair) {
        const wchar_t both[] = {high, unit, L'\0'};
        return CallWindowProcW(original_, hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(both));
    }
    return CallWindowProcW(original_, hwnd, WM_CHAR, static_cast<WPARAM>(key), lParam);
}
