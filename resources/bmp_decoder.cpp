#include "resources/bmp_decoder.h"

#include <cstdlib>
#include <cstring>

#include "resources/bmp_row_conversion.h"

namespace {

constexpr uint32_t rgb = 0;
constexpr uint32_t rle8 = 1;
constexpr uint32_t rle4 = 2;
constexpr uint32_t bitfields = 3;
constexpr size_t coreHeaderSize = 12;
constexpr size_t infoHeaderSize = 40;
constexpr size_t fileHeaderSize = 14;
constexpr size_t masksSize = 12;
// The most pixels a picture may have: 16384 x 16384, the largest texture GL drivers take, in a
// 768 MB block. Run-length files can announce any size in a few bytes, and a small file must not
// cost gigabytes.
constexpr uint64_t maxPixels = uint64_t{16384} * 16384;

uint32_t U16(const unsigned char* p) {
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Two's complement reading of a stored 32-bit field, without implementation-defined casts.
int64_t S32(const unsigned char* p) {
    const uint32_t u = U32(p);
    return u <= 0x7FFFFFFFu ? static_cast<int64_t>(u) : static_cast<int64_t>(u) - 0x100000000LL;
}

BmpChannel MakeChannel(uint32_t mask) {
    BmpChannel c = {mask, 0, 0, 0};
    if (mask == 0) {
        return c;
    }
    while (((mask >> c.shift) & 1u) == 0) {
        ++c.shift;
    }
    int top = 31;
    while (((mask >> top) & 1u) == 0) {
        --top;
    }
    c.bits = top - c.shift + 1;
    c.maximum = c.bits >= 32 ? 0xFFFFFFFFu : (1u << c.bits) - 1u;
    return c;
}

// One channel of a bit-field pixel, scaled to 0..255.
unsigned char ChannelOf(const BmpChannel& c, uint32_t pixel) {
    if (c.bits == 0) {
        return 0;
    }
    const uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8) {
        return static_cast<unsigned char>(v >> (c.bits - 8));
    }
    return static_cast<unsigned char>((v * 255u + c.maximum / 2) / c.maximum);
}

using Palette = unsigned char[256][3];

void PutIndex(const Palette& palette, unsigned index, unsigned char* out) {
    memcpy(out, palette[index], 3);
}

void Row1(const unsigned char* src, unsigned char* out, size_t width, const Palette& palette) {
    size_t x = 0;
    for (; x + 8 <= width; x += 8, ++src) {
        const unsigned byte = *src;
        for (int bit = 0; bit < 8; ++bit, out += 3) {
            PutIndex(palette, (byte >> (7 - bit)) & 1u, out);
        }
    }
    for (int bit = 0; x < width; ++x, ++bit, out += 3) {
        PutIndex(palette, (*src >> (7 - bit)) & 1u, out);
    }
}

void Row4(const unsigned char* src, unsigned char* out, size_t width, const Palette& palette) {
    size_t x = 0;
    for (; x + 2 <= width; x += 2, ++src, out += 6) {
        PutIndex(palette, *src >> 4, out);
        PutIndex(palette, *src & 15u, out + 3);
    }
    if (x < width) {
        PutIndex(palette, *src >> 4, out);
    }
}

void Row8(const unsigned char* src, unsigned char* out, size_t width, const Palette& palette) {
    for (size_t x = 0; x < width; ++x, out += 3) {
        PutIndex(palette, src[x], out);
    }
}

void RowMasked(const unsigned char* src, unsigned char* out, size_t width, int bytesPerPixel,
               const BmpChannel* channels) {
    for (size_t x = 0; x < width; ++x, src += bytesPerPixel, out += 3) {
        const uint32_t pixel = bytesPerPixel == 2 ? U16(src) : U32(src);
        out[0] = ChannelOf(channels[0], pixel);
        out[1] = ChannelOf(channels[1], pixel);
        out[2] = ChannelOf(channels[2], pixel);
    }
}

void DecodeUncompressed(const unsigned char* data, const BmpLayout& layout, unsigned char* out) {
    BmpRowFormat format;
    MakeBmpRowFormat(layout, data + layout.paletteOffset, &format);
    const size_t height = static_cast<size_t>(layout.height);
    const size_t outStride = static_cast<size_t>(layout.width) * 3;
    for (size_t stored = 0; stored < height; ++stored) {
        // Rows come out bottom-up whatever order the file keeps them in.
        const size_t row = layout.topDown ? height - 1 - stored : stored;
        ConvertBmpRow(format, data + layout.pixelOffset + stored * layout.rowStride,
                      out + row * outStride);
    }
}

// Run-length decoding into a zeroed block. The codes are read up to the end-of-bitmap code, up to
// an end of line or a delta that leaves the last row, or up to the end of the data once the last
// row is full. Pixels the codes skip (by an early end of line or of bitmap, or by a delta) stay
// black, as writers leave out background; runs and deltas that leave the row or the picture are
// cut at its edge. Fails on data cut short: ending inside a code (an absolute run's pad byte
// included), or before the last row is ended or full.
bool DecodeRunLength(const unsigned char* data, size_t size, const BmpLayout& layout,
                     unsigned char* out) {
    BmpRowFormat format;
    MakeBmpRowFormat(layout, data + layout.paletteOffset, &format);
    const Palette& palette = format.palette;
    const bool fourBit = layout.compression == rle4;
    const size_t width = static_cast<size_t>(layout.width);
    const size_t height = static_cast<size_t>(layout.height);
    const unsigned char* p = data + layout.pixelOffset;
    const unsigned char* const end = data + size;
    size_t x = 0;
    size_t y = 0;
    while (y < height) {
        if (p == end && y == height - 1 && x >= width) {
            // The last row is full: the picture is complete without an end of line or of bitmap.
            return true;
        }
        if (end - p < 2) {
            return false;
        }
        const unsigned count = p[0];
        const unsigned value = p[1];
        p += 2;
        unsigned char* row = out + y * width * 3;
        if (count > 0) {
            const size_t n = x < width ? (count < width - x ? count : width - x) : 0;
            for (size_t i = 0; i < n; ++i) {
                const unsigned index = fourBit ? ((i & 1) ? value & 15u : value >> 4) : value;
                PutIndex(palette, index, row + (x + i) * 3);
            }
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of line: the rest of the row stays black; the last row's ends the picture
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // delta
            if (end - p < 2) {
                return false;
            }
            x += p[0];
            y += p[1];
            p += 2;
            break;
        default: { // absolute run, padded to a 16-bit boundary; data without the pad are cut short
            const size_t bytes = fourBit ? (value + 1) / 2 : value;
            const size_t padded = bytes + (bytes & 1);
            if (static_cast<size_t>(end - p) < padded) {
                return false;
            }
            const size_t n = x < width ? (value < width - x ? value : width - x) : 0;
            for (size_t i = 0; i < n; ++i) {
                const unsigned index = fourBit ? ((i & 1) ? p[i / 2] & 15u : p[i / 2] >> 4) : p[i];
                PutIndex(palette, index, row + (x + i) * 3);
            }
            x += value;
            p += padded;
            break;
        }
        }
    }
    return true;
}

// What a bitmap header says, before any of it is checked.
struct BitmapHeader {
    int64_t width;
    int64_t height; // negative for a picture stored top row first
    int bitsPerPixel;
    uint32_t compression;
    uint32_t colorsUsed; // 0 when the header leaves the table's length to the depth
    size_t paletteEntrySize;
};

// The 12-byte core header: unsigned 16-bit sizes, no compression, 3-byte colour-table entries.
BitmapHeader ReadCoreHeader(const unsigned char* header) {
    return {U16(header + 4), U16(header + 6), static_cast<int>(U16(header + 10)), rgb, 0, 3};
}

// The 40-byte info header: signed 32-bit sizes, a compression, a colour count, 4-byte entries.
BitmapHeader ReadInfoHeader(const unsigned char* header) {
    return {S32(header + 4),  S32(header + 8),  static_cast<int>(U16(header + 14)),
            U32(header + 16), U32(header + 32), 4};
}

// Checks the picture's size, depth and compression and puts them in the layout; false when the
// reader cannot convert them.
bool CheckPicture(const BitmapHeader& header, BmpLayout* layout) {
    const bool topDown = header.height < 0;
    const int64_t height = topDown ? -header.height : header.height;
    if (header.width <= 0 || height <= 0 || height > 0x7FFFFFFF) {
        return false;
    }
    const int bpp = header.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return false;
    }
    const uint32_t compression = header.compression;
    const bool runLength = compression == rle8 || compression == rle4;
    const bool valid = compression == rgb || (compression == rle8 && bpp == 8) ||
                       (compression == rle4 && bpp == 4) ||
                       (compression == bitfields && (bpp == 16 || bpp == 32));
    // Run-length data are always stored bottom-up.
    if (!valid || (runLength && topDown)) {
        return false;
    }
    layout->width = static_cast<int32_t>(header.width);
    layout->height = static_cast<int32_t>(height);
    layout->topDown = topDown;
    layout->bitsPerPixel = bpp;
    layout->compression = compression;
    layout->paletteEntrySize = header.paletteEntrySize;
    return true;
}

