/*
 * Reads the settings file line by line into the global DisplaySettings. Each line is split into a
 * key and a value, the value is also read as a number, and the lower-cased key picks the field to
 * set. Unknown keys are ignored, and for a repeated width, height or colorbit the last line wins.
 */
#include "app/settings.h"

#include <cstring>

DisplaySettingsRecord DisplaySettings;

bool ReadSettingLine(char* line, SettingsText* text, char* key, char* value, int limit) {
    if (ReadTextLine(line, limit, text) == nullptr) {
        line[0] = '\0';
        return false;
    }
    int keyLength = 0;
    int valueLength = 0;
    bool separatorSeen = false;
    // Drops blanks everywhere and stops at a slash, which starts a remark: "Width = 800 / note"
    // gives the key "Width" and the value "800". Further equals signs are dropped too. Key and
    // value together hold no more bytes than line, so buffers of limit bytes suffice.
    for (const char* c = line; *c != '\0' && *c != '\n' && *c != '/'; ++c) {
        if (*c == ' ' || *c == '\t') {
            continue;
        }
        if (*c == '=') {
            separatorSeen = true;
        } else if (separatorSeen) {
            value[valueLength++] = *c;
        } else {
            key[keyLength++] = *c;
        }
    }
    key[keyLength] = '\0';
    value[valueLength] = '\0';
    return true;
}

int32_t SettingNumber(const char* value) {
    const char* c = value;
    while (*c == ' ' || (*c >= '\t' && *c <= '\r')) {
        ++c;
    }
    bool negative = false;
    if (*c == '+' || *c == '-') {
        negative = *c == '-';
        ++c;
    }
    // Accumulate the magnitude and stop growing once it is past the range, so any length works.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        // At most ten times the limit plus 9, which fits in 64 bits. "-3000000000" is cut to
        // 2147483648 at its tenth digit and comes out as INT32_MIN.
        magnitude = magnitude * 10 + (*c - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Lower-cases the letters A to Z only, so bytes of other code pages stay as they are.
static void LowerAsciiLetters(char* text) {
    for (; *text != '\0'; ++text) {
        if (*text >= 'A' && *text <= 'Z') {
            *text = static_cast<char>(*text - 'A' + 'a');
        }
    }
}

bool LoadSettings() {
    return LoadSettingsFrom("data/init.txt");
}

bool LoadSettingsFrom(const char* path) {
    const int lineLimit = 100;
    char line[lineLimit];
    char key[lineLimit];
    char value[lineLimit];
    bool askFullscreen = false;

    SettingsText text;
    if (!OpenSettingsText(path, &text)) {
        // Leaves before the zero checks below, so DisplaySettings keeps the values it had.
        return true;
    }
    while (ReadSettingLine(line, &text, key, value, lineLimit)) {
        const int32_t number = SettingNumber(value);
        LowerAsciiLetters(key);
        if (strcmp(key, "width") == 0) {
            DisplaySettings.width = number;
        } else if (strcmp(key, "height") == 0) {
            DisplaySettings.height = number;
        } else if (strcmp(key, "colorbit") == 0) {
            DisplaySettings.colorBits = number;
        } else if (strcmp(key, "fullscreen") == 0) {
            // Only the first letter counts, and the value is not lower-cased, hence both cases.
            // "m" leaves the fullscreen field alone, so a Yes to the question keeps what another
            // line or the initial value set.
            switch (value[0]) {
            case 'A':
            case 'a':
            case 'Y':
            case 'y':
                DisplaySettings.fullscreen = true;
                break;
            case 'N':
            case 'n':
                DisplaySettings.fullscreen = false;
                break;
            case 'M':
            case 'm':
                askFullscreen = true;
                break;
            default:
                break;
            }
        } else if (strcmp(key, "language") == 0) {
            // The numbering runs opposite to the field: 0 in the file means english = 1. A value
            // without digits also reads as 0.
            if (number == 0) {
                DisplaySettings.english = 1;
            } else if (number == 1) {
                DisplaySettings.english = 0;
            }
        }
    }
    CloseSettingsText(&text);

    // Zero stands for a size that was not given or not readable as a number.
    if (DisplaySettings.width == 0) {
        DisplaySettings.width = 800;
    }
    if (DisplaySettings.height == 0) {
        DisplaySettings.height = 600;
    }
    if (DisplaySettings.colorBits == 0) {
        DisplaySettings.colorBits = 16;
    }
    return askFullscreen;
}
