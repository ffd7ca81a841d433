#pragma once
// The thin class layer over Win32 that the forms are written against.
// - Every text is UTF-8 in a std::string; it becomes UTF-16 at the call (WinText.h), so only
//   the W functions are called. The settings file alone is kept in the ANSI code page.
// - An object owns its window, handle or COM pointer; none can be copied.
// - Controls report events through plain std::function members (OnClick, OnChange, ...), the
//   form's one window procedure turns raw messages into those calls, and no exception leaves
//   a window procedure: it goes to the application's exception box.
// - A method is here because a form calls it. The few that only tests call are marked "For
//   tests": they read back what a form set and change nothing.
// - What the build forbids (a floating-point argument to a delay-loaded function, a dllimport
//   declaration on i686, the printf family) is listed at the top of CMakeLists.txt.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Bounds.h"
