// Conversions of stored blue-green-red rows into packed red, green, blue: the decoder's hot
// loops. SSSE3 where the processor has it, chosen once at run time; the plain loops are the
// reference the fast ones must match byte for byte.
#pragma once

#include <cstddef>

// Both conversions allow out to be src, or to lie before it, for a conversion in place.
// 24-bit: width pixels of blue, green, red into red, green, blue.
void SwapBgrRow(const unsigned char* src, unsigned char* out, size_t width);
// 32-bit: width pixels of blue, green, red and an unused byte into red, green, blue.
void PackBgrxRow(const unsigned char* src, unsigned char* out, size_t width);

void SwapBgrRowPlain(const unsigned char* src, unsigned char* out, size_t width);
void PackBgrxRowPlain(const unsigned char* src, unsigned char* out, size_t width);

// True when the SSSE3 loops were chosen.
bool BmpRowsUseSsse3();
