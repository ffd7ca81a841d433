// The windows where the display language is not Japanese: English texts in the system's message
// font, each inside its control; the link made under its English name; Language=ja switching
// back to the Japanese texts.
#include <iostream>

#include "AddressRecorder.h"
#include "Application.h"
#include "FilePath.h"
#include "LanguageChecks.h"
#include "Links.h"
#include "UndoJournal.h"

namespace {

class English : public UiTest {
protected:
    void SetUp() override {
        ASSERT_NE(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_JAPANESE) << "these tests run with LANG=en_US.UTF-8";
    }
};

TEST_F(English, EveryCaptionAndMenuItemReadsBackInEnglish) {
    Start(lang::kSlotSettings);
    lang::ExpectEnglishCaptions(*main, *mask);
}

// The labels promise Alt+2 to Alt+5: each moves the focus to its slot's edit, which then holds
// its text selected, as Tab leaves it too, so that what is typed replaces it.
TEST_F(English, AltAndASlotsNumberMoveTheFocusToItsEditWithItsTextSelected) {
    Start("[Option]\r\nMaskName2=Zip\r\nMaskName3=Rar\r\nMaskName4=Lzh\r\nMaskName5=Cab\r\n");
    mask->Show();
    const struct {
        const char* keys;
        LabeledEdit* edit;
    } cases[] = {
        {"alt+3", &mask->LabeledEdit3}, {"alt+4", &mask->LabeledEdit4}, {"alt+5", &mask->LabeledEdit5},
        {"alt+2", &mask->LabeledEdit2}, {"Tab", &mask->LabeledEdit3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(wt::PressKeys(mask->Handle(), c.keys)) << c.keys;
        for (int i = 0; i < 250 && GetFocus() != c.edit->Handle(); ++i) {
            TheApp().ProcessMessages();
            Sleep(20);
        }
        EXPECT_EQ(GetFocus(), c.edit->Handle()) << c.keys;
        DWORD start = 1, end = 0;
        SendMessageW(c.edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u) << c.keys;
        EXPECT_EQ(end, 3u) << c.keys;
    }
    ASSERT_TRUE(wt::PressKeys(mask->Handle(), "q"));
    for (int i = 0; i < 250 && mask->LabeledEdit3.Text() == "Rar"; ++i) {
        TheApp().ProcessMessages();
        Sleep(20);
    }
    EXPECT_EQ(mask->LabeledEdit3.Text(), "q");
}

// Where no program takes an address, the box says so in English.
TEST_F(English, ALinkThatNoProgramTakesIsToldAsNotOpened) {
    const AddressRecorder none("mailto", std::wstring(L"C:\\nowhere\\no-mail.exe \"%1\""));
    Start("");
    wt::DialogAnswerer answerer(0, IDOK);
    ASSERT_TRUE(wt::PressKeys(main->Handle(), "Tab Tab Return"));
    const std::vector<wt::SeenDialog> seen = BoxesOnceOneCame(answerer, 20000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find("mailto:tailswap@tailswap.invalid could not be opened."), std::string::npos)
        << seen[0].text;
}

TEST_F(English, LanguageJaSwitchesToTheJapaneseTexts) {
    for (const char* value : {"ja", "JA"}) {
        SCOPED_TRACE(value);
        Start(lang::kSlotSettings + "Language=" + value + "\r\n");
        lang::ExpectJapaneseCaptions(*main, *mask);
        EXPECT_EQ(lang::ForbiddenCharacterBox(*mask).caption, "確認");
        Stop();
    }
    // Anything else leaves the choice to the display language.
    Start(lang::kSlotSettings + "Language=de\r\n");
    lang::ExpectEnglishCaptions(*main, *mask);
}

TEST_F(English, TheMessagesAreInEnglish) {
    Start("");
    mask->Show();
    const wt::SeenDialog forbidden = lang::ForbiddenCharacterBox(*mask);
    EXPECT_EQ(forbidden.caption, "Invalid character");
    EXPECT_NE(forbidden.text.find("An extension cannot contain this character."), std::string::npos) << forbidden.text;
    EXPECT_NE(forbidden.text.find("/:,;?<>|"), std::string::npos) << forbidden.text;
    EXPECT_EQ(wt::WindowTextOf(mask->LabeledEdit2.Handle()), "");
    mask->Hide();

    const wt::SeenDialog refused = lang::RefusedSaveBox(*main, settingsPath);
    EXPECT_EQ(refused.caption, "Tailswap");
    EXPECT_NE(refused.text.find("Cannot save the settings to " + settingsPath + "."), std::string::npos)
        << refused.text;
}

TEST_F(English, TheUndoAsksAndTellsInEnglish) {
    UndoJournal journal;
    journal.program = TheApp().ExeName();
    journal.batchBegan = 10;
    journal.batchEnded = 20;
    journal.files.push_back({"C:\\gone\\a.txt", "C:\\gone\\a.Bak", "", 5, 7, SourceFate::kRecycled, false});
    Start("", WriteJournal(journal));
    wt::DialogAnswerer answerer(0, IDYES);
    Click(main->Undo_last);
    const auto seen = answerer.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Tailswap");
    EXPECT_NE(seen[0].text.find("Undo the conversion of 1 files?"), std::string::npos) << seen[0].text;
    EXPECT_NE(seen[1].text.find("0 of 1 files were taken back.\nThese files were not:\n\nC:\\gone\\a.txt\n    Its folder is no longer there"),
              std::string::npos)
        << seen[1].text;
}

TEST_F(English, TheMenuMakesTheLinksUnderTheirEnglishNameAndLeavesAJapaneseOneAlone) {
    Start("");
    const std::vector<std::string> dirs = lang::LinkFoldersEmptied(*main);
    // A link from the time the program was Japanese, pointing at this program.
    const std::string exe = TheApp().ExeName();
    main->CreateShortcut(TMain::kDesktopFolder, "拡張子変換.lnk", exe, ExtractFileDir(exe));
    const std::string japanese = wt::ReadBytes(dirs[0] + "\\拡張子変換.lnk");
    lang::Backdate(dirs[0] + "\\拡張子変換.lnk");
    Click(main->DeskTop_set);
    Click(main->SendTo_set);
    EXPECT_EQ(wt::LinksIn(dirs[0]), (std::vector<std::string>{"Change extension.lnk", "拡張子変換.lnk"}));
    EXPECT_EQ(wt::LinksIn(dirs[1]), (std::vector<std::string>{"Change extension.lnk"}));
    for (const std::string& dir : dirs) lang::ExpectLinkToThisProgram(dir + "\\Change extension.lnk");
    EXPECT_EQ(wt::ReadBytes(dirs[0] + "\\拡張子変換.lnk"), japanese);
    EXPECT_TRUE(lang::Backdated(dirs[0] + "\\拡張子変換.lnk")) << "the Japanese link was rewritten";
}

// A caption and the place it is drawn in.
struct Fit {
    const char* name;
    std::string text;
    HFONT font;
    Bounds bounds;
    HWND drawnOn;  // the window whose DC draws it
    bool prefix;   // an "&" marks an access key
    int margin;    // a button's frame and focus rectangle take 3 pixels on each side
};

Fit FitOf(const char* name, const Control& control, int margin) {
    const HWND hwnd = control.Handle();
    wchar_t cls[32] = L"";
    GetClassNameW(hwnd, cls, 32);
    const bool prefix = lstrcmpiW(cls, L"Static") != 0 || !(GetWindowLongW(hwnd, GWL_STYLE) & SS_NOPREFIX);
    return {name, wt::WindowTextOf(hwnd), reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)),
            control.GetBounds(), hwnd, prefix, margin};
}

