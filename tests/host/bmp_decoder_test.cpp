/*
 * Checks the BMP decoder against files built in memory, with no sample pictures on disk. A test
 * fills in a BmpFixture, BuildBmp turns it into bytes, Decode runs the decoder and copies the
 * result out, and ExpectPicture compares it pixel by pixel with a function of x and y. Where it
 * can, a test uses one lambda both to store the pixels and to work out the expected colours, so
 * the two can't drift apart. Expected pictures are bottom row first, in red, green, blue order,
 * with no padding between rows. The later tests turn to size limits and malformed files, where the
 * status is what counts.
 */
#include "resources/bmp_decoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/fixtures/bmp_builder.h"
#include "tests/host/bmp_status_printer.h"

namespace {

// Channels are int so that expected colours can be worked out with plain arithmetic and returned
// in braces without narrowing.
struct Rgb {
    int r, g, b;
};

// A copy of the decoder's result that owns its pixels, so it outlives the decoder's image. Unless
// status is Ok, the sizes stay 0 and pixels stays empty.
struct Decoded {
    BmpStatus status;
    int width = 0;
    int height = 0;
    Bytes pixels;
};

// Runs the decoder and also checks, for every failing file passed through here, that the output
// pointer was set to null.
Decoded Decode(const Bytes& file) {
    RgbImage sentinel = {};
    // Starting from null would hide a decoder that leaves the pointer alone on failure; a non-null
    // start makes the check below fail in that case. The sentinel is a local and is never freed.
    RgbImage* image = &sentinel; // the decoder must overwrite it
    Decoded d;
    d.status = DecodeBmp(file.data(), file.size(), &image);
    if (d.status != BmpStatus::Ok) {
        EXPECT_EQ(image, nullptr);
        return d;
    }
    d.width = image->width;
    d.height = image->height;
    // The cast comes first so that the whole product is computed in size_t: a 16384 x 16384
    // picture takes 805,306,368 bytes. The length has no row padding in it, so the decoder must
    // return rows packed at width * 3 bytes.
    d.pixels.assign(image->pixels,
                    image->pixels + static_cast<size_t>(image->width) * 3 * image->height);
    // Freed only after the copy above, as the pixels are read through image.
    FreeRgbImage(image);
    return d;
}

// Compares a decoded picture with expected(x, y), y counted bottom-up.
template <typename F> void ExpectPicture(const Decoded& d, int width, int height, F expected) {
    ASSERT_EQ(d.status, BmpStatus::Ok);
    ASSERT_EQ(d.width, width);
    ASSERT_EQ(d.height, height);
    // Must hold before the loops, which index pixels without a bounds check.
    ASSERT_EQ(d.pixels.size(), static_cast<size_t>(width) * 3 * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb want = expected(x, y);
            // For example, at width 5 the pixel x=2, y=1 starts at byte (1 * 5 + 2) * 3 = 21.
            const unsigned char* got = &d.pixels[(static_cast<size_t>(y) * width + x) * 3];
            ASSERT_EQ(got[0], want.r) << "x=" << x << " y=" << y;
            ASSERT_EQ(got[1], want.g) << "x=" << x << " y=" << y;
            ASSERT_EQ(got[2], want.b) << "x=" << x << " y=" << y;
        }
    }
}

// Distinct, non-black colours for the palette entries.
Rgb PaletteColour(int i) {
    // Green alone tells the entries apart for i from 0 to 255. Entry 0 is (7, 255, 0) and entry 1
    // is (47, 254, 3). Green reaches 0 at entry 255, where red is 223, so no entry can be mistaken
    // for the black of an index past the table.
    return {(i * 40 + 7) & 255, 255 - i, (i * 3) & 255};
}

// Builds the colour table as a file stores it: entries of 3 bytes after a 12-byte header, of 4
// after a 40-byte one.
Bytes Palette(int count, int entrySize) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        const Rgb c = PaletteColour(i);
        // Stored blue first, the reverse of the order in which the decoder returns colours.
        out.push_back(static_cast<unsigned char>(c.b));
        out.push_back(static_cast<unsigned char>(c.g));
        out.push_back(static_cast<unsigned char>(c.r));
        if (entrySize == 4) {
            // The fourth byte isn't part of the colour. A value other than 0 makes a reader that
            // steps 3 bytes instead of 4 show up as wrong colours.
            out.push_back(0xEE);
        }
    }
    return out;
}

