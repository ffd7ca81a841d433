// A bare undo, the yardstick of bench/undo.sh: what taking a batch back needs of the shell and
// nothing more. Lists the Recycle Bin once (each item's original path only), restores each
// source by its item's restore command from that listing ("undelete", or Wine's restore command,
// which names no verb), then sends all the copies to the Recycle Bin in one operation.
//   BareUndo.exe SOURCES COPIES   (files of Windows paths, one a line; SOURCES may be empty, as
//                                  in copy mode)
// Prints the milliseconds of the whole and of its three steps: "total list restore recycle".
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "PathList.h"

namespace {

// PID_DISPLACED_FROM of FMTID_Displaced: the folder an item was deleted from.
constexpr GUID kDisplaced = {0x9b174b33, 0x40ff, 0x11d2, {0xa2, 0x7e, 0x00, 0xc0, 0x4f, 0xc3, 0x08, 0x71}};
const SHCOLUMNID kOriginalFolder = {kDisplaced, 2};
// Wine's restore command in an item's menu (IDM_RECYCLEBIN_RESTORE), where no command names a verb.
constexpr UINT kWineRestoreOffset = 301;

std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

std::wstring Text(STRRET& value, PCUITEMID_CHILD child) {
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&value, child, &text))) return std::wstring();
    std::wstring kept = text;
    CoTaskMemFree(text);
    return kept;
}

// The original folder's column, found by its ID once: Wine's folder answers GetDetailsEx for
// none of its columns.
std::wstring OriginalFolder(IShellFolder2* bin, PCUITEMID_CHILD child) {
    VARIANT folder;
    VariantInit(&folder);
    std::wstring path;
    if (SUCCEEDED(bin->GetDetailsEx(child, &kOriginalFolder, &folder)) && folder.vt == VT_BSTR) path = folder.bstrVal;
    VariantClear(&folder);
    if (!path.empty()) return path;
    static int column = -1;
    for (UINT index = 0; column < 0 && index < 64; ++index) {
        SHCOLUMNID id{};
        if (FAILED(bin->MapColumnToSCID(index, &id))) break;
        if (id.fmtid == kOriginalFolder.fmtid && id.pid == kOriginalFolder.pid) column = static_cast<int>(index);
    }
    SHELLDETAILS details{};
    if (column < 0 || FAILED(bin->GetDetailsOf(child, static_cast<UINT>(column), &details))) return std::wstring();
    return Text(details.str, child);
}

std::wstring OriginalPath(IShellFolder2* bin, PCUITEMID_CHILD child) {
    std::wstring path = OriginalFolder(bin, child);
    STRRET name{};
    wchar_t* text = nullptr;
    if (path.empty() || FAILED(bin->GetDisplayNameOf(child, SHGDN_INFOLDER, &name)) ||
        FAILED(StrRetToStrW(&name, child, &text)))
        return std::wstring();
    if (path.back() != L'\\') path += L'\\';
    path += text;
    CoTaskMemFree(text);
    return path;
}

bool Restore(IShellFolder2* bin, PCUITEMID_CHILD child) {
    IContextMenu* commands = nullptr;
    PCUITEMID_CHILD children[] = {child};
    if (FAILED(bin->GetUIObjectOf(nullptr, 1, children, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&commands))))
        return false;
    HMENU menu = CreatePopupMenu();
    bool done = false;
    if (SUCCEEDED(commands->QueryContextMenu(menu, 0, 1, 0x7FFF, CMF_NORMAL))) {
        UINT offset = kWineRestoreOffset;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT id = GetMenuItemID(menu, i);
            wchar_t verb[64] = L"";
            if (id == static_cast<UINT>(-1) || id < 1 ||
                FAILED(commands->GetCommandString(id - 1, GCS_VERBW, nullptr, reinterpret_cast<char*>(verb), 64)))
                continue;
            if (lstrcmpiW(verb, L"undelete") == 0) offset = id - 1;
        }
        CMINVOKECOMMANDINFO invoke{};
        invoke.cbSize = sizeof invoke;
        invoke.fMask = CMIC_MASK_FLAG_NO_UI;
        invoke.lpVerb = MAKEINTRESOURCEA(offset);
        invoke.nShow = SW_SHOWNORMAL;
        done = SUCCEEDED(commands->InvokeCommand(&invoke));
    }
    DestroyMenu(menu);
    commands->Release();
    return done;
}

double Ms(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    const std::vector<std::wstring> sources = ReadPathList(argv[1]), copies = ReadPathList(argv[2]);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    LARGE_INTEGER start, listed, restored, recycled;
    QueryPerformanceCounter(&start);

    std::map<std::wstring, LPITEMIDLIST> items;
    IShellFolder2* bin = nullptr;
    if (!sources.empty()) {
        LPITEMIDLIST location = nullptr;
        IShellFolder* desktop = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &location)) ||
            FAILED(SHGetDesktopFolder(&desktop)) ||
            FAILED(desktop->BindToObject(location, nullptr, IID_IShellFolder2, reinterpret_cast<void**>(&bin)))) {
            std::printf("error: no Recycle Bin folder\n");
            return 1;
        }
        desktop->Release();
        CoTaskMemFree(location);
        IEnumIDList* listing = nullptr;
        if (bin->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &listing) == S_OK) {
            LPITEMIDLIST child = nullptr;
            ULONG fetched = 0;
            while (listing->Next(1, &child, &fetched) == S_OK && fetched == 1) {
                LPITEMIDLIST& kept = items[Lower(OriginalPath(bin, child))];
                CoTaskMemFree(kept);
                kept = child;
            }
            listing->Release();
        }
    }
    QueryPerformanceCounter(&listed);

    std::size_t missing = 0;
    for (const std::wstring& source : sources) {
        const auto item = items.find(Lower(source));
        if (item == items.end() || !Restore(bin, item->second)) {
            if (missing++ == 0) std::fprintf(stderr, "not restored: %ls (%zu items listed, one: %ls)\n", source.c_str(), items.size(), items.empty() ? L"" : items.begin()->first.c_str());
        }
    }
    QueryPerformanceCounter(&restored);

    std::wstring from;
    for (const std::wstring& copy : copies) from += copy + L'\0';
    from += L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    const bool sent = copies.empty() || SHFileOperationW(&operation) == 0;
    QueryPerformanceCounter(&recycled);

    for (auto& item : items) CoTaskMemFree(item.second);
    if (bin) bin->Release();
    CoUninitialize();
    if (missing > 0 || !sent) {
        std::printf("error: %zu sources not restored, copies %s\n", missing, sent ? "sent" : "not sent");
        return 1;
    }
    std::printf("%.0f %.0f %.0f %.0f\n", Ms(start, recycled), Ms(start, listed), Ms(listed, restored), Ms(restored, recycled));
    return 0;
}
