// The busy animation shows a clip only where the clip fits its 16x16 place; otherwise it stays
// blank. Judged by the pixels the control has drawn on the screen.
#include <memory>
#include <set>

#include "Application.h"
#include "UiFixture.h"

namespace {

constexpr int kFittingClip = 9001;  // TestClips.rc
constexpr int kNoSuchClip = 9999;

class Animation : public UiTest {
protected:
    // Lets the control draw a few frames.
    static void LetItPlay() {
        for (int i = 0; i < 8; ++i) {
            TheApp().ProcessMessages();
            Sleep(100);
        }
    }
    // The distinct colours on the control's face: one for a blank control.
    static std::size_t Colours(HWND control) {
        RECT r;
        GetClientRect(control, &r);
        const HDC dc = GetDC(control);
        std::set<COLORREF> colours;
        for (int y = 0; y < r.bottom; ++y) {
            for (int x = 0; x < r.right; ++x) colours.insert(GetPixel(dc, x, y));
        }
        ReleaseDC(control, dc);
        return colours.size();
    }
    // Destroyed after the window that lists them.
    std::vector<std::unique_ptr<Animate>> animations;
};

struct ClipCase {
    const char* name;
    const wchar_t* module;  // nullptr: this program
    int clipId;
    bool shown;
};

TEST_F(Animation, AClipIsShownOnlyWhereItFitsItsPlace) {
    Start("");
    const ClipCase cases[] = {
        {"a 16x16 clip", nullptr, kFittingClip, true},
        {"shell32's find-file clip: under Wine an 80x50 placeholder", L"shell32.dll", 151, false},
        {"a clip that is not there", nullptr, kNoSuchClip, false},
    };
    int left = 100;
    for (const ClipCase& c : cases) {
        auto& a = *animations.emplace_back(std::make_unique<Animate>());
        a.Create(*main, {left, 160, 16, 16}, c.module, c.clipId, 0);
        left += 24;
        a.SetVisible(true);
        a.Play();
        LetItPlay();
        EXPECT_EQ(a.ClipOpen(), c.shown) << c.name;
        EXPECT_EQ(Colours(a.Handle()) > 1, c.shown) << c.name << ": " << Colours(a.Handle()) << " colours";
    }
}

TEST_F(Animation, TheBusyAnimationDuringARunShowsNoCutOutClipUnderWine) {
    Start("");
    main->ShowBusy(true);
    LetItPlay();
    EXPECT_TRUE(main->Animate1.Visible());
    EXPECT_TRUE(main->Animate1.Playing());
    EXPECT_EQ(Colours(main->Animate1.Handle()), 1u) << "the letters of Wine's placeholder clip show";
    main->ShowBusy(false);
}

}  // namespace
