// The platform BMP reader: a file into an RgbImage, or null after one message box.
#pragma once

#include "resources/rgb_image.h"

// Returns a new malloc'd picture (the caller frees the block, then the record), or null after
// showing the reader's message (caption "Error", MB_OK, owned by the focus window).
RgbImage* ReadBmpImage(const char* path);