TEST(BmpDecoder, PalettedDepthsHeadersFormsAndWidths) {
    for (int bpp : {1, 4, 8}) {
        for (uint32_t headerSize : {12u, 40u}) {
            for (bool fileHeader : {true, false}) {
                // BMP rows are padded to a multiple of 4 bytes, and pixels under 8 bits share a
                // byte. At 1 bit, widths 7, 8 and 9 lie on both sides of a full byte; at 4 bits,
                // odd widths leave half a byte over.
                for (int width : {1, 3, 5, 7, 8, 9}) {
                    SCOPED_TRACE("bpp " + std::to_string(bpp) + " header " +
                                 std::to_string(headerSize) + (fileHeader ? " BM" : " bare") +
                                 " width " + std::to_string(width));
                    const int count = 1 << bpp;
                    // Neighbouring pixels get different indexes: at 1 bit the bottom row runs 1,
                    // 0, 1, 0, so swapped bits within a byte are noticed. The remainder keeps the
                    // index inside the full table.
                    auto index = [count](int x, int y) { return (x * 5 + y * 3 + 1) % count; };
                    BmpFixture fixture;
                    fixture.headerSize = headerSize;
                    fixture.fileHeader = fileHeader;
                    fixture.width = width;
                    fixture.height = 3;
                    fixture.bitsPerPixel = static_cast<uint16_t>(bpp);
                    fixture.palette = Palette(count, headerSize == 12 ? 3 : 4);
                    fixture.pixels = StoredRows(width, 3, bpp, [&](int x, int y) {
                        return static_cast<uint32_t>(index(x, y));
                    });
                    // The height is positive, so the stored rows are bottom-up already and y means
                    // the same row on both sides.
                    ExpectPicture(Decode(BuildBmp(fixture)), width, 3,
                                  [&](int x, int y) { return PaletteColour(index(x, y)); });
                }
            }
        }
    }
}

TEST(BmpDecoder, DirectColourDepths) {
    // 5-bit channel values and what they read as.
    const int five[4] = {0, 1, 16, 31};
    // Scaled to 0..255 and rounded to nearest as (v * 255 + 15) / 31: 1 gives 270 / 31 = 8 and 16
    // gives 4095 / 31 = 132. Shifting left by 3 would give 128 for 16 and 248 for 31.
    const int fiveRead[4] = {0, 8, 132, 255};
    for (int bpp : {16, 24, 32}) {
        for (uint32_t headerSize : {12u, 40u}) {
            for (bool fileHeader : {true, false}) {
                // Odd widths need row padding at both 16 and 24 bits: a row of 3 pixels takes 6
                // bytes at 16 bits and 9 at 24, stored as 8 and 12.
                for (int width : {1, 3, 5, 7}) {
                    SCOPED_TRACE("bpp " + std::to_string(bpp) + " header " +
                                 std::to_string(headerSize) + (fileHeader ? " BM" : " bare") +
                                 " width " + std::to_string(width));
                    BmpFixture fixture;
                    fixture.headerSize = headerSize;
                    fixture.fileHeader = fileHeader;
                    fixture.width = width;
                    fixture.height = 2;
                    fixture.bitsPerPixel = static_cast<uint16_t>(bpp);
                    auto stored = [&](int x, int y) -> uint32_t {
                        if (bpp == 16) {
                            // Red is in bits 10 to 14, green in 5 to 9, blue in 0 to 4. The pixel
                            // x=1, y=0 is 1 << 10 | 1 << 5 | 0 = 0x0420 and reads as (8, 8, 0).
                            return static_cast<uint32_t>(five[x % 4] << 10 |
                                                         five[(x + y) % 4] << 5 | five[y % 4]);
                        }
                        // Blue, green, red (and a byte that is ignored) from the low byte up.
                        return 0xAB000000u | static_cast<uint32_t>(x * 40 + 1) << 16 |
                               static_cast<uint32_t>(y * 90 + 2) << 8 |
                               static_cast<uint32_t>(x + y + 3);
                    };
                    fixture.pixels = StoredRows(width, 2, bpp, stored);
                    ExpectPicture(Decode(BuildBmp(fixture)), width, 2, [&](int x, int y) {
                        if (bpp == 16) {
                            return Rgb{fiveRead[x % 4], fiveRead[(x + y) % 4], fiveRead[y % 4]};
                        }
                        return Rgb{x * 40 + 1, y * 90 + 2, x + y + 3};
                    });
                }
            }
        }
    }
}

