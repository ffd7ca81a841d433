#pragma once
// The thin class layer over Win32 that the forms are written against.
// - Every text is UTF-8 in a std::string; it becomes UTF-16 at the call (WinText.h), so only
//   the W functions are called. The settings file alone is kept in the ANSI code page.
// - An object owns its window, handle or COM pointer; none can be copied.
// - Controls report events through plain std::function members (OnClick, OnChange, ...), the
//   form's one window procedure turns raw messages into those calls, and no exception leaves
//   a window procedure: it goes to the application's exception box.
// - A method is here because a form calls it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Bounds.h"
