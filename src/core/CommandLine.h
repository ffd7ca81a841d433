#pragma once
#include <string>
#include <vector>

class DbcsTable;

// Splits a command line the way the program's arguments are counted: runs of characters up to
// 32 separate arguments; double quotes group text with blanks and are removed; an empty pair of
// quotes before an argument is skipped; double-byte characters are stepped over whole. An
// argument that comes out empty ends the list. Element 0 is the program token.
std::vector<std::string> SplitCommandLine(const std::string& line, const DbcsTable& dbcs);

// The arguments that name files: those containing a "\" anywhere (a plain byte search, so a
// trail byte 0x5C counts too).
bool LooksLikePath(const std::string& arg);
