#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "IniInteger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int a = ParseIniInteger(text, 1);
    const int b = ParseIniInteger(text, 2);
    // Where the text is a number, its decimal form reads back as the same number.
    if (a == b && ParseIniInteger(std::to_string(a), 3) != a) std::abort();
    return 0;
}
