#include "resources/bmp_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <sys/types.h>
#endif

size_t bmpStreamFrom = 1 << 20;
size_t bmpBandBytes = 256 << 10;

namespace {

// SeekFile and TellFile are fseek and ftell with 64-bit positions on every system: those two take
// a long, which has 32 bits on Windows.
#ifdef _WIN32
using FileOffset = __int64;
int SeekFile(FILE* file, FileOffset offset, int origin) {
    return _fseeki64(file, offset, origin);
}
FileOffset TellFile(FILE* file) {
    return _ftelli64(file);
}
#else
using FileOffset = off_t;
static_assert(sizeof(off_t) >= 8, "file offsets of 64 bits");
int SeekFile(FILE* file, FileOffset offset, int origin) {
    return fseeko(file, offset, origin);
}
FileOffset TellFile(FILE* file) {
    return ftello(file);
}
#endif

// Moves to offset; false when the system cannot.
bool SeekTo(FILE* file, size_t offset) {
    return static_cast<uint64_t>(offset) <= static_cast<uint64_t>(INT64_MAX) &&
           SeekFile(file, static_cast<FileOffset>(offset), SEEK_SET) == 0;
}

// The file's length in bytes, or -1 when the system does not tell it.
int64_t FileLength(FILE* file) {
    if (SeekFile(file, 0, SEEK_END) != 0) {
        return -1;
    }
    return static_cast<int64_t>(TellFile(file));
}

// Reads count bytes at offset; false on a short read.
bool ReadAt(FILE* file, size_t offset, unsigned char* to, size_t count) {
    return SeekTo(file, offset) && fread(to, 1, count, file) == count;
}

// Decodes the whole file from one buffer.
BmpStatus DecodeWhole(FILE* file, size_t size, RgbImage** image) {
    unsigned char* data = static_cast<unsigned char*>(malloc(size));
    if (data == nullptr) {
        return BmpStatus::OutOfMemory;
    }
    const BmpStatus status =
        ReadAt(file, 0, data, size) ? DecodeBmp(data, size, image) : BmpStatus::OpenFailed;
    free(data);
    return status;
}

// Converts the rows of an uncompressed picture band by band as they are read.
BmpStatus DecodeStreamed(FILE* file, const BmpLayout& layout, RgbImage** image) {
    unsigned char table[256 * 4];
    if (!ReadAt(file, layout.paletteOffset, table, BmpTableBytes(layout))) {
        return BmpStatus::OpenFailed;
    }
    BmpRowFormat format;
    MakeBmpRowFormat(layout, table, &format);
    const size_t height = static_cast<size_t>(layout.height);
    const size_t bandRows = layout.rowStride < bmpBandBytes ? bmpBandBytes / layout.rowStride : 1;
    unsigned char* band = static_cast<unsigned char*>(malloc(bandRows * layout.rowStride));
    RgbImage* result = nullptr;
    BmpStatus status = band != nullptr ? NewRgbImage(layout, &result) : BmpStatus::OutOfMemory;
    if (status == BmpStatus::Ok && !SeekTo(file, layout.pixelOffset)) {
        status = BmpStatus::OpenFailed;
    }
    const size_t outStride = static_cast<size_t>(layout.width) * 3;
    // A bottom-up 24- or 32-bit band is read straight into its place in the picture and converted
    // there, which saves a pass over it: a converted row is never longer than its stored one, so
    // no row overwrites bytes still to be converted. A band that would run past the picture's end
    // goes through the band buffer.
    const bool inPlace =
        (layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32) && !layout.topDown;
    for (size_t first = 0; status == BmpStatus::Ok && first < height; first += bandRows) {
        const size_t rows = height - first < bandRows ? height - first : bandRows;
        const size_t bytes = rows * layout.rowStride;
        unsigned char* const place = result->pixels + first * outStride;
        unsigned char* const stored =
            inPlace && first * outStride + bytes <= height * outStride ? place : band;
        if (fread(stored, 1, bytes, file) != bytes) {
            status = BmpStatus::OpenFailed;
            break;
        }
        for (size_t i = 0; i < rows; ++i) {
            // Rows come out bottom-up whatever order the file keeps them in.
            const size_t row = layout.topDown ? height - 1 - (first + i) : first + i;
            ConvertBmpRow(format, stored + i * layout.rowStride, result->pixels + row * outStride);
        }
    }
    free(band);
    if (status != BmpStatus::Ok) {
        FreeRgbImage(result);
        return status;
    }
    *image = result;
    return BmpStatus::Ok;
}

// Decodes a file of size bytes whose first headSize bytes are in head: uncompressed pictures
// from bmpStreamFrom bytes on band by band, everything else from one buffer.
BmpStatus DecodeFile(FILE* file, size_t size, const unsigned char* head, size_t headSize,
                     RgbImage** image) {
    if (size < bmpStreamFrom) {
        return DecodeWhole(file, size, image);
    }
    BmpLayout layout;
    const BmpStatus status = ReadBmpLayout(head, headSize, size, &layout);
    if (status != BmpStatus::Ok) {
        return status;
    }
    return layout.rowStride == 0 ? DecodeWhole(file, size, image)
                                 : DecodeStreamed(file, layout, image);
}

} // namespace

BmpStatus ReadBmpFile(const char* path, RgbImage** image) {
    *image = nullptr;
    if (path == nullptr) {
        return BmpStatus::OpenFailed;
    }
    // Binary mode: a text-mode stream on Windows ends at the first 0x1A byte.
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return BmpStatus::OpenFailed;
    }
    const int64_t length = FileLength(file);
    unsigned char head[bmpHeadBytes];
    const size_t headSize = length > 0 && length < static_cast<int64_t>(sizeof(head))
                                ? static_cast<size_t>(length)
                                : sizeof(head);
    BmpStatus status = BmpStatus::OpenFailed;
    // A file can be read when its first bytes can: some systems open a folder, with a length
    // that means nothing, and give no bytes from it.
    if (length > 0 && ReadAt(file, 0, head, headSize)) {
        status = static_cast<uint64_t>(length) <= SIZE_MAX
                     ? DecodeFile(file, static_cast<size_t>(length), head, headSize, image)
                     : BmpStatus::OutOfMemory;
    }
    fclose(file);
    return status;
}

std::string BmpMessage(BmpStatus status, const char* path) {
    switch (status) {
    case BmpStatus::Ok:
        return std::string();
    case BmpStatus::OpenFailed:
        // The path is data, never a format: any length and any '%' are safe.
        return "Failed to open DIB file " + std::string(path != nullptr ? path : "") + ".\n";
    case BmpStatus::UnknownFormat:
        return "Unknown DIB file format.";
    case BmpStatus::OutOfMemory:
        return "Out of memory.";
    case BmpStatus::ConversionError:
        break;
    }
    return "Image file conversion error.";
}
