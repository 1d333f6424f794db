// Reads a BMP file from disk into an RgbImage, without showing anything: the status says which
// of the reader's messages applies. Shared by the Windows reader, bmpcheck and the tests.
#pragma once

#include <string>

#include "resources/bmp_decoder.h"

// Reads the whole file in binary mode and decodes it. On Ok *image is a new picture for the
// caller to free (FreeRgbImage); otherwise it is null and nothing stays allocated.
BmpStatus ReadBmpFile(const char* path, RgbImage** image);

// The reader's message for a status other than Ok, with the path filled in where it belongs.
std::string BmpMessage(BmpStatus status, const char* path);
