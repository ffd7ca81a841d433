/*
 * Cuts and tests paths purely as text, without asking the file system; "/" does not count as a
 * separator here.
 */
#include "FilePath.h"

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    // One search covers all three: if a "\" or ":" comes last, any dot belongs to a folder, so
    // C:\a.b\c with txt gives C:\a.b\c.txt.
    const std::size_t cut = path.find_last_of(".\\:");
    const bool hasExt = cut != std::string::npos && path[cut] == '.';
    return path.substr(0, hasExt ? cut : std::string::npos) + "." + ext;
}

std::string ExtractFileName(const std::string& path) {
    const std::size_t pos = path.find_last_of("\\:");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtractFileDir(const std::string& path) {
    const std::size_t pos = path.find_last_of("\\:");
    if (pos == std::string::npos) return std::string();
    // For C:\a.exe the "\" at 2 follows ":", so it stays: "C:" alone would mean the drive's
    // current folder.
    const bool keepSeparator = path[pos] == ':' || pos == 0 || path[pos - 1] == '\\' || path[pos - 1] == ':';
    return path.substr(0, keepSeparator ? pos + 1 : pos);
}

bool IsFullPath(const std::string& path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
    const char c = path.empty() ? '\0' : path[0];
    // C:a.txt fails here, as it depends on the drive's current folder.
    return path.size() >= 3 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':' && path[2] == '\\';
}