// Reads the three masks that follow the header of a bit-field picture, moving the colour table's
// start past them, or gives a 16- or 32-bit picture its fixed masks; false when the file ends
// inside the masks.
bool ReadBitFieldMasks(const unsigned char* head, size_t size, BmpLayout* layout) {
    if (layout->compression == bitfields) {
        if (size - layout->paletteOffset < masksSize) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            layout->masks[i] = U32(head + layout->paletteOffset + 4 * i);
        }
        layout->paletteOffset += masksSize;
    } else if (layout->bitsPerPixel == 16) {
        layout->masks[0] = 0x7C00u;
        layout->masks[1] = 0x03E0u;
        layout->masks[2] = 0x001Fu;
    } else {
        layout->masks[0] = 0x00FF0000u;
        layout->masks[1] = 0x0000FF00u;
        layout->masks[2] = 0x000000FFu;
    }
    return true;
}

// Sets the colour table's length and where the pixel data start: at the file header's offset
// (pixelOffset) in a "BM" file, right after the table in a bare one. False when the table or the
// pixel data's start lies outside the file, or the pixel data would start inside the headers,
// the masks or a table that is read.
bool PlaceColourTable(size_t size, bool fileHeader, size_t pixelOffset, uint32_t colorsUsed,
                      BmpLayout* layout) {
    const bool paletted = layout->bitsPerPixel <= 8;
    const size_t tableStart = layout->paletteOffset;
    const size_t entrySize = layout->paletteEntrySize;
    size_t count = colorsUsed;
    if (count == 0 && paletted) {
        count = static_cast<size_t>(1) << layout->bitsPerPixel;
    }
    if (fileHeader) {
        if (pixelOffset < tableStart || pixelOffset >= size) {
            return false;
        }
        const size_t entriesBefore = (pixelOffset - tableStart) / entrySize;
        if (!paletted) {
            // A direct-colour picture never reads its table, whatever the colour count says.
            count = 0;
        } else if (colorsUsed == 0 && count > entriesBefore && entriesBefore > 0) {
            // A table of the depth's full length that runs into the pixel data holds the entries
            // before them; indexes past those read as black. Without a single one it is refused.
            count = entriesBefore;
        }
    }
    if (count > (size - tableStart) / entrySize) {
        return false;
    }
    const size_t tableEnd = tableStart + count * entrySize;
    if (!fileHeader) {
        pixelOffset = tableEnd;
    }
    if (pixelOffset < tableEnd || pixelOffset >= size) {
        return false;
    }
    layout->paletteCount = count;
    layout->pixelOffset = pixelOffset;
    return true;
}

