// libFuzzer target for the settings reader: every input is an init.txt. Lines of any length and
// bytes must neither overflow the line, key or value buffers nor leave a size of 0; every number
// must be the saturated decimal reading of its text.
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
    LoadSettingsFrom(WriteScratchFile(data, size, "settings-fuzz"));
    FuzzCheck(DisplaySettings.width != 0 && DisplaySettings.height != 0 &&
                  DisplaySettings.colorBits != 0,
              "a size or depth of 0 becomes its built-in value");
    FuzzCheck(DisplaySettings.english == 0 || DisplaySettings.english == 1,
              "the language is English or Slovak");
    return 0;
}
