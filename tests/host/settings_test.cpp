#include "app/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs LoadSettings in a folder of the test's own whose data/init.txt holds content (or no file
// at all).
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(scratch.path() / "data");
        scratch.Enter();
        DisplaySettings = DisplaySettingsRecord();
    }
    bool Load(const std::string& content) {
        FILE* file = fopen("data/init.txt", "wb");
        fwrite(content.data(), 1, content.size(), file);
        fclose(file);
        return LoadSettings();
    }
    ScratchFolder scratch;
};

// The text as Notepad saves it as "Unicode" (little-endian) or "Unicode big endian": a byte-order
// mark, then each code unit in two bytes.
enum class ByteOrder { little, big };
std::string Utf16(ByteOrder order, const std::u16string& text) {
    std::string bytes = order == ByteOrder::little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += order == ByteOrder::little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// The ASCII text as UTF-16 code units.
std::u16string Widened(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The text with its control bytes and those outside ASCII spelt out, for the failure message.
std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const unsigned byte = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\t' || c == '\n') {
            shown += c == '\r' ? "\\r" : c == '\t' ? "\\t" : "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            const char digits[] = "0123456789ABCDEF";
            shown += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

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
    // A UTF-8 byte-order mark is skipped at the very start of the file only; a part of one, or one
    // further on, is a byte of the key.
    {"\xEF\xBB\xBFwidth=1024\n", 1024, 600, 16, true, 1, false},
    {"\xEF\xBB\xBF\xEF\xBB\xBFwidth=1024\n", 800, 600, 16, true, 1, false},
    {"\xEF\xBBwidth=1024\n", 800, 600, 16, true, 1, false},
    {"width=640\n\xEF\xBB\xBFheight=480\n", 640, 600, 16, true, 1, false},
    {"\xEF\xBB\xBF", 800, 600, 16, true, 1, false},
    // UTF-16 with its byte-order mark, either byte order, reads as the same text; each ASCII file
    // above is also read saved both ways. A character outside ASCII is one byte no rule reads,
    // whatever its low byte: it ends a number, makes a key unknown, a fullscreen word void, and
    // stays harmless in a comment.
    {Utf16(ByteOrder::little, u"width = 1024\r\nfullscreen = n\r\n"), 1024, 600, 16, false, 1,
     false},
    {Utf16(ByteOrder::big, u"width = 1024\r\nfullscreen = n\r\n"), 1024, 600, 16, false, 1, false},
    {Utf16(ByteOrder::little, u"fullscreen=\u016E\n"), 800, 600, 16, true, 1, false},
    {Utf16(ByteOrder::big, u"fullscreen=\u016E\n"), 800, 600, 16, true, 1, false},
    {Utf16(ByteOrder::little, u"widt\u0168=640\n"), 800, 600, 16, true, 1, false},
    {Utf16(ByteOrder::little, u"width=64\u0130\n"), 64, 600, 16, true, 1, false},
    {Utf16(ByteOrder::big, u"language = 1 // sloven\u010Dina\n"), 800, 600, 16, true, 0, false},
    // A surrogate pair is one character: the cut at 99 bytes falls after the last x, so the rest
    // of the line reads as "height=700". A lone first half is one too, and keeps the line feed.
    {Utf16(ByteOrder::little,
           u"width=1/\U0001F600" + Widened(std::string(90, 'x')) + u"height=700\n"),
     1, 700, 16, true, 1, false},
    {Utf16(ByteOrder::big, u"width=640" + std::u16string(1, 0xD800) + u"\nheight=480\n"), 640, 480,
     16, true, 1, false},
    // An odd last byte is a byte no rule reads; what comes before it stays.
    {Utf16(ByteOrder::little, u"width=1024\nfullscreen=") + "n", 1024, 600, 16, true, 1, false},
    {Utf16(ByteOrder::big, u"width=1024\nfullscreen=") + "n", 1024, 600, 16, true, 1, false},
    {"\xFF\xFEn", 800, 600, 16, true, 1, false},
    // Only a mark at the very start counts: a second one is a character of the first key, and
    // UTF-16 without a mark is read as bytes (its zero bytes end each line's scan).
    {Utf16(ByteOrder::little, u"\uFEFFwidth=1024\n"), 800, 600, 16, true, 1, false},
    {Utf16(ByteOrder::little, u"width=1024\n").substr(2), 800, 600, 16, true, 1, false},
    {"\xFF\xFE", 800, 600, 16, true, 1, false},
};

// Every field of DisplaySettings as expected, and whether the question is asked.
void ExpectSettings(const DisplaySettingsRecord& expected, bool expectedAsk, bool ask) {
    EXPECT_EQ(DisplaySettings.width, expected.width);
    EXPECT_EQ(DisplaySettings.height, expected.height);
    EXPECT_EQ(DisplaySettings.colorBits, expected.colorBits);
    EXPECT_EQ(DisplaySettings.fullscreen, expected.fullscreen);
    EXPECT_EQ(DisplaySettings.english, expected.english);
    EXPECT_EQ(ask, expectedAsk) << "whether the question is asked";
}

// The file as it stands and, when it is ASCII, saved as UTF-16 both ways, each with its name.
std::vector<std::pair<std::string, std::string>> SavedEachWay(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> saved = {{"as written", file}};
    if (IsAscii(file)) {
        saved.push_back({"saved as UTF-16 LE", Utf16(ByteOrder::little, Widened(file))});
        saved.push_back({"saved as UTF-16 BE", Utf16(ByteOrder::big, Widened(file))});
    }
    return saved;
}

TEST_F(SettingsFile, EachFileGivesItsSettings) {
    for (const Case& c : cases) {
        for (const auto& [how, file] : SavedEachWay(c.file)) {
            SCOPED_TRACE(::testing::Message() << "file " << how << ": \"" << Shown(c.file) << "\"");
            DisplaySettings = DisplaySettingsRecord();
            const bool ask = Load(file);
            DisplaySettingsRecord expected;
            expected.width = c.width;
            expected.height = c.height;
            expected.colorBits = c.colorBits;
            expected.fullscreen = c.fullscreen;
            expected.english = c.english;
            ExpectSettings(expected, c.ask, ask);
        }
    }
}

// What one line of a file does: the field it sets and to what, and whether it asks the question.
enum class Field { none, width, height, colorBits, fullscreen, english };
struct LineEffect {
    std::string line;
    Field field;
    int32_t value;
    bool ask;
};

// Every kind of value of every key, each as the file's only line.
std::vector<LineEffect> OneLineFiles() {
    std::vector<LineEffect> lines;
    // The three numbers share their kinds; a 0, an empty or an unreadable number gives the key's
    // built-in value.
    struct NumberKey {
        std::string key;
        Field field;
        int32_t builtIn;
    };
    const NumberKey numberKeys[] = {{"width", Field::width, 800},
                                    {"height", Field::height, 600},
                                    {"colorbit", Field::colorBits, 16}};
    const int32_t builtIn = 0; // stands for the key's built-in value in the table below
    struct NumberKind {
        std::string value;
        int32_t number;
    };
    const NumberKind numberKinds[] = {
        {"640", 640},
        {"1", 1},
        {"+640", 640},
        {"-640", -640},
        {"0640", 640},
        {"6 4\t0", 640},  // spaces and tabs dropped
        {"640x480", 640}, // digits up to the first other byte
        {"640/480", 640}, // a comment
        {"=640", 640},    // a further "=" dropped
        {"640\r", 640},   // a line ended by carriage return and line feed
        {"\r640", 640},   // leading white space skipped
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"4294967936", INT32_MAX}, // would wrap to 640
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
        {"0", builtIn},
        {"-0", builtIn},
        {"", builtIn},
        {"abc", builtIn},
        {"x640", builtIn},
        {"-", builtIn},
        {"\r", builtIn},
    };
    for (const NumberKey& key : numberKeys) {
        for (const NumberKind& kind : numberKinds) {
            const int32_t number = kind.number == builtIn ? key.builtIn : kind.number;
            lines.push_back({key.key + "=" + kind.value, key.field, number, false});
        }
        // The key in capitals and typed with a space inside.
        std::string capitals = key.key;
        for (char& c : capitals) {
            c = static_cast<char>(c - 'a' + 'A');
        }
        lines.push_back({capitals + "=640", key.field, 640, false});
        lines.push_back(
            {key.key.substr(0, 1) + " " + key.key.substr(1) + "=640", key.field, 640, false});
    }
    // The fullscreen word: only its first character counts.
    for (const char* on : {"A", "a", "Y", "y", "yes", "All", " y", "=y"}) {
        lines.push_back({std::string("fullscreen=") + on, Field::fullscreen, 1, false});
    }
    for (const char* off : {"N", "n", "No", "no\r"}) {
        lines.push_back({std::string("fullscreen=") + off, Field::fullscreen, 0, false});
    }
    for (const char* ask : {"M", "m", "maybe"}) {
        lines.push_back({std::string("fullscreen=") + ask, Field::none, 0, true});
    }
    for (const char* other : {"", "\r", "1", "0", "b", "B", "o", "x", "z", "Z", "?y", "-n"}) {
        lines.push_back({std::string("fullscreen=") + other, Field::none, 0, false});
    }
    lines.push_back({"FullScreen=n", Field::fullscreen, 0, false});
    lines.push_back({"full screen=n", Field::fullscreen, 0, false});
    lines.push_back({"fullscreen", Field::none, 0, false});
    // The language number: 0 English, 1 Slovak, any other number nothing.
    for (const char* english : {"0", "-0", "+0", "00", "", "sk", "\r", "0x1"}) {
        lines.push_back({std::string("language=") + english, Field::english, 1, false});
    }
    for (const char* slovak : {"1", "+1", "01", "1x", "1\r", "1/0", "=1"}) {
        lines.push_back({std::string("language=") + slovak, Field::english, 0, false});
    }
    for (const char* other : {"2", "-1", "10", "11", "2147483647", "4294967297", "-4294967295"}) {
        lines.push_back({std::string("language=") + other, Field::none, 0, false});
    }
    lines.push_back({"LANGUAGE=1", Field::english, 0, false});
    lines.push_back({"lang uage=1", Field::english, 0, false});
    // Lines that set nothing.
    for (const char* nothing : {"", "/ width=640", "widthx=640", "wid=640", "=640", "language1"}) {
        lines.push_back({nothing, Field::none, 0, false});
    }
    return lines;
}