// A channel is the masked bits moved down and scaled to 0..255, whatever the mask's width and
// place.
TEST(BmpDecoder, BitFieldMasks) {
    struct Case {
        const char* name;
        int bpp;
        std::vector<uint32_t> masks;
        std::vector<uint32_t> pixels;
        std::vector<Rgb> expected;
    };
    // In 5-6-5, 0x0820 has red 1 of 31 and green 1 of 63, which read as 8 and 4. In 10-10-10,
    // 0x00080200 has green and blue 512 of 1023, which round to 128. In the reversed layout the
    // low byte belongs to no mask, so the 0x44 of 0x11223344 is dropped.
    const Case cases[] = {
        {"565",
         16,
         {0xF800, 0x07E0, 0x001F},
         {0xF800, 0x07E0, 0x001F, 0x0820},
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {8, 4, 0}}},
        {"555 as masks",
         16,
         {0x7C00, 0x03E0, 0x001F},
         {0x7FFF, 0x4000},
         {{255, 255, 255}, {132, 0, 0}}},
        {"32-bit reversed",
         32,
         {0x0000FF00, 0x00FF0000, 0xFF000000},
         {0x11223344, 0xAABBCCDD},
         {{0x33, 0x22, 0x11}, {0xCC, 0xBB, 0xAA}}},
        {"10-10-10",
         32,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         {0x3FF00000, 0x00080200},
         {{255, 0, 0}, {0, 128, 128}}},
        {"a zero mask reads 0", 32, {0x00FF0000, 0, 0x000000FF}, {0x00123456}, {{0x12, 0, 0x56}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFixture fixture;
        // One row with a pixel for each listed value; height keeps the fixture's default, which
        // the check below takes to be 1.
        fixture.width = static_cast<int32_t>(c.pixels.size());
        fixture.bitsPerPixel = static_cast<uint16_t>(c.bpp);
        // Compression 3 is bit fields: the three masks follow the 40-byte header, in red, green,
        // blue order.
        fixture.compression = 3;
        fixture.masks = c.masks;
        fixture.pixels =
            StoredRows(fixture.width, 1, c.bpp, [&](int x, int) { return c.pixels[x]; });
        // Without the file header there is no pixel offset to go by, so the decoder has to count
        // the masks in to find the pixels.
        for (bool fileHeader : {true, false}) {
            fixture.fileHeader = fileHeader;
            ExpectPicture(Decode(BuildBmp(fixture)), fixture.width, 1,
                          [&](int x, int) { return c.expected[x]; });
        }
    }
}

TEST(BmpDecoder, TopDownIsFlippedToBottomUp) {
    BmpFixture fixture;
    fixture.width = 3;
    // A negative height marks rows stored from the top down. StoredRows is still given the plain
    // row count, 4.
    fixture.height = -4;
    // The value stays in the low byte, which is blue: the largest is 3 * 50 + 2 = 152. The bottom
    // row is stored row 3, so the decoded picture starts with blue 150.
    fixture.pixels = StoredRows(3, 4, 24, [](int x, int y) { return uint32_t(y * 50 + x); });
    // Stored row 0 is the top row: it comes out last.
    ExpectPicture(Decode(BuildBmp(fixture)), 3, 4, [](int x, int y) {
        return Rgb{0, 0, (3 - y) * 50 + x};
    });
}

// A count of 0 means a full table for the depth. For direct colour the table is of no use to the
// picture but still takes up room, and in a bare file only the count tells how much to skip.
TEST(BmpDecoder, ColourTableRule) {
    struct Case {
        const char* name;
        uint32_t headerSize;
        int bpp;
        uint32_t colorsUsed;
        int entries; // colour-table entries written
    };
    const Case cases[] = {
        {"8-bit, 16 used", 40, 8, 16, 16},   {"4-bit, 3 used", 40, 4, 3, 3},
        {"8-bit, none said", 40, 8, 0, 256}, {"core 8-bit", 12, 8, 0, 256},
        {"24-bit, 2 used", 40, 24, 2, 2},    {"32-bit, 5 used", 40, 32, 5, 5},
        {"16-bit, 1 used", 40, 16, 1, 1},
    };
    for (const Case& c : cases) {
        for (bool fileHeader : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (fileHeader ? " BM" : " bare"));
            BmpFixture fixture;
            fixture.headerSize = c.headerSize;
            fixture.fileHeader = fileHeader;
            fixture.width = 5;
            fixture.height = 2;
            fixture.bitsPerPixel = static_cast<uint16_t>(c.bpp);
            fixture.colorsUsed = c.colorsUsed;
            fixture.palette = Palette(c.entries, c.headerSize == 12 ? 3 : 4);
            // Paletted: indexes run past the table, and read as black there.
            const int limit = c.bpp == 4 ? 16 : 200;
            auto value = [&](int x, int y) { return uint32_t((x * 37 + y * 11) % limit); };
            fixture.pixels = StoredRows(5, 2, c.bpp, value);
            ExpectPicture(Decode(BuildBmp(fixture)), 5, 2, [&](int x, int y) {
                const int v = static_cast<int>(value(x, y));
                if (c.bpp == 16) {
                    // Red is 0 because values under 200 don't reach bit 10. The value 37 is green
                    // 1 and blue 5, which read as 8 and (5 * 255 + 15) / 31 = 41.
                    return Rgb{0, (((v >> 5) & 31) * 255 + 15) / 31, ((v & 31) * 255 + 15) / 31};
                }
                if (c.bpp > 8) {
                    return Rgb{0, 0, v};
                }
                // With 16 entries, the pixel x=0, y=0 has index 0 and gets a colour, while x=1,
                // y=0 has index 37 and is black.
                return v < c.entries ? PaletteColour(v) : Rgb{0, 0, 0};
            });
        }
    }
}

// What a direct-colour pixel stored as v reads as: 5-5-5 at 16 bits, 8-8-8 above.
Rgb DirectColour(int bpp, uint32_t v) {
    // Masks after the shift, so the caller needn't clear the higher channels. Adding 15, half of
    // 31, rounds to the nearest value.
    auto five = [](uint32_t bits) { return static_cast<int>((bits & 31) * 255 + 15) / 31; };
    auto eight = [](uint32_t bits) { return static_cast<int>(bits & 255); };
    if (bpp == 16) {
        return {five(v >> 10), five(v >> 5), five(v)};
    }
    return {eight(v >> 16), eight(v >> 8), eight(v)};
}

