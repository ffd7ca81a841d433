/*
 * Checks that AviFrameSize reads width and height from the start of an AVI file and returns no
 * value for input it does not accept. ClipStart builds one well-formed header; the failing cases
 * are empty, cut short, or have four bytes overwritten through With.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "AviHeader.h"

namespace {

// RIFF numbers are little-endian. The brace list keeps zero bytes: Le32(56) is 0x38 and three
// zeros, still four characters long.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}

// The start of a clip as the shell's resources hold it: RIFF, the header list, the main header.
std::string ClipStart(std::uint32_t width, std::uint32_t height) {
    std::string avih;
    // Fourteen fields of 4 bytes make the 56 given as the avih length. They start at offset 32,
    // which puts width at 64 and height at 68.
    for (std::uint32_t field : {500000u, 16000u, 0u, 0x10u, 2u, 0u, 1u, 8000u, width, height, 0u, 0u, 0u, 0u}) {
        avih += Le32(field);
    }
    return "RIFF" + Le32(18096) + "AVI " + "LIST" + Le32(192) + "hdrl" + "avih" + Le32(56) + avih;
}

std::string With(std::string s, std::size_t at, const std::string& bytes) { return s.replace(at, bytes.size(), bytes); }

struct ClipCase {
    const char* name;
    std::string bytes;
    bool read;
    std::uint32_t width, height;
};

TEST(AviFrameSize, ReadsTheMainHeaderOrNothing) {
    const std::string placeholder = ClipStart(80, 50);
    // The offsets given to With follow ClipStart; 28 is the avih length. A length of 36 covers
    // nine fields and so ends right after width, with height outside.
    const ClipCase cases[] = {
        {"80x50", placeholder, true, 80, 50},
        {"16x16", ClipStart(16, 16), true, 16, 16},
        {"widths beyond int", ClipStart(0xFFFFFFFF, 0x80000000), true, 0xFFFFFFFF, 0x80000000},
        {"the main header alone, no frames", placeholder + "LIST", true, 80, 50},
        {"empty", "", false, 0, 0},
        {"cut one byte short of the height", placeholder.substr(0, placeholder.size() - 1), false, 0, 0},
        {"not RIFF", With(placeholder, 0, "RIFX"), false, 0, 0},
        {"a wave file", With(placeholder, 8, "WAVE"), false, 0, 0},
        {"first chunk not a list", With(placeholder, 12, "JUNK"), false, 0, 0},
        {"first list not the header list", With(placeholder, 20, "movi"), false, 0, 0},
        {"header list not opening with the main header", With(placeholder, 24, "strh"), false, 0, 0},
        {"main header too short to hold a size", With(placeholder, 28, Le32(36)), false, 0, 0},
    };
    for (const ClipCase& c : cases) {
        const std::optional<FrameSize> size = AviFrameSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.read) << c.name;
        if (!size) continue;
        EXPECT_EQ(size->width, c.width) << c.name;
        EXPECT_EQ(size->height, c.height) << c.name;
    }
}

}  // namespace
