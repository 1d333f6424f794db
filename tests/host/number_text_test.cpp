/*
 * Checks the number formatter against literal texts and against a slower reference built on exact
 * big-integer decimals. Text runs the formatter, and the tables compare its output with literals
 * at ordinary values, at boundaries and outside the positive finite range. For bulk values, Exact
 * expands a double to all its digits, Reference rounds and lays them out, and the result is
 * compared with Text. Reference has literal checks of its own, since agreement alone would not
 * show that both are right.
 */
#include "scene/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The buffer starts full of 'x', so a formatter that wrote no terminator would leave no zero byte
// for memchr to find.
std::string Text(double value) {
    char text[30];
    std::memset(text, 'x', sizeof text);
    FormatNumberText(value, text);
    EXPECT_NE(std::memchr(text, '\0', sizeof text), nullptr);
    return text;
}

struct Case {
    double value;
    const char* text;
};

TEST(NumberText, ExamplesOfTheRule) {
    const Case cases[] = {
        {0, "0."},
        {1, "1."},
        {256, "256."},
        {60, "60."},
        {59.94, "59.94"},
        {123.456, "123.5"},
        {999.96, "1000."},
        {1000, "1000"},
        {1234.5, "1235"},
        {9999.7, "10000"},
        {10000, "1.e+004"},
        {12345, "1.235e+004"},
        {0.5, "0.5"},
        {0.3125, "0.3125"},
        {0.05, "5.e-002"},
        {0.0042, "4.2e-003"},
        {9.99995, "10."},
        {0.213, "0.213"},
        {0.213 / 1000, "2.13e-004"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.value), c.text) << c.value;
    }
}

TEST(NumberText, BoundariesAndCarries) {
    const double below = -std::numeric_limits<double>::infinity();
    const double above = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // The form follows the exponent before rounding: just below 0.1 stays in exponent form.
        {std::nextafter(0.1, below), "1.e-001"},
        {0.1, "0.1"},
        {std::nextafter(0.1, above), "0.1"},
        {std::nextafter(1.0, below), "1."},
        {std::nextafter(1.0, above), "1."},
        {std::nextafter(10.0, below), "10."},
        {10, "10."},
        {std::nextafter(100.0, below), "100."},
        {100, "100."},
        {std::nextafter(1000.0, below), "1000."},
        {std::nextafter(1000.0, above), "1000"},
        {std::nextafter(9999.5, below), "9999"},
        {9999.5, "10000"},
        {std::nextafter(10000.0, below), "10000"},
        {std::nextafter(10000.0, above), "1.e+004"},
        // Carries through nines, and fives that are not quite halves in binary.
        {1.99995, "2."},
        {9.9995, "9.999"},
        {99.995, "100."},
        {0.99995, "1."},
        {0.099995, "1.e-001"},
        {0.00099995, "1.e-003"},
        {19.995, "20."},
        {0.0400000028, "4.e-002"},
        // The ends of the double range still fit three exponent digits.
        {1e300, "1.e+300"},
        {std::numeric_limits<double>::max(), "1.798e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.941e-324"},
        // Rows of the overlay: texture sizes and float statistics.
        {512, "512."},
        {2, "2."},
        {static_cast<double>(1.0f / 0.0400000028f), "25."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.value), c.text) << c.value;
    }
}

