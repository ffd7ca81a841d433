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

// The last write time of the file `path`, or false where no file has that name. A folder under
// the name (another program may make one) holds no settings: read as one, it would be a newer
// copy without keys, and its defaults would replace the user's settings at the next close.
bool LastWrite(const std::string& path, FILETIME& time) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    time = data.ftLastWriteTime;
    return true;
}

// Whether a save of `settings` can go into its folder now. The settings file there answers
// without a new name where it opens for writing (opened so, it keeps its last write time).
// Otherwise a file is made and gone again with its handle: the settings file itself where there
// is none yet, as the save would make it next, else a name of its own. A folder that takes new
// files but refuses removals (append-only) keeps the probe that its handle should have taken
// along: it is looked for afterwards and removed by name where the folder allows that.
bool FolderTakesFiles(const std::string& settings) {
    const std::wstring path = Wide(settings);
    if (UniqueHandle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, 0, nullptr))) {
        return true;
    }
    const bool none = GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    const std::wstring probe =
        none ? path : Wide(ExtractFileDir(settings) + "\\~ts" + std::to_string(GetCurrentProcessId()) + ".tmp");
    {
        const UniqueHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!file) return GetLastError() == ERROR_FILE_EXISTS;
    }
    if (GetFileAttributesW(probe.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileW(probe.c_str());
    return true;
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
    // Only asked where it matters, both files there: the probe may be a file made in the
    // program's folder, and the user's copy, the only one, is read wherever the folder stands.
    files.programFolderTakesFiles = !files.userCopyExists || !files.besideExists || FolderTakesFiles(found.besideProgram);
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
    const bool takesFiles = FolderTakesFiles(besideProgram);
    return SettingsToWrite(takesFiles, !userCopy.empty()) == SettingsFile::UserCopy ? userCopy : besideProgram;
}
