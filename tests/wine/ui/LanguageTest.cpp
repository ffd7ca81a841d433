// The language on a Japanese display: both string tables whole, and Language=en switching the
// windows, the messages, the fonts and the links to English.
#include <utility>

#include "Application.h"
#include "FilePath.h"
#include "LanguageChecks.h"
#include "Links.h"
#include "StringTable.h"
#include "resource.h"

namespace {

constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The id ranges are inclusive at both ends. The checks are EXPECT and not ASSERT, so one run
// reports each missing id in either language instead of stopping at the first.
TEST(StringTables, BothLanguagesDefineEveryTextAndNoneIsEmpty) {
    for (const auto& [first, last] : {std::pair<UINT, UINT>{IDS_FIRST_TEXT, IDS_LAST_TEXT},
                                       std::pair<UINT, UINT>{IDS_FIRST_REASON, IDS_LAST_REASON},
                                       std::pair<UINT, UINT>{IDS_FIRST_UNDO_REASON, IDS_LAST_UNDO_REASON}}) {
        for (UINT id = first; id <= last; ++id) {
            EXPECT_NE(LoadStringIn(TheApp().InstanceHandle(), id, kJapanese), "") << "Japanese text " << id;
            EXPECT_NE(LoadStringIn(TheApp().InstanceHandle(), id, kEnglish), "") << "English text " << id;
        }
    }
    // The reader does not fall back to another language's table.
    EXPECT_EQ(LoadStringIn(TheApp().InstanceHandle(), IDS_CLOSE, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)), "");
    // One past the end of each range must be absent. A text added behind an IDS_LAST_ constant
    // without moving that constant fails here; otherwise the loop above would silently leave it
    // unchecked.
    EXPECT_EQ(LoadStringIn(TheApp().InstanceHandle(), IDS_LAST_TEXT + 1, kEnglish), "");
    EXPECT_EQ(LoadStringIn(TheApp().InstanceHandle(), IDS_LAST_REASON + 1, kEnglish), "");
    EXPECT_EQ(LoadStringIn(TheApp().InstanceHandle(), IDS_LAST_UNDO_REASON + 1, kEnglish), "");
}

class Language : public UiTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so a wrong display
        // language gives this one message instead of a string of wrong captions. The table test
        // above names its languages itself and does not need the fixture.
        ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_JAPANESE) << "these tests run with LANG=ja_JP.UTF-8";
    }
};

TEST_F(Language, TheJapaneseDisplayGetsTheJapaneseTextsAndFaces) {
    // No key, an empty value, a language without a table and an explicit ja must all end in
    // Japanese on this display.
    for (const char* settings : {"", "Language=\r\n", "Language=fr\r\n", "Language=ja\r\n"}) {
        SCOPED_TRACE(settings);
        Start(lang::kSlotSettings + settings);
        lang::ExpectJapaneseCaptions(*main, *mask);
        EXPECT_EQ(lang::FontFaceOf(main->Button1.Handle()), "ＭＳ Ｐゴシック");
        EXPECT_EQ(lang::FontFaceOf(main->Label6.Handle()), "ＭＳ ゴシック");
        // Each row closes its own window before the next Start. The framework calls TearDown once
        // more after the body, so it has to bear being called twice in a row.
        TearDown();
    }
}

TEST_F(Language, LanguageEnSwitchesTheWindowsTheMessagesAndTheFontsToEnglish) {
    Start(lang::kSlotSettings + "Language=en\r\n");
    lang::ExpectEnglishCaptions(*main, *mask);
    // The English face is read from the running system, whereas the Japanese faces are fixed
    // names.
    const std::string face = lang::MessageFontFace();
    for (HWND hwnd : {main->Button1.Handle(), main->Label6.Handle(), mask->Button1.Handle(),
                      mask->LabeledEdit3.Handle(), mask->LabeledEdit3.EditLabel().Handle()}) {
        EXPECT_EQ(lang::FontFaceOf(hwnd), face);
    }
    EXPECT_EQ(lang::FontFaceOf(main->Label5.FontHandle()), face);
    EXPECT_EQ(lang::ForbiddenCharacterBox(*mask).caption, "Invalid character");
    mask->Hide();
    const wt::SeenDialog refused = lang::RefusedSaveBox(*main, settingsPath);
    EXPECT_EQ(refused.caption, "Tailswap");
    EXPECT_NE(refused.text.find("Cannot save the settings to "), std::string::npos) << refused.text;
}

TEST_F(Language, TheLinksAreNamedInTheLanguageOfTheWindow) {
    struct Case {
        const char* settings;
        // The two rows mirror each other: the name one language makes is the one the other must
        // leave alone.
        std::string made, other;
    };
    for (const Case& c : {Case{"", "拡張子変換.lnk", "Change extension.lnk"},
                          Case{"[Option]\r\nLanguage=en\r\n", "Change extension.lnk", "拡張子変換.lnk"}}) {
        SCOPED_TRACE(c.made);
        Start(c.settings);
        const std::vector<std::string> dirs = lang::LinkFoldersEmptied(*main);
        // The other language's link to this program, as a switch of language leaves it.
        const std::string exe = TheApp().ExeName();
        main->CreateShortcut(TMain::kSendToFolder, c.other, exe, ExtractFileDir(exe));
        // The bytes are kept and the date is set back because a rewrite with the same content
        // would show only in the date.
        const std::string before = wt::ReadBytes(dirs[1] + "\\" + c.other);
        lang::Backdate(dirs[1] + "\\" + c.other);
        Click(main->DeskTop_set);
        Click(main->SendTo_set);
        // The desktop folder, dirs[0], must hold the new link alone. The SendTo folder, dirs[1],
        // also holds the other language's link, so there only the new one is looked up by name.
        EXPECT_EQ(wt::LinksIn(dirs[0]), (std::vector<std::string>{c.made}));
        for (const std::string& dir : dirs) lang::ExpectLinkToThisProgram(dir + "\\" + c.made);
        EXPECT_EQ(wt::ReadBytes(dirs[1] + "\\" + c.other), before);
        EXPECT_TRUE(lang::Backdated(dirs[1] + "\\" + c.other)) << "the other language's link was rewritten";
        // The next row empties the folders itself; this call keeps the last row's links from
        // outliving the test.
        lang::LinkFoldersEmptied(*main);
        TearDown();
    }
}

}  // namespace
