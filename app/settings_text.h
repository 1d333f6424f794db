// The settings file's text as the settings rules read it: bytes, one a character, whichever way
// Notepad saved the file. A UTF-8 byte-order mark at the very start is skipped. A file that
// starts with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) is read a
// character a byte: ASCII as itself, any other character (a surrogate pair is one) as a byte
// outside ASCII, which no rule reads; so is a last odd byte.
#pragma once

#include <cstdio>

enum class TextEncoding { bytes, utf16LittleEndian, utf16BigEndian };

struct SettingsText {
    FILE* file = nullptr;
    TextEncoding encoding = TextEncoding::bytes;
    bool afterHighSurrogate = false; // the last code unit read opened a surrogate pair
};

// Opens the file at path for reading without line-end translation and steps past its
// byte-order mark. Returns false when the file cannot be opened.
bool OpenSettingsText(const char* path, SettingsText* text);

void CloseSettingsText(SettingsText* text);

// fgets over the text's bytes: at most limit - 1 of them, up to and including a line feed,
// then a zero. Returns null when nothing is left to read (or on a read error).
char* ReadTextLine(char* line, int limit, SettingsText* text);
