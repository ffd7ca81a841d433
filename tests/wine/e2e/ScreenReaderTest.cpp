// The main window read from another process as a screen reader reads it: through MSAA
// (AccessibleObjectFromWindow, AccessibleChildren, the properties, accLocation, accHitTest).
// Wine carries the program's own objects across processes, but gives the child windows'
// system proxies the role "client": only the roles of what the window draws itself are checked.
#include <oleacc.h>

#include <optional>

#include "AccessibleChild.h"
#include "Version.h"
#include "WineTest.h"

namespace {

// COM for the reader's thread.
struct ComThread {
    ComThread() { CoInitialize(nullptr); }
    ~ComThread() { CoUninitialize(); }
};

std::string Taken(BSTR text) {
    std::string s = text ? wt::U8(text) : std::string();
    SysFreeString(text);
    return s;
}

// What the reader hears of one child of the client area.
struct Heard {
    bool simple = false;  // a child id answered by the client object, not an object of its own
    long role = 0, state = 0;
    std::string name, value, action;
    RECT place{};  // in screen pixels
};

Heard Hear(IAccessible* client, const VARIANT& child) {
    Heard h;
    IAccessible* object = client;
    VARIANT self = child;
    if (child.vt == VT_DISPATCH) {
        if (FAILED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) return h;
        self = wt::ChildId(CHILDID_SELF);
    }
    h.simple = child.vt == VT_I4;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) h.name = Taken(text);
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK) h.value = Taken(text);
    text = nullptr;
    if (object->get_accDefaultAction(self, &text) == S_OK) h.action = Taken(text);
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(object->get_accRole(self, &v)) && v.vt == VT_I4) h.role = v.lVal;
    VariantInit(&v);
    if (SUCCEEDED(object->get_accState(self, &v)) && v.vt == VT_I4) h.state = v.lVal;
    long x = 0, y = 0, w = 0, hh = 0;
    if (SUCCEEDED(object->accLocation(&x, &y, &w, &hh, self))) h.place = {x, y, x + w, y + hh};
    if (object != client) object->Release();
    return h;
}

// The children of the client area in their order, as AccessibleChildren hands them over.
std::vector<VARIANT> ChildrenOf(IAccessible* client) {
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (count > 0) AccessibleChildren(client, 0, count, children.data(), &got);
    children.resize(static_cast<std::size_t>(got));
    return children;
}

void Free(std::vector<VARIANT>& children) {
    for (VARIANT& v : children) VariantClear(&v);
}

struct Expected {
    const char* what;
    long role;
    std::string name, value, action;
};

// The DPI the program was started at: the sandbox's, which this process read as well.
int ScreenDpi() {
    const HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return dpi;
}