// Sets the stored row length of an uncompressed picture; false when a row lies past the end of
// the file.
bool CheckRows(size_t size, BmpLayout* layout) {
    if (layout->compression == rle8 || layout->compression == rle4) {
        return true;
    }
    const uint64_t rowBits =
        static_cast<uint64_t>(layout->width) * static_cast<uint64_t>(layout->bitsPerPixel);
    const uint64_t stride = (rowBits + 31) / 32 * 4;
    const size_t available = size - layout->pixelOffset;
    if (stride > available || static_cast<size_t>(layout->height) > available / stride) {
        return false;
    }
    layout->rowStride = static_cast<size_t>(stride);
    return true;
}

} // namespace

BmpStatus ReadBmpLayout(const unsigned char* head, size_t headSize, size_t size,
                        BmpLayout* layout) {
    // Only the first bmpHeadBytes are read, each only after a check against the file's size.
    if (headSize < size && headSize < bmpHeadBytes) {
        return BmpStatus::ConversionError;
    }
    BmpLayout result = {};
    const bool fileHeader = size >= 2 && head[0] == 'B' && head[1] == 'M';
    result.headerOffset = fileHeader ? fileHeaderSize : 0;
    if (size < result.headerOffset + 4) {
        return BmpStatus::UnknownFormat;
    }
    const unsigned char* const header = head + result.headerOffset;
    const size_t headerSize = U32(header);
    if (headerSize != coreHeaderSize && headerSize != infoHeaderSize) {
        return BmpStatus::UnknownFormat;
    }
    if (size - result.headerOffset < headerSize) {
        return BmpStatus::ConversionError;
    }
    const BitmapHeader bitmap =
        headerSize == coreHeaderSize ? ReadCoreHeader(header) : ReadInfoHeader(header);
    result.paletteOffset = result.headerOffset + headerSize;
    const size_t fileOffset = fileHeader ? U32(head + 10) : 0;
    if (!CheckPicture(bitmap, &result) || !ReadBitFieldMasks(head, size, &result) ||
        !PlaceColourTable(size, fileHeader, fileOffset, bitmap.colorsUsed, &result) ||
        !CheckRows(size, &result)) {
        return BmpStatus::ConversionError;
    }
    *layout = result;
    return BmpStatus::Ok;
}

