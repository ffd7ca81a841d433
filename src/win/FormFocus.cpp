// The keyboard's focus among a form's parts: the system's dialog keys move it among child
// windows only, and know nothing of the links the form draws itself.
#include "Control.h"
#include "Form.h"
#include "Painted.h"

const Painted* Form::FocusedPainted() const { return GetFocus() == hwnd_ && hwnd_ ? focusedPainted_ : nullptr; }

bool Form::DrawsLinks() const {
    for (const Part& part : parts_) {
        if (part.painted && part.painted->Focusable()) return true;
    }
    return false;
}

bool Form::TakesFocus(const Part& part) const {
    if (part.painted) return part.painted->Focusable();
    const HWND h = part.control->Handle();
    return (GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(h) && IsWindowEnabled(h);
}

bool Form::HasFocus(const Part& part) const {
    if (part.painted) return part.painted == FocusedPainted();
    const HWND focus = GetFocus();
    return focus && (focus == part.control->Handle() || IsChild(part.control->Handle(), focus));
}

bool Form::TranslateFocusKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !hwnd_ || !msg.hwnd || GetAncestor(msg.hwnd, GA_ROOT) != hwnd_) return false;
    if (msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
        return MoveFocus(GetKeyState(VK_SHIFT) < 0);
    }
    if ((msg.wParam != VK_RETURN && msg.wParam != VK_SPACE) || !FocusedPainted()) return false;
    // Clicked in the window procedure, where an exception reaches the exception box.
    PostMessageW(hwnd_, kDefaultAction, PartIndex(*focusedPainted_), 0);
    return true;
}

bool Form::MoveFocus(bool back) {
    if (!DrawsLinks()) return false;
    const std::size_t n = parts_.size();
    std::size_t i = n;  // before the first, where no part has the focus
    for (std::size_t k = 0; k < n; ++k) {
        if (HasFocus(parts_[k])) i = k;
    }
    for (std::size_t tried = 0; tried < n; ++tried) {
        if (back) {
            i = i == 0 || i >= n ? n - 1 : i - 1;
        } else {
            i = i + 1 >= n ? 0 : i + 1;
        }
        if (!TakesFocus(parts_[i])) continue;
        FocusPart(parts_[i]);
        // The keyboard is in use: from now on the focus shows, as the dialog keys would show it.
        SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        break;
    }
    return true;
}

void Form::FocusPart(const Part& part) {
    if (part.painted) {
        FocusPainted(*part.painted);
    } else {
        FocusControl(part.control->Handle());
    }
}

void Form::FocusControl(HWND control) {
    SetFocus(control);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

void Form::FocusPainted(Painted& element) {
    InvalidatePainted(focusedPainted_);
    focusedPainted_ = &element;
    SetFocus(hwnd_);
    InvalidatePainted(focusedPainted_);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, static_cast<LONG>(PartIndex(element) + 1));
}

void Form::InvalidatePainted(const Painted* element) const {
    if (!element) return;
    const RECT r = element->Rect();
    InvalidateRect(hwnd_, &r, TRUE);
}

std::size_t Form::PartIndex(const Painted& element) const {
    std::size_t i = 0;
    while (i < parts_.size() && parts_[i].painted != &element) ++i;
    return i;
}

// IsDialogMessage asks which button Enter presses, and presses it if it is enabled. A focused
// push button is that one, as in a dialog; else the form's Enter button, where it has one.
LRESULT Form::OnGetDefaultId() const {
    const HWND focus = GetFocus();
    const bool pushButton = focus && IsChild(hwnd_, focus) &&
                            (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    const HWND button = pushButton ? focus : enterControl_ ? enterControl_->Handle() : nullptr;
    return button ? MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID) : 0;
}

// A label's access key (IsDialogMessage asks for the control after the label) or a request to
// move on by one, which the system's dialogs answer in their own window procedure.
void Form::OnNextDialogControl(WPARAM wParam, LPARAM lParam) {
    const HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd_, GetFocus(), wParam != 0);
    if (next && IsChild(hwnd_, next)) FocusControl(next);
}

void Form::OnFocusChange() { InvalidatePainted(focusedPainted_); }
