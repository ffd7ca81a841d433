#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "Dbcs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto args = SplitCommandLine(line, DbcsTable::Cp932());
    if (args.empty()) std::abort();
    std::size_t total = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Only the program token may be empty: an empty argument ends the list.
        if (i > 0 && args[i].empty()) std::abort();
        total += args[i].size();
    }
    // Splitting only ever removes bytes.
    if (total > line.size()) std::abort();
    return 0;
}
