#pragma once
// The main window as drawn: client-area pixels and the Japanese fonts; the texts are in the
// string tables (Tailswap.rc).
#include "Version.h"
#include "Bounds.h"

namespace MainFormLayout {

inline constexpr int ClientWidth = 278, ClientHeight = 207;
inline constexpr char FontFace[] = "ＭＳ Ｐゴシック";
inline constexpr int FontHeight = 12;

inline constexpr Bounds Label1{64, 56, 0, 0};  // the credit line, sized to its text
inline constexpr Bounds Button1{108, 116, 75, 25};
inline constexpr Bounds Image1{8, 8, 32, 32};
inline constexpr Bounds Label2{48, 8, 0, 0};
// Name and version, the same in every language.
inline constexpr char Label2Caption[] = "Tailswap  Ver" TAILSWAP_VERSION_TEXT;
inline constexpr Bounds Label3{64, 72, 0, 0};  // web address
inline constexpr Bounds Label4{64, 88, 0, 0};  // mail address
inline constexpr Bounds Label5{56, 24, 217, 17};
inline constexpr unsigned Timer1Interval = 500;
// The progress line, across the window, as high as a line of its font.
inline constexpr Bounds Label6{8, 184, ClientWidth - 16, 0};
inline constexpr char Label6FontFace[] = "ＭＳ ゴシック";
inline constexpr int Label6FontHeight = 16;
inline constexpr Bounds Animate1{8, 160, 16, 16};
// The count beside the busy animation, "n / N", wide enough for two numbers of six digits.
inline constexpr Bounds Label7{28, 162, 120, 0};
// shell32's clips: 150 find folder, 151 find file, 152 find computer.
inline constexpr int FindFileAnimation = 151;
inline constexpr int Animate1StopFrame = 8;

// The box after a batch that left named files unconverted lists this many by name.
inline constexpr unsigned SkipsListed = 10;

}  // namespace MainFormLayout