class ScreenReader : public wt::ProgramFolderTest {
protected:
    // Starts the program on `settings` and reads its window once its start has completed (the
    // progress line and the busy animation made).
    void ReadWindow(const std::string& settings) {
        if (!settings.empty()) wt::WriteBytes(ini, settings);
        program.emplace(exe, std::vector<std::string>{}, dir);
        window = program->WaitMainWindow(30000);
        ASSERT_NE(window, nullptr) << "no main window";
        for (int waited = 0; waited < 30000; waited += 100) {
            client.reset();
            IAccessible* object = nullptr;
            ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                 reinterpret_cast<void**>(&object)),
                      S_OK);
            client.reset(object);
            long count = 0;
            client->get_accChildCount(&count);
            if (count == 10) break;
            Sleep(100);
        }
    }
    void TearDown() override {
        client.reset();
        if (program && program->Running()) {
            PostMessageW(window, WM_CLOSE, 0, 0);
            EXPECT_EQ(program->WaitExit(30000), 0);
        }
    }

    // The painted texts and links as a reader hears them, in reading order; `dpi` scales the
    // description's place.
    void ExpectHeard(const std::vector<Expected>& expected) {
        std::vector<VARIANT> children = ChildrenOf(client.get());
        ASSERT_EQ(children.size(), 10u) << "picture, title, description, credit, web, mail, button, animation, progress, count";
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            const Heard h = Hear(client.get(), children[i]);
            EXPECT_TRUE(h.simple) << e.what;
            EXPECT_EQ(h.role, e.role) << e.what;
            EXPECT_EQ(h.name, e.name) << e.what;
            EXPECT_EQ(h.value, e.value) << e.what;
            EXPECT_EQ(h.action, e.action) << e.what;
            const bool link = e.role == ROLE_SYSTEM_LINK;
            EXPECT_EQ((h.state & STATE_SYSTEM_FOCUSABLE) != 0, link) << e.what;
            EXPECT_EQ((h.state & STATE_SYSTEM_LINKED) != 0, link) << e.what;
            EXPECT_EQ((h.state & STATE_SYSTEM_READONLY) != 0, !link) << e.what;
            EXPECT_GT(h.place.right - h.place.left, 0) << e.what;
            EXPECT_GT(h.place.bottom - h.place.top, 0) << e.what;
            // What is at the middle of its place is it, by its child id.
            VARIANT hit;
            VariantInit(&hit);
            const POINT middle{(h.place.left + h.place.right) / 2, (h.place.top + h.place.bottom) / 2};
            EXPECT_EQ(client->accHitTest(middle.x, middle.y, &hit), S_OK) << e.what;
            EXPECT_EQ(hit.vt, VT_I4) << e.what;
            EXPECT_EQ(hit.lVal, static_cast<long>(i + 1)) << e.what;
            VariantClear(&hit);
        }
        // The description is placed where the layout draws it, scaled to the DPI.
        const Heard description = Hear(client.get(), children[2]);
        const int dpi = ScreenDpi();
        EXPECT_EQ(description.place.left - origin.x, MulDiv(56, dpi, 96));
        EXPECT_EQ(description.place.top - origin.y, MulDiv(24, dpi, 96));
        EXPECT_EQ(description.place.right - description.place.left, MulDiv(217, dpi, 96));
        // The child windows are the system's objects of them, 終了 first.
        for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(children[i].vt, VT_DISPATCH) << "child " << i + 1;
        Free(children);
    }

    ComThread com;
    std::optional<wt::Process> program;
    HWND window = nullptr;
    wt::AccessiblePtr client;
};

const std::string kWeb = "https://tailswap.invalid/", kMail = "tailswap@tailswap.invalid";

// What the window shows in either language, in reading order.
std::vector<Expected> Shown(const std::string& description, const std::string& action) {
    return {
        {"the picture", ROLE_SYSTEM_GRAPHIC, "Tailswap", "", ""},
        {"the title", ROLE_SYSTEM_STATICTEXT, "Tailswap  Ver" TAILSWAP_TEST_VERSION, "", ""},
        {"the description", ROLE_SYSTEM_STATICTEXT, description, "", ""},
        {"the credit", ROLE_SYSTEM_STATICTEXT, TAILSWAP_COPYRIGHT, "", ""},
        {"the web address", ROLE_SYSTEM_LINK, "(" + kWeb + ")", kWeb, action},
        {"the mail address", ROLE_SYSTEM_LINK, "(" + kMail + ")", "mailto:" + kMail, action},
    };
}

TEST_F(ScreenReader, HearsEveryTextAndLinkTheJapaneseWindowShows) {
    ReadWindow("");
    ASSERT_TRUE(client);
    ExpectHeard(Shown("ファイルの拡張子変更(コピー)を行います。", "ジャンプ"));
}

TEST_F(ScreenReader, HearsEveryTextAndLinkTheEnglishWindowShows) {
    ReadWindow("[Option]\r\nLanguage=en\r\n");
    ASSERT_TRUE(client);
    ExpectHeard(Shown("Gives files a new extension.", "Jump"));
}

// The reader keeps the object after the window has gone, and the program with it: it is told that
// the object is gone, and the program ended well. (That the object itself answers
// "disconnected" while its process lives on is seen in the window's own tests.)
TEST_F(ScreenReader, AnObjectHeldBeyondTheProgramAnswersThatItIsGone) {
    ReadWindow("");
    ASSERT_TRUE(client);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program->WaitExit(30000), 0);
    long count = -1;
    const HRESULT hr = client->get_accChildCount(&count);
    EXPECT_TRUE(hr == RPC_E_DISCONNECTED || hr == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE)) << std::hex << hr;
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(client->get_accName(wt::ChildId(1), &name)));
    EXPECT_EQ(name, nullptr);
}

}  // namespace
