// Shortcuts to the program on the desktop and in the Send To folder.
#include <shlobj.h>

#include "Application.h"
#include "Com.h"
#include "FilePath.h"
#include "MainForm.h"
#include "Language.h"
#include "Shell.h"
#include "WinText.h"
#include "resource.h"

// The link is named in the language of the window; one of the other language's name, which
// a user switching languages may have made, is theirs to keep or delete.
void TMain::DeskTop_setClick() {
    const std::string exe = TheApp().ExeName();
    CreateShortcut(kDesktopFolder, Text(IDS_SHORTCUT_NAME), exe, ExtractFileDir(exe));
}

void TMain::SendTo_setClick() {
    const std::string exe = TheApp().ExeName();
    CreateShortcut(kSendToFolder, Text(IDS_SHORTCUT_NAME), exe, ExtractFileDir(exe));
}

void TMain::CreateShortcut(int folder, const std::string& linkName, const std::string& target,
                           const std::string& workingFolder) {
    const ComInit com;
    if (!com.Ok()) return;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out()))) return;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Out()))) return;

    const std::string dir = SpecialFolderPath(Handle(), folder == kDesktopFolder ? CSIDL_DESKTOPDIRECTORY : CSIDL_SENDTO);
    if (dir.empty()) return;
    const std::wstring linkPath = Wide(dir + "\\" + linkName);
    // A path the shell cannot hold in MAX_PATH is not written at all rather than cut.
    if (linkPath.size() > MAX_PATH - 1) return;

    // The user is not told of a failure; the first one ends the attempt.
    if (FAILED(link->SetPath(Wide(target).c_str()))) return;
    if (FAILED(link->SetIconLocation(Wide(target).c_str(), 0))) return;
    if (FAILED(link->SetWorkingDirectory(Wide(workingFolder).c_str()))) return;
    // A link the shell began but could not finish (a full disk) is removed; one that was there
    // before is not ours to remove.
    const bool existed = GetFileAttributesW(linkPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (FAILED(file->Save(linkPath.c_str(), TRUE)) && !existed) DeleteFileW(linkPath.c_str());
}
