#include "StringTable.h"

#include "WinText.h"

std::string LoadStringIn(HINSTANCE instance, UINT id, LANGID language) {
    // Strings live in blocks of 16 (resource name id / 16 + 1), each a length and that many
    // UTF-16 units, no terminator.
    constexpr WORD kStringType = 6;  // RT_STRING, which is spelt for the A calls here
    const HRSRC found = FindResourceExW(instance, MAKEINTRESOURCEW(kStringType), MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!found) return std::string();
    const HGLOBAL loaded = LoadResource(instance, found);
    const auto* p = static_cast<const WCHAR*>(loaded ? LockResource(loaded) : nullptr);
    if (!p) return std::string();
    const WCHAR* end = p + SizeofResource(instance, found) / sizeof(WCHAR);
    for (UINT i = 0; i < id % 16 && p < end; ++i) p += 1 + *p;
    if (p >= end || p + 1 + *p > end) return std::string();
    return Utf8(std::wstring(p + 1, *p));
}
