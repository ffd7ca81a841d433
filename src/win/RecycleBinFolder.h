#pragma once
// What the Recycle Bin's sources share: the bin's shell folder and the questions asked of the
// file system around it. The Recycle Bin's calls by one original path live apart (in
// RecycleBinByPath.cpp), so that a program that uses only the listing by folders does not carry
// them; what only they use is therefore defined here, inline, and compiled where it is called.

#include <shlobj.h>
#include <shlwapi.h>

#include <cmath>
#include <optional>
#include <utility>

#include "Com.h"
#include "Handles.h"
#include "LongPath.h"
#include "PathLook.h"
#include "RecycleBin.h"
#include "WinText.h"

namespace recycle_bin {

// The Recycle Bin's own columns (FMTID_Displaced) and the storage size, spelled out here so
// that no translation unit needs to define the GUIDs.
constexpr GUID kDisplaced = {0x9b174b33, 0x40ff, 0x11d2, {0xa2, 0x7e, 0x00, 0xc0, 0x4f, 0xc3, 0x08, 0x71}};
constexpr GUID kStorage = {0xb725f130, 0x47ef, 0x101a, {0xa5, 0xf1, 0x02, 0x60, 0x8c, 0x9e, 0xeb, 0xac}};
const SHCOLUMNID kOriginalFolder = {kDisplaced, 2};  // PID_DISPLACED_FROM
const SHCOLUMNID kDateDeleted = {kDisplaced, 3};     // PID_DISPLACED_DATE
const SHCOLUMNID kSize = {kStorage, 12};             // PID_STG_SIZE

constexpr std::uint64_t kTicksPerSecond = 10000000;
// The offsets of the commands of an item's menu in Wine's shell32 (IDM_RECYCLEBIN_RESTORE and
// _ERASE), which name no verb; Windows names its restore command "undelete".
constexpr UINT kWineRestoreOffset = 301;
constexpr UINT kWineEraseOffset = 302;
constexpr UINT kFirstCommand = 1;

struct DestroyMenuRelease {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = Unique<HMENU, DestroyMenuRelease>;

struct ClearVariant {
    VARIANT value;
    ClearVariant() { VariantInit(&value); }
    ClearVariant(const ClearVariant&) = delete;
    ClearVariant& operator=(const ClearVariant&) = delete;
    ~ClearVariant() { VariantClear(&value); }
};

// Windows puts direction marks around the parts of a date column; neither parser wants them.
inline std::wstring WithoutMarks(const wchar_t* text) {
    std::wstring clean;
    for (; text && *text; ++text) {
        const wchar_t c = *text;
        if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)) continue;
        clean += c;
    }
    return clean;
}

// Spelled out as every call reads it, or as it stands where the system cannot.
inline std::wstring FullPath(const std::wstring& path) {
    const std::wstring full = FullPathName(path);
    return full.empty() ? path : full;
}