// A 16-, 24- or 32-bit picture never reads a colour table: in a "BM" file its pixel data may
// start anywhere after the headers and masks, whatever the colour count says.
TEST(BmpDecoder, DirectColourPixelsStartAnywhereAfterTheMasks) {
    struct Case {
        const char* name;
        int bpp;
        bool masks;
        uint32_t colorsUsed;
        size_t gap; // bytes between the headers (and masks) and the pixel data
    };
    // Colour counts and real bytes disagree on purpose: 4 colours would take 16 bytes where none
    // are written, and 0xFFFFFFFF entries of 4 bytes don't fit in 32 bits. A gap of 6 isn't a
    // whole number of entries either.
    const Case cases[] = {
        {"16-bit, 2 colours, no table", 16, false, 2, 0},
        {"24-bit, 4 colours, no table", 24, false, 4, 0},
        {"24-bit, more colours than the file holds", 24, false, 1000, 0},
        {"24-bit, a colour count that overflows", 24, false, 0xFFFFFFFFu, 0},
        {"24-bit, 2 colours, half a table", 24, false, 2, 4},
        {"32-bit, 3 colours, no table", 32, false, 3, 0},
        {"32-bit bit fields, 2 colours, no table", 32, true, 2, 0},
        {"16-bit bit fields, 256 colours, 6 bytes", 16, true, 256, 6},
    };
    // There is no bare variant here: the pixel offset is part of the file header, and without it
    // the colour count decides where the pixels start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = [&](int x, int y) {
            // The three bytes differ, so swapped channels show: x=0, y=0 is 0x102030, or (16, 32,
            // 48) at 24 bits.
            const uint32_t v = static_cast<uint32_t>(x * 0x250B17 + y * 0x0C3A45 + 0x102030);
            // At 16 bits the top bit belongs to no channel and is cleared.
            return c.bpp == 16 ? v & 0x7FFFu : v & 0xFFFFFFu;
        };
        BmpFixture fixture;
        fixture.width = 3;
        fixture.height = 2;
        fixture.bitsPerPixel = static_cast<uint16_t>(c.bpp);
        fixture.colorsUsed = c.colorsUsed;
        if (c.masks) {
            fixture.compression = 3;
            // The same layouts that 16 and 32 bits have without masks, so DirectColour gives the
            // expected colours for these cases too.
            fixture.masks = c.bpp == 16 ? std::vector<uint32_t>{0x7C00, 0x03E0, 0x001F}
                                        : std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF};
        }
        // Filler standing where a table would be. Read as pixels, it would give colours the check
        // doesn't expect.
        fixture.palette = Bytes(c.gap, 0xEE);
        fixture.pixels = StoredRows(3, 2, c.bpp, value);
        ExpectPicture(Decode(BuildBmp(fixture)), 3, 2,
                      [&](int x, int y) { return DirectColour(c.bpp, value(x, y)); });
    }
}

// A paletted "BM" file whose colour count is 0 and whose table, of the depth's full length, would
// run into the pixel data: the whole entries before the pixel data are read, and indexes past
// them read as black.
TEST(BmpDecoder, ShortColourTableEndsAtThePixelData) {
    struct Case {
        const char* name;
        uint32_t headerSize;
        int bpp;
        uint32_t compression;
        int entries;  // whole entries written
        size_t extra; // bytes of a part entry after them
    };
    // The whole entries are the bytes before the pixel data divided by the entry size, rounded
    // down: 3 * 4 + 2 = 14 bytes hold 3 entries of 4, and 2 * 3 + 1 = 7 bytes hold 2 entries of 3.
    const Case cases[] = {
        {"8-bit, 4 entries", 40, 8, 0, 4, 0},
        {"8-bit, 1 entry", 40, 8, 0, 1, 0},
        {"4-bit, 3 entries and part of one", 40, 4, 0, 3, 2},
        {"1-bit, 1 entry", 40, 1, 0, 1, 0},
        {"core 8-bit, 5 entries", 12, 8, 0, 5, 0},
        {"core 4-bit, 2 entries and part of one", 12, 4, 0, 2, 1},
        {"RLE8, 3 entries", 40, 8, 1, 3, 0},
        {"RLE4, 6 entries and part of one", 40, 4, 2, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = 5;
        // Twelve keeps 8-bit indexes close to the short tables, so that a picture has pixels on
        // both sides of the end. With one entry, only x=3, y=1 is coloured: (9 + 2 + 1) % 12 = 0.
        const int limit = c.bpp == 8 ? 12 : 1 << c.bpp;
        auto index = [&](int x, int y) { return (x * 3 + y * 2 + 1) % limit; };
        BmpFixture fixture;
        fixture.headerSize = c.headerSize;
        fixture.width = width;
        fixture.height = 2;
        fixture.bitsPerPixel = static_cast<uint16_t>(c.bpp);
        fixture.compression = c.compression;
        fixture.palette = Palette(c.entries, c.headerSize == 12 ? 3 : 4);
        // Appends the part entry. Its bytes aren't 0, so an index that wrongly used it wouldn't
        // come out black.
        fixture.palette.resize(fixture.palette.size() + c.extra, 0x77);
        if (c.compression == 0) {
            fixture.pixels = StoredRows(
                width, 2, c.bpp, [&](int x, int y) { return static_cast<uint32_t>(index(x, y)); });
        } else {
            // One run of one pixel each, an end of line after each row.
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int i = index(x, y);
                    fixture.pixels.push_back(1);
                    // A 4-bit run takes its first pixel from the high half of the byte, so a run
                    // of one needs the index there.
                    fixture.pixels.push_back(static_cast<unsigned char>(c.bpp == 4 ? i << 4 : i));
                }
                // The pair 0, 0 ends the row. After the last row it also completes the picture, so
                // no end of bitmap code is added.
                fixture.pixels.insert(fixture.pixels.end(), {0, 0});
            }
        }
        ExpectPicture(Decode(BuildBmp(fixture)), width, 2, [&](int x, int y) {
            const int i = index(x, y);
            return i < c.entries ? PaletteColour(i) : Rgb{0, 0, 0};
        });
    }
}

