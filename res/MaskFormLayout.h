#pragma once
// The extension slot dialog as drawn: client-area pixels and captions.
#include "Bounds.h"

namespace MaskFormLayout {

inline constexpr char Caption[] = "拡張子設定";
inline constexpr int ClientWidth = 293, ClientHeight = 219;

inline constexpr Bounds LabeledEdit1{15, 20, 153, 20};
inline constexpr Bounds LabeledEdit2{15, 60, 153, 20};
inline constexpr Bounds LabeledEdit3{15, 100, 153, 20};
inline constexpr Bounds LabeledEdit4{15, 140, 153, 20};
inline constexpr Bounds LabeledEdit5{15, 180, 153, 20};
inline constexpr const char* EditCaptions[] = {"拡張子１", "拡張子２", "拡張子３", "拡張子４", "拡張子５"};
inline constexpr Bounds Button1{200, 128, 65, 25};
inline constexpr char Button1Caption[] = "変更";
inline constexpr Bounds Button2{200, 168, 65, 25};
inline constexpr char Button2Caption[] = "戻る";

// Characters an extension may not contain; the message lists eight of them.
inline constexpr char ForbiddenChars[] = "/:,;?<>|*.";
inline constexpr char ForbiddenMessage[] = "この文字は拡張子に使えません。\n/:,;?<>|";
inline constexpr char ForbiddenCaption[] = "確認";

}  // namespace MaskFormLayout
