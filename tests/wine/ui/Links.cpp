/*
 * Loads a .lnk file through the shell's own link object and copies its fields out as UTF-8; a link
 * that cannot be loaded comes back with `loaded` false and the default fields.
 */
#include "Links.h"

#include <shlobj.h>

#include "Com.h"
#include "WineTest.h"

namespace wt {

Link ReadLink(const std::string& path) {
    Link link;
    // Declared before the pointers, so that they are released before COM is closed.
    const ComInit com;
    ComPtr<IShellLinkW> shellLink;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shellLink.Out())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, file.Out()))) {
        return link;
    }
    if (FAILED(file->Load(wt::W(path).c_str(), STGM_READ))) return link;
    wchar_t text[MAX_PATH * 2] = L"";
    shellLink->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    link.target = wt::U8(text);
    shellLink->GetIconLocation(text, MAX_PATH * 2, &link.iconIndex);
    link.iconPath = wt::U8(text);
    shellLink->GetWorkingDirectory(text, MAX_PATH * 2);
    link.workingFolder = wt::U8(text);
    // Without this, a read that writes nothing would leave the working folder as the arguments.
    text[0] = L'\0';
    shellLink->GetArguments(text, MAX_PATH * 2);
    link.arguments = wt::U8(text);
    link.loaded = true;
    return link;
}

std::vector<std::string> LinksIn(const std::string& dir) {
    // The set already holds the names in order.
    const std::set<std::string> names = NamesIn(dir, "*.lnk");
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace wt
