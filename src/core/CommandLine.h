#pragma once
#include <string>
#include <vector>

// Splits a command line (UTF-8) the way the program's arguments are counted: runs of characters
// up to 32 separate arguments; double quotes group text with blanks and are removed; an empty
// pair of quotes before an argument is skipped. An argument that comes out empty ends the list.
// Element 0 is the program token.
std::vector<std::string> SplitCommandLine(const std::string& line);

// The arguments that name files: those containing a "\" anywhere.
bool LooksLikePath(const std::string& arg);
