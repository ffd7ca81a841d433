#pragma once
// Shell links read back through the shell link object, as Explorer reads them.
#include <string>
#include <vector>

namespace wt {

struct Link {
    bool loaded = false;
    std::string target, iconPath, workingFolder, arguments;
    int iconIndex = -1;
};

Link ReadLink(const std::string& path);
// The names of the .lnk files in `dir`, sorted.
std::vector<std::string> LinksIn(const std::string& dir);

}  // namespace wt
