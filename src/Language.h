#pragma once
// The language chosen once at start and all that follows from it: the texts and the fonts.
#include <string>

#include "Font.h"
#include "UiLanguage.h"
#include "Win.h"

// Takes the Language key of the settings (`setting`, empty for none) or else the user's display
// language, and makes the choice the one that Text and the fonts follow.
void ChooseLanguage(const std::string& setting);
UiLanguage CurrentLanguage();

// Text `id` (resource.h) in the chosen language.
std::string Text(UINT id);
// Text `id` of the table that is the same in every language: the distributor's addresses and
// the credit line.
std::string NeutralText(UINT id);

// The one place where the fonts are chosen. Japanese keeps its Gothic faces. English takes the
// system's message font, since a Western system need not have the Japanese faces, and a
// Japanese face would draw Latin text the way no English user expects.
FontSpec FormFont();      // both windows and their controls
FontSpec ProgressFont();  // the main window's progress line