inline bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A folder's identity: its volume and file index, or nothing where it cannot be opened.
inline std::optional<std::pair<DWORD, std::uint64_t>> FolderIdentity(const std::wstring& folder) {
    const UniqueHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
    return std::make_pair(info.dwVolumeSerialNumber,
                          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

// Whether two paths name one place: alike as the file system compares names, or the same name
// in one folder reached by two spellings (Wine names a Unix path by the drive it finds first,
// which need not be the one the file was deleted under).
inline bool SamePlace(const std::wstring& a, const std::wstring& b) {
    const std::wstring fa = FullPath(a), fb = FullPath(b);
    if (SameText(fa, fb)) return true;
    const std::size_t sa = fa.find_last_of(L'\\'), sb = fb.find_last_of(L'\\');
    if (sa == std::wstring::npos || sb == std::wstring::npos || !SameText(fa.substr(sa + 1), fb.substr(sb + 1)))
        return false;
    const auto ia = FolderIdentity(fa.substr(0, sa + 1)), ib = FolderIdentity(fb.substr(0, sb + 1));
    return ia && ib && *ia == *ib;
}

// The shell's Recycle Bin folder, opened for one question.
class BinFolder {
public:
    explicit BinFolder(HWND owner) : owner_(owner) {
        CoTaskMem<ITEMIDLIST> location;
        if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_BITBUCKET, location.Out())) || !location.Get()) return;
        ComPtr<IShellFolder> desktop;
        if (FAILED(SHGetDesktopFolder(reinterpret_cast<IShellFolder**>(desktop.Out())))) return;
        desktop->BindToObject(location.Get(), nullptr, IID_IShellFolder2, folder_.Out());
    }
    explicit operator bool() const { return static_cast<bool>(folder_); }

    // Calls `visit` with each item's ID until it answers false.
    template <typename Visit>
    void ForEach(Visit visit) const {
        ComPtr<IEnumIDList> items;
        const HRESULT hr = folder_->EnumObjects(owner_, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                                                reinterpret_cast<IEnumIDList**>(items.Out()));
        if (hr != S_OK || !items) return;
        for (;;) {
            CoTaskMem<ITEMIDLIST> child;
            ULONG fetched = 0;
            if (items->Next(1, child.Out(), &fetched) != S_OK || fetched != 1 || !child.Get()) return;
            if (!visit(child.Get())) return;
        }
    }

    RecycledItem Read(PCUITEMID_CHILD child) const {
        RecycledItem item;
        item.originalPath = OriginalPath(child);
        ReadTimeAndSize(child, item);
        item.description = Description(child, item);
        return item;
    }

    void ReadTimeAndSize(PCUITEMID_CHILD child, RecycledItem& item) const {
        ReadDeletionTime(child, item);
        ReadSize(child, item);
    }

    // The folder the item was deleted from, ending in a backslash; empty where none is told.
    std::wstring OriginalFolder(PCUITEMID_CHILD child) const {
        std::wstring folder;
        ClearVariant value;
        if (SUCCEEDED(folder_->GetDetailsEx(child, &kOriginalFolder, &value.value)) && value.value.vt == VT_BSTR) {
            folder = value.value.bstrVal;
        } else if (auto text = ColumnText(child, kOriginalFolder)) {
            folder = *text;
        }
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        return folder;
    }

    std::string OriginalPath(PCUITEMID_CHILD child) const {
        const std::wstring folder = OriginalFolder(child);
        if (folder.empty()) return std::string();
        // Explorer's name may hide a known extension; the item's parsing name keeps it (under
        // Wine both are the original name).
        std::wstring name = DisplayName(child, SHGDN_INFOLDER);
        const std::wstring parsing = DisplayName(child, SHGDN_INFOLDER | SHGDN_FORPARSING);
        const std::wstring extension = PathFindExtensionW(parsing.c_str());
        if (!extension.empty()) {
            const std::wstring has = PathFindExtensionW(name.c_str());
            if (CompareStringOrdinal(has.c_str(), -1, extension.c_str(), -1, TRUE) != CSTR_EQUAL) name += extension;
        }
        if (name.empty()) return std::string();
        return Utf8(folder + name);
    }

    IShellFolder2* Get() const { return folder_.Get(); }

