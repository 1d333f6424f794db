// libFuzzer target for the settings reader: every input is an init.txt. Lines of any length and
// bytes must neither overflow the line, key or value buffers nor leave a size of 0; every number
// must be the saturated decimal reading of its text; a byte-order mark before the first line
// changes nothing.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    // The same file saved with a byte-order mark reads alike (unless it began with one already).
    const std::string mark = "\xEF\xBB\xBF";
    if (text.compare(0, mark.size(), mark) != 0) {
        const DisplaySettingsRecord plain = DisplaySettings;
        const std::string marked = mark + text;
        DisplaySettings = DisplaySettingsRecord();
        const bool markedAsk = LoadSettingsFrom(WriteScratchFile(
            reinterpret_cast<const uint8_t*>(marked.data()), marked.size(), "settings-fuzz"));
        FuzzCheck(markedAsk == ask && DisplaySettings.width == plain.width &&
                      DisplaySettings.height == plain.height &&
                      DisplaySettings.colorBits == plain.colorBits &&
                      DisplaySettings.fullscreen == plain.fullscreen &&
                      DisplaySettings.english == plain.english,
                  "a byte-order mark before the first line changes nothing");
    }
    return 0;
}
