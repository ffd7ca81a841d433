#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The keys of one section of a settings file, read at once, each value as the profile
// functions give it for its key.
class IniSection {
public:
    explicit IniSection(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}

    // A value that is not a whole number gives `fallback`; "0x" marks hexadecimal.
    int ReadInteger(const std::string& key, int fallback) const;
    // At most 2047 characters of a value; `fallback` when the key is missing.
    std::string ReadString(const std::string& key, const std::string& fallback) const;
    // The same, nothing where the key is missing.
    std::optional<std::string> Find(const std::string& key) const;

private:
    // In the file's order; names and values without the file's spaces and quotes.
    std::vector<std::pair<std::string, std::string>> entries_;
};

// A settings file read and written through the system's profile functions.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    // Every key of `section` in one reading of the file (a key's own reading opens the file
    // anew each time).
    IniSection ReadSection(const std::string& section) const;

    // False when the system refuses the write.
    [[nodiscard]] bool WriteInteger(const std::string& section, const std::string& key, int value) const;
    [[nodiscard]] bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;
    // True also where there was no such key.
    [[nodiscard]] bool RemoveKey(const std::string& section, const std::string& key) const;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