private:
    // What tells an item from the others: everything the shell describes it by. Not its item
    // ID: Wine's holds stray bytes of the listing it was made in, so the same item has other
    // IDs in each listing.
    std::string Description(PCUITEMID_CHILD child, const RecycledItem& item) const {
        std::string text = item.originalPath + '\n' + std::to_string(item.deletedAt) + '\n' + std::to_string(item.size);
        for (UINT index = 0; index < 64; ++index) {
            SHELLDETAILS details{};
            if (FAILED(folder_->GetDetailsOf(child, index, &details))) break;
            CoTaskMem<wchar_t> column;
            if (FAILED(StrRetToStrW(&details.str, child, column.Out()))) break;
            text += '\n' + Utf8(column.Get());
        }
        return text;
    }

    // The text of the column the shell maps to `column`, as Explorer shows it.
    std::optional<std::wstring> ColumnText(PCUITEMID_CHILD child, const SHCOLUMNID& column) const {
        // The folder's columns are the same for every item: mapped once.
        if (columns_.empty()) {
            for (UINT index = 0; index < 64; ++index) {
                SHCOLUMNID id{};
                if (FAILED(folder_->MapColumnToSCID(index, &id))) break;
                columns_.push_back(id);
            }
        }
        for (UINT index = 0; index < columns_.size(); ++index) {
            const SHCOLUMNID& id = columns_[index];
            if (id.fmtid != column.fmtid || id.pid != column.pid) continue;
            SHELLDETAILS details{};
            if (FAILED(folder_->GetDetailsOf(child, index, &details))) return std::nullopt;
            CoTaskMem<wchar_t> text;
            if (FAILED(StrRetToStrW(&details.str, child, text.Out()))) return std::nullopt;
            return WithoutMarks(text.Get());
        }
        return std::nullopt;
    }

    std::wstring DisplayName(PCUITEMID_CHILD child, SHGDNF flags) const {
        STRRET name{};
        if (FAILED(folder_->GetDisplayNameOf(child, flags, &name))) return std::wstring();
        CoTaskMem<wchar_t> text;
        if (FAILED(StrRetToStrW(&name, child, text.Out()))) return std::wstring();
        return text.Get();
    }

    void ReadDeletionTime(PCUITEMID_CHILD child, RecycledItem& item) const {
        ClearVariant value;
        if (SUCCEEDED(folder_->GetDetailsEx(child, &kDateDeleted, &value.value))) {
            if (value.value.vt == VT_FILETIME) {
                FILETIME time;
                time.dwLowDateTime = static_cast<DWORD>(value.value.ullVal);
                time.dwHighDateTime = static_cast<DWORD>(value.value.ullVal >> 32);
                item.deletedAt = Ticks(time);
                return;
            }
            if (value.value.vt == VT_DATE && FromLocalDate(value.value.date, item)) {
                // A date variant holds local time, to the second here.
                item.deletedWithin = kTicksPerSecond - 1;
                return;
            }
        }
        auto text = ColumnText(child, kDateDeleted);
        DATE date = 0;
        if (text && SUCCEEDED(VarDateFromStr(text->data(), LOCALE_USER_DEFAULT, 0, &date)) &&
            FromLocalDate(date, item)) {
            // The column shows local time without seconds.
            item.deletedWithin = 60 * kTicksPerSecond - 1;
        }
    }

    // An OLE date counts days from 1899-12-30, the time of day as its fraction, to the nearest
    // second as VariantTimeToSystemTime reads it. Counted here: oleaut32 is loaded at its first
    // call, and the x86-64 loading code of binutils 2.40 keeps only the integer argument registers,
    // so the first call of a function taking a double gets another number. A date before that day
    // or after the year 9999 is no time of deletion.
    static bool FromLocalDate(DATE date, RecycledItem& item) {
        constexpr double kDaysFrom1601 = 109205;
        constexpr double kLastDay = 2958465;  // 9999-12-31
        if (!(date >= 0 && date < kLastDay + 1)) return false;
        const double seconds = std::floor((date + kDaysFrom1601) * 86400 + 0.5);
        const std::uint64_t localTicks = static_cast<std::uint64_t>(seconds) * kTicksPerSecond;
        const FILETIME localTime{static_cast<DWORD>(localTicks), static_cast<DWORD>(localTicks >> 32)};
        FILETIME utc{};
        if (!LocalFileTimeToFileTime(&localTime, &utc)) return false;
        item.deletedAt = Ticks(utc);
        item.localTime = true;
        item.deletedLocal = localTicks;
        return true;
    }

    void ReadSize(PCUITEMID_CHILD child, RecycledItem& item) const {
        ClearVariant value;
        if (SUCCEEDED(folder_->GetDetailsEx(child, &kSize, &value.value))) {
            ClearVariant number;
            if (SUCCEEDED(VariantChangeType(&number.value, &value.value, 0, VT_UI8))) {
                item.size = number.value.ullVal;
                item.sizeExact = true;
                return;
            }
        }
        const auto text = ColumnText(child, kSize);
        if (!text) return;
        item.sizeText = Utf8(*text);
        std::uint64_t kilobytes = 0;
        for (wchar_t c : *text) {
            if (c >= L'0' && c <= L'9') kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(c - L'0');
        }
        item.size = kilobytes * 1024;
    }

    HWND owner_;
    ComPtr<IShellFolder2> folder_;
    mutable std::vector<SHCOLUMNID> columns_;
};

