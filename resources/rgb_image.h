// A decoded picture: packed red, green, blue bytes, rows bottom-up, no row padding.
#pragma once

#include <cstdint>

// The reader allocates the record and the block with malloc; the caller frees the block, then
// the record.
struct RgbImage {
    int32_t width;
    int32_t height;
    unsigned char* pixels;
};
