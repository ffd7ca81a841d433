#pragma once
// Which bytes of the ANSI code page start a double-byte character. Every rule that searches a
// path or a command line for a single-byte character must step over double-byte characters
// whole: in Shift_JIS the second byte can equal "\" (0x5C) or "|" (0x7C).
#include <array>
#include <cstddef>
#include <string>

class DbcsTable {
public:
    // No lead bytes: every byte is a character of its own.
    DbcsTable() { lead_.fill(false); }

    static const DbcsTable& Cp932();

    void SetLeadRange(unsigned char first, unsigned char last);
    bool IsLead(unsigned char c) const { return lead_[c]; }

    // Offset of the character after the one starting at `pos`. A lead byte at the very end
    // stands alone, as the system's CharNext treats it.
    std::size_t Next(const std::string& text, std::size_t pos) const;

private:
    std::array<bool, 256> lead_;
};
