#pragma once
// The extension slot dialog as drawn: client-area pixels; the texts are in the string tables.
#include "Bounds.h"

namespace MaskFormLayout {

inline constexpr int ClientWidth = 293, ClientHeight = 219;

inline constexpr Bounds LabeledEdit1{15, 20, 153, 20};
inline constexpr Bounds LabeledEdit2{15, 60, 153, 20};
inline constexpr Bounds LabeledEdit3{15, 100, 153, 20};
inline constexpr Bounds LabeledEdit4{15, 140, 153, 20};
inline constexpr Bounds LabeledEdit5{15, 180, 153, 20};
// The labels above the edits: 44 x 12 for the Japanese captions; the English ones ("Extension 5:")
// need more room in the message font, which is also taller. They grow up and to the right; the
// edits stay where they are.
inline constexpr int EditLabelWidth = 44, EditLabelHeight = 12;
inline constexpr int EnglishEditLabelWidth = 80, EnglishEditLabelHeight = 16;
inline constexpr Bounds Button1{200, 128, 65, 25};
inline constexpr Bounds Button2{200, 168, 65, 25};

// Characters an extension may not contain; the message lists eight of them.
inline constexpr char ForbiddenChars[] = "/:,;?<>|*.";

}  // namespace MaskFormLayout
