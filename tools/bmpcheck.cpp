// bmpcheck FILE [--rgb OUT]: decodes a BMP as the program's reader does and prints its width,
// height and "ok", or the message the reader would show. With --rgb it also writes the decoded
// pixel block (red, green, blue, rows bottom-up, packed) to OUT. Exits 0 when the file loads.
#include <cstdio>
#include <cstring>
#include <string>

#include "resources/bmp_file.h"

int main(int argc, char** argv) {
    const bool rgb = argc == 4 && strcmp(argv[2], "--rgb") == 0;
    if (argc != 2 && !rgb) {
        fprintf(stderr, "usage: bmpcheck FILE [--rgb OUT]\n");
        return 2;
    }
    RgbImage* image = nullptr;
    const BmpStatus status = ReadBmpFile(argv[1], &image);
    if (status != BmpStatus::Ok) {
        // The message may end in its own line break.
        std::string message = BmpMessage(status, argv[1]);
        if (message.empty() || message.back() != '\n') {
            message += '\n';
        }
        fputs(message.c_str(), stdout);
        return 1;
    }
    int result = 0;
    if (rgb) {
        const size_t bytes =
            static_cast<size_t>(image->width) * 3 * static_cast<size_t>(image->height);
        FILE* out = fopen(argv[3], "wb");
        if (out == nullptr || fwrite(image->pixels, 1, bytes, out) != bytes) {
            fprintf(stderr, "bmpcheck: cannot write %s\n", argv[3]);
            result = 1;
        }
        if (out != nullptr && fclose(out) != 0) {
            result = 1;
        }
    }
    if (result == 0) {
        printf("%d %d ok\n", static_cast<int>(image->width), static_cast<int>(image->height));
    }
    FreeRgbImage(image);
    return result;
}
