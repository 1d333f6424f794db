/*
 * Reads BMP files from disk and checks the status, the message text and the pixels that come back.
 * Some pictures are built in memory, written to a scratch file and read again; the fixture tests
 * walk folders of stored files and take the expected result from a companion file or from the
 * file's name. Pixels come back as three bytes each, blue last, with no padding between rows, so
 * byte offsets are (row * width + x) * 3. A successful read hands the test an image to free; a
 * refused one must leave the pointer null.
 */
#include "resources/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/bmp_builder.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/host/bmp_status_printer.h"

namespace fs = std::filesystem;

namespace {

// The build must define VELLICOR_SOURCE_DIR as a string. Under this folder, bmp_corpus holds files
// that must decode, bmp_expected the raw pixels for some of them under the same stem, and
// bmp_refused the files that must fail.
const fs::path fileFixtures = fs::path(VELLICOR_SOURCE_DIR) / "tests" / "fixtures";

// Binary mode keeps the bytes as stored on every platform. A file that cannot be opened gives an
// empty result, which the caller's size check then catches.
Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch file in a folder of the test's own, removed at the end of the test.
class ScratchFile : public ::testing::Test {
  protected:
    void Write(const Bytes& bytes) {
        // Truncating matters because tests write the same path more than once: a shorter second
        // picture must not keep the tail of the first. The stream closes on return, so a following
        // Read sees all the bytes.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    BmpStatus Read(RgbImage** image) { return ReadBmpFile(path.c_str(), image); }
    ScratchFolder scratch;
    // Built from scratch, so it must stay declared after it: members are initialised in
    // declaration order.
    std::string path = scratch.Path("picture.bmp");
};

TEST(BmpMessage, TheFourTexts) {
    EXPECT_EQ(BmpMessage(BmpStatus::OpenFailed, "data/earth.bmp"),
              "Failed to open DIB file data/earth.bmp.\n");
    EXPECT_EQ(BmpMessage(BmpStatus::UnknownFormat, "x"), "Unknown DIB file format.");
    EXPECT_EQ(BmpMessage(BmpStatus::OutOfMemory, "x"), "Out of memory.");
    EXPECT_EQ(BmpMessage(BmpStatus::ConversionError, "x"), "Image file conversion error.");
}

TEST(BmpMessage, PathIsDataOfAnyLength) {
    // The percent signs must come out unchanged, which fails if the path is ever used as a format
    // string.
    EXPECT_EQ(BmpMessage(BmpStatus::OpenFailed, "%s%n%x.bmp"),
              "Failed to open DIB file %s%n%x.bmp.\n");
    // The whole path must appear in the message, so a short fixed buffer would not do.
    const std::string longPath(5000, 'a');
    EXPECT_EQ(BmpMessage(BmpStatus::OpenFailed, longPath.c_str()),
              "Failed to open DIB file " + longPath + ".\n");
}

TEST_F(ScratchFile, MissingAndEmptyFilesFailToOpen) {
    RgbImage* image = nullptr;
    // Runs before the first Write, while the file does not exist yet.
    EXPECT_EQ(Read(&image), BmpStatus::OpenFailed);
    Write({});
    EXPECT_EQ(Read(&image), BmpStatus::OpenFailed);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(ReadBmpFile(nullptr, &image), BmpStatus::OpenFailed);
    // A folder opens here, with a length that means nothing, and gives no bytes.
    EXPECT_EQ(ReadBmpFile(scratch.path().string().c_str(), &image), BmpStatus::OpenFailed);
    EXPECT_EQ(image, nullptr);
}

TEST_F(ScratchFile, ReadsTheWholeFile) {
    // A 0x1A byte (the end of a text-mode stream on Windows) in the middle of the pixel data.
    BmpFixture fixture;
    fixture.width = 3;
    fixture.height = 2;
    // The low byte is blue and is stored first. Only it changes here, from 0x1A at the first pixel
    // to 0x1A + 2 + 16 at the last; red and green stay 0x1A.
    fixture.pixels = StoredRows(3, 2, 24, [](int x, int y) { return 0x1A1A1Au + x + 16u * y; });
    Bytes file = BuildBmp(fixture);
    Write(file);
    RgbImage* image = nullptr;
    ASSERT_EQ(Read(&image), BmpStatus::Ok);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The last byte of the picture: pixel 1 * 3 + 2 = 5, so bytes 15 to 17, of which 17 is blue.
    EXPECT_EQ(image->pixels[17], 0x1A + 2 + 16);
    FreeRgbImage(image);
    // One missing byte is enough for refusal. The pointer still holds the freed image, so the null
    // check below shows that the failed read cleared it.
    file.pop_back();
    Write(file);
    EXPECT_EQ(Read(&image), BmpStatus::ConversionError);
    EXPECT_EQ(image, nullptr);
}

// Files written by an independent encoder, and a few hand-made ones, against the pixels an
// independent decoder reads from them.
TEST(BmpFixtures, IndependentlyWrittenFilesDecodeAlike) {
    int seen = 0;
    // The expected folder drives the loop, so a corpus file without stored pixels is not compared
    // here; EverySeedDecodes still reads it.
    for (const auto& entry : fs::directory_iterator(fileFixtures / "bmp_expected")) {
        const fs::path name = entry.path().stem();
        SCOPED_TRACE(name.string());
        RgbImage* image = nullptr;
        const fs::path file = fileFixtures / "bmp_corpus" / (name.string() + ".bmp");
        ASSERT_EQ(ReadBmpFile(file.string().c_str(), &image), BmpStatus::Ok);
        const Bytes expected = ReadAll(entry.path());
        // Must hold before the comparison below, which reads as many bytes from the image as the
        // expected file has.
        ASSERT_EQ(static_cast<size_t>(image->width) * 3 * image->height, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image->pixels));
        FreeRgbImage(image);
        ++seen;
    }
    // Without a minimum count, an empty folder would pass.
    EXPECT_GE(seen, 6);
}

TEST(BmpFixtures, EverySeedDecodes) {
    for (const auto& entry : fs::directory_iterator(fileFixtures / "bmp_corpus")) {
        SCOPED_TRACE(entry.path().filename().string());
        RgbImage* image = nullptr;
        EXPECT_EQ(ReadBmpFile(entry.path().string().c_str(), &image), BmpStatus::Ok);
        FreeRgbImage(image);
    }
}

// Each refused fixture is named for the message it must give.
TEST(BmpFixtures, EveryRefusedFileGivesItsMessage) {
    const std::pair<std::string, BmpStatus> prefixes[] = {
        {"conversion_", BmpStatus::ConversionError},
        {"memory_", BmpStatus::OutOfMemory},
        {"unknown_", BmpStatus::UnknownFormat},
    };
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fileFixtures / "bmp_refused")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // A name with none of the three prefixes fails whatever the reader does: an error differs
        // from Ok, and a decoded image is not null.
        BmpStatus expected = BmpStatus::Ok;
        for (const auto& prefix : prefixes) {
            // Searching backwards from position 0 can match only there, so this means "starts
            // with".
            if (name.rfind(prefix.first, 0) == 0) {
                expected = prefix.second;
            }
        }
        RgbImage* image = nullptr;
        EXPECT_EQ(ReadBmpFile(entry.path().string().c_str(), &image), expected);
        EXPECT_EQ(image, nullptr);
        FreeRgbImage(image);
        ++seen;
    }
    EXPECT_GE(seen, 6);
}

} // namespace

