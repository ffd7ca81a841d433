/*
 * Wraps a child window: CreateChild registers the control with its form, makes the window and
 * gives it the form's font. The other methods act on that window, so CreateChild must come first.
 * The 96-DPI place is kept beside the window, and ApplyDpi derives each new position from it.
 */
#include "Control.h"

#include "AppException.h"
#include "Application.h"
#include "Dpi.h"
#include "Form.h"
#include "WinText.h"

void Control::CreateChild(Form& form, const wchar_t* windowClass, DWORD style, DWORD exStyle, const Bounds& design,
                          const std::string& text) {
    // The id is needed before creation, since a child window takes it through the menu parameter.
    const UINT id = form.AddControl(*this);
    form_ = &form;
    design_ = design;
    const Bounds b = Dpi::Scale(design, form.CurrentDpi());
    hwnd_ = CreateWindowExW(exStyle, windowClass, Wide(text).c_str(), WS_CHILD | style, b.left, b.top, b.width, b.height,
                            form.Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                            TheApp().InstanceHandle(), nullptr);
    if (!hwnd_) throw AppException("control creation failed: " + Utf8(windowClass));
    SetFont(form.WindowFont().Handle());
}

Bounds Control::GetBounds() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // The rectangle is passed as two points, turning both corners from screen to parent
    // coordinates.
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetBounds(const Bounds& b) {
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::ApplyDpi(int dpi) {
    // Scaling from the design place, not the current one, keeps rounding errors from adding up
    // over several DPI changes.
    SetBounds(Dpi::Scale(design_, dpi));
    SetFont(form_->WindowFont().Handle());
}

void Control::SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

void Control::SetText(const std::string& text) { SetWindowTextW(hwnd_, Wide(text).c_str()); }

std::string Control::Text() const {
    // The extra unit holds the terminating zero; the resize then trims to the length actually
    // copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}

void Control::SetFont(HFONT font) {
    font_ = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}
