#pragma once
#include <string>
#include <vector>

#include "Font.h"
#include "FormAccessible.h"
#include "Handles.h"
#include "Win.h"

class Control;
class MainMenu;
class MenuItem;
class Painted;
class Timer;

// A top-level window with a fixed single border and only the system menu and close box. Its
// one window procedure turns messages into calls on the form's controls, menu items, timers
// and its own handlers.
class Form {
public:
    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    HWND Handle() const { return hwnd_; }
    const Font& WindowFont() const { return font_; }
    // The DPI the form is laid out for: its monitor's, or the one the system last announced.
    int CurrentDpi() const { return dpi_; }

    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);
    void MoveTo(int left, int top);
    // Where no part of the window is on any monitor (a saved position on a monitor since removed,
    // or written by hand), moves it onto the nearest monitor's work area; a visible position is
    // kept exactly.
    void KeepOnScreen();

    void Show();
    void Hide();
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
    // Shows the form over a disabled main window and returns when it has been hidden again.
    void ShowModal();
    // Restores the window if it is minimised and makes it (or the dialog over it) the foreground.
    void BringToFront();
    // The one door for every close (a button, the close box, Alt+F4): asks FormCloseQuery; the
    // main form is then destroyed (which ends the program), any other form hidden.
    void Close();

    // Registration by the parts that live on the form; returns their command or timer id.
    UINT AddControl(Control& control);
    void AddPainted(Painted& element);
    UINT AddMenuItem(MenuItem& item);
    UINT AddTimer(Timer& timer);
    // A key that clicks `item` while the form or a control on it has the keyboard, as long as
    // the item is enabled; `modifiers` as ACCEL's (FCONTROL, FSHIFT, FALT).
    void AddShortcut(const MenuItem& item, WORD key, BYTE modifiers);
    // Sends the command of a shortcut that `msg` presses; false where it presses none.
    bool TranslateShortcut(MSG& msg) const;
    // Tab, Shift+Tab, Enter and Space where the form draws links itself: the system's dialog
    // keys know only child windows. False where `msg` is none of them, or the form has no link.
    bool TranslateFocusKey(const MSG& msg);
    // The painted element that has the keyboard's focus; null where a child window or another
    // window has it.
    const Painted* FocusedPainted() const;

protected:
    // Sizes and the font height are those of the layout at 96 DPI; the window scales them.
    // `iconId`: the icon resource shown in the caption and the task bar, the same for every form
    // (the first form's gives the window class its icons); 0 for none. `menu`: the
    // menu bar, built before, which the window is made with (sized once, with the bar).
    // `position`: the outer top left corner, brought onto a monitor as KeepOnScreen brings a
    // window; null for the place the system picks.
    void CreateForm(const std::string& caption, int clientWidth, int clientHeight, const FontSpec& font, HWND owner,
                    int iconId, MainMenu* menu = nullptr, const POINT* position = nullptr);
    // The keys of a dialog: Enter presses `enter` (a focused push button itself), Esc presses
    // `escape`; either only while it is enabled, as a click needs.
    void SetDialogKeys(Control& enter, Control& escape);

    virtual void FormShow() {}
    virtual bool FormCloseQuery() { return true; }
    // Esc on a form without an Esc button.
    virtual void FormEscape() {}
    // The close box or Alt+F4: the user's own close, which a form may answer otherwise than a
    // close asked by another program (WM_CLOSE).
    virtual void FormCloseCommand() { Close(); }
    // Windows asks whether the session may end (logging off, shutting down).
    virtual bool FormQueryEndSession() { return true; }
    // Files dropped from the shell, each path at its full length; only forms that accept drops.
    virtual void FormDropFiles(const std::vector<std::string>& /*paths*/) {}
    // Whether the shell may drop files on the window; where it may not, the pointer shows the
    // drop refused.
    void AcceptDrops(bool accept);
    // A drop already made on the window that FormDropFiles has not yet been handed.
    bool DropWaiting() const;
    // Data another program sent (WM_COPYDATA), valid only during the call; the answer goes back
    // to the sender. 0: not taken.
    virtual LRESULT FormCopyData(ULONG_PTR /*kind*/, const void* /*data*/, std::size_t /*bytes*/) { return 0; }

private:
    friend class FormAccessible;
    // A child window, a painted element, a menu item or a timer: one of them.
    struct Part {
        Control* control;
        Painted* painted;
        MenuItem* item;
        Timer* timer;
    };
    // The first command or timer id; below it: IDOK, IDCANCEL and the like, sent by the dialog keys.
    static constexpr UINT kFirstId = 100;

    // Posted by the screen reader's object: the default action of the part at index wParam.
    static constexpr UINT kDefaultAction = WM_APP + 1;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    // One handler per message; a false one leaves the message to the system's handling.
    void OnCommand(UINT id, WORD notification, HWND control);
    LRESULT OnGetDefaultId() const;
    void OnNextDialogControl(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT id);
    bool OnColorStatic(HDC dc, HWND control, LRESULT& brush) const;
    void OnPaint();
    bool OnPress(POINT at);
    bool OnSetCursor(HWND hwnd, UINT hitTest);
    void OnActivate(bool active);
    void OnFocusChange();
    void OnColorsChange();
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(const COPYDATASTRUCT* data);
    void OnDefaultAction(std::size_t part);
    void OnDestroy();

    UINT Register(const Part& part);
    const Part* ById(UINT id) const;
    bool DrawsLinks() const;
    void OnEscape();
    bool OnSysCommand(WPARAM command);
    SIZE FrameAt(int dpi, bool menu) const;
    Control* ControlByHandle(HWND hwnd) const;
    // The painted element under `point` of the client area; null for none.
    Painted* PaintedAt(POINT point) const;
    void ChangeDpi(int dpi, const RECT* suggested);
    void FitClientArea();
    void FocusFirstControl();
    bool TakesFocus(const Part& part) const;
    bool HasFocus(const Part& part) const;
    // To the next part that takes the focus after the focused one, or before it, round the
    // form; false where the form draws no link, whose Tab the dialog keys handle.
    bool MoveFocus(bool back);
    void FocusPart(const Part& part);
    // As a dialog moves the focus by the keyboard: an edit then selects its whole text, so that
    // typing replaces it.
    void FocusControl(HWND control);
    // Tells a screen reader too: the system knows of no focus inside a window.
    void FocusPainted(Painted& element);
    void InvalidatePainted(const Painted* element) const;
    std::size_t PartIndex(const Painted& element) const;

    HWND hwnd_ = nullptr;
    Font font_;
    // The layout as drawn at 96 DPI; what the screen shows is scaled to dpi_.
    FontSpec fontSpec_{};
    int clientWidth_ = 0, clientHeight_ = 0;
    int dpi_ = 96;
    bool modal_ = false;
    // The control that had the focus when the form was last deactivated (a message box over it).
    HWND focused_ = nullptr;
    // What each command or timer id names, the first at kFirstId.
    std::vector<Part> ids_;
    // The child windows and the painted elements, in the order a reader reads the form and Tab
    // visits it.
    std::vector<Part> parts_;
    // The painted element that has the focus while the form itself has it.
    Painted* focusedPainted_ = nullptr;
    FormAccessibleHolder accessible_;
    Control* enterControl_ = nullptr;
    Control* escapeControl_ = nullptr;
    std::vector<ACCEL> shortcuts_;
    UniqueAccelerators accelerators_;
};
