// Decodes BMP data into an RgbImage: a whole file held in memory, or row by row as it is read.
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
    size_t paletteCount;     // colour-table entries read, or in a bare file passed over; 0 for
                             // direct colour in a "BM" file
    size_t paletteEntrySize; // 3 after a core header, 4 after an info header
    size_t pixelOffset;      // the first byte of the pixel data
    size_t rowStride;        // bytes per stored row with padding; 0 for run-length data
    uint32_t masks[3];       // red, green and blue bit masks of a 16- or 32-bit image
};

// How many of a file's first bytes ReadBmpLayout reads at most: the file header, the bitmap
// header and the bit-field masks.
constexpr size_t bmpHeadBytes = 66;

// Reads and checks the headers, the colour table's extent and, for uncompressed images, that
// every row is inside the file. head holds the first min(fileSize, bmpHeadBytes) bytes or more.
BmpStatus ReadBmpLayout(const unsigned char* head, size_t headSize, size_t fileSize,
                        BmpLayout* layout);

// A bit-field channel: where it lies in a pixel and how wide it is.
struct BmpChannel {
    uint32_t mask;
    int shift;
    int bits;
    uint32_t maximum;
};

// What converting the stored rows of an uncompressed picture needs.
struct BmpRowFormat {
    BmpLayout layout;
    unsigned char palette[256][3]; // red, green, blue; entries past the table are black
    BmpChannel channels[3];
};

// Bytes of the colour table that the conversion reads, from layout.paletteOffset on.
size_t BmpTableBytes(const BmpLayout& layout);

// table holds the BmpTableBytes(layout) bytes at layout.paletteOffset.
void MakeBmpRowFormat(const BmpLayout& layout, const unsigned char* table, BmpRowFormat* format);

// Converts one stored row (layout.rowStride bytes) into width x 3 packed bytes.
void ConvertBmpRow(const BmpRowFormat& format, const unsigned char* stored, unsigned char* out);

// Allocates the record and the block for the layout's picture; a run-length picture's block is
// zeroed. OutOfMemory when the block would be too large or cannot be had.
BmpStatus NewRgbImage(const BmpLayout& layout, RgbImage** image);

// Decodes the whole picture. On Ok *image is a new malloc'd record with a malloc'd block; on any
// other status nothing is left allocated and *image is null.
BmpStatus DecodeBmp(const unsigned char* data, size_t size, RgbImage** image);

// Releases what DecodeBmp returned (the block first, then the record); null is fine.
void FreeRgbImage(RgbImage* image);
