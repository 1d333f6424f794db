#include "app/settings_text.h"

// Stands for every character outside ASCII: a byte no settings rule reads, so such a character
// ends a number, leaves a key unknown and a fullscreen word without effect, as any other byte
// outside ASCII does.
static const char outsideAscii = '\x80';

bool OpenSettingsText(const char* path, SettingsText* text) {
    *text = SettingsText();
    text->file = fopen(path, "rb");
    if (text->file == nullptr) {
        return false;
    }
    unsigned char start[3] = {};
    const size_t read = fread(start, 1, 3, text->file);
    long markLength = 0;
    if (read == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        markLength = 3;
    } else if (read >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
        text->encoding = TextEncoding::utf16LittleEndian;
        markLength = 2;
    } else if (read >= 2 && start[0] == 0xFE && start[1] == 0xFF) {
        text->encoding = TextEncoding::utf16BigEndian;
        markLength = 2;
    }
    fseek(text->file, markLength, SEEK_SET);
    return true;
}

void CloseSettingsText(SettingsText* text) {
    if (text->file != nullptr) {
        fclose(text->file);
        text->file = nullptr;
    }
}

// The next UTF-16 code unit, or -1 at the end of the file; a last odd byte comes as a unit
// outside ASCII.
static int ReadCodeUnit(SettingsText* text) {
    const int first = getc(text->file);
    if (first == EOF) {
        return -1;
    }
    const int second = getc(text->file);
    if (second == EOF) {
        return 0xFFFD;
    }
    return text->encoding == TextEncoding::utf16BigEndian ? first << 8 | second
                                                          : second << 8 | first;
}

char* ReadTextLine(char* line, int limit, SettingsText* text) {
    if (text->encoding == TextEncoding::bytes) {
        return fgets(line, limit, text->file);
    }
    int length = 0;
    while (length < limit - 1) {
        const int unit = ReadCodeUnit(text);
        if (unit < 0) {
            break;
        }
        // The second half of a pair belongs to the character its first half gave a byte for,
        // even when the line was cut between them.
        const bool endsPair = text->afterHighSurrogate && unit >= 0xDC00 && unit <= 0xDFFF;
        text->afterHighSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
        if (endsPair) {
            continue;
        }
        line[length++] = unit < 0x80 ? static_cast<char>(unit) : outsideAscii;
        if (unit == '\n') {
            break;
        }
    }
    if (length == 0) {
        return nullptr;
    }
    line[length] = '\0';
    return line;
}
