/*
 * Holds the lead-byte table and the stepping rule by which callers walk text character by
 * character.
 */
#include "Dbcs.h"

const DbcsTable& DbcsTable::Cp932() {
    static const DbcsTable table = [] {
        DbcsTable t;
        t.SetLeadRange(0x81, 0x9F);
        t.SetLeadRange(0xE0, 0xFC);
        return t;
    }();
    return table;
}

void DbcsTable::SetLeadRange(unsigned char first, unsigned char last) {
    for (unsigned c = first; c <= last; ++c) lead_[c] = true;
}

std::size_t DbcsTable::Next(const std::string& text, std::size_t pos) const {
    if (pos >= text.size()) return text.size();
    // With Cp932, bytes 0x83 0x5C advance by 2; a lone 0x83 at the end, or before a NUL, by 1.
    const bool pair = IsLead(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() && text[pos + 1] != '\0';
    return pos + (pair ? 2 : 1);
}
