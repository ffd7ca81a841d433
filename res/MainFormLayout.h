#pragma once
// The main window as drawn: client-area pixels, captions and fonts.
#include "Version.h"
#include "Bounds.h"

namespace MainFormLayout {

inline constexpr char Caption[] = "Tailswap";
inline constexpr int ClientWidth = 278, ClientHeight = 207;
inline constexpr char FontFace[] = "ＭＳ Ｐゴシック";
inline constexpr int FontHeight = 12;

inline constexpr Bounds Label1{64, 56, 0, 0};  // the credit line, sized to its text
inline constexpr Bounds Button1{108, 116, 75, 25};
inline constexpr char Button1Caption[] = "終了";
inline constexpr Bounds Image1{8, 8, 32, 32};
inline constexpr Bounds Label2{48, 8, 0, 0};
inline constexpr char Label2Caption[] = "Tailswap  Ver" TAILSWAP_VERSION_TEXT;
inline constexpr Bounds Label3{64, 72, 0, 0};  // web address
inline constexpr Bounds Label4{64, 88, 0, 0};  // mail address
inline constexpr Bounds Label5{56, 24, 217, 17};
inline constexpr char Label5Caption[] = "ファイルの拡張子変更(コピー)を行います。";
inline constexpr unsigned Timer1Interval = 500;
inline constexpr Bounds Label6{8, 184, 0, 0};  // progress line
inline constexpr char Label6FontFace[] = "ＭＳ ゴシック";
inline constexpr int Label6FontHeight = 16;
inline constexpr Bounds Animate1{8, 160, 16, 16};
// shell32's clips: 150 find folder, 151 find file, 152 find computer.
inline constexpr int FindFileAnimation = 151;
inline constexpr int Animate1StopFrame = 8;

inline constexpr char Menu_op1Caption[] = "拡張子設定";
inline constexpr char Mask_setCaption[] = "拡張子入力";
inline constexpr char SlotCaptionSuffix[] = "で置き換え(ｺﾋﾟｰ)";
inline constexpr char Menu_op2Caption[] = "変更方法";
inline constexpr char Move_chgCaption[] = "置き換え(元ﾃﾞｰﾀは削除)";
inline constexpr char Copy_chgCaption[] = "ｺﾋﾟｰ(元ﾃﾞｰﾀは残す)";
inline constexpr char N1Caption[] = "その他";
inline constexpr char DeskTop_setCaption[] = "ﾃﾞｨｽｸﾄｯﾌﾟにｼｮｰﾄｶｯﾄ作成";
inline constexpr char SendTo_setCaption[] = "SendTo(送る)に登録";

inline constexpr char ShortcutName[] = "拡張子変換.lnk";

// The box after a batch that left named files unconverted: %1 and %2 are counts.
inline constexpr char SkipsSummary[] = "%1 個のファイルのうち %2 個を変換しました。\n次のファイルは変換していません。";
inline constexpr char SkipsLine[] = "%1\n    → %2";
inline constexpr char SkipsRest[] = "ほか %1 個";
inline constexpr unsigned SkipsListed = 10;
// Why a file was left, by SkipReason.
inline constexpr const char* SkipReasonTexts[] = {
    "見つかりません",
    "フォルダーです",
    "この拡張子ではファイルと同じフォルダーに書き込めません",
    "Windows がこの名前のままでは扱えません",
    "指定した別のファイルと同じファイルです",
    "同じファイルかどうかをファイルシステムから判別できません",
    "変換先がこのプログラム自身のファイルです",
    "変換先が読み取り専用です",
    "ほかのプログラムが使用中です",
    "コピーできませんでした",
};

}  // namespace MainFormLayout
