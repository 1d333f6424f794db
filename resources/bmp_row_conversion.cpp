#include "resources/bmp_row_conversion.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define VELLICOR_X86 1
#include <tmmintrin.h>
#if defined(_MSC_VER)
#include <intrin.h>
#endif
// GCC and Clang compile SSSE3 code only in functions marked for it; MSVC compiles it anywhere.
#if defined(__GNUC__) || defined(__clang__)
#define VELLICOR_SSSE3_TARGET __attribute__((target("ssse3")))
#else
#define VELLICOR_SSSE3_TARGET
#endif
#endif

namespace {

using RowFunction = void (*)(const unsigned char*, unsigned char*, size_t);

#if VELLICOR_X86
bool CpuHasSsse3() {
#if defined(_MSC_VER)
    int registers[4];
    __cpuid(registers, 1);
    return (registers[2] & (1 << 9)) != 0;
#else
    return __builtin_cpu_supports("ssse3");
#endif
}

// Pixels before out + 3 * n is 16-byte aligned (3 * 11 is 1 modulo 16).
size_t PixelsToAlignment(const unsigned char* out) {
    const size_t misalignment = reinterpret_cast<uintptr_t>(out) % 16;
    return (16 - misalignment) % 16 * 11 % 16;
}

// Sixteen pixels per step: three loads and three aligned stores, none of which passes the row.
// Each output register takes a pixel or two across the edge of its neighbouring input registers.
VELLICOR_SSSE3_TARGET void SwapBgrRowSsse3(const unsigned char* src, unsigned char* out,
                                           size_t width) {
    const __m128i a0 = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, -128);
    const __m128i b0 = _mm_setr_epi8(-128, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                     -128, -128, -128, -128, -128, 1);
    const __m128i a1 = _mm_setr_epi8(-128, 15, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                     -128, -128, -128, -128, -128);
    const __m128i b1 = _mm_setr_epi8(0, -128, 4, 3, 2, 7, 6, 5, 10, 9, 8, 13, 12, 11, -128, 15);
    const __m128i c1 = _mm_setr_epi8(-128, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                     -128, -128, -128, -128, 0, -128);
    const __m128i b2 = _mm_setr_epi8(14, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128,
                                     -128, -128, -128, -128, -128);
    const __m128i c2 = _mm_setr_epi8(-128, 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13);
    size_t x = PixelsToAlignment(out);
    if (x >= width) {
        SwapBgrRowPlain(src, out, width);
        return;
    }
    SwapBgrRowPlain(src, out, x);
    for (; x + 16 <= width; x += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(src + 3 * x);
        const __m128i a = _mm_loadu_si128(in);
        const __m128i b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2);
        __m128i* to = reinterpret_cast<__m128i*>(out + 3 * x);
        _mm_store_si128(to, _mm_or_si128(_mm_shuffle_epi8(a, a0), _mm_shuffle_epi8(b, b0)));
        _mm_store_si128(to + 1,
                        _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, a1), _mm_shuffle_epi8(b, b1)),
                                     _mm_shuffle_epi8(c, c1)));
        _mm_store_si128(to + 2, _mm_or_si128(_mm_shuffle_epi8(b, b2), _mm_shuffle_epi8(c, c2)));
    }
    SwapBgrRowPlain(src + 3 * x, out + 3 * x, width - x);
}

// Four pixels in, twelve bytes out; the four bytes stored past them are rewritten by the next
// step or the plain tail.
VELLICOR_SSSE3_TARGET void PackBgrxRowSsse3(const unsigned char* src, unsigned char* out,
                                            size_t width) {
    const __m128i order =
        _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -128, -128, -128, -128);
    size_t x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(pixels, order));
    }
    PackBgrxRowPlain(src + 4 * x, out + 3 * x, width - x);
}

const bool useSsse3 = CpuHasSsse3();
const RowFunction swapBgr = useSsse3 ? SwapBgrRowSsse3 : SwapBgrRowPlain;
const RowFunction packBgrx = useSsse3 ? PackBgrxRowSsse3 : PackBgrxRowPlain;
#else
const bool useSsse3 = false;
const RowFunction swapBgr = SwapBgrRowPlain;
const RowFunction packBgrx = PackBgrxRowPlain;
#endif

// Blue, green, red (and a fourth byte when step is 4) into red, green, blue.
template <size_t step>
void BgrRowPlain(const unsigned char* src, unsigned char* out, size_t width) {
    for (size_t x = 0; x < width; ++x, src += step, out += 3) {
        const unsigned char b = src[0];
        const unsigned char g = src[1];
        const unsigned char r = src[2];
        out[0] = r;
        out[1] = g;
        out[2] = b;
    }
}

} // namespace

void SwapBgrRowPlain(const unsigned char* src, unsigned char* out, size_t width) {
    BgrRowPlain<3>(src, out, width);
}

void PackBgrxRowPlain(const unsigned char* src, unsigned char* out, size_t width) {
    BgrRowPlain<4>(src, out, width);
}

void SwapBgrRow(const unsigned char* src, unsigned char* out, size_t width) {
    swapBgr(src, out, width);
}

void PackBgrxRow(const unsigned char* src, unsigned char* out, size_t width) {
    packBgrx(src, out, width);
}

bool BmpRowsUseSsse3() {
    return useSsse3;
}
