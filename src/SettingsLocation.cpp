// The manifest asks for no elevation, which also turns off the system's redirection of writes
// to a protected folder: such a write fails, and the user's copy takes the settings instead.
#include "SettingsLocation.h"

#include <shlobj.h>

#include "Application.h"
#include "FilePath.h"
#include "Handles.h"
#include "IniFile.h"
#include "SettingsChoice.h"
#include "WinText.h"

namespace {

// %APPDATA%\Tailswap\<name>; empty where the system has no such folder.
std::string UserCopyOf(const std::string& name) {
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::string();
    return Utf8(folder) + "\\Tailswap\\" + name;
}

// The last write time of `path`, or false where there is nothing by that name.
bool LastWrite(const std::string& path, FILETIME& time) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return false;
    time = data.ftLastWriteTime;
    return true;
}

// Whether a file can be made in `folder` now: one is made and gone again with its handle.
bool FolderTakesFiles(const std::string& folder) {
    const std::string probe = folder + "\\~ts" + std::to_string(GetCurrentProcessId()) + ".tmp";
    const UniqueHandle file(CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file || GetLastError() == ERROR_FILE_EXISTS;
}

}  // namespace

SettingsLocation FindSettings() {
    SettingsLocation found;
    found.besideProgram = ChangeFileExt(TheApp().ExeName(), "INI");
    found.userCopy = UserCopyOf(ExtractFileName(found.besideProgram));
    FILETIME beside{}, user{};
    SettingsFiles files;
    files.besideExists = LastWrite(found.besideProgram, beside);
    files.userCopyExists = LastWrite(found.userCopy, user);
    files.userCopyIsNewer = CompareFileTime(&user, &beside) > 0;
    // Only asked where it matters: the probe is a file made in the program's folder.
    files.programFolderTakesFiles = !files.userCopyExists || FolderTakesFiles(ExtractFileDir(found.besideProgram));
    found.readFrom = SettingsToRead(files) == SettingsFile::UserCopy ? found.userCopy : found.besideProgram;
    // Earlier versions never wrote the key and pass over it; it stays as the user wrote it.
    std::optional<std::string> language = IniFile(found.readFrom).ReadSection("Option").Find("Language");
    if (!language && found.readFrom == found.userCopy) {
        language = IniFile(found.besideProgram).ReadSection("Option").Find("Language");
    }
    found.language = language.value_or(std::string());
    return found;
}

std::string SettingsLocation::WriteTo() const {
    const bool takesFiles = FolderTakesFiles(ExtractFileDir(besideProgram));
    return SettingsToWrite(takesFiles, !userCopy.empty()) == SettingsFile::UserCopy ? userCopy : besideProgram;
}
