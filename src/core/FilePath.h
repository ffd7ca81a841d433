#pragma once
// Path rules on UTF-8 text. "\", "/", ":" and "." are single bytes that never occur inside the
// encoding of another character, so a byte search finds only the characters themselves.
#include <string>

// `path` with its extension replaced by "." + `ext`: everything from the last "." that comes
// after the last "\" or ":" is dropped; a path without such a dot keeps all of it.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The file name without its folder: everything after the last "\" or ":".
std::string ExtractFileName(const std::string& path);

// The folder of `path`: cut before its last "\" or ":", keeping the "\" only where it follows a
// drive or another "\" (C:\Tools\a.exe gives C:\Tools, C:\a.exe gives C:\).
std::string ExtractFileDir(const std::string& path);

// A drive and its root, or a share: a path that names the same file whatever the process's
// current folder.
bool IsFullPath(const std::string& path);
