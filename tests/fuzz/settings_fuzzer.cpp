// libFuzzer target for the settings reader: every input is an init.txt. Lines of any length and
// bytes must neither overflow the line, key or value buffers nor leave a size of 0; every number
// must be the saturated decimal reading of its text; the same text saved as UTF-8 with a
// byte-order mark, or as UTF-16 with one in either byte order, reads alike.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// strtoll's reading of the text, saturated to the signed 32-bit range.
int32_t ReferenceNumber(const std::string& text) {
    errno = 0;
    const long long value = strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

struct SavedText {
    std::string bytes;
    const char* behaviour;
};

// The text saved with each byte-order mark; none when it starts with one of them already.
std::vector<SavedText> SavedWithMarks(const std::string& text) {
    for (const char* mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (text.compare(0, strlen(mark), mark) == 0) {
            return {};
        }
    }
    SavedText little = {"\xFF\xFE", "UTF-16 LE with its mark reads as the same text"};
    SavedText big = {"\xFE\xFF", "UTF-16 BE with its mark reads as the same text"};
    for (const char byte : text) {
        little.bytes += {byte, '\0'};
        big.bytes += {'\0', byte};
    }
    return {
        {"\xEF\xBB\xBF" + text, "a UTF-8 byte-order mark before the first line changes nothing"},
        little,
        big};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The number reader over the input as one value, up to its first zero byte.
    const std::string value = text.substr(0, text.find('\0'));
    FuzzCheck(SettingNumber(value.c_str()) == ReferenceNumber(value),
              "a settings number is its saturated decimal reading");
    DisplaySettings = DisplaySettingsRecord();
    const bool ask = LoadSettingsFrom(WriteScratchFile(data, size, "settings-fuzz"));
    FuzzCheck(DisplaySettings.width != 0 && DisplaySettings.height != 0 &&
                  DisplaySettings.colorBits != 0,
              "a size or depth of 0 becomes its built-in value");
    FuzzCheck(DisplaySettings.english == 0 || DisplaySettings.english == 1,
              "the language is English or Slovak");
    // The same text saved with a byte-order mark reads alike: as UTF-8 with its mark, and as
    // UTF-16 in either byte order, each byte a code unit (a byte outside ASCII stays a character
    // no rule reads). Unless the input begins with a mark already.
    const DisplaySettingsRecord plain = DisplaySettings;
    for (const SavedText& saved : SavedWithMarks(text)) {
        DisplaySettings = DisplaySettingsRecord();
        const bool savedAsk =
            LoadSettingsFrom(WriteScratchFile(reinterpret_cast<const uint8_t*>(saved.bytes.data()),
                                              saved.bytes.size(), "settings-fuzz"));
        FuzzCheck(savedAsk == ask && DisplaySettings.width == plain.width &&
                      DisplaySettings.height == plain.height &&
                      DisplaySettings.colorBits == plain.colorBits &&
                      DisplaySettings.fullscreen == plain.fullscreen &&
                      DisplaySettings.english == plain.english,
                  saved.behaviour);
    }
    return 0;
}
