// Files a test writes, in a folder of the test's own; removed at the end.
#pragma once

#include <fstream>
#include <string>

#include "tests/fixtures/bmp_builder.h"
#include "tests/fixtures/scratch_folder.h"

class BmpScratch {
  public:
    // Writes the bytes to a file of that name and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = folder.Path(name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return folder.Path(name); }

  private:
    ScratchFolder folder;
};

// A bottom-up 24-bit picture whose pixel (x, y) holds red x * 20 + 10, green y * 30 + 5 and
// blue 200 - x - y, stored blue, green, red.
inline Bytes Gradient24(int width, int height) {
    BmpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.pixels = StoredRows(width, height, 24, [](int x, int y) {
        return static_cast<uint32_t>((x * 20 + 10) << 16 | (y * 30 + 5) << 8 | (200 - x - y));
    });
    return BuildBmp(fixture);
}

// The packed red, green, blue block Gradient24 decodes to.
inline Bytes Gradient24Rgb(int width, int height) {
    Bytes out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<unsigned char>(x * 20 + 10));
            out.push_back(static_cast<unsigned char>(y * 30 + 5));
            out.push_back(static_cast<unsigned char>(200 - x - y));
        }
    }
    return out;
}