// RLE data and what they decode to: the picture as palette indexes, bottom row first, where -1 is
// a pixel no run reached (black); or, for data cut short, the status and no picture.
struct RleCase {
    const char* name;
    int bpp;
    int width;
    int height;
    Bytes data;
    std::vector<int> indexes;
    // Ok by default, so only the cases of cut data name a status; those leave indexes empty.
    BmpStatus expected = BmpStatus::Ok;
};

// How to read the data: a pair of count and value is a run. After a 0, the next byte 0 ends the
// line, 1 ends the bitmap, 2 moves right and up by the two bytes that follow, and 3 or more is
// that many literal pixels, padded to an even number of bytes.
TEST(BmpDecoder, RunLengthCodes) {
    // Data may stop without an end of bitmap once the last row is full or ended. Stopping sooner,
    // or in the middle of a code, gives this status. At 2 x 2, {2, 1, 0, 0, 2, 2} is accepted, but
    // one more byte 0 starts a pair that never ends and the file is refused.
    const BmpStatus cutShort = BmpStatus::ConversionError;
    // In the delta case, the run 1, 1 draws x=0 and leaves the position at x=1. The delta 2, 1
    // moves it to x=3, y=1, where 1, 3 draws the last pixel. Pixels past a row's end are dropped
    // and don't wrap into the next row, and a move above the picture ends it without an error.
    const RleCase cases[] = {
        {"runs and end of line", 8, 4, 2, {2, 5, 2, 6, 0, 0, 4, 7, 0, 1}, {5, 5, 6, 6, 7, 7, 7, 7}},
        {"absolute run of odd length is padded",
         8,
         4,
         2,
         {0, 3, 1, 2, 3, 0, 1, 9, 0, 0, 0, 4, 4, 5, 6, 7, 0, 1},
         {1, 2, 3, 9, 4, 5, 6, 7}},
        {"delta", 8, 4, 2, {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}, {1, -1, -1, -1, -1, -1, -1, 3}},
        {"early end of bitmap", 8, 4, 2, {2, 8, 0, 1}, {8, 8, -1, -1, -1, -1, -1, -1}},
        {"run past the row is cut", 8, 4, 2, {6, 4, 0, 0, 1, 2, 0, 1}, {4, 4, 4, 4, 2, -1, -1, -1}},
        {"absolute run past the row is cut",
         8,
         4,
         2,
         {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 3, 0, 1},
         {1, 2, 3, 4, 3, -1, -1, -1}},
        {"delta past the row then a run",
         8,
         4,
         2,
         {0, 2, 9, 0, 3, 3, 0, 0, 1, 5, 0, 1},
         {-1, -1, -1, -1, 5, -1, -1, -1}},
        {"delta past the picture ends it",
         8,
         4,
         2,
         {1, 1, 0, 2, 0, 5, 1, 2},
         {1, -1, -1, -1, -1, -1, -1, -1}},
        {"last row ended without end of bitmap", 8, 2, 2, {2, 1, 0, 0, 2, 2, 0, 0}, {1, 1, 2, 2}},
        {"last row full, no end of line or of bitmap", 8, 2, 2, {2, 1, 0, 0, 2, 2}, {1, 1, 2, 2}},
        {"last row overfilled, no end codes", 8, 3, 2, {0, 0, 5, 4}, {-1, -1, -1, 4, 4, 4}},
        {"4-bit last row full by an absolute run, no end codes",
         4,
         3,
         2,
         {3, 0x12, 0, 0, 0, 3, 0x34, 0x50},
         {1, 2, 1, 3, 4, 5}},
        {"4-bit runs alternate nibbles",
         4,
         5,
         2,
         {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1},
         {1, 2, 1, 2, 1, 3, 4, 5, 6, 7}},
        {"4-bit absolute run of two bytes is not padded",
         4,
         5,
         2,
         {0, 4, 0x9A, 0xBC, 1, 0xD0, 0, 0, 0, 2, 1, 0, 3, 0xEF, 0, 1},
         {9, 10, 11, 12, 13, -1, 14, 15, 14, -1}},
        {"4-bit run past the row is cut", 4, 3, 1, {7, 0x12, 0, 1}, {1, 2, 1}},
        // An end of line ends the last row early too, as it does every other row.
        {"end of line on an unfinished last row",
         8,
         3,
         2,
         {3, 1, 0, 0, 1, 2, 0, 0},
         {1, 1, 1, 2, -1, -1}},
        {"an end of line for every row, nothing drawn",
         8,
         3,
         2,
         {0, 0, 0, 0},
         {-1, -1, -1, -1, -1, -1}},
        {"delta out of the picture", 8, 3, 2, {1, 4, 0, 2, 0, 2}, {4, -1, -1, -1, -1, -1}},
        {"delta past the last row's end, then the data end",
         8,
         3,
         1,
         {1, 4, 0, 2, 5, 0},
         {4, -1, -1}},
        {"absolute run with its pad byte at the end", 8, 3, 1, {0, 3, 1, 2, 3, 0}, {1, 2, 3}},
        {"absolute run without its pad byte at the end", 8, 3, 1, {0, 3, 1, 2, 3}, {}, cutShort},
        {"4-bit absolute run without its pad byte at the end",
         4,
         5,
         1,
         {0, 5, 0x12, 0x34, 0x50},
         {},
         cutShort},
        {"data cut inside a pair", 8, 4, 1, {2, 5, 1}, {}, cutShort},
        {"data cut inside an absolute run", 8, 4, 1, {0, 5, 1, 2}, {}, cutShort},
        {"data cut inside a delta", 8, 4, 2, {0, 2, 1}, {}, cutShort},
        {"data end inside the first row", 8, 4, 2, {2, 5}, {}, cutShort},
        {"data end after an end of line, a row left", 8, 3, 2, {3, 1, 0, 0}, {}, cutShort},
        {"data end inside the last row", 8, 4, 2, {4, 5, 0, 0, 3, 6}, {}, cutShort},
        {"data fill the last row, then end inside a pair",
         8,
         2,
         2,
         {2, 1, 0, 0, 2, 2, 0},
         {},
         cutShort},
    };
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFixture fixture;
        fixture.width = c.width;
        fixture.height = c.height;
        fixture.bitsPerPixel = static_cast<uint16_t>(c.bpp);
        // Compression 1 is run-length data at 8 bits and 2 at 4 bits; the other pairings are
        // refused.
        fixture.compression = c.bpp == 8 ? 1 : 2;
        // A full table, so black can only mean a pixel that no run reached.
        fixture.palette = Palette(1 << c.bpp, 4);
        fixture.pixels = c.data;
        const Decoded decoded = Decode(BuildBmp(fixture));
        // There is no picture to compare, and Decode has already checked that the pointer is null.
        if (c.expected != BmpStatus::Ok) {
            EXPECT_EQ(decoded.status, c.expected);
            continue;
        }
        ExpectPicture(decoded, c.width, c.height, [&](int x, int y) {
            // Bottom row first. A case that decodes must list width * height indexes, since this
            // access isn't checked.
            const int i = c.indexes[static_cast<size_t>(y * c.width + x)];
            return i < 0 ? Rgb{0, 0, 0} : PaletteColour(i);
        });
    }
}

