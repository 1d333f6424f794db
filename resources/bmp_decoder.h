// Decodes a BMP held in memory into an RgbImage. Includes no Windows header, so it builds and is
// tested natively; the Windows reader only turns the status into its message box.
#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/rgb_image.h"

// Which of the reader's messages applies; Ok when the picture was decoded.
enum class BmpStatus {
    Ok,
    OpenFailed,      // "Failed to open DIB file %s.\n"
    UnknownFormat,   // "Unknown DIB file format."
    OutOfMemory,     // "Out of memory."
    ConversionError, // "Image file conversion error."
};

// What the headers say, once they have been checked against the length of the data.
struct BmpLayout {
    int32_t width;    // pixels per row
    int32_t height;   // rows, always positive; topDown tells the stored order
    bool topDown;     // rows stored top row first (a negative height in the file)
    int bitsPerPixel; // 1, 4, 8, 16, 24 or 32
    uint32_t compression;
    size_t headerOffset;     // where the bitmap header starts: 14 in a "BM" file, 0 in a bare one
    size_t paletteOffset;    // the first colour-table entry
    size_t paletteCount;     // entries in the colour table
    size_t paletteEntrySize; // 3 after a core header, 4 after an info header
    size_t pixelOffset;      // the first byte of the pixel data
    size_t rowStride;        // bytes per stored row of an uncompressed image, padding included
    uint32_t masks[3];       // red, green and blue bit masks of a 16- or 32-bit image
};

// Reads and checks the headers, the colour table's extent and, for uncompressed images, that
// every row is inside the data.
BmpStatus ReadBmpLayout(const unsigned char* data, size_t size, BmpLayout* layout);

// Decodes the whole picture. On Ok *image is a new malloc'd record with a malloc'd block; on any
// other status nothing is left allocated and *image is null.
BmpStatus DecodeBmp(const unsigned char* data, size_t size, RgbImage** image);

// Releases what DecodeBmp returned (the block first, then the record); null is fine.
void FreeRgbImage(RgbImage* image);
