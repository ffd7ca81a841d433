// The settings file beside the program.
#include "Application.h"
#include "FilePath.h"
#include "IniFile.h"
#include "MainForm.h"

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

void TMain::SaveSettings() {
    const IniFile ini(SettingsPath());
    ini.WriteInteger("Main", "Top", Top());
    ini.WriteInteger("Main", "Left", Left());
    ini.WriteInteger("Option", "MaskType", MaskType);
    ini.WriteString("Option", "MaskName1", MaskName1);
    ini.WriteString("Option", "MaskName2", MaskName2);
    ini.WriteString("Option", "MaskName3", MaskName3);
    ini.WriteString("Option", "MaskName4", MaskName4);
    ini.WriteString("Option", "MaskName5", MaskName5);
    ini.WriteInteger("Option", "CopyType", CopyType);
}