TEST(BmpDecoder, RunLengthIndexPastTableIsBlack) {
    BmpFixture fixture;
    fixture.width = 3;
    fixture.bitsPerPixel = 8;
    fixture.compression = 1;
    fixture.colorsUsed = 2;
    fixture.palette = Palette(2, 4);
    // Three runs of one pixel with indexes 1, 200 and 0, then the end of bitmap. The good index
    // after the bad one shows that decoding goes on past it.
    fixture.pixels = {1, 1, 1, 200, 1, 0, 0, 1};
    ExpectPicture(Decode(BuildBmp(fixture)), 3, 1, [](int x, int) {
        return x == 1 ? Rgb{0, 0, 0} : PaletteColour(x == 0 ? 1 : 0);
    });
}

// A valid picture of one colour that the malformed cases start from, so that the one thing they
// change is what causes the failure. The size must be real here, since pixels are made for every
// row.
BmpFixture Plain24(int width, int height) {
    BmpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.pixels = StoredRows(width, height, 24, [](int, int) { return 0x123456u; });
    return fixture;
}

// A run-length file whose data don't depend on its size, so a few bytes can declare a picture of
// any dimensions, even negative or huge ones.
BmpFixture Rle8(int width, int height, Bytes data) {
    BmpFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.bitsPerPixel = 8;
    fixture.compression = 1;
    fixture.palette = Palette(256, 4);
    fixture.pixels = std::move(data);
    return fixture;
}

