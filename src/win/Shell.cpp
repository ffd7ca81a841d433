#include "Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include "Com.h"
#include "Handles.h"
#include "RecycleList.h"
#include "WinText.h"

bool RecycleFiles(HWND owner, const std::vector<std::string>& paths) {
    const std::u16string list = ToShellPathList(paths);
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = reinterpret_cast<const wchar_t*>(list.c_str());
    op.fFlags = FOF_ALLOWUNDO;
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

void ShellOpen(const std::string& address) {
    ShellExecuteW(nullptr, nullptr, Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

namespace {

struct DragFinishRelease {
    void operator()(HDROP drop) const { DragFinish(drop); }
};

}  // namespace

std::vector<std::string> TakeDroppedFiles(HDROP drop) {
    // The shell's memory of the drop is given back however this ends.
    const Unique<HDROP, DragFinishRelease> finish(drop);

    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The size the shell reports, not a fixed buffer: a cut path can name another file.
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        paths.push_back(Utf8(path));
    }
    return paths;
}

std::string SpecialFolderPath(HWND owner, int csidl) {
    CoTaskMem<ITEMIDLIST> items;
    if (FAILED(SHGetSpecialFolderLocation(owner, csidl, items.Out())) || !items.Get()) return std::string();
    wchar_t path[MAX_PATH] = L"";
    if (!SHGetPathFromIDListW(items.Get(), path)) return std::string();
    return Utf8(path);
}
