// The main window's settings: read from the file that holds them, written at every close.
#include "AppException.h"
#include "Application.h"
#include "FilePath.h"
#include "IniFile.h"
#include "Language.h"
#include "MainForm.h"
#include "WinText.h"
#include "resource.h"

namespace {

std::string JournalBeside(const std::string& settings) { return ChangeFileExt(settings, "UNDO"); }

}  // namespace

std::vector<std::string> TMain::OwnFiles() const {
    std::vector<std::string> files = {TheApp().ExeName()};
    for (const std::string& settings : settings_.Files()) {
        if (settings.empty()) continue;
        files.push_back(settings);
        files.push_back(JournalBeside(settings));
    }
    for (std::string& journal : journal_.Names()) files.push_back(std::move(journal));
    return files;
}

std::vector<std::string> TMain::JournalPaths() const {
    const std::string beside = JournalBeside(settings_.besideProgram);
    if (settings_.userCopy.empty()) return {beside};
    const std::string user = JournalBeside(settings_.userCopy);
    if (settings_.readFrom == settings_.userCopy) return {user};
    return {beside, user};
}

POINT TMain::LoadSettings() {
    // A section at once: each key's own reading opens the file again, before the window shows.
    const IniFile ini(settings_.readFrom);
    const IniSection option = ini.ReadSection("Option");
    MaskType = option.ReadInteger("MaskType", 1);
    MaskName1 = option.ReadString("MaskName1", "Bak");
    MaskName2 = option.ReadString("MaskName2", "");
    MaskName3 = option.ReadString("MaskName3", "");
    MaskName4 = option.ReadString("MaskName4", "");
    MaskName5 = option.ReadString("MaskName5", "");
    CopyType = option.ReadInteger("CopyType", kReplace);
    const IniSection main = ini.ReadSection("Main");
    return {main.ReadInteger("Left", 10), main.ReadInteger("Top", 10)};
}

namespace {

// The first refused write ends the save: the keys after it are not written.
[[noreturn]] void Refused(const IniFile& ini) { throw AppException(FormatText(Text(IDS_SETTINGS_WRITE_ERROR), {ini.Path()})); }

}  // namespace

void TMain::SaveSettings() {
    const std::string path = settings_.WriteTo();
    if (path == settings_.userCopy) CreateDirectoryW(Wide(ExtractFileDir(path)).c_str(), nullptr);
    SaveSettingsTo(path);
    // Moved to the other file, the settings take the language along: that file is the one read
    // from the next start on. A key left empty chooses nothing, as a missing one.
    if (path != settings_.readFrom) {
        const IniFile ini(path);
        const bool carried = settings_.language.empty() ? ini.RemoveKey("Option", "Language")
                                                        : ini.WriteString("Option", "Language", settings_.language);
        if (!carried) Refused(ini);
    }
}

void TMain::SaveSettingsTo(const std::string& path) {
    const IniFile ini(path);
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
