#include "LinkColour.h"

namespace {

constexpr Rgb kBlue{0, 0, 255};
// What body text needs against its background.
constexpr double kReadable = 4.5;

// x to the power 2/5 for x in (0, 1], by Newton's method on y^5 = x^2 from above: the maths
// library's pow would cost the release a few kilobytes for one curve.
double PowerTwoFifths(double x) {
    const double square = x * x;
    double y = 1.0;
    for (int i = 0; i < 40; ++i) {
        const double y4 = y * y * y * y;
        y -= (y4 * y - square) / (5.0 * y4);
    }
    return y;
}

// The sRGB curve: a channel's share of the light it gives.
double Linear(unsigned char channel) {
    const double c = channel / 255.0;
    if (c <= 0.03928) return c / 12.92;
    const double x = (c + 0.055) / 1.055;
    return x * x * PowerTwoFifths(x);
}

double Luminance(Rgb c) { return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue); }

bool Readable(Rgb a, Rgb b) { return ContrastRatio(a, b) >= kReadable; }

}  // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

Rgb LinkColour(const SystemColours& colours) {
    if (colours.highContrast) return colours.hotLight;
    if (Readable(kBlue, colours.face)) return kBlue;
    if (Readable(colours.hotLight, colours.face)) return colours.hotLight;
    return colours.text;
}
