// The extension slot dialog.
#include "Application.h"
#include "UiFixture.h"
#include "WineTest.h"

namespace {

// Open shows the dialog without a modal loop, so a test keeps control and drives it line by line.
// Type and Press send their messages rather than post them, so each one is fully handled before
// the next statement checks the result.
class MaskDialog : public UiTest {
protected:
    void Open(const std::string& settings) {
        Start(settings);
        mask->Show();
    }
    // Each UTF-16 unit as the keyboard delivers it: a character beyond 16 bits as two messages.
    void Type(LabeledEdit& edit, const std::string& text) {
        for (wchar_t unit : wt::W(text)) SendMessageW(edit.Handle(), WM_CHAR, unit, 1);
    }
    void Press(Button& button) { SendMessageW(button.Handle(), BM_CLICK, 0, 0); }
};

TEST_F(MaskDialog, ShowsAllSlotsAtTheMainWindowWithStoreDisabled) {
    Open("[Main]\r\nLeft=50\r\nTop=60\r\n[Option]\r\nMaskName1=One\r\nMaskName3=Three\r\n");
    RECT r;
    GetWindowRect(mask->Handle(), &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(mask->LabeledEdit1.Text(), "One");
    EXPECT_EQ(mask->LabeledEdit2.Text(), "");
    EXPECT_EQ(mask->LabeledEdit3.Text(), "Three");
    // Slot 1 shows its name from the settings but can't be edited, so the tests below type into
    // slots 2 to 5.
    EXPECT_FALSE(mask->LabeledEdit1.Enabled());
    EXPECT_TRUE(mask->LabeledEdit2.Enabled());
    EXPECT_FALSE(mask->Button1.Enabled());
    EXPECT_TRUE(mask->Button2.Enabled());
}

TEST_F(MaskDialog, LayoutAsDrawn) {
    Open("");
    RECT client;
    GetClientRect(mask->Handle(), &client);
    EXPECT_EQ(client.right, 293);
    EXPECT_EQ(client.bottom, 219);
    EXPECT_EQ(wt::WindowTextOf(mask->Handle()), "拡張子設定");
    LabeledEdit* edits[] = {&mask->LabeledEdit1, &mask->LabeledEdit2, &mask->LabeledEdit3, &mask->LabeledEdit4,
                            &mask->LabeledEdit5};
    const char* labels[] = {"拡張子１", "拡張子２", "拡張子３", "拡張子４", "拡張子５"};
    for (int i = 0; i < 5; ++i) {
        // Rows are 40 pixels apart, so the edits' tops are 20, 60, 100, 140 and 180, and the last
        // one ends at 200, inside the client height of 219.
        ExpectBounds(*edits[i], {15, 20 + 40 * i, 153, 20}, labels[i]);
        const Bounds b = edits[i]->GetBounds();
        const Bounds l = edits[i]->EditLabel().GetBounds();
        EXPECT_EQ(l.left, 15);
        EXPECT_EQ(l.top + l.height + 3, b.top) << "the label stands 3 pixels above its edit";
        EXPECT_EQ(l.width, 44);
        EXPECT_EQ(edits[i]->EditLabel().Text(), labels[i]);
    }
    ExpectBounds(mask->Button1, {200, 128, 65, 25}, "Button1");
    ExpectBounds(mask->Button2, {200, 168, 65, 25}, "Button2");
    EXPECT_EQ(mask->Button1.Text(), "変更");
    EXPECT_EQ(mask->Button2.Text(), "戻る");
}

TEST_F(MaskDialog, ForbiddenCharactersAreRefusedWithAMessage) {
    Open("[Option]\r\nMaskName2=ab\r\n");
    // Has to exist before any typing: a refusal opens a message box, and the sent WM_CHAR would
    // not return until that box is answered.
    wt::DialogAnswerer answerer(0, IDOK);
    const std::string forbidden = "/:,;?<>|*.";
    // One character per call, so the ten forbidden characters must bring exactly ten refusals.
    for (char c : forbidden) Type(mask->LabeledEdit2, std::string(1, c));
    EXPECT_EQ(mask->LabeledEdit2.Text(), "ab");
    // A fatal failure inside the helper would only leave the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(wt::ExpectCharacterRefusals(answerer.Seen(), forbidden.size()));
    EXPECT_FALSE(mask->Button1.Enabled()) << "nothing changed";

    // Everything else passes, "ポ" included, whose second Shift_JIS byte is "|".
    Type(mask->LabeledEdit3, "Zポ9");
    EXPECT_EQ(mask->LabeledEdit3.Text(), "Zポ9");
    // The count is still ten, so none of the three characters just typed raised a box.
    EXPECT_EQ(answerer.Seen().size(), forbidden.size());
    EXPECT_TRUE(mask->Button1.Enabled());
}

// The settings file stays in the ANSI code page: a character it cannot hold would come back as
// another one, so it is refused like the forbidden ones.
TEST_F(MaskDialog, CharactersTheCodePageCannotHoldAreRefused) {
    // What is refused depends on the ANSI code page, so the lists below hold for 932 only.
    ASSERT_EQ(GetACP(), 932u);
    Open("");
    wt::DialogAnswerer answerer(0, IDOK);
    // The last one arrives as two WM_CHAR messages, a surrogate pair, yet must be refused once:
    // five characters, five boxes.
    const std::vector<std::string> refused = {"é", "ß", "€", "한", "😀"};
    for (const std::string& c : refused) Type(mask->LabeledEdit2, c);
    EXPECT_EQ(mask->LabeledEdit2.Text(), "");
    ASSERT_NO_FATAL_FAILURE(wt::ExpectCharacterRefusals(answerer.Seen(), refused.size()));
    // In Shift_JIS the second byte of 表, ソ and 能 is 0x5C, the backslash, so a check made byte by
    // byte would misjudge them. The rest covers half-width, full-width and Greek letters.
    Type(mask->LabeledEdit2, "表ソ能ｱＡα");
    EXPECT_EQ(mask->LabeledEdit2.Text(), "表ソ能ｱＡα");
    EXPECT_EQ(answerer.Seen().size(), refused.size());
}

// Puts `text` on the clipboard, as another program's copy would.
void SetClipboardText(HWND owner, const std::string& text) {
    const std::wstring wide = wt::W(text);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    ASSERT_NE(memory, nullptr);
    memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    ASSERT_TRUE(set);
}

// A paste brings a whole text at once, past the check of each typed key: it is judged by the
// same rule, and a refused one leaves the slot and 変更 as they were.
TEST_F(MaskDialog, APasteIsJudgedAsTypedKeysAre) {
    ASSERT_EQ(GetACP(), 932u);
    struct Case {
        const char* what;
        const char* pasted;
        const char* after;  // the slot's text, and what 変更 stores
    };
    const Case cases[] = {
        {"a character the code page would keep as a look-alike", "é", "ab"},
        {"a character the code page cannot hold beside one it can", "ｘ€", "ab"},
        {"a forbidden character", "a/b", "ab"},
        {"characters the code page holds", "表ｘ", "ab表ｘ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool refused = std::string(c.after) == "ab";
        Open("[Option]\r\nMaskName2=ab\r\n");
        ASSERT_NO_FATAL_FAILURE(SetClipboardText(mask->Handle(), c.pasted));
        wt::DialogAnswerer answerer(0, IDOK);
        ASSERT_TRUE(wt::PressKeys(mask->Handle(), "End ctrl+v"));
        for (int i = 0; i < 500 && answerer.Seen().empty() && mask->LabeledEdit2.Text() == "ab"; ++i) {
            TheApp().ProcessMessages();
            Sleep(10);
        }
        // Let a box that came see its answer, and the text put back settle.
        for (int i = 0; i < 20; ++i) {
            TheApp().ProcessMessages();
            Sleep(10);
        }
        EXPECT_EQ(mask->LabeledEdit2.Text(), c.after);
        if (refused) {
            ASSERT_NO_FATAL_FAILURE(wt::ExpectCharacterRefusals(answerer.Seen(), 1));
        } else {
            EXPECT_TRUE(answerer.Seen().empty());
        }
        EXPECT_EQ(mask->Button1.Enabled(), !refused);
        Press(refused ? mask->Button2 : mask->Button1);
        EXPECT_EQ(main->MaskName2, c.after);
    }
}

TEST_F(MaskDialog, StoreKeepsSlotsWhoseEditIsEmptyAndLeavesTheAppliedExtension) {
    // MaskType=2 makes slot 2 the applied one, so MaskExt starts as "Zip". The edits then cover a
    // renamed slot, an emptied one and a newly filled one, while slot 4 stays without a name.
    Open("[Option]\r\nMaskType=2\r\nMaskName2=Zip\r\nMaskName3=Tar\r\n");
    mask->LabeledEdit2.SetText("Rar");
    mask->LabeledEdit3.SetText("");
    mask->LabeledEdit5.SetText("Five");
    EXPECT_TRUE(mask->Button1.Enabled());
    Press(mask->Button1);
    EXPECT_FALSE(mask->Visible());
    EXPECT_EQ(main->MaskName2, "Rar");
    EXPECT_EQ(main->MaskName3, "Tar");
    EXPECT_EQ(main->MaskName5, "Five");
    // Slot 2 is now "Rar", but the extension in use changes only when its menu item is clicked, as
    // at the end of this test.
    EXPECT_EQ(main->MaskExt, "Zip");
    // The dialog was opened through Show and not through its menu item, so the test has to rebuild
    // the slot items itself.
    main->RefreshSlotItems();
    EXPECT_EQ(MenuTexts(SlotMenu()), (std::vector<std::string>{"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)",
                                                                "Rarで置き換え(ｺﾋﾟｰ)", "Tarで置き換え(ｺﾋﾟｰ)",
                                                                "Fiveで置き換え(ｺﾋﾟｰ)"}));
    EXPECT_TRUE(MenuChecked(SlotMenu(), main->Mask2));
    Click(main->Mask2);
    EXPECT_EQ(main->MaskExt, "Rar");
}

TEST_F(MaskDialog, BackStoresNothingAndTheNextShowingStartsAfresh) {
    Open("[Option]\r\nMaskName2=Zip\r\n");
    mask->LabeledEdit2.SetText("Other");
    Press(mask->Button2);
    EXPECT_FALSE(mask->Visible());
    EXPECT_EQ(main->MaskName2, "Zip");
    // Showing again loads the edits from the main window's names, which drops the abandoned
    // "Other" and disables Button1 again.
    mask->Show();
    EXPECT_EQ(mask->LabeledEdit2.Text(), "Zip");
    EXPECT_FALSE(mask->Button1.Enabled());
}

// Enter presses 変更 and Esc presses 戻る, as in any dialog, on the real keyboard; Enter on a
// focused button presses that one. A key does what a click on its button would do, and nothing
// while the button is disabled.
struct KeysCase {
    const char* what;
    const char* keys;
    bool closes;
    const char* slot2;  // afterwards
    bool backDisabled = false;  // 戻る disabled before the keys
};

TEST_F(MaskDialog, EnterAndEscPressTheButtonsAsAClickWould) {
    const KeysCase cases[] = {
        {"Enter stores what was typed", "R a r Return", true, "Rar"},
        {"Esc stores nothing", "R a r Escape", true, "Zip"},
        // The x that follows shows that the Enter before it has been taken.
        {"Enter with nothing changed, 変更 disabled", "Return x", false, "Zip"},
        {"Enter on the focused 戻る", "R a r Tab Tab Tab Tab Tab Return", true, "Zip"},
        {"Enter on the focused 変更", "R a r Tab Tab Tab Tab Return", true, "Rar"},
        {"Esc with 戻る disabled", "Escape x", false, "Zip", true},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open("[Option]\r\nMaskName2=Zip\r\n");
        mask->LabeledEdit2.SetText("");
        mask->Button1.SetEnabled(false);
        mask->Button2.SetEnabled(!c.backDisabled);
        ASSERT_TRUE(wt::PressKeys(mask->Handle(), c.keys));
        // The keys come in with the messages, in the order they were pressed.
        for (int i = 0; i < 500 && mask->Visible() && mask->LabeledEdit2.Text() != "x"; ++i) {
            TheApp().ProcessMessages();
            Sleep(10);
        }
        EXPECT_EQ(mask->Visible(), !c.closes);
        EXPECT_EQ(main->MaskName2, c.slot2);
        mask->Button2.SetEnabled(true);
        if (mask->Visible()) Press(mask->Button2);
    }
}

// Typed into the modal dialog as a user would, from inside its own message loop: a thread timer
// fires there once the menu item has opened it.
struct ModalScript {
    TMask* mask = nullptr;
    const char* keys = nullptr;  // pressed on the keyboard; without them 変更 is clicked
    int ticks = 0;
    bool came = false, ownerWasDisabled = false, keysLeftItOpen = false;
    HWND focus = nullptr;
};
// A timer callback gets no pointer of its own, so the running test's script is reached through
// this global. It is set only while that test's local object lives.
ModalScript* script = nullptr;

void CALLBACK PlayScript(HWND, UINT, UINT_PTR timer, DWORD) {
    ModalScript& s = *script;
    const bool open = IsWindowVisible(s.mask->Handle());
    if (s.came && s.keys) {
        // The keys come in through the dialog's loop. Should they leave it open, 戻る ends the
        // menu item's call rather than hang it.
        if (!open) {
            KillTimer(nullptr, timer);
        } else if (++s.ticks > 200) {
            s.keysLeftItOpen = true;
            KillTimer(nullptr, timer);
            PostMessageW(s.mask->Button2.Handle(), BM_CLICK, 0, 0);
        }
        return;
    }
    if (!open) {
        // The dialog is not there to answer: give up rather than hang the menu item's call.
        if (++s.ticks > 100) KillTimer(nullptr, timer);
        return;
    }
    s.came = true;
    s.ticks = 0;
    s.ownerWasDisabled = !IsWindowEnabled(GetWindow(s.mask->Handle(), GW_OWNER));
    s.focus = GetFocus();
    if (s.keys) {
        if (!wt::PressKeys(s.mask->Handle(), s.keys)) ADD_FAILURE() << "xdotool failed";
        return;
    }
    KillTimer(nullptr, timer);
    SendMessageW(s.mask->LabeledEdit4.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Lzh"));
    SendMessageW(s.mask->Button1.Handle(), BM_CLICK, 0, 0);
}

TEST_F(MaskDialog, TheMenuItemShowsItModallyAndRefreshesTheSlots) {
    Start("[Option]\r\nMaskName2=Zip\r\n");
    ModalScript s;
    s.mask = mask;
    script = &s;
    ClickTicking(main->Mask_set, PlayScript);
    script = nullptr;
    ASSERT_TRUE(s.came) << "the slot dialog did not come";
    EXPECT_TRUE(s.ownerWasDisabled);
    EXPECT_EQ(s.focus, mask->LabeledEdit2.Handle()) << "typing goes to the first slot that can be edited";
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_FALSE(mask->Visible());
    EXPECT_EQ(main->MaskName4, "Lzh");
    EXPECT_EQ(MenuTexts(SlotMenu()), (std::vector<std::string>{"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)",
                                                                "Zipで置き換え(ｺﾋﾟｰ)", "Lzhで置き換え(ｺﾋﾟｰ)"}));
}

// As the menu item opens it: modal, over a disabled main window, in a loop of its own.
TEST_F(MaskDialog, TheModalDialogTakesEnterFromTheKeyboard) {
    Start("[Option]\r\nMaskName2=Zip\r\n");
    ModalScript s;
    s.mask = mask;
    s.keys = "End BackSpace BackSpace BackSpace L z h Return";
    script = &s;
    ClickTicking(main->Mask_set, PlayScript);
    script = nullptr;
    ASSERT_TRUE(s.came) << "the slot dialog did not come";
    EXPECT_FALSE(s.keysLeftItOpen) << "Enter did not close the dialog";
    EXPECT_EQ(main->MaskName2, "Lzh");
    EXPECT_EQ(MenuTexts(SlotMenu()), (std::vector<std::string>{"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)",
                                                                "Lzhで置き換え(ｺﾋﾟｰ)"}));
}

TEST_F(MaskDialog, OpensWithTheFocusOnTheFirstEditableSlotAndGetsItBackAfterARefusal) {
    Open("[Option]\r\nMaskName2=ab\r\n");
    ASSERT_EQ(GetFocus(), mask->LabeledEdit2.Handle());
    SetFocus(mask->LabeledEdit3.Handle());
    {
        wt::DialogAnswerer answerer(0, IDOK);
        // Goes to whichever window has the focus, here slot 3, so a return to slot 2 after the box
        // would show as a failure.
        SendMessageW(GetFocus(), WM_CHAR, L'*', 1);
        EXPECT_EQ(answerer.Seen().size(), 1u);
    }
    TheApp().ProcessMessages();
    EXPECT_EQ(GetFocus(), mask->LabeledEdit3.Handle()) << "after the message box, typing goes on where it was";

    Press(mask->Button2);
    mask->Show();
    TheApp().ProcessMessages();
    EXPECT_EQ(GetFocus(), mask->LabeledEdit2.Handle()) << "the next showing opens on the first slot again";
}

}  // namespace
