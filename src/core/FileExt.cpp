/*
 * Edits and compares paths by stepping through them with DbcsTable::Next, so a "\", ":" or "."
 * counts only where a character starts. ExtractFileName and ExtractFileDir share one scan for the
 * last delimiter, and SameFileName compares the keys that FileNameKey folds.
 */
#include "FileExt.h"

#include "Dbcs.h"

std::string ChangeFileExt(const std::string& path, const std::string& ext, const DbcsTable& dbcs) {
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < path.size(); i = dbcs.Next(path, i)) {
        const char c = path[i];
        // A later delimiter cancels the dot: with ext txt, C:\a.b\c becomes C:\a.b\c.txt, while
        // a.tar.gz becomes a.tar.txt.
        if (c == '.') cut = i;
        else if (c == '\\' || c == ':') cut = std::string::npos;
    }
    return path.substr(0, cut) + "." + ext;
}

std::string FileNameKey(const std::string& path, const DbcsTable& dbcs) {
    std::string key = path;
    for (std::size_t i = 0; i < key.size();) {
        const std::size_t next = dbcs.Next(key, i);
        // Only single-byte a to z fold; a second byte in that range is part of another character
        // and must stay.
        if (next == i + 1 && key[i] >= 'a' && key[i] <= 'z') key[i] = static_cast<char>(key[i] - 'a' + 'A');
        i = next;
    }
    return key;
}

bool SameFileName(const std::string& a, const std::string& b, const DbcsTable& dbcs) {
    // Folding keeps the length, so unequal sizes settle the answer early.
    return a.size() == b.size() && FileNameKey(a, dbcs) == FileNameKey(b, dbcs);
}

namespace {

struct LastDelimiter {
    std::size_t pos = std::string::npos;       // the last "\" or ":"
    std::size_t before = std::string::npos;    // start of the character before it
};

LastDelimiter FindLastDelimiter(const std::string& path, const DbcsTable& dbcs) {
    LastDelimiter found;
    std::size_t previous = std::string::npos;
    for (std::size_t i = 0; i < path.size(); i = dbcs.Next(path, i)) {
        if (path[i] == '\\' || path[i] == ':') found = {i, previous};
        previous = i;
    }
    return found;
}

}  // namespace

std::string ExtractFileName(const std::string& path, const DbcsTable& dbcs) {
    const LastDelimiter d = FindLastDelimiter(path, dbcs);
    return d.pos == std::string::npos ? path : path.substr(d.pos + 1);
}

std::string ExtractFileDir(const std::string& path, const DbcsTable& dbcs) {
    const LastDelimiter d = FindLastDelimiter(path, dbcs);
    if (d.pos == std::string::npos) return std::string();
    // A root keeps its separator: C:\a gives C:\, where C:\a\b gives C:\a.
    const bool keepSeparator = path[d.pos] == ':' || d.before == std::string::npos ||
                               path[d.before] == '\\' || path[d.before] == ':';
    return path.substr(0, keepSeparator ? d.pos + 1 : d.pos);
}
