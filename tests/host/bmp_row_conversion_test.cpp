#include "resources/bmp_row_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using RowFunction = void (*)(const unsigned char*, unsigned char*, size_t);

struct RowCase {
    const char* name;
    RowFunction fast;
    RowFunction plain;
    size_t storedBytesPerPixel;
};

const RowCase rowCases[] = {
    {"24-bit", SwapBgrRow, SwapBgrRowPlain, 3},
    {"32-bit", PackBgrxRow, PackBgrxRowPlain, 4},
};

constexpr size_t guardBytes = 32;
constexpr unsigned char guard = 0xA5;

std::vector<unsigned char> Pattern(size_t size, unsigned seed) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

// Every width up to a few steps of the wide loop, at every alignment of source and output: the
// chosen loop writes what the plain one writes, and nothing past the row.
TEST(BmpRowConversion, MatchesThePlainLoopAndStaysInsideTheRow) {
    for (const RowCase& c : rowCases) {
        for (size_t width = 1; width <= 70; ++width) {
            for (size_t offset = 0; offset < 16; ++offset) {
                const std::vector<unsigned char> stored =
                    Pattern(offset + width * c.storedBytesPerPixel, static_cast<unsigned>(width));
                std::vector<unsigned char> expected(width * 3);
                c.plain(stored.data() + offset, expected.data(), width);
                std::vector<unsigned char> out(offset + width * 3 + guardBytes, guard);
                c.fast(stored.data() + offset, out.data() + offset, width);
                ASSERT_EQ(0, memcmp(out.data() + offset, expected.data(), expected.size()))
                    << c.name << " row of " << width << " pixels at offset " << offset
                    << " differs from the plain loop";
                for (size_t i = offset + width * 3; i < out.size(); ++i) {
                    ASSERT_EQ(out[i], guard) << c.name << " row of " << width
                                             << " pixels wrote past its end at byte " << i;
                }
            }
        }
    }
}

// A row converted where it is stored, or a few bytes before it (a padded row packed tighter), at
// every alignment: the same bytes as the plain loop into a separate row.
TEST(BmpRowConversion, RowsConvertInPlace) {
    for (const RowCase& c : rowCases) {
        for (size_t width = 1; width <= 70; ++width) {
            for (size_t offset = 0; offset < 16; ++offset) {
                for (size_t shift = 0; shift < 4; ++shift) {
                    const std::vector<unsigned char> stored = Pattern(
                        width * c.storedBytesPerPixel, static_cast<unsigned>(width + 100 * shift));
                    std::vector<unsigned char> expected(width * 3);
                    c.plain(stored.data(), expected.data(), width);
                    std::vector<unsigned char> buffer(offset + shift + stored.size());
                    std::copy(stored.begin(), stored.end(), buffer.begin() + offset + shift);
                    c.fast(buffer.data() + offset + shift, buffer.data() + offset, width);
                    ASSERT_EQ(0, memcmp(buffer.data() + offset, expected.data(), expected.size()))
                        << c.name << " row of " << width << " pixels converted in place at offset "
                        << offset << ", " << shift << " bytes before its source, differs from the "
                        << "plain loop";
                }
            }
        }
    }
}

// The reference loops themselves: blue, green, red (and a spare byte) into red, green, blue.
TEST(BmpRowConversion, PlainLoopsSwapRedAndBlue) {
    const unsigned char bgr[] = {1, 2, 3, 4, 5, 6};
    const unsigned char bgrx[] = {1, 2, 3, 99, 4, 5, 6, 99};
    const std::vector<unsigned char> rgb = {3, 2, 1, 6, 5, 4};
    std::vector<unsigned char> out(6);
    SwapBgrRowPlain(bgr, out.data(), 2);
    EXPECT_EQ(out, rgb);
    PackBgrxRowPlain(bgrx, out.data(), 2);
    EXPECT_EQ(out, rgb);
}

} // namespace
