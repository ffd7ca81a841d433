#include "LongPath.h"

#include "Win.h"

std::wstring FullPathName(const std::wstring& path) {
    if (path.empty()) return std::wstring();
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), size, full.data(), nullptr));
    return full;
}

// Past MAX_PATH, less room for the 8.3 name CopyFileW and CreateFileW keep free. Wine applies no
// limit at all, so only the tests of this rule show a missing prefix.
std::wstring ForCall(const std::wstring& full) {
    if (full.size() < MAX_PATH - 12 || full.compare(0, 4, L"\\\\?\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC" + full.substr(1);
    return L"\\\\?\\" + full;
}
