#include "AviHeader.h"

namespace {

std::uint32_t Le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

bool Tag(const std::string& s, std::size_t at, const char (&tag)[5]) { return s.compare(at, 4, tag) == 0; }

// RIFF "AVI " at 0, LIST "hdrl" at 12, avih at 24 with its 56 bytes from 32; the frame width
// and height are its ninth and tenth fields.
constexpr std::size_t kAvihData = 32, kAvihSize = 56;

}  // namespace

std::optional<FrameSize> AviFrameSize(const std::string& clip) {
    if (clip.size() < kAvihData + kAvihSize) return std::nullopt;
    if (!Tag(clip, 0, "RIFF") || !Tag(clip, 8, "AVI ") || !Tag(clip, 12, "LIST") || !Tag(clip, 20, "hdrl") ||
        !Tag(clip, 24, "avih") || Le32(clip, 28) < kAvihSize) {
        return std::nullopt;
    }
    return FrameSize{Le32(clip, kAvihData + 32), Le32(clip, kAvihData + 36)};
}
