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

// The value of an environment variable; empty where it is missing.
std::string EnvironmentVariable(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (n < value.size()) {
            value.resize(n);
            return Utf8(value);
        }
        value.resize(n);
    }
}

// The user's roaming application data. Windows sets APPDATA to the shell's folder for it when the
// user logs on; asking the shell instead would load shell32, and everything it brings, before the
// window shows. The shell answers only where the variable is no full path.
std::string UserAppData() {
    std::string folder = EnvironmentVariable(L"APPDATA");
    if (IsFullPath(folder)) return folder;
    wchar_t shellFolder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shellFolder))) return std::string();
    return Utf8(shellFolder);
}

// %APPDATA%\Tailswap\<name>; empty where the system has no such folder.
std::string UserCopyOf(const std::string& name) {
    std::string folder = UserAppData();
    if (folder.empty()) return folder;
    if (folder.back() != '\\') folder += '\\';
    return folder + "Tailswap\\" + name;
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
