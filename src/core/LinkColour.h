#pragma once
// The colour a link is drawn in, chosen from the colours the user set for the system, so that
// it stays readable on the face it is drawn on.

struct Rgb {
    unsigned char red, green, blue;
};

// The contrast of two colours as the web's accessibility guidelines measure it: from 1 (the
// same) to 21 (black on white).
double ContrastRatio(Rgb a, Rgb b);

// What the system says of its colours.
struct SystemColours {
    Rgb face;      // what the link is drawn on
    Rgb text;      // the face's text
    Rgb hotLight;  // the system's own colour for links
    bool highContrast;
};

// The conventional blue where it reaches the contrast that body text needs against the face,
// else the system's link colour where that does, else the face's text colour. A high-contrast
// scheme is the user's choice throughout, so it gives the system's link colour.
Rgb LinkColour(const SystemColours& colours);
