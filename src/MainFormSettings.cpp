// The settings file beside the program, or in the user's application data where the program's
// folder cannot be written (Program Files for a standard user, a read-only share): the manifest
// asks for no elevation, which also turns off the redirection of such writes.
#include <shlobj.h>

#include "AppException.h"
#include "Application.h"
#include "FilePath.h"
#include "IniFile.h"
#include "Language.h"
#include "MainForm.h"
#include "WinText.h"
#include "resource.h"

namespace {

std::string BesideProgram() { return ChangeFileExt(TheApp().ExeName(), "INI"); }

// %APPDATA%\Tailswap\<the name beside the program>; empty where the system has no such folder.
std::string UserCopy() {
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::string();
    return Utf8(folder) + "\\Tailswap\\" + ExtractFileName(BesideProgram());
}

bool Exists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Whether a file can be made in `folder` now: one is made and gone again with its handle.
bool FolderWritable(const std::string& folder) {
    const std::string probe = folder + "\\~ts" + std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE file = CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

}  // namespace

std::vector<std::string> TMain::OwnFiles() const { return {TheApp().ExeName(), BesideProgram(), UserCopy()}; }

void TMain::FindSettings() {
    const std::string user = UserCopy();
    settingsPath_ = BesideProgram();
    if (!user.empty() && Exists(user) && !FolderWritable(ExtractFileDir(settingsPath_))) settingsPath_ = user;
}

void TMain::LoadSettings() {
    const IniFile ini(settingsPath_);
    MoveTo(ini.ReadInteger("Main", "Left", 10), ini.ReadInteger("Main", "Top", 10));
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
    // A file that cannot be written in a folder that can (a folder in its place, say) is
    // reported as ever; only a folder that takes no files moves the settings.
    const std::string user = UserCopy();
    if (settingsPath_ == BesideProgram() && !user.empty() && !FolderWritable(ExtractFileDir(settingsPath_))) {
        settingsPath_ = user;
    }
    if (settingsPath_ == user) CreateDirectoryW(Wide(ExtractFileDir(user)).c_str(), nullptr);
    SaveSettingsTo(settingsPath_);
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