// Pictures up to 16384 x 16384 pixels load, whatever their shape; one pixel more is refused.
TEST(BmpDecoder, PixelLimit) {
    struct Case {
        int32_t width;
        int32_t height;
        BmpStatus expected;
    };
    // The limit is 16384 * 16384 = 2^28 = 268,435,456 pixels in total, not a bound on either side:
    // one row of 2^28 pixels passes, while 16385 x 16384 is over by 16384.
    const Case cases[] = {
        {16384, 16384, BmpStatus::Ok},
        {1 << 28, 1, BmpStatus::Ok},
        {8192, 4096, BmpStatus::Ok},
        {(1 << 28) + 1, 1, BmpStatus::OutOfMemory},
        {16385, 16384, BmpStatus::OutOfMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The data are just an end of bitmap code, so the file stays tiny and the picture is left
        // undrawn.
        const Bytes file = BuildBmp(Rle8(c.width, c.height, {0, 1}));
        RgbImage* image = nullptr;
        // Calls the decoder directly, as Decode would make a second copy of up to 768 MiB of
        // pixels.
        EXPECT_EQ(DecodeBmp(file.data(), file.size(), &image), c.expected);
        if (image != nullptr) {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
        }
        // Freed within the loop, so that no two of these large pictures are held at once.
        FreeRgbImage(image);
    }
}

TEST(BmpDecoder, MalformedFiles) {
    struct Case {
        const char* name;
        Bytes file;
        BmpStatus expected;
    };
    // Takes the fixture by value, so a shared one such as bare24 is unchanged for the next case.
    auto with = [](BmpFixture fixture, auto change) {
        change(fixture);
        return BuildBmp(fixture);
    };
    // Shortens the file from its end; drop must not exceed the file's size, or the subtraction
    // wraps round.
    auto cut = [](Bytes file, size_t drop) {
        file.resize(file.size() - drop);
        return file;
    };
    // Keeps the start of the file; keep must not exceed its size, or resize would add zero bytes
    // instead.
    auto first = [](Bytes file, size_t keep) {
        file.resize(keep);
        return file;
    };
    auto header = [&](uint32_t size) {
        return with(Plain24(2, 2), [size](BmpFixture& s) { s.headerSize = size; });
    };
    // For files whose header size can't be read or is neither 12 nor 40. Once the header is
    // recognised, a fault in the rest is a conversion error, or OutOfMemory where the picture
    // would be too large.
    const BmpStatus unknown = BmpStatus::UnknownFormat;
    const BmpStatus conversion = BmpStatus::ConversionError;
    BmpFixture bare24 = Plain24(2, 2);
    bare24.fileHeader = false;
    // Plain24(2, 2) makes 14 + 40 + 16 = 70 bytes, as each row of 6 is padded to 8, so offset 70
    // leaves no pixel data at all. Plain24(1, 1) ends in 4 bytes of pixels: dropping 4 + 20 leaves
    // half of the 40-byte header, and 4 + 6 half of the 12-byte one.
    const Case cases[] = {
        // Too short to hold the bitmap header's size: a "BM" file of under 18 bytes, any other
        // file of under 4. From there on, a header of 12 or 40 bytes cut short is a conversion
        // error.
        {"no bytes", {}, unknown},
        {"one byte", {'B'}, unknown},
        {"only BM", {'B', 'M'}, unknown},
        {"BM file of 17 bytes", first(BuildBmp(Plain24(2, 2)), 17), unknown},
        {"BM file of 18 bytes", first(BuildBmp(Plain24(2, 2)), 18), conversion},
        {"bare file of 3 bytes", first(BuildBmp(bare24), 3), unknown},
        {"bare file of 4 bytes", first(BuildBmp(bare24), 4), conversion},
        {"bare core header of 4 bytes",
         first(with(bare24, [](BmpFixture& s) { s.headerSize = 12; }), 4), conversion},
        {"108-byte header", header(108), unknown},
        {"124-byte header", header(124), unknown},
        {"64-byte header", header(64), unknown},
        {"header size 0", header(0), unknown},
        {"bare, 124-byte header",
         with(Plain24(2, 2), [](BmpFixture& s) { s.headerSize = 124, s.fileHeader = false; }),
         unknown},
        {"file ends inside the info header", cut(BuildBmp(Plain24(1, 1)), 4 + 20), conversion},
        {"file ends inside the core header",
         cut(with(Plain24(1, 1), [](BmpFixture& s) { s.headerSize = 12; }), 4 + 6), conversion},
        {"pixel offset past the end",
         with(Plain24(2, 2), [](BmpFixture& s) { s.pixelOffset = 100000; }), conversion},
        {"pixel offset at the end", with(Plain24(2, 2), [](BmpFixture& s) { s.pixelOffset = 70; }),
         conversion},
        {"pixel data one byte short", cut(BuildBmp(Plain24(5, 3)), 1), conversion},
        {"bare pixel data one byte short",
         cut(with(Plain24(3, 3), [](BmpFixture& s) { s.fileHeader = false; }), 1), conversion},
        {"width 0", with(Plain24(2, 2), [](BmpFixture& s) { s.width = 0; }), conversion},
        {"negative width", with(Plain24(2, 2), [](BmpFixture& s) { s.width = -2; }), conversion},
        {"height 0", with(Plain24(2, 2), [](BmpFixture& s) { s.height = 0; }), conversion},
        {"most negative height", with(Plain24(2, 2), [](BmpFixture& s) { s.height = INT32_MIN; }),
         conversion},
        {"2 bits per pixel", with(Plain24(2, 2), [](BmpFixture& s) { s.bitsPerPixel = 2; }),
         conversion},
        {"0 bits per pixel", with(Plain24(2, 2), [](BmpFixture& s) { s.bitsPerPixel = 0; }),
         conversion},
        {"48 bits per pixel", with(Plain24(2, 2), [](BmpFixture& s) { s.bitsPerPixel = 48; }),
         conversion},
        {"JPEG compression", with(Plain24(2, 2), [](BmpFixture& s) { s.compression = 4; }),
         conversion},
        {"compression 7", with(Plain24(2, 2), [](BmpFixture& s) { s.compression = 7; }),
         conversion},
        {"RLE8 at 4 bits", with(Rle8(2, 1, {0, 1}), [](BmpFixture& s) { s.bitsPerPixel = 4; }),
         conversion},
        {"RLE4 at 8 bits", with(Rle8(2, 1, {0, 1}), [](BmpFixture& s) { s.compression = 2; }),
         conversion},
        {"bit fields at 24 bits", with(Plain24(2, 2), [](BmpFixture& s) { s.compression = 3; }),
         conversion},
        {"bit fields without their masks",
         with(Plain24(1, 1),
              [](BmpFixture& s) {
                  // Ends the file right after the 40-byte header, where the masks would begin.
                  s.bitsPerPixel = 32;
                  s.compression = 3;
                  s.pixels.clear();
              }),
         conversion},
        {"top-down RLE", BuildBmp(Rle8(2, -1, {0, 1})), conversion},
        {"bare, colour table longer than the file",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  // The 1000 entries would take 4000 bytes of a 56-byte file. In a "BM" file the
                  // same count is harmless at 24 bits, because the offset gives the start of the
                  // pixels.
                  s.fileHeader = false;
                  s.colorsUsed = 1000;
              }),
         conversion},
        {"bare, colour table count overflows",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  s.fileHeader = false;
                  // Times 4, this wraps in 32 bits to 0xFFFFFFFC, which is -4 when signed: a
                  // wrapped size would put the pixels inside the header.
                  s.colorsUsed = 0xFFFFFFFFu;
              }),
         conversion},
        {"8-bit colour table longer than the file",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  // A paletted picture does need its table, so here a count that is too large
                  // fails even in a "BM" file. Only a count of 0 lets the table end early at the
                  // pixel data.
                  s.bitsPerPixel = 8;
                  s.colorsUsed = 1000;
              }),
         conversion},
        {"8-bit without a single table entry",
         with(Plain24(2, 2), [](BmpFixture& s) { s.bitsPerPixel = 8; }), conversion},
        {"core 8-bit without its table",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  // The pixels follow the 12-byte header directly. A short table is accepted from
                  // one whole entry up, and here there is none.
                  s.headerSize = 12;
                  s.bitsPerPixel = 8;
              }),
         conversion},
        {"huge sizes, little data",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  // Uncompressed data have a size fixed by the dimensions, so the shortage is
                  // reported as a conversion error. Run-length data can be short for any size,
                  // which is why the same dimensions end in OutOfMemory in the RLE case below.
                  // There, 46000 x 15000 is refused although its 2,070,000,000 bytes would fit in
                  // a signed 32-bit int.
                  s.width = INT32_MAX;
                  s.height = INT32_MAX;
              }),
         conversion},
        {"RLE sizes past any block", BuildBmp(Rle8(INT32_MAX, INT32_MAX, {0, 1})),
         BmpStatus::OutOfMemory},
        {"RLE 65535 x 65535", BuildBmp(Rle8(65535, 65535, {0, 1})), BmpStatus::OutOfMemory},
        {"RLE 46000 x 15000", BuildBmp(Rle8(46000, 15000, {0, 1})), BmpStatus::OutOfMemory},
        {"RLE one row past 16384 x 16384", BuildBmp(Rle8(16384, 16385, {0, 1})),
         BmpStatus::OutOfMemory},
        {"pixel offset 0", with(Plain24(2, 2), [](BmpFixture& s) { s.pixelOffset = 0; }),
         conversion},
        {"pixel offset inside the file header",
         with(Plain24(2, 2), [](BmpFixture& s) { s.pixelOffset = 10; }), conversion},
        {"pixel offset inside the info header",
         with(Plain24(2, 2), [](BmpFixture& s) { s.pixelOffset = 14 + 39; }), conversion},
        {"pixel offset inside the core header",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  s.headerSize = 12;
                  // One byte before the end of the 12-byte header, the closest offset that must
                  // still be refused.
                  s.pixelOffset = 14 + 11;
              }),
         conversion},
        {"pixel offset inside the colour table",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  s.bitsPerPixel = 8;
                  s.colorsUsed = 2;
                  s.palette = Palette(2, 4);
                  // The two entries fill bytes 54 to 61, and the offset 61 falls on the last of
                  // them. With the count given as 2, the table isn't cut short to fit.
                  s.pixelOffset = 14 + 40 + 7;
              }),
         conversion},
        {"pixel offset inside the info header, colours used",
         with(Plain24(2, 2),
              [](BmpFixture& s) {
                  s.colorsUsed = 2;
                  // Offset 50 is within the header, which ends at 54; a colour count on a 24-bit
                  // picture doesn't excuse that.
                  s.pixelOffset = 14 + 36;
              }),
         conversion},
        {"pixel offset inside the bit-field masks",
         with(Plain24(2, 1),
              [](BmpFixture& s) {
                  s.bitsPerPixel = 32;
                  s.compression = 3;
                  s.masks = {0xFF0000, 0xFF00, 0xFF};
                  // The masks fill bytes 54 to 65, so offset 62 would read the blue mask as
                  // pixels.
                  s.pixelOffset = 14 + 40 + 8;
              }),
         conversion},
        {"pixel offset inside the bit-field masks, colours used",
         with(Plain24(2, 1),
              [](BmpFixture& s) {
                  s.bitsPerPixel = 16;
                  s.compression = 3;
                  s.colorsUsed = 3;
                  s.masks = {0xF800, 0x07E0, 0x001F};
                  // Offset 65 is the last byte of the masks. Direct colour pixels may begin
                  // anywhere from 66 on, whatever the colour count.
                  s.pixelOffset = 14 + 40 + 11;
              }),
         conversion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decode also checks the null pointer for these files, so a case covers both the status
        // and the output.
        EXPECT_EQ(Decode(c.file).status, c.expected);
    }
}

} // namespace
