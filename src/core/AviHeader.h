#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct FrameSize {
    std::uint32_t width, height;
};

// The frame size a clip declares in its main header: a RIFF "AVI " file whose first list is
// "hdrl", opening with the "avih" chunk. Nothing for bytes that are not such a clip.
std::optional<FrameSize> AviFrameSize(const std::string& clip);
