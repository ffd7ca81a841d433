// Both windows at the DPI the prefix gives this process (LogPixels, written by the sandbox from
// TAILSWAP_LOGPIXELS before the process starts), and at another DPI announced while they are
// open: every place is the 96-DPI layout scaled, every font made for the DPI, every caption fits.
#include <cstdlib>
#include <string>
#include <vector>

#include "Application.h"
#include "Dpi.h"
#include "MainFormLayout.h"
#include "MaskFormLayout.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

namespace ML = MainFormLayout;
namespace KL = MaskFormLayout;

int ProcessDpi() {
    const char* value = std::getenv("TAILSWAP_LOGPIXELS");
    return value ? std::atoi(value) : 0;
}

int Scaled(int value, int dpi) { return MulDiv(value, dpi, 96); }

LOGFONTW FontOf(HFONT font) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    return lf;
}

HFONT WindowFontOf(const Control& control) {
    return reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
}

LOGFONTW FontOf(const Control& control) { return FontOf(WindowFontOf(control)); }

// What a place shows, read as the form has it now.
struct Place {
    const char* name;
    Bounds bounds;
    std::string text;
    HFONT font;
    HWND drawnOn;       // the window whose DC draws it
    Bounds design;      // width 0: sized to its text
    int fontHeight;     // at 96 DPI; 0: shows no text
};

Place PlaceOf(const char* name, const Control& control, const Bounds& design, int fontHeight) {
    return {name, control.GetBounds(), control.Text(), WindowFontOf(control), control.Handle(), design, fontHeight};
}

Place PlaceOf(const char* name, const Form& form, const PaintedText& text, const Bounds& design, int fontHeight) {
    return {name, text.GetBounds(), text.Text(), text.FontHandle(), form.Handle(), design, fontHeight};
}

