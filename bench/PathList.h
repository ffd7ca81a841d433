#pragma once
// A file of Windows paths, one a line in UTF-8, as bench/undo.sh writes them for its programs.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::wstring> ReadPathList(const wchar_t* path) {
    std::vector<std::wstring> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const int n = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), n);
        lines.push_back(wide);
    }
    return lines;
}
