#include "RecycleList.h"

std::string ToShellPathList(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) {
        list += path;
        list += '\0';
    }
    list += '\0';
    if (paths.empty()) list += '\0';
    return list;
}
