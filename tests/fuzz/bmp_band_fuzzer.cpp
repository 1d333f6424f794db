// libFuzzer target for the BMP file reader's band-by-band path: every input is a file read in
// bands of a few bytes, so small inputs cross many bands. Its result must be the in-memory
// decoder's, status and pixels, and nothing may be read or written outside a buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "resources/bmp_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BmpLayout layout;
    if (ReadBmpLayout(data, size, size, &layout) == BmpStatus::Ok &&
        static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height) > (1u << 18)) {
        // A vast run-length picture is mostly a zeroed block: slow to fuzz, and nothing to find.
        return 0;
    }
    bmpStreamFrom = 0;
    // The band's size follows the input, so that bands of one row and of several are both met.
    bmpBandBytes = 1 + size % 97;
    RgbImage* fromFile = nullptr;
    const BmpStatus fileStatus = ReadBmpFile(WriteScratchFile(data, size, "band-fuzz"), &fromFile);
    RgbImage* fromMemory = nullptr;
    const BmpStatus memoryStatus = DecodeBmp(data, size, &fromMemory);
    // The file reader calls an empty file unopenable, where the decoder sees no header.
    const bool empty = size == 0 && fileStatus == BmpStatus::OpenFailed;
    FuzzCheck(fileStatus == memoryStatus || empty, "band reader's status is the decoder's");
    FuzzCheck((fileStatus == BmpStatus::Ok) == (fromFile != nullptr),
              "band reader returns a picture exactly on success");
    if (fromFile != nullptr) {
        const size_t bytes =
            static_cast<size_t>(fromFile->width) * 3 * static_cast<size_t>(fromFile->height);
        FuzzCheck(fromFile->width == fromMemory->width && fromFile->height == fromMemory->height &&
                      memcmp(fromFile->pixels, fromMemory->pixels, bytes) == 0,
                  "band reader's pixels are the decoder's");
    }
    FreeRgbImage(fromFile);
    FreeRgbImage(fromMemory);
    return 0;
}
