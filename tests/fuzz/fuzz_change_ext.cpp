#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FilePath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // First byte: where the extension starts in the rest.
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = data[0] % (rest.size() + 1);
    const std::string path = rest.substr(0, split), ext = rest.substr(split);

    const std::string result = ChangeFileExt(path, ext);
    const std::string suffix = "." + ext;
    if (result.size() < suffix.size() || result.compare(result.size() - suffix.size(), suffix.size(), suffix) != 0) {
        std::abort();
    }
    const std::string kept = result.substr(0, result.size() - suffix.size());
    if (path.compare(0, kept.size(), kept) != 0) std::abort();
    // Only the file name's own extension goes: the folder and the name before it stay.
    if (kept.size() < path.size()) {
        const std::string dropped = path.substr(kept.size());
        if (dropped[0] != '.' || dropped.find_first_of("\\:", 0) != std::string::npos) std::abort();
    }

    // With a plain extension, changing it again changes nothing.
    bool plain = !ext.empty();
    for (unsigned char c : ext) plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (plain && ChangeFileExt(result, ext) != result) std::abort();

    const std::string name = ExtractFileName(path);
    const std::string dir = ExtractFileDir(path);
    if (name.find_first_of("\\:") != std::string::npos) std::abort();
    if (path.compare(0, dir.size(), dir) != 0) std::abort();
    return 0;
}
