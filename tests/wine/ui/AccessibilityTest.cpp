// The main window for a user of the keyboard, of a screen reader, of a high-contrast scheme: Tab
// reaches the links it draws, each told as the focus; its object for screen readers outlives
// it safely; its links take the user's colours.
#include <oleacc.h>

#include <array>
#include <vector>

#include "AccessibleChild.h"
#include "Application.h"
#include "Com.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

class Accessibility : public UiTest {};

// Lets messages through until `done` holds or `ms` have passed.
template <typename Done>
bool PumpUntil(Done done, DWORD ms = 5000) {
    for (DWORD waited = 0; waited < ms; waited += 20) {
        TheApp().ProcessMessages();
        if (done()) return true;
        Sleep(20);
    }
    return done();
}

// The focus events of this process, as a screen reader hears them.
struct FocusEvent {
    HWND hwnd;
    LONG object, child;
};
std::vector<FocusEvent> focusEvents;

void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    focusEvents.push_back({hwnd, object, child});
}

class FocusEvents {
public:
    FocusEvents()
        : hook_(SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &OnFocusEvent, GetCurrentProcessId(),
                                0, WINEVENT_OUTOFCONTEXT)) {
        focusEvents.clear();
    }
    ~FocusEvents() { UnhookWinEvent(hook_); }
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;
    bool Ok() const { return hook_ != nullptr; }

private:
    HWINEVENTHOOK hook_;
};

wt::AccessiblePtr ClientObject(HWND hwnd) {
    IAccessible* object = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    return wt::AccessiblePtr(object);
}

using wt::ChildId;

// The child ids in reading order: picture, title, description, credit, web, mail, 終了, ...
constexpr long kWebId = 5, kMailId = 6;

TEST_F(Accessibility, TabGoesToTheWebLinkTheMailLinkAndBackToTheButtonEachToldAsTheFocus) {
    const ComInit com;
    Start("");
    const FocusEvents events;
    ASSERT_TRUE(events.Ok());
    ASSERT_EQ(GetFocus(), main->Button1.Handle());
    const wt::AccessiblePtr client = ClientObject(main->Handle());
    ASSERT_TRUE(client);
    const struct {
        const char* keys;
        const PaintedText* link;  // null: the button
        long child;
    } steps[] = {
        {"Tab", &main->Label3, kWebId},        {"Tab", &main->Label4, kMailId},
        {"Tab", nullptr, 0},                   {"shift+Tab", &main->Label4, kMailId},
        {"shift+Tab", &main->Label3, kWebId},  {"shift+Tab", nullptr, 0},
    };
    for (const auto& s : steps) {
        const std::string what = std::string(s.keys) + " to " + (s.link ? s.link->Text() : "the button");
        focusEvents.clear();
        ASSERT_TRUE(wt::PressKeys(main->Handle(), s.keys)) << what;
        if (!s.link) {
            EXPECT_TRUE(PumpUntil([&] { return GetFocus() == main->Button1.Handle(); })) << what;
            EXPECT_EQ(main->FocusedPainted(), nullptr) << what;
            continue;
        }
        EXPECT_TRUE(PumpUntil([&] { return main->FocusedPainted() == s.link && !focusEvents.empty(); })) << what;
        // Told: the last event names the link's child of the client area (the system tells of the
        // window taking the focus before), and the object agrees.
        ASSERT_FALSE(focusEvents.empty()) << what;
        EXPECT_EQ(focusEvents.back().hwnd, main->Handle()) << what;
        EXPECT_EQ(focusEvents.back().object, OBJID_CLIENT) << what;
        EXPECT_EQ(focusEvents.back().child, s.child) << what;
        VARIANT focus;
        VariantInit(&focus);
        EXPECT_EQ(client->get_accFocus(&focus), S_OK) << what;
        EXPECT_EQ(focus.vt, VT_I4) << what;
        EXPECT_EQ(focus.lVal, s.child) << what;
        VARIANT state;
        VariantInit(&state);
        EXPECT_EQ(client->get_accState(ChildId(s.child), &state), S_OK) << what;
        EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSED) << what;
        // The keyboard is in use, so the focus rectangle shows.
        EXPECT_FALSE(SendMessageW(main->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) << what;
    }
}

// A reader walks the window in its reading order: the painted parts by child id, the child
// windows as their own objects.
TEST_F(Accessibility, NavigationWalksTheReadingOrder) {
    const ComInit com;
    Start("");
    const wt::AccessiblePtr client = ClientObject(main->Handle());
    ASSERT_TRUE(client);
    const struct {
        long direction, from;
        VARTYPE type;
        long to;  // for a child id
    } cases[] = {
        {NAVDIR_FIRSTCHILD, CHILDID_SELF, VT_I4, 1}, {NAVDIR_NEXT, 1, VT_I4, 2},
        {NAVDIR_NEXT, kWebId, VT_I4, kMailId},       {NAVDIR_PREVIOUS, kMailId, VT_I4, kWebId},
        {NAVDIR_NEXT, kMailId, VT_DISPATCH, 0},      {NAVDIR_LASTCHILD, CHILDID_SELF, VT_DISPATCH, 0},
        {NAVDIR_PREVIOUS, 1, VT_EMPTY, 0},           {NAVDIR_NEXT, 10, VT_EMPTY, 0},
    };
    for (const auto& c : cases) {
        VARIANT end;
        VariantInit(&end);
        const HRESULT hr = client->accNavigate(c.direction, ChildId(c.from), &end);
        EXPECT_EQ(hr, c.type == VT_EMPTY ? S_FALSE : S_OK) << c.direction << " from " << c.from;
        EXPECT_EQ(end.vt, c.type) << c.direction << " from " << c.from;
        if (c.type == VT_I4) {
            EXPECT_EQ(end.lVal, c.to) << c.direction << " from " << c.from;
        }
        VariantClear(&end);
    }
}

