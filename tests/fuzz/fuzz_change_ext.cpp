#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Dbcs.h"
#include "FileExt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // First byte: where the extension starts in the rest.
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = data[0] % (rest.size() + 1);
    const std::string path = rest.substr(0, split), ext = rest.substr(split);
    const DbcsTable& dbcs = DbcsTable::Cp932();

    const std::string result = ChangeFileExt(path, ext, dbcs);
    const std::string suffix = "." + ext;
    if (result.size() < suffix.size() || result.compare(result.size() - suffix.size(), suffix.size(), suffix) != 0) {
        std::abort();
    }
    const std::string kept = result.substr(0, result.size() - suffix.size());
    if (path.compare(0, kept.size(), kept) != 0) std::abort();

    // With a plain extension, changing it again changes nothing, unless the name ends in a lead
    // byte without its second byte: the added dot then pairs with it, as the system reads it.
    bool danglingLead = false;
    for (std::size_t i = 0; i < kept.size();) {
        const std::size_t next = dbcs.Next(kept, i);
        danglingLead = next == i + 1 && dbcs.IsLead(static_cast<unsigned char>(kept[i]));
        i = next;
    }
    bool plain = !ext.empty() && !danglingLead;
    for (unsigned char c : ext) plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (plain && ChangeFileExt(result, ext, dbcs) != result) std::abort();

    if (FileNameKey(path, dbcs).size() != path.size()) std::abort();
    ExtractFileName(path, dbcs);
    ExtractFileDir(path, dbcs);
    return 0;
}
