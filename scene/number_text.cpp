// Our own digits rather than a runtime's _gcvt or printf exponent style: those differ between
// runtimes, and the overlay must read the same everywhere.
#include "scene/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The first five significant digits of a non-zero finite value's 17-digit decimal expansion and
// its exponent E, for the value written as 0.d1 d2 d3 ... times 10 to the E.
struct Expansion {
    int digits[5];
    int exponent;
};

Expansion Expand(double value) {
    // "d.dddddddddddddddde+XX": std::to_chars is exact and the same on every runtime.
    char scientific[40];
    const std::to_chars_result result = std::to_chars(scientific, scientific + sizeof scientific,
                                                      value, std::chars_format::scientific, 16);
    *result.ptr = '\0';
    Expansion expansion = {};
    expansion.digits[0] = scientific[0] - '0';
    for (int k = 1; k < 5; ++k) {
        expansion.digits[k] = scientific[k + 1] - '0';
    }
    const char* exponent = std::strchr(scientific, 'e') + 1;
    const bool negative = *exponent == '-';
    int magnitude = 0;
    for (const char* digit = exponent + 1; *digit != '\0'; ++digit) {
        magnitude = magnitude * 10 + (*digit - '0');
    }
    expansion.exponent = (negative ? -magnitude : magnitude) + 1;
    return expansion;
}

// Rounds half up to d1..d4; d5 becomes 0. A carry past d1 gives 1 0 0 0 0 and a larger exponent.
void RoundToFourDigits(Expansion& expansion) {
    const bool up = expansion.digits[4] >= 5;
    expansion.digits[4] = 0;
    if (!up) {
        return;
    }
    for (int k = 3; k >= 0; --k) {
        if (expansion.digits[k] < 9) {
            ++expansion.digits[k];
            return;
        }
        expansion.digits[k] = 0;
    }
    expansion.digits[0] = 1;
    ++expansion.exponent;
}

char* WriteFixed(const Expansion& rounded, int decimals, char* out) {
    int next = 0;
    if (rounded.exponent == 0) {
        *out++ = '0';
    }
    for (; next < rounded.exponent; ++next) {
        *out++ = static_cast<char>('0' + rounded.digits[next]);
    }
    if (decimals > 0) {
        *out++ = '.';
        for (int k = 0; k < decimals; ++k, ++next) {
            *out++ = static_cast<char>('0' + rounded.digits[next]);
        }
    }
    return out;
}

char* WriteExponent(const Expansion& rounded, char* out) {
    *out++ = static_cast<char>('0' + rounded.digits[0]);
    *out++ = '.';
    for (int k = 1; k < 4; ++k) {
        *out++ = static_cast<char>('0' + rounded.digits[k]);
    }
    *out++ = 'e';
    const int power = rounded.exponent - 1;
    *out++ = power >= 0 ? '+' : '-';
    const int magnitude = power >= 0 ? power : -power;
    *out++ = static_cast<char>('0' + magnitude / 100 % 10);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// Drops the zeros that end the digits after the decimal point (before the "e" in exponent
// form); the point itself stays.
void TrimZeros(char* text, char* end) {
    char* point = std::strchr(text, '.');
    if (point == nullptr || point >= end) {
        return;
    }
    char* exponent = std::strchr(point, 'e');
    char* digitsEnd = exponent != nullptr ? exponent : end;
    char* keep = digitsEnd;
    while (keep > point + 1 && keep[-1] == '0') {
        --keep;
    }
    std::memmove(keep, digitsEnd, static_cast<size_t>(end - digitsEnd) + 1);
}

} // namespace

void FormatNumberText(double value, char* text) {
    char* out = text;
    if (std::isnan(value)) {
        std::memcpy(text, "nan", 4);
        return;
    }
    if (std::signbit(value) && value != 0.0) {
        *out++ = '-';
        value = -value;
    }
    if (std::isinf(value)) {
        std::memcpy(out, "inf", 4);
        return;
    }
    Expansion expansion = {};
    if (value != 0.0) {
        expansion = Expand(value);
    }
    // The form and the count of decimals follow the exponent before rounding.
    const int exponent = expansion.exponent;
    RoundToFourDigits(expansion);
    char* end = exponent >= 0 && exponent <= 4 ? WriteFixed(expansion, 4 - exponent, out)
                                               : WriteExponent(expansion, out);
    *end = '\0';
    TrimZeros(out, end);
}
