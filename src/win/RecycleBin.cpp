#include "RecycleBin.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cmath>
#include <optional>
#include <utility>

#include "Com.h"
#include "Handles.h"
#include "WinText.h"

namespace {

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

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Windows puts direction marks around the parts of a date column; neither parser wants them.
std::wstring WithoutMarks(const wchar_t* text) {
    std::wstring clean;
    for (; text && *text; ++text) {
        const wchar_t c = *text;
        if (c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)) continue;
        clean += c;
    }
    return clean;
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring result(length, L'\0');
    result.resize(GetFullPathNameW(path.c_str(), length, result.data(), nullptr));
    return result;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// A folder's identity: its volume and file index, or nothing where it cannot be opened.
std::optional<std::pair<DWORD, std::uint64_t>> FolderIdentity(const std::wstring& folder) {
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
bool SamePlace(const std::wstring& a, const std::wstring& b) {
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
        ReadDeletionTime(child, item);
        ReadSize(child, item);
        item.description = Description(child, item);
        return item;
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
        for (UINT index = 0; index < 64; ++index) {
            SHCOLUMNID id{};
            if (FAILED(folder_->MapColumnToSCID(index, &id))) return std::nullopt;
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

    std::string OriginalPath(PCUITEMID_CHILD child) const {
        std::wstring folder;
        ClearVariant value;
        if (SUCCEEDED(folder_->GetDetailsEx(child, &kOriginalFolder, &value.value)) && value.value.vt == VT_BSTR) {
            folder = value.value.bstrVal;
        } else if (auto text = ColumnText(child, kOriginalFolder)) {
            folder = *text;
        }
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
        if (folder.back() != L'\\') folder += L'\\';
        return Utf8(folder + name);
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
            if (value.value.vt == VT_DATE && FromLocalDate(value.value.date, item.deletedAt)) {
                // A date variant holds local time, to the second here.
                item.deletedWithin = kTicksPerSecond - 1;
                return;
            }
        }
        auto text = ColumnText(child, kDateDeleted);
        DATE date = 0;
        if (text && SUCCEEDED(VarDateFromStr(text->data(), LOCALE_USER_DEFAULT, 0, &date)) &&
            FromLocalDate(date, item.deletedAt)) {
            // The column shows local time without seconds.
            item.deletedWithin = 60 * kTicksPerSecond - 1;
        }
    }

    // An OLE date counts days from 1899-12-30, the time of day as its fraction, to the nearest
    // second as VariantTimeToSystemTime reads it. Counted here: oleaut32 is loaded at its first
    // call, and the x86-64 loading code of binutils 2.40 keeps only the integer argument registers,
    // so the first call of a function taking a double gets another number. A date before that day
    // or after the year 9999 is no time of deletion.
    static bool FromLocalDate(DATE date, std::uint64_t& ticks) {
        constexpr double kDaysFrom1601 = 109205;
        constexpr double kLastDay = 2958465;  // 9999-12-31
        if (!(date >= 0 && date < kLastDay + 1)) return false;
        const double seconds = std::floor((date + kDaysFrom1601) * 86400 + 0.5);
        const std::uint64_t localTicks = static_cast<std::uint64_t>(seconds) * kTicksPerSecond;
        const FILETIME localTime{static_cast<DWORD>(localTicks), static_cast<DWORD>(localTicks >> 32)};
        FILETIME utc{};
        if (!LocalFileTimeToFileTime(&localTime, &utc)) return false;
        ticks = Ticks(utc);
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
};

// Why nothing may be restored onto `path` now; nothing where the name is free in a folder that
// answers.
std::optional<RestoreResult> Refusal(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return RestoreResult::kNameTaken;
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return RestoreResult::kUnreachable;
    return std::nullopt;
}

bool StandsWithSize(const std::wstring& path, std::uint64_t size) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return ((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow) == size;
}

// The offset of the item's restore command in `menu`: the command whose verb is "undelete"
// (Windows), or, where no command names a verb (Wine 8 answers none), Wine's restore command,
// known by its offset as the first of the two its menu holds. Nothing when neither is found:
// no command is guessed at, since Wine's other one erases the item for good.
std::optional<UINT> RestoreOffset(IContextMenu* commands, HMENU menu) {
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

bool InvokeRestore(HWND owner, IShellFolder2* folder, PCUITEMID_CHILD child) {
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

}  // namespace

bool RecycledItem::MayBeDeletedWithin(std::uint64_t from, std::uint64_t to) const {
    return deletedAt <= to && deletedAt + deletedWithin >= from;
}

bool RecycledItem::MayHaveSize(std::uint64_t bytes) const {
    if (sizeExact) return bytes == size;
    if (sizeText.empty()) return false;
    // The column's own formatting of `bytes` must read as the item's.
    wchar_t text[64] = L"";
    if (!StrFormatKBSizeW(static_cast<LONGLONG>(bytes), text, ARRAYSIZE(text))) return false;
    return Utf8(WithoutMarks(text)) == sizeText;
}

std::vector<RecycledItem> RecycleBin::ItemsDeletedFrom(const std::string& originalPath) const {
    std::vector<RecycledItem> found;
    const BinFolder bin(owner_);
    if (!bin || originalPath.empty()) return found;
    const std::wstring wanted = Wide(originalPath);
    bin.ForEach([&](PCUITEMID_CHILD child) {
        RecycledItem item = bin.Read(child);
        if (item.originalPath.empty() || !SamePlace(Wide(item.originalPath), wanted)) return true;
        const auto* bytes = reinterpret_cast<const unsigned char*>(child);
        item.listedId.assign(bytes, bytes + ILGetSize(child));
        found.push_back(std::move(item));
        return true;
    });
    // Items described alike name one original path in one spelling: all of them are here.
    for (RecycledItem& item : found) {
        std::size_t alike = 0;
        for (const RecycledItem& other : found) alike += other.description == item.description ? 1 : 0;
        item.listedAlone = alike == 1;
    }
    return found;
}

RestoreResult RecycleBin::Restore(const RecycledItem& item, std::uint64_t expectedSize) const {
    const BinFolder bin(owner_);
    if (!bin) return RestoreResult::kUnreachable;
    int alike = 0;
    std::optional<RecycledItem> now;
    CoTaskMem<ITEMIDLIST> child;
    bin.ForEach([&](PCUITEMID_CHILD candidate) {
        RecycledItem read = bin.Read(candidate);
        if (read.description != item.description) return true;
        if (++alike == 1) {
            now = std::move(read);
            *child.Out() = ILClone(candidate);
        }
        return true;
    });
    // Alike now but alone when listed: the others came in since (under Wine, the copy that took
    // the item's name and went to the bin after it, within the same minute), and the ID of that
    // listing still names this one. Its description is the others' too, so `now` tells of it.
    const bool byListedId = alike > 1 && item.listedAlone && !item.listedId.empty();
    if (alike > 1 && !byListedId) return RestoreResult::kAmbiguous;
    if (!now || !child.Get() || now->originalPath.empty() || !now->MayHaveSize(expectedSize))
        return RestoreResult::kNotInRecycleBin;

    const std::wstring path = Wide(now->originalPath);
    if (const auto refusal = Refusal(path)) return *refusal;

    const auto listed = reinterpret_cast<PCUITEMID_CHILD>(item.listedId.data());
    if (!InvokeRestore(owner_, bin.Get(), byListedId ? listed : child.Get())) return RestoreResult::kFailed;
    // The name was free a moment ago: a file of the expected size there now is the one brought
    // back. Asking the bin again would cost a listing of every item (Wine reads each one's
    // record in the trash).
    return StandsWithSize(path, expectedSize) ? RestoreResult::kRestored : RestoreResult::kFailed;
}
