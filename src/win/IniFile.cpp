#include "IniFile.h"

#include <vector>

#include "IniInteger.h"
#include "Win.h"
#include "WinText.h"

// The profile functions keep a file that holds no byte-order mark in the ANSI code page, as
// every earlier build wrote it; the W calls only let the path be any name.

namespace {

// The longest value a key's own reading gives (its 2048 characters' buffer less the terminator).
constexpr std::size_t kLongestValue = 2047;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring Trimmed(const std::wstring& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// A value in a pair of the same quotes loses them, as a key's reading gives it.
std::wstring Unquoted(const std::wstring& value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool SameKey(const std::string& a, const std::string& b) {
    const std::wstring wa = Wide(a), wb = Wide(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

std::optional<std::string> IniSection::Find(const std::string& key) const {
    for (const auto& [name, value] : entries_) {
        if (SameKey(name, key)) return value;
    }
    return std::nullopt;
}

std::string IniSection::ReadString(const std::string& key, const std::string& fallback) const {
    return Find(key).value_or(fallback);
}

int IniSection::ReadInteger(const std::string& key, int fallback) const {
    return ParseIniInteger(ReadString(key, std::string()), fallback);
}

IniSection IniFile::ReadSection(const std::string& section) const {
    // The whole section, "name=value" strings one after the other; a buffer too small is
    // filled to its size less two.
    std::vector<wchar_t> buffer(4096);
    DWORD n = 0;
    for (;;) {
        n = GetPrivateProfileSectionW(Wide(section).c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                      Wide(path_).c_str());
        if (n + 2 < buffer.size() || buffer.size() >= 1u << 20) break;
        buffer.resize(buffer.size() * 4);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t at = 0; at < n;) {
        const std::wstring line(buffer.data() + at);
        at += line.size() + 1;
        // A name without "=" has no value: its own reading gives the fallback.
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) continue;
        const std::wstring name = Trimmed(line.substr(0, equals));
        if (name.empty()) continue;
        entries.emplace_back(Utf8(name), Utf8(Unquoted(Trimmed(line.substr(equals + 1))).substr(0, kLongestValue)));
    }
    return IniSection(std::move(entries));
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                                      Wide(path_).c_str()) != FALSE;
}

bool IniFile::RemoveKey(const std::string& section, const std::string& key) const {
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), nullptr, Wide(path_).c_str()) != FALSE;
}
