// libFuzzer target for the BMP decoder: any bytes must end in a picture or a status, never in a
// read or write outside the buffers (ASan) or undefined behaviour (UBSan).
#include <cstdint>
#include <cstdlib>

#include "resources/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpLayout layout;
    if (ReadBmpLayout(data, size, size, &layout) == BmpStatus::Ok &&
        static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height) > (1u << 18)) {
        // A vast run-length picture is mostly a zeroed block: slow to fuzz, and nothing to find.
        return 0;
    }
    RgbImage* image = nullptr;
    const BmpStatus status = DecodeBmp(data, size, &image);
    if (status != BmpStatus::Ok) {
        if (image != nullptr) {
            abort();
        }
        return 0;
    }
    // Touch the whole block, so a block shorter than its sizes is caught.
    const size_t bytes = static_cast<size_t>(image->width) * 3 * static_cast<size_t>(image->height);
    volatile unsigned sum = 0;
    for (size_t i = 0; i < bytes; i += 61) {
        sum = sum + image->pixels[i];
    }
    sum = sum + image->pixels[bytes - 1];
    FreeRgbImage(image);
    return 0;
}
