// Reads a BMP file from disk into an RgbImage, without showing anything: the status says which
// of the reader's messages applies. Shared by the Windows reader, bmpcheck and the tests.
#pragma once

#include <string>

#include "resources/bmp_decoder.h"

// Uncompressed files of at least bmpStreamFrom bytes are converted while they are read, a band of
// about bmpBandBytes at a time (at least one row), so the file never sits in memory twice. The
// tests and the fuzzer make both small, so that small files cross bands.
extern size_t bmpStreamFrom;
extern size_t bmpBandBytes;

// Reads the whole file in binary mode and decodes it. On Ok *image is a new picture for the
// caller to free (FreeRgbImage); otherwise it is null and nothing stays allocated.
BmpStatus ReadBmpFile(const char* path, RgbImage** image);

// The reader's message for a status other than Ok, with the path filled in where it belongs.
std::string BmpMessage(BmpStatus status, const char* path);
