// The windows on a Western system (ANSI code page 1252) kept Japanese by Language=ja: every
// Japanese caption still reads back as itself, since the program hands Windows UTF-16 and never
// the code page.
#include "UiFixture.h"
#include "WineTest.h"

namespace {

using Texts = std::vector<std::string>;

class WesternCodePage : public UiTest {
protected:
    void SetUp() override { ASSERT_EQ(GetACP(), 1252u) << "these tests run with LANG=en_US.UTF-8"; }
};

TEST_F(WesternCodePage, MainWindowCaptionsAndMenusReadBackAsJapanese) {
    Start("[Option]\r\nMaskName2=Zip\r\nLanguage=ja\r\n");
    EXPECT_EQ(wt::WindowTextOf(main->Handle()), "Tailswap");
    EXPECT_EQ(wt::WindowTextOf(main->Button1.Handle()), "終了");
    EXPECT_EQ(main->Label5.Text(), "ファイルの拡張子変更(コピー)を行います。");
    EXPECT_EQ(main->Label2.Text(), "Tailswap  Ver" TAILSWAP_TEST_VERSION);
    EXPECT_EQ(MenuTexts(GetMenu(main->Handle())), (Texts{"拡張子設定", "変更方法", "その他"}));
    EXPECT_EQ(MenuTexts(SlotMenu()), (Texts{"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)", "Zipで置き換え(ｺﾋﾟｰ)"}));
    EXPECT_EQ(MenuTexts(MethodMenu()), (Texts{"置き換え(元ﾃﾞｰﾀは削除)", "ｺﾋﾟｰ(元ﾃﾞｰﾀは残す)"}));
    EXPECT_EQ(MenuTexts(main->N1.Submenu()->Handle()), (Texts{"ﾃﾞｨｽｸﾄｯﾌﾟにｼｮｰﾄｶｯﾄ作成", "SendTo(送る)に登録", "-", "直前の変換を元に戻す\tCtrl+Z"}));
}

TEST_F(WesternCodePage, SlotDialogAndItsMessageReadBackAsJapanese) {
    Start("[Option]\r\nLanguage=ja\r\n");
    mask->Show();
    EXPECT_EQ(wt::WindowTextOf(mask->Handle()), "拡張子設定");
    LabeledEdit* edits[] = {&mask->LabeledEdit1, &mask->LabeledEdit2, &mask->LabeledEdit3, &mask->LabeledEdit4,
                            &mask->LabeledEdit5};
    const Texts labels = {"拡張子１", "拡張子２", "拡張子３", "拡張子４", "拡張子５"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wt::WindowTextOf(edits[i]->EditLabel().Handle()), labels[i]);
    EXPECT_EQ(wt::WindowTextOf(mask->Button1.Handle()), "変更");
    EXPECT_EQ(wt::WindowTextOf(mask->Button2.Handle()), "戻る");

    wt::DialogAnswerer answerer(0, IDOK);
    // "é" fits code page 1252 and is taken; "?" is forbidden; "表" does not fit 1252.
    for (const char* c : {"é", "?", "表"}) {
        for (wchar_t unit : wt::W(c)) SendMessageW(mask->LabeledEdit2.Handle(), WM_CHAR, unit, 1);
    }
    EXPECT_EQ(wt::WindowTextOf(mask->LabeledEdit2.Handle()), "é");
    wt::ExpectCharacterRefusals(answerer.Seen(), 2);
}

}  // namespace