size_t BmpTableBytes(const BmpLayout& layout) {
    const size_t count = layout.paletteCount < 256 ? layout.paletteCount : 256;
    return layout.bitsPerPixel <= 8 ? count * layout.paletteEntrySize : 0;
}

void MakeBmpRowFormat(const BmpLayout& layout, const unsigned char* table, BmpRowFormat* format) {
    format->layout = layout;
    memset(format->palette, 0, sizeof(format->palette));
    const size_t count = BmpTableBytes(layout) / layout.paletteEntrySize;
    for (size_t i = 0; i < count; ++i, table += layout.paletteEntrySize) {
        format->palette[i][0] = table[2];
        format->palette[i][1] = table[1];
        format->palette[i][2] = table[0];
    }
    for (int i = 0; i < 3; ++i) {
        format->channels[i] = MakeChannel(layout.masks[i]);
    }
}

void ConvertBmpRow(const BmpRowFormat& format, const unsigned char* stored, unsigned char* out) {
    const BmpLayout& layout = format.layout;
    const size_t width = static_cast<size_t>(layout.width);
    switch (layout.bitsPerPixel) {
    case 1:
        Row1(stored, out, width, format.palette);
        break;
    case 4:
        Row4(stored, out, width, format.palette);
        break;
    case 8:
        Row8(stored, out, width, format.palette);
        break;
    case 24:
        SwapBgrRow(stored, out, width);
        break;
    case 32:
        if (layout.masks[0] == 0x00FF0000u && layout.masks[1] == 0x0000FF00u &&
            layout.masks[2] == 0x000000FFu) {
            PackBgrxRow(stored, out, width);
        } else {
            RowMasked(stored, out, width, 4, format.channels);
        }
        break;
    default:
        RowMasked(stored, out, width, 2, format.channels);
        break;
    }
}

BmpStatus NewRgbImage(const BmpLayout& layout, RgbImage** image) {
    *image = nullptr;
    const size_t width = static_cast<size_t>(layout.width);
    const size_t height = static_cast<size_t>(layout.height);
    // Checked before anything is allocated; the product of two 31-bit sizes fits in 64 bits, and
    // within the limit the block's size fits in any size_t.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > maxPixels) {
        return BmpStatus::OutOfMemory;
    }
    const size_t bytes = width * 3 * height;
    RgbImage* result = static_cast<RgbImage*>(malloc(sizeof(RgbImage)));
    if (result == nullptr) {
        return BmpStatus::OutOfMemory;
    }
    const bool runLength = layout.compression == rle8 || layout.compression == rle4;
    result->width = layout.width;
    result->height = layout.height;
    result->pixels = static_cast<unsigned char*>(runLength ? calloc(bytes, 1) : malloc(bytes));
    if (result->pixels == nullptr) {
        free(result);
        return BmpStatus::OutOfMemory;
    }
    *image = result;
    return BmpStatus::Ok;
}

BmpStatus DecodeBmp(const unsigned char* data, size_t size, RgbImage** image) {
    *image = nullptr;
    BmpLayout layout;
    BmpStatus status = ReadBmpLayout(data, size, size, &layout);
    RgbImage* result = nullptr;
    if (status == BmpStatus::Ok) {
        status = NewRgbImage(layout, &result);
    }
    if (status != BmpStatus::Ok) {
        return status;
    }
    if (layout.compression == rle8 || layout.compression == rle4) {
        if (!DecodeRunLength(data, size, layout, result->pixels)) {
            FreeRgbImage(result);
            return BmpStatus::ConversionError;
        }
    } else {
        DecodeUncompressed(data, layout, result->pixels);
    }
    *image = result;
    return BmpStatus::Ok;
}

void FreeRgbImage(RgbImage* image) {
    if (image == nullptr) {
        return;
    }
    if (image->pixels != nullptr) {
        free(image->pixels);
    }
    free(image);
}