TEST_F(SettingsFile, EachValueOfEachKeyAloneInTheFile) {
    // From the built-in values, and from a record holding the other choice in every field, so that
    // a line that sets a field to its built-in value is told from a line that does nothing.
    DisplaySettingsRecord other;
    other.width = 1;
    other.height = 2;
    other.colorBits = 3;
    other.fullscreen = false;
    other.english = 0;
    for (const DisplaySettingsRecord& start : {DisplaySettingsRecord(), other}) {
        for (const LineEffect& effect : OneLineFiles()) {
            SCOPED_TRACE(::testing::Message()
                         << "file: \"" << Shown(effect.line + "\n") << "\" from "
                         << (start.fullscreen ? "built-in" : "other") << " values");
            DisplaySettingsRecord expected = start;
            switch (effect.field) {
            case Field::width:
                expected.width = effect.value;
                break;
            case Field::height:
                expected.height = effect.value;
                break;
            case Field::colorBits:
                expected.colorBits = effect.value;
                break;
            case Field::fullscreen:
                expected.fullscreen = effect.value != 0;
                break;
            case Field::english:
                expected.english = effect.value;
                break;
            case Field::none:
                break;
            }
            for (const auto& [how, file] : SavedEachWay(effect.line + "\n")) {
                SCOPED_TRACE(how);
                DisplaySettings = start;
                const bool ask = Load(file);
                ExpectSettings(expected, effect.ask, ask);
            }
        }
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
// offer; saved again in Notepad as "Unicode" or "Unicode big endian" it reads the same.
TEST_F(SettingsFile, ShippedFileAsksAndWantsThirtyTwoBits) {
    std::ifstream shipped(fs::path(VELLICOR_SOURCE_DIR) / "data" / "init.txt", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(shipped)),
                              std::istreambuf_iterator<char>());
    ASSERT_FALSE(content.empty());
    ASSERT_TRUE(IsAscii(content));
    for (const auto& [how, file] : SavedEachWay(content)) {
        SCOPED_TRACE(how);
        DisplaySettings = DisplaySettingsRecord();
        EXPECT_TRUE(Load(file));
        EXPECT_EQ(DisplaySettings.width, 800);
        EXPECT_EQ(DisplaySettings.height, 600);
        EXPECT_EQ(DisplaySettings.colorBits, 32) << "colour depth the shipped file asks for";
        EXPECT_TRUE(DisplaySettings.fullscreen);
        EXPECT_EQ(DisplaySettings.english, 1);
    }
}

TEST(ReadSettingLine, SplitsCutsAndEndsWithAnEmptyLine) {
    FILE* file = tmpfile();
    const std::string longLine = std::string(120, 'k') + "\n";
    fputs(" Key One = v a=l\r\n", file);
    fputs(longLine.c_str(), file);
    rewind(file);
    SettingsText text;
    text.file = file;
    char line[100], key[100], value[100];

    ASSERT_TRUE(ReadSettingLine(line, &text, key, value, 100));
    EXPECT_STREQ(line, " Key One = v a=l\r\n");
    EXPECT_STREQ(key, "KeyOne");
    EXPECT_STREQ(value, "val\r");

    ASSERT_TRUE(ReadSettingLine(line, &text, key, value, 100));
    EXPECT_EQ(std::string(line), std::string(99, 'k'));
    EXPECT_EQ(std::string(key), std::string(99, 'k'));
    ASSERT_TRUE(ReadSettingLine(line, &text, key, value, 100));
    EXPECT_EQ(std::string(line), std::string(21, 'k') + "\n");

    ASSERT_FALSE(ReadSettingLine(line, &text, key, value, 100));
    EXPECT_STREQ(line, "");
    fclose(file);
}

} // namespace
