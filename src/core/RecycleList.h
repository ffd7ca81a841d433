#pragma once
#include <string>
#include <vector>

// The shell's list form, in UTF-16: each path followed by one zero, the whole ended by one
// more. Paths stay whole whatever they contain (";" included); an empty path would end the
// list early, so none may be passed.
std::u16string ToShellPathList(const std::vector<std::string>& paths);
