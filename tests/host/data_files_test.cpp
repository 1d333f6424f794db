// The run-time pictures load through our own reader and have the layout the program needs.
#include <gtest/gtest.h>

#include <string>

#include "resources/bmp_file.h"
#include "tests/host/bmp_status_printer.h"

namespace {

const std::string dataFolder = std::string(VELLICOR_SOURCE_DIR) + "/data/";

struct Loaded {
    RgbImage* image = nullptr;
    explicit Loaded(const std::string& path) {
        EXPECT_EQ(ReadBmpFile(path.c_str(), &image), BmpStatus::Ok) << path;
    }
    ~Loaded() { FreeRgbImage(image); }
};

TEST(DataFiles, GlobeIsAnEarthPicture) {
    Loaded earth(dataFolder + "earth.bmp");
    ASSERT_NE(earth.image, nullptr);
    EXPECT_EQ(earth.image->width, 1024);
    EXPECT_EQ(earth.image->height, 512);
    // Mostly ocean: blue above red.
    size_t blue = 0;
    const size_t pixels = 1024 * 512;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = earth.image->pixels + 3 * i;
        blue += p[2] > p[0];
    }
    EXPECT_GT(blue, pixels / 2);
}

// The brightest sheet value in a 16 x 16 cell, or in its columns from firstColumn on.
int CellPeak(const RgbImage& sheet, int cell, int firstColumn = 0) {
    const int side = sheet.width / 16;
    const int column = cell % 16;
    const int rowFromTop = cell / 16;
    int peak = 0;
    for (int y = 0; y < side; ++y) {
        // Rows are bottom-up in the block.
        const int row = sheet.height - 1 - (rowFromTop * side + y);
        for (int x = firstColumn * side / 16; x < side; ++x) {
            const unsigned char* p =
                sheet.pixels + (static_cast<size_t>(row) * sheet.width + column * side + x) * 3;
            peak = std::max({peak, int(p[0]), int(p[1]), int(p[2])});
        }
    }
    return peak;
}

TEST(DataFiles, GlyphSheetHasTheCellLayout) {
    Loaded font(dataFolder + "font.bmp");
    ASSERT_NE(font.image, nullptr);
    const RgbImage& sheet = *font.image;
    EXPECT_EQ(sheet.width, 256);
    EXPECT_EQ(sheet.height, 256);
    for (int set = 0; set < 2; ++set) {
        for (int code = 32; code < 128; ++code) {
            const int cell = 128 * set + code - 32;
            SCOPED_TRACE("set " + std::to_string(set) + " code " + std::to_string(code));
            // A space is blank; every other printable code shows light pixels.
            if (code == 32) {
                EXPECT_EQ(CellPeak(sheet, cell), 0);
            } else {
                EXPECT_GT(CellPeak(sheet, cell), 128);
            }
            // The glyph stays within its 11-unit advance: the next glyph's quad covers the rest.
            EXPECT_LT(CellPeak(sheet, cell, 12), 32);
        }
    }
    // Rows 6, 7, 14 and 15 hold no glyph.
    for (int row : {6, 7, 14, 15}) {
        for (int column = 0; column < 16; ++column) {
            EXPECT_EQ(CellPeak(sheet, row * 16 + column), 0) << "row " << row;
        }
    }
}

} // namespace