TEST(NumberText, ValuesOutsideTheRuleStayShortAndReadable) {
    EXPECT_EQ(Text(-0.0), "0.");
    EXPECT_EQ(Text(-256), "-256.");
    EXPECT_EQ(Text(-std::numeric_limits<double>::denorm_min()), "-4.941e-324");
    EXPECT_EQ(Text(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Text(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// The exact decimal digits of a positive finite double and the power of ten of its first digit,
// by big-integer arithmetic: value = mantissa * 2^power.
struct ExactDecimal {
    // Starts with a nonzero digit and keeps trailing zeros: 0.5 gives a 5 and 52 zeros, with
    // pointAfter 0.
    std::string digits;
    int pointAfter; // value = 0.digits * 10^pointAfter
};

// The value must be above zero, or limbs stays empty and has no back(). For 0.5 the mantissa is
// 2^52 and the power -53; 53 multiplications by 5 give 5 * 10^52, whose 53 digits less the shift
// of 53 put the point at 0.
ExactDecimal Exact(double value) {
    int power = 0;
    const double fraction = std::frexp(value, &power);
    // The fraction is in [0.5, 1) and has at most 53 significant bits, so scaling by 2^53 gives a
    // whole number and the cast loses nothing.
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    power -= 53;
    // Little-endian base 10^9 limbs.
    std::vector<uint32_t> limbs;
    while (mantissa != 0) {
        limbs.push_back(static_cast<uint32_t>(mantissa % 1000000000u));
        mantissa /= 1000000000u;
    }
    // Carry left after the last limb becomes new top limbs, so the top limb stays nonzero and the
    // digits never start with 0.
    auto multiply = [&limbs](uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs) {
            const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product % 1000000000u);
            carry = product / 1000000000u;
        }
        while (carry != 0) {
            limbs.push_back(static_cast<uint32_t>(carry % 1000000000u));
            carry /= 1000000000u;
        }
    };
    int decimalShift = 0;
    for (int k = 0; k < power; ++k) {
        multiply(2);
    }
    for (int k = 0; k < -power; ++k) {
        multiply(5); // m / 2^n = m * 5^n / 10^n
        --decimalShift;
    }
    // Only the top limb prints without padding. A lower limb of 42 stands for 000000042, and
    // dropping its zeros would shift every digit before it.
    std::string digits = std::to_string(limbs.back());
    for (size_t k = limbs.size() - 1; k-- > 0;) {
        char limb[10];
        std::snprintf(limb, sizeof limb, "%09u", limbs[k]);
        digits += limb;
    }
    return {digits, static_cast<int>(digits.size()) + decimalShift};
}

// The rule written another way: the 17 digits as a whole number, four digits as a scaled
// integer, the point placed by counting from the right.
std::string Reference(double value) {
    if (value == 0) {
        return "0.";
    }
    ExactDecimal exact = Exact(value);
    std::string digits = exact.digits;
    int exponent = exact.pointAfter;
    if (digits.size() > 17) {
        // Round to nearest, ties to even, as an exact expansion does.
        const std::string rest = digits.substr(17);
        digits.resize(17);
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool up =
            rest[0] > '5' || (rest[0] == '5' && !half) || (half && (digits.back() - '0') % 2 == 1);
        if (up) {
            int k = 16;
            while (k >= 0 && digits[k] == '9') {
                digits[k--] = '0';
            }
            // All 17 digits were nines and are now zeros, so the value is the next power of ten: a
            // 1 goes in front, one zero goes, and the exponent rises before the form is chosen.
            if (k < 0) {
                digits = "1" + digits.substr(0, 16);
                ++exponent;
            } else {
                ++digits[k];
            }
        }
    }
    // A whole number such as 2^52 has only 16 digits; the divisor below counts on 17.
    digits.resize(17, '0');
    const int64_t seventeen = std::stoll(digits);
    // Adding half the divisor rounds to four digits with halves going up: 1234.5 gives 1235. Nines
    // can carry to 10000, which has five digits.
    int64_t four = (seventeen + 5000000000000LL) / 10000000000000LL;
    int roundedExponent = exponent;
    const bool carried = four == 10000;
    if (carried) {
        roundedExponent = exponent + 1;
    }
    std::string text;
    // The unrounded exponent picks the form. 999.96 has exponent 3, so one decimal: the carried
    // 10000 splits into 1000 and 0, and the longer whole part needs no correction.
    if (exponent >= 0 && exponent <= 4) {
        const int decimals = 4 - exponent;
        std::string scaled = std::to_string(four);
        // Values below 1 need a zero before the point: 0.5 has 5000 and four decimals, so 05000
        // splits into 0 and 5000.
        while (static_cast<int>(scaled.size()) < decimals + 1) {
            scaled = "0" + scaled;
        }
        text = scaled.substr(0, scaled.size() - decimals);
        if (decimals > 0) {
            text += "." + scaled.substr(scaled.size() - decimals);
        }
    } else {
        // One digit stands before the point here, so 10000 becomes 1000 and roundedExponent takes
        // the extra power. 0.099995 goes from exponent -1 to 0 and prints as 1.e-001.
        if (carried) {
            four = 1000;
        }
        char buffer[40];
        const int power = roundedExponent - 1;
        std::snprintf(buffer, sizeof buffer, "%d.%03de%c%03d", static_cast<int>(four / 1000),
                      static_cast<int>(four % 1000), power >= 0 ? '+' : '-', std::abs(power));
        text = buffer;
    }
    // Zeros go only where there is a point, so 10000 keeps its own, and the loop stops at the
    // point at the latest. The exponent is set aside first, or 1.e+300 would lose its last zeros.
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        const size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        const std::string tail = e == std::string::npos ? "" : text.substr(e);
        while (mantissa.back() == '0') {
            mantissa.pop_back();
        }
        text = mantissa + tail;
    }
    return text;
}

TEST(NumberText, ReferenceAgreesOnTheExamples) {
    EXPECT_EQ(Reference(9.9995), "9.999");
    EXPECT_EQ(Reference(999.96), "1000.");
    EXPECT_EQ(Reference(0.05), "5.e-002");
    EXPECT_EQ(Reference(9999.7), "10000");
    EXPECT_EQ(Reference(0.5), "0.5");
}

TEST(NumberText, AgreesWithAnExactReference) {
    // The standard fixes the engine's sequence but not the distributions', so the values can
    // differ between standard libraries. The hexadecimal value in a failure message identifies the
    // exact double.
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> logarithm(-12.0, 12.0);
    std::uniform_int_distribution<int> digitsPicker(0, 99999);
    std::vector<double> values;
    for (int k = 0; k < 20000; ++k) {
        values.push_back(std::pow(10.0, logarithm(random)));
    }
    // Five-digit decimals and their neighbours, where the fifth digit decides.
    for (int power = -8; power <= 8; ++power) {
        for (int k = 0; k < 300; ++k) {
            // With power 1, a pick of 12345 gives about 1.2345, where the last 5 decides between
            // 1.234 and 1.235. A pick of 0 adds two zeros, skipped below, and the smallest
            // subnormal, which is compared.
            const double value = digitsPicker(random) * std::pow(10.0, power - 5);
            values.push_back(value);
            values.push_back(std::nextafter(value, 0.0));
            values.push_back(std::nextafter(value, 1e300));
        }
    }
    // Single-precision statistics as the overlay sees them.
    std::uniform_real_distribution<float> seconds(1e-5f, 2.0f);
    for (int k = 0; k < 5000; ++k) {
        const float t = seconds(random);
        values.push_back(1.0f / t);
        values.push_back(static_cast<double>(t) * 1000);
    }
    int mismatches = 0;
    for (double value : values) {
        if (value <= 0) {
            continue;
        }
        const std::string expected = Reference(value);
        const std::string actual = Text(value);
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << value << ": " << actual << " != " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, WritesNoMoreThanThirtyCharacters) {
    const double values[] = {std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::denorm_min(), 0.0123456789,
                             -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        // Forty bytes leave room to see writes beyond thirty. Each byte after the terminator must
        // still be 'x': a text of 10 characters leaves 29 of them.
        char text[40];
        std::memset(text, 'x', sizeof text);
        FormatNumberText(value, text);
        EXPECT_LT(std::strlen(text), 30u) << value;
        EXPECT_EQ(std::string(text + std::strlen(text) + 1, 40 - std::strlen(text) - 1),
                  std::string(40 - std::strlen(text) - 1, 'x'));
    }
}

} // namespace
