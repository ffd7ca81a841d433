#include "Form.h"

#include <shellapi.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "AppException.h"
#include "Application.h"
#include "Control.h"
#include "Dpi.h"
#include "Menu.h"
#include "Painted.h"
#include "Shell.h"
#include "Timer.h"
#include "WinText.h"

namespace {

const wchar_t kFormClass[] = L"TailswapForm";
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

// The module's shared image of the icon (LR_SHARED: the system frees it) at a system size.
HICON SharedIcon(HINSTANCE instance, int iconId, int width, int height) {
    if (!iconId) return nullptr;
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), LR_SHARED));
}

// The icons are the class's, so a window has them from its creation: the window manager takes
// them with the new window (under Wine one copy of their pixels), where each icon given to the
// window afterwards would cost another copy of both before it could show.
void RegisterFormClass(HINSTANCE instance, WNDPROC proc, int iconId) {
    WNDCLASSEXW wc{};
    if (GetClassInfoExW(instance, kFormClass, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = SharedIcon(instance, iconId, SM_CXICON, SM_CYICON);
    wc.hIconSm = SharedIcon(instance, iconId, SM_CXSMICON, SM_CYSMICON);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
}

// The outer top left corner for a window of `size` at `at`: kept where any part of it is on a
// monitor, else moved onto the nearest monitor's work area. Reckoned before the far edges are:
// a place near the end of the coordinates (a saved position written by hand) would overflow
// them, and the system would make a window of no size there.
POINT OnScreen(POINT at, SIZE size) {
    constexpr LONG kLast = std::numeric_limits<LONG>::max();
    RECT r{std::min(at.x, kLast - size.cx), std::min(at.y, kLast - size.cy), 0, 0};
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return at;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return {r.left, r.top};
    const RECT& work = info.rcWork;
    return {std::max(work.left, std::min(r.left, work.right - size.cx)),
            std::max(work.top, std::min(r.top, work.bottom - size.cy))};
}

}  // namespace

Form::~Form() {
    accessible_.Disconnect();
    TheApp().ForgetForm(*this);
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void Form::CreateForm(const std::string& caption, int clientWidth, int clientHeight, const FontSpec& font,
                      HWND owner, int iconId, MainMenu* menu, const POINT* position) {
    HINSTANCE instance = TheApp().InstanceHandle();
    RegisterFormClass(instance, &Form::WindowProc, iconId);
    fontSpec_ = font;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    // Made at its place and at its size for the DPI it takes there, in one step: every move or
    // resize of a new window costs a round of messages. A saved left edge equal to
    // CW_USEDEFAULT would ask for the system's place and make the top a show command; one pixel
    // beside it is as far off, and is brought back onto the screen the same way.
    POINT at{CW_USEDEFAULT, CW_USEDEFAULT};
    if (position) at = {position->x == CW_USEDEFAULT ? position->x + 1 : position->x, position->y};
    const int expectedDpi = position ? Dpi::AtPoint(at) : Dpi::OfSystem();
    const SIZE frame = FrameAt(expectedDpi, menu != nullptr);
    if (position) at = OnScreen(at, frame);
    hwnd_ = CreateWindowExW(kExStyle, kFormClass, Wide(caption).c_str(), kStyle, at.x, at.y, frame.cx, frame.cy,
                            owner, menu ? menu->Handle() : nullptr, instance, this);
    if (!hwnd_) throw AppException("window creation failed");
    if (menu) menu->attached_ = true;
    TheApp().SetMainForm(*this);
    // A window knows its monitor, and so its DPI, only once it exists.
    dpi_ = Dpi::OfWindow(hwnd_);
    font_ = Font(FontSpec{fontSpec_.face, Dpi::Scale(fontSpec_.pixelHeight, dpi_), fontSpec_.charset});
    if (dpi_ != expectedDpi) {
        const SIZE resized = FrameAt(dpi_, menu != nullptr);
        SetWindowPos(hwnd_, nullptr, 0, 0, resized.cx, resized.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A menu bar too long for one line wraps.
    if (menu) FitClientArea();
}

// The outer size around the client area of the layout at `dpi`; the menu bar as one line.
SIZE Form::FrameAt(int dpi, bool menu) const {
    RECT r{0, 0, Dpi::Scale(clientWidth_, dpi), Dpi::Scale(clientHeight_, dpi)};
    Dpi::AdjustWindowRect(r, kStyle, menu, kExStyle, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

// The menu bar's height depends on the font and on wrapping; size the frame around the
// client area the layout was drawn for.
void Form::FitClientArea() {
    RECT client, window;
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &window);
    // The difference between the wanted and the present client area is added to the outer size. If
    // a menu bar takes 20 pixels from the client height, dh is 20 and the window grows by 20.
    const int dw = Dpi::Scale(clientWidth_, dpi_) - (client.right - client.left);
    const int dh = Dpi::Scale(clientHeight_, dpi_) - (client.bottom - client.top);
    if (dw || dh) {
        SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + dw, window.bottom - window.top + dh,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The window takes the place the system suggests for the new DPI (the same spot on the new
// monitor, so that it does not jump back and forth across the border), then everything on it
// is drawn anew in fonts made for that DPI.
void Form::ChangeDpi(int dpi, const RECT* suggested) {
    dpi_ = dpi;
    if (suggested) {
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The controls let go of the old font before it is deleted.
    const Font previous = std::move(font_);
    font_ = Font(FontSpec{fontSpec_.face, Dpi::Scale(fontSpec_.pixelHeight, dpi_), fontSpec_.charset});
    for (const Part& part : parts_) {
        if (part.control) part.control->ApplyDpi(dpi_);
        if (part.painted) part.painted->ApplyDpi(dpi_);
    }
    FitClientArea();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int Form::Left() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return r.left;
}

int Form::Top() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return r.top;
}

void Form::SetLeft(int left) { SetWindowPos(hwnd_, nullptr, left, Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }
void Form::SetTop(int top) { SetWindowPos(hwnd_, nullptr, Left(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }
void Form::MoveTo(int left, int top) { SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }

void Form::KeepOnScreen() {
    RECT r;
    GetWindowRect(hwnd_, &r);
    const POINT at = OnScreen({r.left, r.top}, {r.right - r.left, r.bottom - r.top});
    if (at.x == r.left && at.y == r.top) return;
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Show() {
    // A form already on screen is left alone, so FormShow runs once for each showing, before the
    // window appears.
    if (Visible()) return;
    FormShow();
    // Moved while hidden, perhaps to a monitor of another scale.
    const int dpi = Dpi::OfWindow(hwnd_);
    // No rectangle is suggested here: the window stays where it was put and only its size is
    // fitted.
    if (dpi != dpi_) ChangeDpi(dpi, nullptr);
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    // A new showing starts afresh, not on the control used the last time.
    focused_ = nullptr;
    FocusFirstControl();
}

// A form opens ready for typing, as a dialog does: on its first enabled control in tab order.
void Form::FocusFirstControl() {
    if (const HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) FocusControl(first);
}

void Form::Hide() { ShowWindow(hwnd_, SW_HIDE); }

// Runs a message loop of its own until Close clears modal_. The main form is disabled meanwhile;
// when this is the main form, or there is none, nothing is disabled.
void Form::ShowModal() {
    Form* mainForm = TheApp().MainForm();
    const HWND owner = mainForm && mainForm != this ? mainForm->Handle() : nullptr;
    if (owner) EnableWindow(owner, FALSE);
    // Set before Show, so that a Close called from FormShow counts: the loop is then skipped and
    // the final Hide takes the window away.
    modal_ = true;
    Show();
    SetForegroundWindow(hwnd_);
    MSG msg;
    while (modal_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // GetMessageW has taken WM_QUIT off the queue; it is posted again so that the loop
            // outside this one ends too, with the same exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TheApp().HandleMessage(msg);
    }
    modal_ = false;
    if (owner) {
        // The owner is enabled before this form is hidden. In the other order the system would
        // find the owner disabled when it picks the next window to activate, and could choose one
        // of another program.
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    Hide();
}

void Form::BringToFront() {
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    // Gives the window itself when it has no popup open.
    SetForegroundWindow(GetLastActivePopup(hwnd_));
}

// A refusal by FormCloseQuery leaves everything as it is. For the main form, DestroyWindow leads
// to WM_DESTROY in Dispatch, which posts the quit message.
void Form::Close() {
    if (!FormCloseQuery()) return;
    if (TheApp().MainForm() == this) {
        DestroyWindow(hwnd_);
        return;
    }
    modal_ = false;
    Hide();
}

UINT Form::Register(const Part& part) {
    ids_.push_back(part);
    return kFirstId + static_cast<UINT>(ids_.size() - 1);
}

const Form::Part* Form::ById(UINT id) const {
    return id >= kFirstId && id - kFirstId < ids_.size() ? &ids_[id - kFirstId] : nullptr;
}

UINT Form::AddControl(Control& control) {
    parts_.push_back({&control, nullptr, nullptr, nullptr});
    return Register(parts_.back());
}

void Form::AddPainted(Painted& element) { parts_.push_back({nullptr, &element, nullptr, nullptr}); }

UINT Form::AddMenuItem(MenuItem& item) {
    return Register({nullptr, nullptr, &item, nullptr});
}

void Form::AddShortcut(const MenuItem& item, WORD key, BYTE modifiers) {
    shortcuts_.push_back({static_cast<BYTE>(modifiers | FVIRTKEY), key, static_cast<WORD>(item.Id())});
    accelerators_.Reset(CreateAcceleratorTableW(shortcuts_.data(), static_cast<int>(shortcuts_.size())));
}

bool Form::TranslateShortcut(MSG& msg) const {
    // Every message of a run's pumping passes here: only a key press is looked at further.
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (!accelerators_ || !hwnd_ || !msg.hwnd || GetAncestor(msg.hwnd, GA_ROOT) != hwnd_) return false;
    return TranslateAcceleratorW(hwnd_, accelerators_.Get(), &msg) != 0;
}

UINT Form::AddTimer(Timer& timer) {
    return Register({nullptr, nullptr, nullptr, &timer});
}

// The style is all that DragAcceptFiles sets, and the system hands a drop to a window by it;
// setting it here keeps shell32 unloaded until a drop comes.
void Form::AcceptDrops(bool accept) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, accept ? style | WS_EX_ACCEPTFILES : style & ~WS_EX_ACCEPTFILES);
}

bool Form::DropWaiting() const {
    MSG msg;
    return PeekMessageW(&msg, hwnd_, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE) != FALSE;
}

void Form::SetDialogKeys(Control& enter, Control& escape) {
    enterControl_ = &enter;
    escapeControl_ = &escape;
}

Control* Form::ControlByHandle(HWND hwnd) const {
    for (const Part& part : parts_) {
        if (part.control && part.control->Handle() == hwnd) return part.control;
    }
    return nullptr;
}

Painted* Form::PaintedAt(POINT point) const {
    for (const Part& part : parts_) {
        if (part.painted && part.painted->Contains(point)) return part.painted;
    }
    return nullptr;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* created = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        Dpi::EnableNonClientScaling(hwnd);
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    try {
        return form->Dispatch(msg, wParam, lParam);
    } catch (...) {
        TheApp().ShowCurrentException();
    }
    return 0;
}

namespace {

POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

void Form::OnEscape() {
    if (!escapeControl_) return FormEscape();
    if (IsWindowEnabled(escapeControl_->Handle())) escapeControl_->Command(BN_CLICKED);
}

bool Form::OnSysCommand(WPARAM command) {
    // The low four bits are the system's own.
    if ((command & 0xFFF0) != SC_CLOSE) return false;
    FormCloseCommand();
    return true;
}

LRESULT Form::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    switch (msg) {
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
        case DM_GETDEFID: return OnGetDefaultId();
        case WM_NEXTDLGCTL: OnNextDialogControl(wParam, lParam); return 0;
        case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); return 0;
        case WM_CTLCOLORSTATIC:
            if (OnColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), answer)) return answer;
            break;
        case WM_PAINT: OnPaint(); return 0;
        case WM_LBUTTONDOWN: if (OnPress(PointOf(lParam))) return 0; break;
        case WM_SETCURSOR: if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE; break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE: OnFocusChange(); break;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE: OnColorsChange(); break;
        case WM_GETOBJECT: return OnGetObject(wParam, lParam);
        case kDefaultAction: OnDefaultAction(wParam); return 0;
        case WM_DROPFILES: FormDropFiles(TakeDroppedFiles(reinterpret_cast<HDROP>(wParam))); return 0;
        case WM_COPYDATA: return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WM_ACTIVATE: OnActivate(LOWORD(wParam) != WA_INACTIVE); return 0;
        case WM_DPICHANGED: ChangeDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam)); return 0;
        case WM_SYSCOMMAND: if (OnSysCommand(wParam)) return 0; break;
        case WM_QUERYENDSESSION: return FormQueryEndSession() ? TRUE : FALSE;
        case WM_CLOSE: Close(); return 0;
        case WM_DESTROY: OnDestroy(); break;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void Form::OnCommand(UINT id, WORD notification, HWND control) {
    // Esc, as IsDialogMessage sends it: no control of this form has the id IDCANCEL.
    if (id == IDCANCEL && !control) return OnEscape();
    if (control) {
        const Part* what = ById(id);
        if (what && what->control) what->control->Command(notification);
    } else if (notification == 0 || notification == 1) {
        // A shortcut's command comes whatever the item's state (Wine sends it for a greyed item too).
        const Part* what = ById(id);
        if (what && what->item && what->item->Enabled() && what->item->OnClick) what->item->OnClick();
    }
}

void Form::OnTimer(UINT id) {
    const Part* what = ById(id);
    if (what && what->timer) what->timer->Fire();
}

bool Form::OnColorStatic(HDC dc, HWND control, LRESULT& brush) const {
    const Control* label = ControlByHandle(control);
    if (!label || !label->PaintsOwnColor()) return false;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    brush = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
}

void Form::OnPaint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd_, &ps);
    for (const Part& part : parts_) {
        if (!part.painted) continue;
        const RECT place = part.painted->Rect();
        RECT overlap;
        if (IntersectRect(&overlap, &place, &ps.rcPaint)) part.painted->Paint(dc);
    }
    // The focus shows once the keyboard has been used, as on the system's own controls.
    const bool focusHidden = SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS;
    if (const Painted* focused = FocusedPainted(); focused && !focusHidden) {
        const RECT place = focused->Rect();
        DrawFocusRect(dc, &place);
    }
    EndPaint(hwnd_, &ps);
}

// On the press, where a static text tells its click.
bool Form::OnPress(POINT at) {
    Painted* element = PaintedAt(at);
    if (!element) return false;
    element->Click();
    return true;
}

bool Form::OnSetCursor(HWND hwnd, UINT hitTest) {
    if (hwnd != hwnd_ || hitTest != HTCLIENT) return false;
    POINT at;
    if (!GetCursorPos(&at) || !ScreenToClient(hwnd_, &at)) return false;
    const Painted* element = PaintedAt(at);
    if (!element || !element->HandCursor()) return false;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return true;
}

// Another process may send no data at all.
LRESULT Form::OnCopyData(const COPYDATASTRUCT* data) {
    return data ? FormCopyData(data->dwData, data->lpData, data->cbData) : 0;
}

// A message box or another window took the focus away; give it back to the control (or the
// painted link) that had it, as a dialog does.
void Form::OnActivate(bool active) {
    const HWND focus = GetFocus();
    if (!active) {
        if (focus && (focus == hwnd_ || IsChild(hwnd_, focus))) focused_ = focus;
        return;
    }
    if (focused_ && IsWindow(focused_) && IsWindowEnabled(focused_)) {
        SetFocus(focused_);
    } else {
        FocusFirstControl();
    }
}

void Form::OnDefaultAction(std::size_t part) {
    if (part < parts_.size() && parts_[part].painted) parts_[part].painted->Click();
}

// The user's colours, a high-contrast scheme among them, are read at each paint.
void Form::OnColorsChange() {
    InvalidateRect(hwnd_, nullptr, TRUE);
    for (const Part& part : parts_) {
        if (part.control) InvalidateRect(part.control->Handle(), nullptr, TRUE);
    }
}

void Form::OnDestroy() {
    accessible_.Disconnect();
    if (TheApp().MainForm() == this) PostQuitMessage(0);
}
