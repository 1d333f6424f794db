#include "resources/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/bmp_builder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(VELLICOR_SOURCE_DIR) / "tests" / "fixtures";

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch file in the temporary folder, removed at the end of the test.
class ScratchFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path =
            fs::temp_directory_path() /
            ("vellicor-bmp-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp");
    }
    void TearDown() override { fs::remove(path); }
    void Write(const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    BmpStatus Read(RgbImage** image) { return ReadBmpFile(path.string().c_str(), image); }
    fs::path path;
};

TEST(BmpMessage, TheFourTexts) {
    EXPECT_EQ(BmpMessage(BmpStatus::OpenFailed, "data/earth.bmp"),
              "Failed to open DIB file data/earth.bmp.\n");
    EXPECT_EQ(BmpMessage(BmpStatus::UnknownFormat, "x"), "Unknown DIB file format.");
    EXPECT_EQ(BmpMessage(BmpStatus::OutOfMemory, "x"), "Out of memory.");
    EXPECT_EQ(BmpMessage(BmpStatus::ConversionError, "x"), "Image file conversion error.");
}

TEST(BmpMessage, PathIsDataOfAnyLength) {
    EXPECT_EQ(BmpMessage(BmpStatus::OpenFailed, "%s%n%x.bmp"),
              "Failed to open DIB file %s%n%x.bmp.\n");
    const std::string longPath(5000, 'a');
    EXPECT_EQ(BmpMessage(BmpStatus::OpenFailed, longPath.c_str()),
              "Failed to open DIB file " + longPath + ".\n");
}

TEST_F(ScratchFile, MissingAndEmptyFilesFailToOpen) {
    RgbImage* image = nullptr;
    EXPECT_EQ(Read(&image), BmpStatus::OpenFailed);
    Write({});
    EXPECT_EQ(Read(&image), BmpStatus::OpenFailed);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(ReadBmpFile(nullptr, &image), BmpStatus::OpenFailed);
}

TEST_F(ScratchFile, ReadsTheWholeFile) {
    // A 0x1A byte (the end of a text-mode stream on Windows) in the middle of the pixel data.
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.pixels = StoredRows(3, 2, 24, [](int x, int y) { return 0x1A1A1Au + x + 16u * y; });
    Bytes file = BuildBmp(spec);
    Write(file);
    RgbImage* image = nullptr;
    ASSERT_EQ(Read(&image), BmpStatus::Ok);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels[17], 0x1A + 2 + 16);
    FreeRgbImage(image);
    file.pop_back();
    Write(file);
    EXPECT_EQ(Read(&image), BmpStatus::ConversionError);
    EXPECT_EQ(image, nullptr);
}

// Files written by an independent encoder, against the pixels its own decoder reads from them.
TEST(BmpFixtures, IndependentlyWrittenFilesDecodeAlike) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(kFixtures / "bmp_expected")) {
        const fs::path name = entry.path().stem();
        SCOPED_TRACE(name.string());
        RgbImage* image = nullptr;
        const fs::path file = kFixtures / "bmp_corpus" / (name.string() + ".bmp");
        ASSERT_EQ(ReadBmpFile(file.string().c_str(), &image), BmpStatus::Ok);
        const Bytes expected = ReadAll(entry.path());
        ASSERT_EQ(static_cast<size_t>(image->width) * 3 * image->height, expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image->pixels));
        FreeRgbImage(image);
        ++seen;
    }
    EXPECT_GE(seen, 6);
}

TEST(BmpFixtures, EverySeedDecodes) {
    for (const auto& entry : fs::directory_iterator(kFixtures / "bmp_corpus")) {
        SCOPED_TRACE(entry.path().filename().string());
        RgbImage* image = nullptr;
        EXPECT_EQ(ReadBmpFile(entry.path().string().c_str(), &image), BmpStatus::Ok);
        FreeRgbImage(image);
    }
}

} // namespace