namespace {

// Large uncompressed files are converted while they are read: the result must be the one the
// in-memory decoder gives for the same bytes.
TEST_F(ScratchFile, LargeFilesReadAsTheyDecodeInMemory) {
    struct Case {
        const char* name;
        BmpFixture fixture;
    };
    auto fixture = [](int width, int height, int bpp, bool fileHeader) {
        BmpFixture s;
        s.width = width;
        s.height = height;
        s.bitsPerPixel = static_cast<uint16_t>(bpp);
        s.fileHeader = fileHeader;
        if (bpp <= 8) {
            // Four bytes for each palette entry: 8 bytes for 1-bit, 64 for 4-bit and 1024 for
            // 8-bit pictures. The cast keeps the low byte of each value.
            for (int i = 0; i < (1 << bpp) * 4; ++i) {
                s.palette.push_back(static_cast<unsigned char>(i * 13 + 1));
            }
        }
        // A negative height marks a top-down picture, but the number of stored rows is its
        // absolute value.
        const int rows = height < 0 ? -height : height;
        s.pixels = StoredRows(width, rows, bpp, [](int x, int y) {
            // Unsigned arithmetic wraps without overflow. Both multipliers are odd, so even the
            // lowest bit changes from each pixel to the next and from each row to the next, and a
            // shifted row shows up.
            return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
        });
        return s;
    };
    BmpFixture masked = fixture(700, -400, 32, true);
    masked.compression = 3;
    // Red, green and blue sit in the second, third and fourth bytes, unlike the usual blue-first
    // order, so ignoring the masks gives other colours.
    masked.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};
    BmpFixture maskedBottomUp = masked;
    // Only the sign of the height changes; the 400 stored rows stay the same.
    maskedBottomUp.height = 400;
    BmpFixture used = fixture(1500, 800, 8, false);
    used.colorsUsed = 7;
    // Seven entries of four bytes, matching colorsUsed.
    used.palette.resize(28);
    BmpFixture shortTable = fixture(1500, 800, 8, true);
    shortTable.palette.resize(42);
    BmpFixture counted = fixture(1101, 400, 24, true);
    counted.colorsUsed = 300;
    // 300 entries would take 1200 bytes, so the stated count does not fit in the 6 that are there.
    counted.palette.resize(6);
    const Case cases[] = {
        {"24-bit", fixture(1101, 400, 24, true)},
        {"24-bit rows without padding", fixture(1100, 400, 24, true)},
        {"24-bit top-down", fixture(1101, -400, 24, true)},
        {"1-bit", fixture(9001, 1000, 1, true)},
        {"4-bit bare", fixture(3001, 700, 4, false)},
        {"8-bit bare, 7 colours used", used},
        {"8-bit, a table of 10 entries and a part, no colour count", shortTable},
        {"24-bit, 300 colours said, 6 bytes before the pixels", counted},
        {"16-bit", fixture(1001, 600, 16, true)},
        {"32-bit", fixture(700, 400, 32, true)},
        {"32-bit masks top-down", masked},
        {"32-bit masks", maskedBottomUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildBmp(c.fixture);
        // Keeps every case a large one. The 4-bit picture is the closest: 1504-byte rows times 700
        // is 1,052,800 bytes, against a limit of 1,048,576.
        ASSERT_GE(file.size(), 1u << 20);
        RgbImage* fromMemory = nullptr;
        ASSERT_EQ(DecodeBmp(file.data(), file.size(), &fromMemory), BmpStatus::Ok);
        Write(file);
        RgbImage* fromFile = nullptr;
        ASSERT_EQ(Read(&fromFile), BmpStatus::Ok);
        EXPECT_EQ(fromFile->width, fromMemory->width);
        EXPECT_EQ(fromFile->height, fromMemory->height);
        const size_t bytes = static_cast<size_t>(fromMemory->width) * 3 * fromMemory->height;
        EXPECT_TRUE(std::equal(fromMemory->pixels, fromMemory->pixels + bytes, fromFile->pixels))
            << "the pixels read from the file differ from those decoded in memory";
        FreeRgbImage(fromMemory);
        FreeRgbImage(fromFile);

        Bytes cut = file;
        cut.pop_back();
        Write(cut);
        // The cut file must fail as a whole, even though nearly all its rows could be converted,
        // and must replace the freed pointer with null.
        EXPECT_EQ(Read(&fromFile), BmpStatus::ConversionError);
        EXPECT_EQ(fromFile, nullptr);
    }
}

TEST_F(ScratchFile, LargeRunLengthFileIsDecodedWhole) {
    // Seven runs of 250 pixels in each row of a 2000-pixel-wide picture, then 1 MB more.
    BmpFixture fixture;
    fixture.width = 2000;
    fixture.height = 1100;
    fixture.bitsPerPixel = 8;
    fixture.compression = 1;
    for (int i = 0; i < 256; ++i) {
        // Blue is the first byte of an entry, so a pixel's blue value equals its index.
        fixture.palette.insert(fixture.palette.end(), {static_cast<unsigned char>(i), 0, 0, 0});
    }
    for (int row = 0; row < fixture.height; ++row) {
        for (int run = 0; run < 7; ++run) {
            fixture.pixels.insert(fixture.pixels.end(),
                                  {250, static_cast<unsigned char>(row + run)});
        }
        // In this run-length coding 0, 0 ends a row and 0, 1 ends the picture. Each row stops
        // after 7 * 250 = 1750 pixels, leaving 250 unwritten.
        fixture.pixels.insert(fixture.pixels.end(), {0, 0});
    }
    fixture.pixels.insert(fixture.pixels.end(), {0, 1});
    // The coded rows take only 1100 * 16 + 2 = 17,602 bytes, so this padding is what makes the
    // file large.
    fixture.pixels.resize(fixture.pixels.size() + (1 << 20),
                          0); // trailing bytes after the end code
    const Bytes file = BuildBmp(fixture);
    Write(file);
    RgbImage* image = nullptr;
    ASSERT_EQ(Read(&image), BmpStatus::Ok);
    // Row 3, pixel 260 lies in the second run: blue = index = row + 1.
    EXPECT_EQ(image->pixels[(3 * 2000 + 260) * 3 + 2], 4);
    EXPECT_EQ(image->pixels[(3 * 2000 + 1999) * 3 + 2], 0); // no run reached it
    FreeRgbImage(image);
}

} // namespace