// A text the form draws itself shows every "&".
Fit FitOf(const char* name, const Form& form, const PaintedText& text) {
    return {name, text.Text(), text.FontHandle(), text.GetBounds(), form.Handle(), false, 0};
}

// The size a caption takes in the font it is drawn in, as it is drawn (an "&" that marks an
// access key takes no room).
SIZE CaptionExtent(const Fit& fit) {
    const std::wstring text = wt::W(fit.text);
    const HDC dc = GetDC(fit.drawnOn);
    const HGDIOBJ old = SelectObject(dc, fit.font);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | (fit.prefix ? 0 : DT_NOPREFIX));
    SelectObject(dc, old);
    ReleaseDC(fit.drawnOn, dc);
    return {r.right - r.left, r.bottom - r.top};
}

TEST_F(English, EveryCaptionFitsItsControlInTheMessageFont) {
    Start("");
    mask->Show();
    const Fit fits[] = {
        FitOf("Button1 (main)", main->Button1, 3),
        FitOf("Label5", *main, main->Label5),
        FitOf("Label2", *main, main->Label2),
        FitOf("Label6", main->Label6, 0),
        FitOf("LabeledEdit1's label", mask->LabeledEdit1.EditLabel(), 0),
        FitOf("LabeledEdit2's label", mask->LabeledEdit2.EditLabel(), 0),
        FitOf("LabeledEdit3's label", mask->LabeledEdit3.EditLabel(), 0),
        FitOf("LabeledEdit4's label", mask->LabeledEdit4.EditLabel(), 0),
        FitOf("LabeledEdit5's label", mask->LabeledEdit5.EditLabel(), 0),
        FitOf("Button1 (dialog)", mask->Button1, 3),
        FitOf("Button2 (dialog)", mask->Button2, 3),
    };
    const std::string face = lang::MessageFontFace();
    ASSERT_FALSE(face.empty());
    for (const Fit& f : fits) {
        EXPECT_EQ(lang::FontFaceOf(f.font), face) << f.name;
        const SIZE extent = CaptionExtent(f);
        const Bounds& b = f.bounds;
        std::cout << "  " << f.name << " \"" << f.text << "\": " << extent.cx << " x " << extent.cy << " in "
                  << b.width << " x " << b.height << " (" << face << ")\n";
        EXPECT_LE(extent.cx, b.width - 2 * f.margin) << f.name;
        EXPECT_LE(extent.cy, b.height - 2 * f.margin) << f.name;
    }
    // The edits and the texts typed into them are drawn in the same font.
    EXPECT_EQ(lang::FontFaceOf(mask->LabeledEdit2.Handle()), face);
}

}  // namespace
