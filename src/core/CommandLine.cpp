/*
 * Cuts a command line into arguments by scanning it once from left to right: each scan for one
 * argument resumes at the offset where the previous one stopped.
 */
#include "CommandLine.h"

namespace {

bool IsSeparator(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }
bool IsArgumentChar(char c) { return static_cast<unsigned char>(c) > ' '; }

// Reads one argument starting at `pos`; returns where the next one may start.
std::size_t NextArgument(const std::string& line, std::size_t pos, std::string& arg) {
    // Past the end this yields '\0', neither separator nor argument character, so the loops below
    // stop there without bounds checks of their own.
    auto at = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };
    for (;;) {
        while (IsSeparator(at(pos))) ++pos;
        if (at(pos) == '"' && at(pos + 1) == '"') pos += 2;
        else break;
    }
    arg.clear();
    // Quotes may open in mid-argument: a"b c"d comes out as ab cd.
    while (IsArgumentChar(at(pos))) {
        if (at(pos) == '"') {
            ++pos;
            while (at(pos) != '\0' && at(pos) != '"') arg += line[pos++];
            if (at(pos) != '\0') ++pos;
        } else {
            arg += line[pos++];
        }
    }
    return pos;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string arg;
    std::size_t pos = NextArgument(line, 0, arg);
    args.push_back(arg);
    for (;;) {
        pos = NextArgument(line, pos, arg);
        if (arg.empty()) break;
        args.push_back(arg);
    }
    return args;
}

bool LooksLikePath(const std::string& arg) { return arg.find('\\') != std::string::npos; }
