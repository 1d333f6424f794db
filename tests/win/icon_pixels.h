// An icon's images read back as Windows holds them, for the tests of the program's icon.
#pragma once

#include <vector>

#include "common/platform.h"

// The icon's mask and colours, one 0x00RRGGBB (0xAARRGGBB for the colours) per pixel, rows
// top-down; the mask is white where the picture is transparent. The size is that of its colour
// bitmap. Empty, with a size of 0, when the icon has no colour bitmap or cannot be read.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> mask;
    std::vector<DWORD> colour;
    explicit IconPixels(HICON icon);
};

// The icon Windows makes of one image of an icon resource or .ico file (its header, colours and
// mask, or PNG), at edge x edge pixels; null when it makes none. The caller destroys it.
HICON IconFromImage(const BYTE* bytes, DWORD size, int edge);
