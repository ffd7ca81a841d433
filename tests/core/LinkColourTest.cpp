/*
 * Checks the colour chosen for links on a dialog face and the contrast ratio that the choice rests
 * on. The first test fixes the ratio by known pairs, the second the order in which LinkColour
 * tries blue, the system's link colour and the text colour.
 */
#include <gtest/gtest.h>

#include "LinkColour.h"

namespace {

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
constexpr Rgb kClassicFace{212, 208, 200}, kGrey{128, 128, 128}, kDimGrey{110, 110, 110};
constexpr Rgb kHotLight{0, 102, 204};

bool Same(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST(ContrastRatio, MeasuresAsTheAccessibilityGuidelinesDo) {
    const struct {
        Rgb a, b;
        double expected;
    } cases[] = {
        {kBlack, kWhite, 21.0}, {kWhite, kBlack, 21.0},      {kBlue, kWhite, 8.592},
        {kBlue, kBlack, 2.444}, {kYellow, kBlack, 19.556},   {kHotLight, {240, 240, 240}, 4.885},
        {kGrey, kGrey, 1.0},    {kYellow, kDimGrey, 4.748},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.expected, 0.001)
            << int(c.a.red) << "," << int(c.a.green) << "," << int(c.a.blue) << " on " << int(c.b.red) << ","
            << int(c.b.green) << "," << int(c.b.blue);
    }
}

// Yellow on the dim grey, 4.748:1, is accepted and blue on black, 2.444:1, is not, so the bound
// must stay between the two. High contrast skips the trial of blue: on white blue would reach
// 8.592:1, yet the scheme's green is taken.
TEST(LinkColour, IsBlueOnlyWhereBlueIsReadableOnTheFaceElseTheSystemsLinkColourElseTheText) {
    const struct {
        const char* what;
        SystemColours colours;
        Rgb expected;
    } cases[] = {
        {"the classic face", {kClassicFace, kBlack, kHotLight, false}, kBlue},
        {"a white face", {kWhite, kBlack, kHotLight, false}, kBlue},
        // Blue on black is 2.44:1.
        {"a black face, a readable link colour", {kBlack, kWhite, kYellow, false}, kYellow},
        {"a grey face where neither blue nor the link colour reads", {kGrey, kBlack, kHotLight, false}, kBlack},
        {"a dim face where the link colour just reads", {kDimGrey, kWhite, kYellow, false}, kYellow},
        // The user's scheme wins even where blue would read.
        {"high contrast on white", {kWhite, kBlack, {0, 128, 0}, true}, {0, 128, 0}},
        {"high contrast on black", {kBlack, kWhite, kYellow, true}, kYellow},
    };
    for (const auto& c : cases) EXPECT_TRUE(Same(LinkColour(c.colours), c.expected)) << c.what;
}

}  // namespace
