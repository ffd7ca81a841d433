#pragma once
#include <string>

// `full` (a full path) as the file calls read it: unchanged within the classic limit, else in its
// \\?\ form (\\?\UNC\server\share\... for a share), which the calls take as it stands.
std::wstring ForCall(const std::wstring& full);
