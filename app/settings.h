// The program's few settings and the reader of data/init.txt.
#pragma once

#include <cstdint>

#include "app/settings_text.h"
#include "common/shared_records.h"

// Reads "data/init.txt" from the working directory into DisplaySettings. Returns true when the
// fullscreen question is to be asked: a "fullscreen" line said "m", or the file cannot be opened.
// A file saved as UTF-8 with a byte-order mark, or as UTF-16 with one, reads as the same text
// saved without (see settings_text.h).
bool LoadSettings();

// LoadSettings on the file at path; what the fuzzer and the tests feed.
bool LoadSettingsFrom(const char* path);

// Reads the next line (at most limit - 1 bytes) of text into line and splits it into key and
// value, each buffer holding limit bytes. Returns false at the end of the file or on a read error,
// with line left empty.
bool ReadSettingLine(char* line, SettingsText* text, char* key, char* value, int limit);

// A settings number: optional sign, then decimal digits up to the first other byte. Text without
// leading digits gives 0; numbers beyond the signed 32-bit range saturate at its ends.
int32_t SettingNumber(const char* value);
