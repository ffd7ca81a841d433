#pragma once
#include <string>

#include "Handles.h"

// A GDI font by face name and character height in pixels.
class Font {
public:
    Font() = default;
    Font(const std::string& face, int pixelHeight, bool underline = false);
    HFONT Handle() const { return static_cast<HFONT>(font_.Get()); }

private:
    Unique<HGDIOBJ, DeleteObjectRelease> font_;
};