// Why nothing may be restored onto `path` now; nothing where the name is free in a folder that
// answers.
inline std::optional<RestoreOutcome> Refusal(const std::wstring& path) {
    const PathState state = LookPath(Utf8(path));
    if (state.kind == PathState::kTaken) return RestoreOutcome::kNameTaken;
    if (state.kind == PathState::kUnreachable || state.folderMissing) return RestoreOutcome::kUnreachable;
    return std::nullopt;
}

// Whether the volume that holds `path` has room for `size` bytes more.
inline bool RoomFor(const std::wstring& path, std::uint64_t size) {
    ULARGE_INTEGER free{};
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
    return !GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr) || free.QuadPart >= size;
}

inline bool StandsWithSize(const std::wstring& path, std::uint64_t size) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return ((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) == size;
}

// The offset of the item's restore command in `menu`: the command whose verb is "undelete"
// (Windows), or, where no command names a verb (Wine 8 answers none), Wine's restore command,
// known by its offset as the first of the two its menu holds. Nothing when neither is found:
// no command is guessed at, since Wine's other one erases the item for good.
inline std::optional<UINT> RestoreOffset(IContextMenu* commands, HMENU menu) {
    const int count = GetMenuItemCount(menu);
    bool anyVerb = false;
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == static_cast<UINT>(-1) || id < kFirstCommand) continue;
        wchar_t verb[64] = L"";
        if (FAILED(commands->GetCommandString(id - kFirstCommand, GCS_VERBW, nullptr, reinterpret_cast<char*>(verb),
                                              ARRAYSIZE(verb))))
            continue;
        anyVerb = true;
        if (CompareStringOrdinal(verb, -1, L"undelete", -1, TRUE) == CSTR_EQUAL) return id - kFirstCommand;
    }
    if (!anyVerb && count == 2 && GetMenuItemID(menu, 0) == kFirstCommand + kWineRestoreOffset &&
        GetMenuItemID(menu, 1) == kFirstCommand + kWineEraseOffset)
        return kWineRestoreOffset;
    return std::nullopt;
}

inline bool InvokeRestore(HWND owner, IShellFolder2* folder, PCUITEMID_CHILD child) {
    ComPtr<IContextMenu> commands;
    PCUITEMID_CHILD children[] = {child};
    if (FAILED(folder->GetUIObjectOf(owner, 1, children, IID_IContextMenu, nullptr, commands.Out()))) return false;
    const UniqueMenu menu(CreatePopupMenu());
    if (!menu || FAILED(commands->QueryContextMenu(menu.Get(), 0, kFirstCommand, 0x7FFF, CMF_NORMAL))) return false;
    const auto offset = RestoreOffset(commands.Get(), menu.Get());
    if (!offset) return false;
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof(invoke);
    invoke.fMask = CMIC_MASK_FLAG_NO_UI;
    invoke.hwnd = owner;
    invoke.lpVerb = MAKEINTRESOURCEA(*offset);
    invoke.nShow = SW_SHOWNORMAL;
    // The answer says nothing under Wine (success either way): the caller looks for itself.
    commands->InvokeCommand(&invoke);
    return true;
}

}  // namespace recycle_bin
