/*
 * Compares the live state of the main window and the dialog with fixed tables of expected texts,
 * provokes two message boxes and reports what they said, and prepares and inspects shell links.
 * Both caption checks feed one comparison routine, so the two languages differ only in their
 * tables. The box helpers start an answerer before they trigger the box, because the triggering
 * message does not return until the box is closed. Mismatches are recorded as test failures in the
 * calling test, and most checks carry on after one.
 */
#include "LanguageChecks.h"

#include <shlobj.h>

#include "Application.h"
#include "FilePath.h"
#include "Links.h"
#include "Shell.h"

namespace lang {

namespace {

using Texts = std::vector<std::string>;

// Reads the items by position, with separators as "-", so that the order and the grouping are
// compared too. The strings come back raw, with their "&" marks and the tab before a shortcut.
Texts MenuStrings(HMENU menu) {
    Texts texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            texts.push_back("-");
            continue;
        }
        wchar_t text[256] = L"";
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        texts.push_back(wt::U8(text));
    }
    return texts;
}

// Filled by position from brace lists, and neighbouring members share a type, so a changed order
// here would still compile and compare the wrong texts. `labels` needs five entries, since the
// comparison indexes 0 to 4.
struct Captions {
    std::string window, button1, label5, label2;
    Texts bar, slots, methods, other;
    std::string dialog;
    Texts labels;
    std::string ok, cancel;
};

void ExpectCaptions(TMain& main, TMask& mask, const Captions& c) {
    EXPECT_EQ(wt::WindowTextOf(main.Handle()), c.window);
    EXPECT_EQ(wt::WindowTextOf(main.Button1.Handle()), c.button1);
    EXPECT_EQ(main.Label5.Text(), c.label5);
    EXPECT_EQ(main.Label2.Text(), c.label2);
    EXPECT_EQ(MenuStrings(GetMenu(main.Handle())), c.bar);
    EXPECT_EQ(MenuStrings(main.Menu_op1.Submenu()->Handle()), c.slots);
    EXPECT_EQ(MenuStrings(main.Menu_op2.Submenu()->Handle()), c.methods);
    EXPECT_EQ(MenuStrings(main.N1.Submenu()->Handle()), c.other);
    // The dialog stays shown afterwards; callers that need it hidden must hide it.
    mask.Show();
    EXPECT_EQ(wt::WindowTextOf(mask.Handle()), c.dialog);
    LabeledEdit* edits[] = {&mask.LabeledEdit1, &mask.LabeledEdit2, &mask.LabeledEdit3, &mask.LabeledEdit4,
                            &mask.LabeledEdit5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wt::WindowTextOf(edits[i]->EditLabel().Handle()), c.labels[i]);
    EXPECT_EQ(wt::WindowTextOf(mask.Button1.Handle()), c.ok);
    EXPECT_EQ(wt::WindowTextOf(mask.Button2.Handle()), c.cancel);
}

}  // namespace

void ExpectEnglishCaptions(TMain& main, TMask& mask) {
    // The slot list follows from kSlotSettings: slots 3 and 5 are empty and have no item, yet slot
    // 4 keeps its number 4. Its "A&B" is expected as "A&&B", because a single "&" in a menu would
    // mark an access key.
    ExpectCaptions(main, mask,
                   {"Tailswap",
                    "Close",
                    "Gives files a new extension.",
                    "Tailswap  Ver" TAILSWAP_TEST_VERSION,
                    {"&Extension", "&Method", "&Tools"},
                    {"&Edit extensions...", "-", "&1 Change to .Bak", "&2 Change to .Zip", "&4 Change to .A&&B"},
                    {"&Replace (originals to the Recycle Bin)", "&Copy (originals kept)"},
                    {"Create &desktop shortcut", "Add to &Send To menu", "-", "&Undo last conversion\tCtrl+Z"},
                    "Extensions",
                    {"Extension 1:", "Extension &2:", "Extension &3:", "Extension &4:", "Extension &5:"},
                    "OK",
                    "Cancel"});
}

