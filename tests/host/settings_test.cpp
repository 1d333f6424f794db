#include "app/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs LoadSettings in a fresh folder whose data/init.txt holds content (or no file at all); the
// folder is named by the process, so that two test runs on one machine do not share it.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = fs::current_path();
        folder = fs::temp_directory_path() /
                 ("vellicor-settings-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        fs::current_path(folder);
        DisplaySettings = DisplaySettingsRecord();
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    bool Load(const std::string& content) {
        FILE* file = fopen("data/init.txt", "wb");
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        return LoadSettings();
    }
    fs::path previous;
    fs::path folder;
};

struct Case {
    std::string file;
    int32_t width, height, colorBits;
    bool fullscreen;
    int32_t english;
    bool ask;
};

const Case cases[] = {
    // Keys, case, spaces, comments.
    {"WIDTH=1024\n", 1024, 600, 16, true, 1, false},
    {"width = 1024\n", 1024, 600, 16, true, 1, false},
    {"wi dth\t=\t10 24\n", 1024, 600, 16, true, 1, false},
    {"width=1024/768\n", 1024, 600, 16, true, 1, false},
    {"/ width=1024\n", 800, 600, 16, true, 1, false},
    {"// display\nwidth = 1024\nheight = 768\ncolorbit = 32\nfullscreen = m\nlanguage = 1\n", 1024,
     768, 32, true, 0, true},
    {"color bit = 3 2\n", 800, 600, 32, true, 1, false},
    // Zero, empty and unreadable numbers give the built-in values; negatives stay.
    {"width=0\nheight=\ncolorbit=abc\n", 800, 600, 16, true, 1, false},
    {"width=-640\n", -640, 600, 16, true, 1, false},
    {"width=+640\n", 640, 600, 16, true, 1, false},
    {"width\n", 800, 600, 16, true, 1, false},
    // Numbers beyond 32 bits saturate.
    {"width=99999999999999999999\nheight=-99999999999\n", INT32_MAX, INT32_MIN, 16, true, 1, false},
    {"width=2147483647\nheight=-2147483648\n", INT32_MAX, INT32_MIN, 16, true, 1, false},
    // CRLF: the carriage return ends the digits and is the value's last byte.
    {"width=800\r\nheight=480\r\n", 800, 480, 16, true, 1, false},
    {"fullscreen=n\r\n", 800, 600, 16, false, 1, false},
    // The fullscreen word.
    {"fullscreen=yes\n", 800, 600, 16, true, 1, false},
    {"fullscreen=No\n", 800, 600, 16, false, 1, false},
    {"fullscreen=All\nfullscreen=n\nfullscreen=a\n", 800, 600, 16, true, 1, false},
    {"fullscreen=maybe\n", 800, 600, 16, true, 1, true},
    {"fullscreen=M\nfullscreen=y\n", 800, 600, 16, true, 1, true},
    {"fullscreen=n\nfullscreen=m\n", 800, 600, 16, false, 1, true},
    {"fullscreen=1\n", 800, 600, 16, true, 1, false},
    {"fullscreen\n", 800, 600, 16, true, 1, false},
    {"fullscreen=\r\n", 800, 600, 16, true, 1, false},
    // The language number.
    {"language=1\n", 800, 600, 16, true, 0, false},
    {"language=1\nlanguage=sk\n", 800, 600, 16, true, 1, false},
    {"language=1\nlanguage=2\n", 800, 600, 16, true, 0, false},
    {"language=1\nlanguage\n", 800, 600, 16, true, 1, false},
    // Repeated keys: the last wins. Further "=" are dropped; unknown keys are ignored.
    {"width=640\nwidth=1280\n", 1280, 600, 16, true, 1, false},
    {"width=1=2\n", 12, 600, 16, true, 1, false},
    {"a=b=c\nwidthx=5\n", 800, 600, 16, true, 1, false},
    // Only A to Z are lower-cased: a Windows-1250 capital stays and the key is unknown.
    {"W\xCD"
     "DTH=640\n",
     800, 600, 16, true, 1, false},
    // Comments only, an empty file, no newline at the end.
    {"// nothing\n/ here\n\n", 800, 600, 16, true, 1, false},
    {"", 800, 600, 16, true, 1, false},
    {"height=768", 800, 768, 16, true, 1, false},
    // A line longer than 99 bytes is cut, and its rest is read as the next line.
    {std::string(99 - 7, ' ') + "width=1" + "height=700\n", 1, 700, 16, true, 1, false},
};

TEST_F(SettingsFile, EachFileGivesItsSettings) {
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "file: \"" << c.file << "\"");
        DisplaySettings = DisplaySettingsRecord();
        const bool ask = Load(c.file);
        EXPECT_EQ(DisplaySettings.width, c.width);
        EXPECT_EQ(DisplaySettings.height, c.height);
        EXPECT_EQ(DisplaySettings.colorBits, c.colorBits);
        EXPECT_EQ(DisplaySettings.fullscreen, c.fullscreen);
        EXPECT_EQ(DisplaySettings.english, c.english);
        EXPECT_EQ(ask, c.ask);
    }
}

TEST_F(SettingsFile, MissingFileAsksAndKeepsBuiltInValues) {
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(DisplaySettings.width, 800);
    EXPECT_EQ(DisplaySettings.height, 600);
    EXPECT_EQ(DisplaySettings.colorBits, 16);
    EXPECT_TRUE(DisplaySettings.fullscreen);
    EXPECT_EQ(DisplaySettings.english, 1);
}

// The shipped file keeps the built-in values but for the colour depth, which today's displays
// offer.
TEST_F(SettingsFile, ShippedFileAsksAndWantsThirtyTwoBits) {
    fs::copy_file(fs::path(VELLICOR_SOURCE_DIR) / "data" / "init.txt", "data/init.txt");
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(DisplaySettings.width, 800);
    EXPECT_EQ(DisplaySettings.height, 600);
    EXPECT_EQ(DisplaySettings.colorBits, 32) << "colour depth the shipped file asks for";
    EXPECT_TRUE(DisplaySettings.fullscreen);
    EXPECT_EQ(DisplaySettings.english, 1);
}

TEST(ReadSettingLine, SplitsCutsAndEndsWithAnEmptyLine) {
    FILE* file = tmpfile();
    const std::string longLine = std::string(120, 'k') + "\n";
    fputs(" Key One = v a=l\r\n", file);
    fputs(longLine.c_str(), file);
    rewind(file);
    char line[100], key[100], value[100];

    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(line, " Key One = v a=l\r\n");
    EXPECT_STREQ(key, "KeyOne");
    EXPECT_STREQ(value, "val\r");

    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_EQ(std::string(line), std::string(99, 'k'));
    EXPECT_EQ(std::string(key), std::string(99, 'k'));
    ASSERT_TRUE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_EQ(std::string(line), std::string(21, 'k') + "\n");

    ASSERT_FALSE(ReadSettingLine(line, file, key, value, 100));
    EXPECT_STREQ(line, "");
    fclose(file);
}

} // namespace
