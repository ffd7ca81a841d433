// The settings file beside the program.
#include "AppException.h"
#include "Application.h"
#include "FileExt.h"
#include "IniFile.h"
#include "Language.h"
#include "MainForm.h"
#include "resource.h"

std::string TMain::SettingsPath() const { return ChangeFileExt(TheApp().ExeName(), "INI"); }

void TMain::LoadSettings() {
    const IniFile ini(SettingsPath());
    SetLeft(ini.ReadInteger("Main", "Left", 10));
    SetTop(ini.ReadInteger("Main", "Top", 10));
    KeepOnScreen();
    MaskType = ini.ReadInteger("Option", "MaskType", 1);
    MaskName1 = ini.ReadString("Option", "MaskName1", "Bak");
    MaskName2 = ini.ReadString("Option", "MaskName2", "");
    MaskName3 = ini.ReadString("Option", "MaskName3", "");
    MaskName4 = ini.ReadString("Option", "MaskName4", "");
    MaskName5 = ini.ReadString("Option", "MaskName5", "");
    CopyType = ini.ReadInteger("Option", "CopyType", kReplace);
}

namespace {

// The first refused write ends the save: the keys after it are not written.
[[noreturn]] void Refused(const IniFile& ini) { throw AppException(FormatText(Text(IDS_SETTINGS_WRITE_ERROR), {ini.Path()})); }

}  // namespace

void TMain::SaveSettings() {
    const IniFile ini(SettingsPath());
    if (!ini.WriteInteger("Main", "Top", Top())) Refused(ini);
    if (!ini.WriteInteger("Main", "Left", Left())) Refused(ini);
    if (!ini.WriteInteger("Option", "MaskType", MaskType)) Refused(ini);
    if (!ini.WriteString("Option", "MaskName1", MaskName1)) Refused(ini);
    if (!ini.WriteString("Option", "MaskName2", MaskName2)) Refused(ini);
    if (!ini.WriteString("Option", "MaskName3", MaskName3)) Refused(ini);
    if (!ini.WriteString("Option", "MaskName4", MaskName4)) Refused(ini);
    if (!ini.WriteString("Option", "MaskName5", MaskName5)) Refused(ini);
    if (!ini.WriteInteger("Option", "CopyType", CopyType)) Refused(ini);
}
