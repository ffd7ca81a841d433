#include "IniFile.h"

#include <vector>

#include "IniInteger.h"
#include "Win.h"
#include "WinText.h"

// The profile functions keep a file that holds no byte-order mark in the ANSI code page, as
// every earlier build wrote it; the W calls only let the path be any name.

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    return ParseIniInteger(ReadString(section, key, std::string()), fallback);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    std::vector<wchar_t> buffer(2048, L'\0');
    const DWORD n = GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(fallback).c_str(),
                                             buffer.data(), static_cast<DWORD>(buffer.size()), Wide(path_).c_str());
    return Utf8(std::wstring(buffer.data(), n));
}

std::optional<std::string> IniFile::Find(const std::string& section, const std::string& key) const {
    // A missing key gives each fallback back; a key there gives its value both times.
    const std::string value = ReadString(section, key, "0");
    if (value == "0" && ReadString(section, key, "1") == "1") return std::nullopt;
    return value;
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
