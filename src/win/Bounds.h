#pragma once
// A control's place on its form in client-area pixels; alone, so that the layouts in res/ can
// name places without pulling in windows.h.

struct Bounds {
    int left, top, width, height;
};
