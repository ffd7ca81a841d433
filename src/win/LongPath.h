#pragma once
#include <string>

// `path` spelled out in full as every call reads it: "." and ".." resolved, trailing dots and
// spaces dropped, a relative path taken from the current folder; empty where the system cannot.
std::wstring FullPathName(const std::wstring& path);

// `full` (a full path) as the file calls read it: unchanged within the classic limit, else in its
// \\?\ form (\\?\UNC\server\share\... for a share), which the calls take as it stands.
std::wstring ForCall(const std::wstring& full);
