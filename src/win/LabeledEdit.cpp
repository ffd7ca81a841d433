#include "LabeledEdit.h"

#include "AppException.h"
#include "Application.h"

void LabeledEdit::Create(Form& form, const Bounds& b, const std::string& caption) {
    label_.Create(form, {b.left, b.top - kLabelHeight - kLabelSpacing, kLabelWidth, kLabelHeight}, caption, false);
    CreateChild(form, "EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, b, std::string());
    SetWindowLongPtrA(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabeledEdit::EditProc)));
}

void LabeledEdit::Command(WORD notification) {
    if (notification == EN_CHANGE && OnChange) OnChange();
}

LRESULT CALLBACK LabeledEdit::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<LabeledEdit*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_CHAR && self->OnKeyPress) {
        const auto byte = static_cast<unsigned char>(wParam);
        if (self->trailPending_) {
            self->trailPending_ = false;
        } else if (TheApp().Dbcs().IsLead(byte)) {
            self->trailPending_ = true;
        } else {
            char key = static_cast<char>(byte);
            try {
                self->OnKeyPress(key);
            } catch (const std::exception& e) {
                TheApp().ShowException(e);
                key = 0;
            }
            if (key == 0) return 0;
            wParam = static_cast<unsigned char>(key);
        }
    }
    return CallWindowProcA(self->original_, hwnd, msg, wParam, lParam);
}