TEST_F(Accessibility, AnObjectHeldBeyondItsWindowAnswersDisconnectedAndTouchesNothingFreed) {
    const ComInit com;
    Start("");
    wt::AccessiblePtr client = ClientObject(main->Handle());
    ASSERT_TRUE(client);
    long count = 0;
    EXPECT_EQ(client->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 10);
    main.reset();
    EXPECT_EQ(client->get_accChildCount(&count), RPC_E_DISCONNECTED);
    BSTR name = nullptr;
    EXPECT_EQ(client->get_accName(ChildId(kWebId), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    VARIANT hit;
    VariantInit(&hit);
    EXPECT_EQ(client->accHitTest(10, 10, &hit), RPC_E_DISCONNECTED);
    EXPECT_EQ(client->accDoDefaultAction(ChildId(kWebId)), RPC_E_DISCONNECTED);
    long x, y, w, h;
    EXPECT_EQ(client->accLocation(&x, &y, &w, &h, ChildId(kWebId)), RPC_E_DISCONNECTED);
    client.reset();
}

// The system's colours for the time of a test, then the ones before.
class SystemColours {
public:
    SystemColours(COLORREF face, COLORREF text, COLORREF link) {
        for (int i = 0; i < 3; ++i) before_[i] = GetSysColor(kIndexes[i]);
        Set({face, text, link});
    }
    ~SystemColours() { Set(before_); }
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;

private:
    static constexpr int kIndexes[3] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HOTLIGHT};
    static void Set(const std::array<COLORREF, 3>& colours) { SetSysColors(3, kIndexes, colours.data()); }
    std::array<COLORREF, 3> before_{};
};

// How many pixels of `r` (client coordinates) the window shows in `colour`.
int PixelsIn(HWND hwnd, const RECT& r, COLORREF colour) {
    const HDC dc = GetDC(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ReleaseDC(hwnd, dc);
    return n;
}

RECT ClientRect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

TEST_F(Accessibility, OnABlackFaceTheLinksTakeTheSystemsLinkColourAndNoFixedBlueIsDrawn) {
    constexpr COLORREF kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);
    Start("");
    const HWND w = main->Handle();
    ASSERT_TRUE(PumpUntil([&] { return PixelsIn(w, main->Label3.Rect(), kBlue) > 0; })) << "the link is blue at first";
    {
        // A high-contrast scheme's colours, set while the window runs: it repaints by itself.
        const SystemColours scheme(RGB(0, 0, 0), RGB(255, 255, 255), kYellow);
        for (const PaintedText* link : {&main->Label3, &main->Label4}) EXPECT_EQ(link->TextColor(), kYellow);
        EXPECT_TRUE(PumpUntil([&] { return PixelsIn(w, main->Label4.Rect(), kYellow) > 0; })) << "no yellow link";
        EXPECT_GT(PixelsIn(w, main->Label3.Rect(), kYellow), 0);
        EXPECT_EQ(PixelsIn(w, ClientRect(w), kBlue), 0) << "a fixed blue is drawn";
        EXPECT_EQ(main->Label2.TextColor(), RGB(255, 255, 255));
    }
    EXPECT_TRUE(PumpUntil([&] { return PixelsIn(w, main->Label3.Rect(), kBlue) > 0; })) << "not repainted blue again";
}

// High contrast turned on or off, or a text size changed, reach the window as WM_SETTINGCHANGE
// and a colour scheme as WM_SYSCOLORCHANGE, and the window repaints. (This Wine cannot turn high
// contrast on, and its SetSysColors repaints every window itself: the messages are sent here.)
TEST_F(Accessibility, ASettingOrColourChangeRepaintsTheWindow) {
    Start("");
    const HWND w = main->Handle();
    const struct {
        UINT message;
        WPARAM wParam;
    } cases[] = {{WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST}, {WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS}, {WM_SYSCOLORCHANGE, 0}};
    for (const auto& c : cases) {
        UpdateWindow(w);
        ValidateRect(w, nullptr);
        SendMessageW(w, c.message, c.wParam, 0);
        RECT update{};
        EXPECT_TRUE(GetUpdateRect(w, &update, FALSE)) << c.message << " " << c.wParam;
        RECT link = main->Label3.Rect(), both;
        EXPECT_TRUE(IntersectRect(&both, &update, &link) && EqualRect(&both, &link)) << c.message << " " << c.wParam;
    }
}

}  // namespace
