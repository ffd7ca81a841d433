#include "IniFile.h"

#include <vector>

#include "AppException.h"
#include "IniInteger.h"
#include "Win.h"

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    return ParseIniInteger(ReadString(section, key, std::string()), fallback);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    std::vector<char> buffer(2048, '\0');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                             static_cast<DWORD>(buffer.size()), path_.c_str());
    return std::string(buffer.data(), n);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) const {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str())) {
        throw AppException(path_ + " に書き込めません");
    }
}
