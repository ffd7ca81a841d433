#include "Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include "Com.h"
#include "RecycleList.h"

bool RecycleFiles(HWND owner, const std::vector<std::string>& paths) {
    std::string list = ToShellPathList(paths);
    SHFILEOPSTRUCTA op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = list.c_str();
    op.fFlags = FOF_ALLOWUNDO;
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

void ShellOpen(const std::string& address) {
    ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::vector<std::string> TakeDroppedFiles(HDROP drop) {
    struct Finish {
        HDROP drop;
        ~Finish() { DragFinish(drop); }
    } finish{drop};

    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The size the shell reports, not a fixed buffer: a cut path can name another file.
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        path.resize(DragQueryFileA(drop, i, path.data(), length + 1));
        paths.push_back(path);
    }
    return paths;
}

std::string SpecialFolderPath(HWND owner, int csidl) {
    CoTaskMem<ITEMIDLIST> items;
    if (FAILED(SHGetSpecialFolderLocation(owner, csidl, items.Out())) || !items.Get()) return std::string();
    char path[MAX_PATH] = "";
    if (!SHGetPathFromIDListA(items.Get(), path)) return std::string();
    return path;
}