void ExpectJapaneseCaptions(TMain& main, TMask& mask) {
    ExpectCaptions(main, mask,
                   {"Tailswap",
                    "終了",
                    "ファイルの拡張子変更(コピー)を行います。",
                    "Tailswap  Ver" TAILSWAP_TEST_VERSION,
                    {"拡張子設定", "変更方法", "その他"},
                    {"拡張子入力", "-", "Bakで置き換え(ｺﾋﾟｰ)", "Zipで置き換え(ｺﾋﾟｰ)", "A&&Bで置き換え(ｺﾋﾟｰ)"},
                    {"置き換え(元ﾃﾞｰﾀは削除)", "ｺﾋﾟｰ(元ﾃﾞｰﾀは残す)"},
                    {"ﾃﾞｨｽｸﾄｯﾌﾟにｼｮｰﾄｶｯﾄ作成", "SendTo(送る)に登録", "-", "直前の変換を元に戻す\tCtrl+Z"},
                    "拡張子設定",
                    {"拡張子１", "拡張子２", "拡張子３", "拡張子４", "拡張子５"},
                    "変更",
                    "戻る"});
}

wt::SeenDialog ForbiddenCharacterBox(TMask& mask) {
    wt::DialogAnswerer answerer(0, IDOK);
    SendMessageW(mask.LabeledEdit2.Handle(), WM_CHAR, L'?', 1);
    const auto seen = answerer.Seen();
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? wt::SeenDialog{} : seen[0];
}

// Any settings file at the path is deleted and not restored. The folder put in its place is
// removed again before returning, so that a later save can succeed.
wt::SeenDialog RefusedSaveBox(TMain& main, const std::string& settingsPath) {
    DeleteFileW(wt::W(settingsPath).c_str());
    wt::MakeDirectory(settingsPath);
    std::vector<wt::SeenDialog> seen;
    {
        wt::DialogAnswerer answerer(0, IDOK);
        SendMessageW(main.Button1.Handle(), BM_CLICK, 0, 0);
        seen = answerer.Seen();
    }
    RemoveDirectoryW(wt::W(settingsPath).c_str());
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? wt::SeenDialog{} : seen[0];
}

// The order is fixed, desktop first and Send To second, and callers index the result by it. A link
// that is not there to delete is no failure.
std::vector<std::string> LinkFoldersEmptied(TMain& main) {
    const std::vector<std::string> dirs = {SpecialFolderPath(main.Handle(), CSIDL_DESKTOPDIRECTORY),
                                           SpecialFolderPath(main.Handle(), CSIDL_SENDTO)};
    for (const std::string& dir : dirs) {
        EXPECT_FALSE(dir.empty());
        for (const char* name : {"拡張子変換.lnk", "Change extension.lnk"}) {
            DeleteFileW(wt::W(dir + "\\" + name).c_str());
        }
    }
    return dirs;
}

void ExpectLinkToThisProgram(const std::string& path) {
    const wt::Link link = wt::ReadLink(path);
    ASSERT_TRUE(link.loaded) << path;
    const std::string exe = TheApp().ExeName();
    EXPECT_TRUE(wt::SamePath(link.target, exe)) << path << ": " << link.target;
    EXPECT_TRUE(wt::SamePath(link.workingFolder, ExtractFileDir(exe))) << path << ": " << link.workingFolder;
}

namespace {

FILETIME Start2001() {
    const SYSTEMTIME t{2001, 1, 1, 1, 0, 0, 0, 0};
    FILETIME f{};
    SystemTimeToFileTime(&t, &f);
    return f;
}

}  // namespace

// Only the last write time is set; the two nulls leave creation and access times alone. The handle
// is closed before the time is read back by path.
void Backdate(const std::string& path) {
    const HANDLE h = CreateFileW(wt::W(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    const FILETIME f = Start2001();
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &f)) << path;
    CloseHandle(h);
    EXPECT_TRUE(Backdated(path)) << path;
}

// An unreadable or missing file also counts as not backdated.
bool Backdated(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wt::W(path).c_str(), GetFileExInfoStandard, &data)) return false;
    const FILETIME f = Start2001();
    return CompareFileTime(&data.ftLastWriteTime, &f) == 0;
}

std::string MessageFontFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return wt::U8(metrics.lfMessageFont.lfFaceName);
}

// A null font leaves the structure zeroed, which gives an empty name.
std::string FontFaceOf(HFONT font) {
    LOGFONTW lf{};
    GetObjectW(font, sizeof(lf), &lf);
    return wt::U8(lf.lfFaceName);
}

std::string FontFaceOf(HWND hwnd) { return FontFaceOf(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0))); }

}  // namespace lang
