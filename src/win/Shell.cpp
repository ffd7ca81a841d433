#include "Shell.h"

#include <shellapi.h>
#include <shlobj.h>

#include "Com.h"
#include "Handles.h"
#include "PathLook.h"
#include "RecycleList.h"
#include "WinText.h"

bool RecycleFiles(HWND owner, const std::vector<std::string>& paths) {
    const std::u16string list = ToShellPathList(paths);
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = reinterpret_cast<const wchar_t*>(list.c_str());
    op.fFlags = FOF_ALLOWUNDO;
    // Under Wine a file the Recycle Bin refuses (one held open without leave to delete it) ends
    // the operation with an error and leaves the later files too; an answer of No is an abort.
    SHFileOperationW(&op);
    return !op.fAnyOperationsAborted;
}

bool RecycleQuietly(HWND owner, const std::string& path) {
    // Without a bin the shell would delete the file for good without asking (Wine's shell32:
    // a missing trash folder that cannot be made).
    return !path.empty() && HasRecycleBin(Wide(path)) && RecycleQuietlyOnBin(owner, path);
}

bool RecycleQuietlyOnBin(HWND owner, const std::string& path) {
    if (path.empty()) return false;
    const std::u16string list = ToShellPathList({path});
    SHFILEOPSTRUCTW op{};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = reinterpret_cast<const wchar_t*>(list.c_str());
    // FOF_WANTNUKEWARNING: where the bin refuses the file after all (Wine: its trash folder
    // went away while the program ran), the shell asks before deleting it for good, on both
    // systems, instead of deleting it silently as FOF_NOCONFIRMATION alone lets it.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    if (SHFileOperationW(&op) != 0 || op.fAnyOperationsAborted) return false;
    const PathState after = LookPath(path);
    return after.kind == PathState::kFree && !after.folderMissing;
}

bool HasRecycleBin(const std::wstring& path) {
    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH + 1)) return false;
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    return SUCCEEDED(SHQueryRecycleBinW(root, &info));
}

bool ShellOpen(HWND owner, const std::string& address) {
    const std::wstring wide = Wide(address);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The caller tells the user of a failure, once: the shell's own error box stays away.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpFile = wide.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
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
    // SHGetPathFromIDListW takes no buffer size and expects room for MAX_PATH characters.
    wchar_t path[MAX_PATH] = L"";
    if (!SHGetPathFromIDListW(items.Get(), path)) return std::string();
    return Utf8(path);
}
