// The one reader of bytes from another process: whatever they are, they are either a well-formed
// hand-over (a list of full paths under a claim name of the sender's form, exactly as a sender
// would have encoded it) or refused with nothing taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HandOver.h"

namespace {

bool Digits(const std::string& text) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool ClaimOfTheSendersForm(const std::string& claim) {
    const std::string prefix = "Tailswap.HandOver.";
    if (claim.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = claim.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    return dot != std::string::npos && Digits(rest.substr(0, dot)) && Digits(rest.substr(dot + 1));
}

bool Full(const std::string& path) {
    if (path.rfind("\\\\", 0) == 0) return true;
    const char c = path.empty() ? '\0' : path[0];
    return path.size() >= 3 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':' && path[2] == '\\';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<HandOverMessage> message = DecodeHandOver(data, size);
    if (!message) return 0;

    // Within the bound, the count within the bytes, and after it fewer than eight zero bytes.
    if (size > kHandOverMaxBytes || size < 4) std::abort();
    const std::size_t count = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::size_t>(data[3]) << 24);
    if (count > size - 4 || size - 4 - count >= 8) std::abort();
    for (std::size_t i = 4 + count; i < size; ++i) {
        if (data[i] != 0) std::abort();
    }
    // Exactly what a sender encodes for what was read: nothing more, nothing less, nothing cut.
    const std::string counted(reinterpret_cast<const char*>(data), 4 + count);
    if (EncodeHandOver(*message) != counted) std::abort();

    if (message->program.empty() || !ClaimOfTheSendersForm(message->claim)) std::abort();
    if (message->part < 1 || message->part > message->parts || message->parts > kHandOverMaxParts) std::abort();
    for (const std::string& arg : message->args) {
        if (arg.empty() || arg.find('\0') != std::string::npos) std::abort();
        if (arg.find('\\') != std::string::npos && !Full(arg)) std::abort();
    }

    // A part of a claim the instance keeps nothing for: only a first part is taken, and only a
    // hand-over of one part gives anything at once.
    HandOverAssembly assembly;
    std::vector<std::string> whole;
    const HandOverAssembly::Step step = assembly.Add(*message, whole);
    const HandOverAssembly::Step expected = message->part > 1      ? HandOverAssembly::Step::Unknown
                                            : message->parts == 1 ? HandOverAssembly::Step::Whole
                                                                  : HandOverAssembly::Step::Kept;
    if (step != expected) std::abort();
    if (step == HandOverAssembly::Step::Whole ? whole != message->args : !whole.empty()) std::abort();
    if (assembly.Kept() != (step == HandOverAssembly::Step::Kept ? 1u : 0u)) std::abort();
    return 0;
}
