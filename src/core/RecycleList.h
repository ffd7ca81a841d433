#pragma once
#include <string>
#include <vector>

// The shell's list form: each path followed by one zero byte, the whole ended by one more.
// Paths stay whole whatever they contain (";" included); an empty path would end the list
// early, so none may be passed.
std::string ToShellPathList(const std::vector<std::string>& paths);
