#pragma once
// The layouts are drawn in pixels of a 96-DPI screen; a window shows them at the DPI of the
// monitor it is on. The per-monitor functions came with Windows 8.1 and 10 and are looked up
// when first used, so the program still starts on Windows 7, where the system DPI applies.
#include "Win.h"

namespace Dpi {

inline constexpr int kDesign = 96;

// A design length at `dpi`, to the nearest pixel.
int Scale(int value, int dpi);
Bounds Scale(const Bounds& bounds, int dpi);
// A length at `dpi` as a design length, to the nearest pixel.
int ToDesign(int value, int dpi);

// The DPI every window of the process has where per-monitor DPI is unknown.
int OfSystem();
int OfWindow(HWND hwnd);
// The DPI of the monitor nearest to `point`, which a window made there takes.
int AtPoint(POINT point);
// The frame around a client rectangle of a window at `dpi`.
void AdjustWindowRect(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi);
// Lets the system scale the caption and the menu bar of a per-monitor window of the first
// generation (Windows 10 1607); called on WM_NCCREATE.
void EnableNonClientScaling(HWND hwnd);
// An icon of the resources drawn at `size` pixels square, made from the nearest larger image
// where the resource has no image of that size; the caller destroys it.
HICON LoadIconAt(HINSTANCE instance, int id, int size);

}  // namespace Dpi
