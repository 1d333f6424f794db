#include "resources/bmp_file.h"

#include <cstdio>
#include <cstdlib>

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
    long length = -1;
    if (fseek(file, 0, SEEK_END) == 0) {
        length = ftell(file);
    }
    if (length <= 0 || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return BmpStatus::OpenFailed;
    }
    const size_t size = static_cast<size_t>(length);
    unsigned char* data = static_cast<unsigned char*>(malloc(size));
    if (data == nullptr) {
        fclose(file);
        return BmpStatus::OutOfMemory;
    }
    const size_t got = fread(data, 1, size, file);
    fclose(file);
    if (got != size) {
        free(data);
        return BmpStatus::OpenFailed;
    }
    const BmpStatus status = DecodeBmp(data, size, image);
    free(data);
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
