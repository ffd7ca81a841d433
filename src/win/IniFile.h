#pragma once
#include <optional>
#include <string>

// A settings file read and written through the system's profile functions.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    // A value that is not a whole number gives `fallback`; "0x" marks hexadecimal.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    // At most 2047 characters of a value; `fallback` when the key is missing.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // The same, nothing where the key is missing.
    std::optional<std::string> Find(const std::string& section, const std::string& key) const;

    // False when the system refuses the write.
    [[nodiscard]] bool WriteInteger(const std::string& section, const std::string& key, int value) const;
    [[nodiscard]] bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;
    // True also where there was no such key.
    [[nodiscard]] bool RemoveKey(const std::string& section, const std::string& key) const;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
