#pragma once
// What a user of either language reads, as the system holds it: the windows' captions, the
// menus (GetMenuStringW), the message boxes; and the links the menu makes.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "WineTest.h"

namespace lang {

// The settings the caption checks start from: slot 2 "Zip", slot 4 "A&B".
inline const std::string kSlotSettings = "[Option]\r\nMaskName2=Zip\r\nMaskName4=A&B\r\n";

// Every caption of both windows and every menu item in English (the dialog is shown for it).
void ExpectEnglishCaptions(TMain& main, TMask& mask);
// The same in Japanese, as the program has always shown them.
void ExpectJapaneseCaptions(TMain& main, TMask& mask);

// The message box of a forbidden character typed into slot 2 of the shown dialog.
wt::SeenDialog ForbiddenCharacterBox(TMask& mask);
// The exception box of a close whose settings cannot be written (a folder stands in the way).
wt::SeenDialog RefusedSaveBox(TMain& main, const std::string& settingsPath);

// The desktop and Send To folders, each without a link of either language's name.
std::vector<std::string> LinkFoldersEmptied(TMain& main);
// `path` loaded back through the shell link object is a link to this program.
void ExpectLinkToThisProgram(const std::string& path);

// Sets the last write of `path` to the first second of 2001, so that a rewrite shows even where it
// writes the same bytes; Backdated tells whether it still stands there.
void Backdate(const std::string& path);
bool Backdated(const std::string& path);

// The system's message font, which the English windows use.
std::string MessageFontFace();
// The face of the font a window draws in.
std::string FontFaceOf(HWND hwnd);
std::string FontFaceOf(HFONT font);

}  // namespace lang
