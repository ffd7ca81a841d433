#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto args = SplitCommandLine(line);
    if (args.empty()) std::abort();
    std::size_t total = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Only the program token may be empty: an empty argument ends the list.
        if (i > 0 && args[i].empty()) std::abort();
        total += args[i].size();
    }
    // Splitting only ever removes bytes.
    if (total > line.size()) std::abort();

    // The same bytes read as UTF-16 code units: every name Windows can hand over survives the
    // way through UTF-8 and back.
    std::u16string wide(size / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (Utf16FromUtf8(Utf8FromUtf16(wide)) != wide) std::abort();
    return 0;
}