// The text's size in its own font, as the window it is drawn on draws it.
SIZE TextExtent(const Place& place) {
    const std::wstring text = wt::W(place.text);
    const HDC dc = GetDC(place.drawnOn);
    const HGDIOBJ old = SelectObject(dc, place.font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(place.drawnOn, dc);
    return size;
}

std::vector<Place> MainPlaces(const TMain& m) {
    return {
        PlaceOf("Label1", m, m.Label1, ML::Label1, ML::FontHeight),
        PlaceOf("Button1", m.Button1, ML::Button1, ML::FontHeight),
        {"Image1", m.Image1.GetBounds(), std::string(), nullptr, m.Handle(), ML::Image1, 0},
        PlaceOf("Label2", m, m.Label2, ML::Label2, ML::FontHeight),
        PlaceOf("Label3", m, m.Label3, ML::Label3, ML::FontHeight),
        PlaceOf("Label4", m, m.Label4, ML::Label4, ML::FontHeight),
        PlaceOf("Label5", m, m.Label5, ML::Label5, ML::FontHeight),
        PlaceOf("Label6", m.Label6, ML::Label6, ML::Label6FontHeight),
        PlaceOf("Animate1", m.Animate1, ML::Animate1, 0),
        PlaceOf("Label7", m.Label7, ML::Label7, ML::FontHeight),
    };
}

std::vector<Place> MaskPlaces(TMask& k) {
    const Bounds edits[] = {KL::LabeledEdit1, KL::LabeledEdit2, KL::LabeledEdit3, KL::LabeledEdit4, KL::LabeledEdit5};
    LabeledEdit* controls[] = {&k.LabeledEdit1, &k.LabeledEdit2, &k.LabeledEdit3, &k.LabeledEdit4, &k.LabeledEdit5};
    static const char* const names[] = {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3", "LabeledEdit4", "LabeledEdit5"};
    static const char* const labelNames[] = {"EditLabel1", "EditLabel2", "EditLabel3", "EditLabel4", "EditLabel5"};
    std::vector<Place> places;
    for (int i = 0; i < 5; ++i) {
        const Bounds& e = edits[i];
        places.push_back(PlaceOf(names[i], *controls[i], e, ML::FontHeight));
        // The tests run on a Japanese display: the Japanese labels' bounds.
        const int labelTop = e.top - KL::EditLabelHeight - LabeledEdit::kLabelSpacing;
        places.push_back(PlaceOf(labelNames[i], controls[i]->EditLabel(),
                                 {e.left, labelTop, KL::EditLabelWidth, KL::EditLabelHeight}, ML::FontHeight));
    }
    places.push_back(PlaceOf("Button1", k.Button1, KL::Button1, ML::FontHeight));
    places.push_back(PlaceOf("Button2", k.Button2, KL::Button2, ML::FontHeight));
    return places;
}

// The client area, each control's place and font, and each caption against its control's width.
void ExpectLaidOutAt(HWND window, int clientWidth, int clientHeight, const std::vector<Place>& places, int dpi) {
    SCOPED_TRACE(std::to_string(dpi) + " DPI");
    RECT client;
    GetClientRect(window, &client);
    EXPECT_NEAR(client.right, Scaled(clientWidth, dpi), 1);
    EXPECT_NEAR(client.bottom, Scaled(clientHeight, dpi), 1);
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const Bounds& b = p.bounds;
        EXPECT_NEAR(b.left, Scaled(p.design.left, dpi), 1);
        EXPECT_NEAR(b.top, Scaled(p.design.top, dpi), 1);
        const SIZE text = TextExtent(p);
        if (p.design.width) {
            EXPECT_NEAR(b.width, Scaled(p.design.width, dpi), 1);
            if (p.design.height) {
                EXPECT_NEAR(b.height, Scaled(p.design.height, dpi), 1);
            } else {
                EXPECT_GE(b.height, -FontOf(p.font).lfHeight) << "a line of its font";
            }
        } else {
            EXPECT_EQ(b.width, text.cx) << "sized to its text";
        }
        EXPECT_LE(text.cx, b.width) << "\"" << p.text << "\" is " << text.cx << " pixels wide";
        if (p.fontHeight) {
            EXPECT_NEAR(-FontOf(p.font).lfHeight, Scaled(p.fontHeight, dpi), 1);
        }
    }
}

// The icon's own size: the image made for the place, not a smaller one stretched to it.
int IconWidth(const PaintedIcon& picture) {
    const HICON icon = picture.Icon();
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The three menu titles on one row: the bar does not wrap in the window's width.
void ExpectMenuBarOnOneRow(HWND window) {
    const HMENU bar = GetMenu(window);
    RECT first, last;
    ASSERT_TRUE(GetMenuItemRect(window, bar, 0, &first));
    ASSERT_TRUE(GetMenuItemRect(window, bar, GetMenuItemCount(bar) - 1, &last));
    EXPECT_EQ(first.top, last.top);
}

// The frame the system suggests when the window's monitor changes scale: the client area
// scaled, its top-left corner at `corner`, which is where the window is while its monitor
// changes scale and elsewhere when it is dragged onto a monitor of another scale.
RECT SuggestedFrameAt(const Form& form, int dpi, int clientWidth, int clientHeight, POINT corner) {
    RECT r{0, 0, Scaled(clientWidth, dpi), Scaled(clientHeight, dpi)};
    AdjustWindowRectExForDpi(&r, static_cast<DWORD>(GetWindowLongW(form.Handle(), GWL_STYLE)), GetMenu(form.Handle()) != nullptr,
                             static_cast<DWORD>(GetWindowLongW(form.Handle(), GWL_EXSTYLE)), static_cast<UINT>(dpi));
    return {corner.x, corner.y, corner.x + r.right - r.left, corner.y + r.bottom - r.top};
}

RECT SuggestedFrame(const Form& form, int dpi, int clientWidth, int clientHeight) {
    RECT frame;
    GetWindowRect(form.Handle(), &frame);
    return SuggestedFrameAt(form, dpi, clientWidth, clientHeight, {frame.left, frame.top});
}

void AnnounceDpi(const Form& form, int dpi, RECT suggested) {
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

void AnnounceDpi(const Form& form, int dpi, int clientWidth, int clientHeight) {
    AnnounceDpi(form, dpi, SuggestedFrame(form, dpi, clientWidth, clientHeight));
}

class DpiLayout : public UiTest {
protected:
    void SetUp() override {
        dpi = ProcessDpi();
        ASSERT_NE(dpi, 0) << "TAILSWAP_LOGPIXELS names the DPI the sandbox set for this process";
    }
    // The DPI announced while the windows are open, and back.
    int OtherDpi() const { return dpi == 144 ? 96 : 144; }
    int dpi = 0;
};

TEST_F(DpiLayout, TheMainWindowIsTheDesignScaledToTheDpiOfItsMonitor) {
    Start("[Main]\r\nLeft=40\r\nTop=30\r\n");
    ASSERT_EQ(Dpi::OfWindow(main->Handle()), dpi) << "the prefix's LogPixels reached the process";
    ASSERT_EQ(main->CurrentDpi(), dpi);
    ExpectLaidOutAt(main->Handle(), ML::ClientWidth, ML::ClientHeight, MainPlaces(*main), dpi);
    EXPECT_EQ(IconWidth(main->Image1), Scaled(ML::Image1.width, dpi));
    EXPECT_TRUE(FontOf(main->Label3.FontHandle()).lfUnderline);
    ExpectMenuBarOnOneRow(main->Handle());
    RECT frame;
    GetWindowRect(main->Handle(), &frame);
    EXPECT_EQ(frame.left, 40) << "the saved position is in screen pixels at every DPI";
    EXPECT_EQ(frame.top, 30);
}

// A path far longer than the window: the line stays inside the window and shortens the path in
// its middle by the rule the line is drawn with, so that the file name shows whole; its text, which
// a screen reader reads, stays the whole path.
TEST_F(DpiLayout, TheProgressLineKeepsALongPathsFileNameWholeInsideTheWindow) {
    Start("");
    std::string path = "C:\\Users\\hanako\\Documents";
    while (path.size() < 300) path += "\\project folder";
    path = path.substr(0, 300 - 11) + "\\report.txt";
    ASSERT_EQ(path.size(), 300u);
    main->ShowProgress(path);
    TheApp().ProcessMessages();
    const HWND line = main->Label6.Handle();
    EXPECT_EQ(wt::WindowTextOf(line), path);
    EXPECT_EQ(GetWindowLongW(line, GWL_STYLE) & SS_ELLIPSISMASK, SS_PATHELLIPSIS);
    const Bounds b = main->Label6.GetBounds();
    RECT client;
    GetClientRect(main->Handle(), &client);
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.left + b.width, client.right) << "the line runs past the window";
    EXPECT_LE(b.top + b.height, client.bottom);
    EXPECT_NEAR(b.left + b.width, client.right - Scaled(ML::Label6.left, dpi), 1) << "across the window's width";

    // What the line shows in its font and width.
    std::wstring shown = wt::W(path) + std::wstring(8, L'\0');
    RECT r{0, 0, b.width, b.height};
    const HDC dc = GetDC(line);
    const HGDIOBJ old = SelectObject(dc, WindowFontOf(main->Label6));
    DrawTextW(dc, shown.data(), -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    SIZE size{};
    shown.resize(wcslen(shown.c_str()));
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(line, dc);
    const std::string text = wt::U8(shown);
    EXPECT_EQ(text.substr(text.size() - 11), "\\report.txt") << text;
    EXPECT_EQ(text.rfind("C:\\Users", 0), 0u) << text;
    EXPECT_NE(text.find("..."), std::string::npos) << text;
    EXPECT_LE(size.cx, b.width) << text;
    EXPECT_GE(b.height, size.cy) << "the line's letters are cut";
}

TEST_F(DpiLayout, TheSlotDialogIsTheDesignScaledToTheDpiOfItsMonitor) {
    Start("");
    mask->Show();
    ASSERT_EQ(mask->CurrentDpi(), dpi);
    ExpectLaidOutAt(mask->Handle(), KL::ClientWidth, KL::ClientHeight, MaskPlaces(*mask), dpi);
}

TEST_F(DpiLayout, AScaleChangeWhileOpenLaysBothWindowsOutAgain) {
    Start("[Main]\r\nLeft=40\r\nTop=30\r\n");
    mask->Show();
    struct ScaleChange {
        const char* what;
        int to;
        POINT corner;  // of the frame the system suggests
    };
    const ScaleChange changes[] = {
        {"its monitor's scale changes", OtherDpi(), {40, 30}},
        {"and changes back", dpi, {40, 30}},
        {"dragged onto a monitor of another scale", OtherDpi(), {300, 200}},
        {"and back", dpi, {40, 30}},
    };
    for (const ScaleChange& c : changes) {
        SCOPED_TRACE(std::string(c.what) + ", announced " + std::to_string(c.to));
        AnnounceDpi(*main, c.to, SuggestedFrameAt(*main, c.to, ML::ClientWidth, ML::ClientHeight, c.corner));
        const int to = c.to;
        EXPECT_EQ(main->CurrentDpi(), to);
        ExpectLaidOutAt(main->Handle(), ML::ClientWidth, ML::ClientHeight, MainPlaces(*main), to);
        EXPECT_EQ(IconWidth(main->Image1), Scaled(ML::Image1.width, to));
        EXPECT_TRUE(FontOf(main->Label4.FontHandle()).lfUnderline);
        RECT frame;
        GetWindowRect(main->Handle(), &frame);
        EXPECT_EQ(frame.left, c.corner.x) << "the window takes the frame the system suggests";
        EXPECT_EQ(frame.top, c.corner.y);

        AnnounceDpi(*mask, to, KL::ClientWidth, KL::ClientHeight);
        EXPECT_TRUE(mask->Visible());
        ExpectLaidOutAt(mask->Handle(), KL::ClientWidth, KL::ClientHeight, MaskPlaces(*mask), to);
    }
}

TEST_F(DpiLayout, TheSlotDialogOpensAtTheDpiOfTheMonitorItIsShownOn) {
    Start("");
    // Laid out for another scale while hidden (its last showing was on another monitor); it is
    // shown where the main window is.
    AnnounceDpi(*mask, OtherDpi(), KL::ClientWidth, KL::ClientHeight);
    ASSERT_EQ(mask->CurrentDpi(), OtherDpi());
    mask->Show();
    EXPECT_EQ(mask->CurrentDpi(), dpi);
    ExpectLaidOutAt(mask->Handle(), KL::ClientWidth, KL::ClientHeight, MaskPlaces(*mask), dpi);
}

TEST_F(DpiLayout, ARunGoesOnThroughAScaleChange) {
    const std::string dir = wt::NewTestFolder();
    wt::EmptyTrash();
    Start("");
    wt::WriteBytes(dir + "\\a.txt", "alpha");
    wt::WriteBytes(dir + "\\b.txt", "beta");
    // What the progress line shows, and in which font, while the shell asks at the end of the run.
    std::string progress;
    LONG progressFont = 0;
    wt::DialogAnswerer answerer(0, IDYES, [&] {
        progress = wt::WindowTextOf(main->Label6.Handle());
        progressFont = FontOf(main->Label6).lfHeight;
    });
    // Arrives while the run lets messages through between the files.
    const int to = OtherDpi();
    const RECT suggested = SuggestedFrame(*main, to, ML::ClientWidth, ML::ClientHeight);
    PostMessageW(main->Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    SendMessageW(main->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({dir + "\\a.txt", dir + "\\b.txt"})), 0);

    EXPECT_EQ(wt::ReadBytes(dir + "\\a.Bak"), "alpha");
    EXPECT_EQ(wt::ReadBytes(dir + "\\b.Bak"), "beta");
    EXPECT_FALSE(wt::Exists(dir + "\\a.txt"));
    EXPECT_FALSE(wt::Exists(dir + "\\b.txt"));
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(progress, dir + "\\b.txt");
    EXPECT_EQ(-progressFont, Scaled(ML::Label6FontHeight, to)) << "the change came during the run";
    EXPECT_EQ(main->CurrentDpi(), to);
    ExpectLaidOutAt(main->Handle(), ML::ClientWidth, ML::ClientHeight, MainPlaces(*main), to);
    EXPECT_EQ(main->Label6.Text(), "");
    EXPECT_FALSE(main->Animate1.Visible());
}

}  // namespace
