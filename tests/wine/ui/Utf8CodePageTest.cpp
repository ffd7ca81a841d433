// The forms with the UTF-8 code page (65001) in the manifest: the ANSI code page, in which the
// settings file is kept, holds every character, so the slot dialog takes all of them and the
// settings file keeps them as UTF-8 for the next start.
#include "UiFixture.h"
#include "WineTest.h"

namespace {

using Texts = std::vector<std::string>;

// A Latin letter, a CJK ideograph, a Hangul syllable and a character beyond the 16-bit range.
const Texts kTyped = {"é", "表", "한", "😀"};

class Utf8CodePage : public UiTest {
protected:
    void SetUp() override { ASSERT_EQ(GetACP(), 65001u) << "the manifest's activeCodePage was not honoured"; }

    // Types `text` into `edit` as the keyboard does, one UTF-16 unit per WM_CHAR.
    static void Type(LabeledEdit& edit, const std::string& text) {
        for (wchar_t unit : wt::W(text)) SendMessageW(edit.Handle(), WM_CHAR, unit, 1);
    }
};

TEST_F(Utf8CodePage, TheSlotDialogTakesEveryCharacterAndTheSettingsKeepThemAsUtf8) {
    Start("");
    mask->Show();
    LabeledEdit* edits[] = {&mask->LabeledEdit2, &mask->LabeledEdit3, &mask->LabeledEdit4, &mask->LabeledEdit5};
    {
        wt::DialogAnswerer answerer(0, IDOK);
        for (int i = 0; i < 4; ++i) Type(*edits[i], kTyped[i]);
        // Still refused: the characters no extension may hold.
        Type(*edits[0], "?");
        const auto seen = answerer.Seen();
        EXPECT_EQ(seen.size(), 1u) << "only the \"?\" is refused";
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wt::WindowTextOf(edits[i]->Handle()), kTyped[i]);
    SendMessageW(mask->Button1.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(main->MaskName2, "é");
    EXPECT_EQ(main->MaskName5, "😀");

    // Closing writes them; the file holds their UTF-8 bytes, which is what this code page reads.
    SendMessageW(main->Button1.Handle(), BM_CLICK, 0, 0);
    const std::string saved = wt::ReadBytes(settingsPath);
    for (int n = 2; n <= 5; ++n) {
        const std::string line = "MaskName" + std::to_string(n) + "=" + kTyped[static_cast<std::size_t>(n - 2)] + "\r\n";
        EXPECT_NE(saved.find(line), std::string::npos) << line << "in:\n" << saved;
    }
    Stop();

    // The next start reads them back from that file, menus included.
    Start(saved);
    EXPECT_EQ(main->MaskName2, "é");
    EXPECT_EQ(main->MaskName3, "表");
    EXPECT_EQ(main->MaskName4, "한");
    EXPECT_EQ(main->MaskName5, "😀");
    EXPECT_EQ(MenuTexts(SlotMenu()), (Texts{"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)", "éで置き換え(ｺﾋﾟｰ)",
                                            "表で置き換え(ｺﾋﾟｰ)", "한で置き換え(ｺﾋﾟｰ)", "😀で置き換え(ｺﾋﾟｰ)"}));
}

}  // namespace
