#include "Control.h"

#include "AppException.h"
#include "Application.h"
#include "Form.h"

void Control::CreateChild(Form& form, const char* windowClass, DWORD style, DWORD exStyle, const Bounds& b,
                          const std::string& text) {
    const UINT id = form.AddControl(*this);
    hwnd_ = CreateWindowExA(exStyle, windowClass, text.c_str(), WS_CHILD | style, b.left, b.top, b.width, b.height,
                            form.Handle(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                            TheApp().InstanceHandle(), nullptr);
    if (!hwnd_) throw AppException(std::string("control creation failed: ") + windowClass);
    SetFont(form.WindowFont().Handle());
}

Bounds Control::GetBounds() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetBounds(const Bounds& b) {
    SetWindowPos(hwnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }

void Control::SetText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }

std::string Control::Text() const {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Control::SetFont(HFONT font) {
    font_ = font;
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}
