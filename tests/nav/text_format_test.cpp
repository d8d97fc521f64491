/*
 * Checks the number formatters against the C library's printf and the text cutter against exact
 * results. Fixed-point formatting is compared on hand-picked edge values, on values at and just
 * below rounding ties, and on random values of two magnitudes. Whole numbers and cut texts use
 * small tables with the expected text written out. No global state is involved, so plain tests
 * without a fixture are enough.
 */
#include "nav/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string printfFixed(double value, int precision, int width, bool zeroPad) {
    char format[16];
    // The format is itself printed first: precision 3, width 5 and zero padding give "%05.3lf". A
    // width of 0 without padding gives "%0.1lf", where the 0 is read as a flag with no width and
    // so changes nothing.
    std::snprintf(format, sizeof format, zeroPad ? "%%0%d.%dlf" : "%%%d.%dlf", width, precision);
    // Large enough for the longest edge value: 1e300 has 301 digits before the point, plus up to
    // five decimals.
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The texts are defined by printf formats; the fast formatter must agree with the C
// library on every value, halfway cases and signs included.
TEST(TextFormat, FixedFormatsEqualPrintf) {
    struct Row {
        const char* legend;
        int precision;
        int width;
        bool zeroPad;
    };
    const Row formats[] = {
        {"%.0lf", 0, 0, false},  {"%.1lf", 1, 0, false},  {"%3.1lf", 1, 3, false},
        {"%05.3lf", 3, 5, true}, {"%04.1lf", 1, 4, true}, {"%3.5lf", 5, 3, false},
        {"%5.4lf", 4, 5, false}, {"%3.0f", 0, 3, false},
    };
    const double edges[] = {0.0,
                            -0.0,
                            0.5,
                            1.5,
                            2.5,
                            -2.5,
                            0.05,
                            0.15,
                            0.25,
                            99.95,
                            999.5,
                            1e9,
                            -1e-9,
                            123.4,
                            359.6,
                            50.0,
                            1.25,
                            -0.12316666666666666,
                            51.50833333333333,
                            1e300,
                            0.0005,
                            0.0015,
                            12.345};
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> any(-5000.0, 5000.0);
    for (const Row& row : formats) {
        SCOPED_TRACE(row.legend);
        for (const double value : edges) {
            std::string text;
            formatFixed(text, value, row.precision, row.width, row.zeroPad);
            EXPECT_EQ(text, printfFixed(value, row.precision, row.width, row.zeroPad)) << value;
        }
        // Values a hair from halfway cases decide the rounding the hard way.
        for (int i = 0; i < 20000; ++i) {
            // Builds a tie for the given precision: with one decimal, 12 + 0.5 divided by 10 is
            // 1.25. Odd rounds take the next double towards zero, which must not be rounded up by
            // mistake.
            const double halfway =
                (static_cast<double>(random() % 2000000) + 0.5) / std::pow(10.0, row.precision);
            const double value = i % 2 == 0 ? halfway : std::nextafter(halfway, 0.0);
            std::string text;
            formatFixed(text, value, row.precision, row.width, row.zeroPad);
            // ASSERT rather than EXPECT stops at the first mismatch instead of reporting up to
            // 20000 of them.
            ASSERT_EQ(text, printfFixed(value, row.precision, row.width, row.zeroPad)) << value;
        }
        for (int i = 0; i < 20000; ++i) {
            // Dividing by 4096 brings the range down to about 1.22 either side of zero, so small
            // values are covered as well as thousands.
            const double value = i % 2 == 0 ? any(random) : any(random) / 4096.0;
            std::string text;
            formatFixed(text, value, row.precision, row.width, row.zeroPad);
            ASSERT_EQ(text, printfFixed(value, row.precision, row.width, row.zeroPad)) << value;
        }
    }
}

TEST(TextFormat, WholeNumbersEqualPrintf) {
    struct Row {
        const char* legend;
        int64_t value;
        int width;
        bool zeroPad;
        const char* text;  // exact
    };
    // The width is a minimum and the sign counts towards it: -5 in six places has four zeros,
    // while 123 in two places is not cut.
    const Row rows[] = {
        {"%02d", 5, 2, true, "05"},        {"%02d", 123, 2, true, "123"},
        {"%06d", 1234, 6, true, "001234"}, {"%06d", -5, 6, true, "-00005"},
        {"%05i", 8845, 5, true, "08845"},  {"%d", -2147483648LL, 0, false, "-2147483648"},
        {"%3d", 7, 3, false, "  7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        std::string text;
        formatInt(text, row.value, row.width, row.zeroPad);
        EXPECT_EQ(text, row.text);
    }
}

TEST(TextFormat, CapacitiesCountCharactersNotBytes) {
    struct Row {
        const char* legend;
        std::string text;
        std::size_t capacity;
        std::string cut;  // exact
    };
    // The degree sign takes two bytes in UTF-8. In the third row a capacity of 2 keeps "5" and one
    // whole sign, three bytes; counting bytes would split the sign and leave invalid text.
    const Row rows[] = {
        {"fits", "51\u00B0 30'", 14, "51\u00B0 30'"},
        {"the degree sign is one character", "51\u00B0 30'", 3, "51\u00B0"},
        {"never inside a character", "5\u00B0\u00B0", 2, "5\u00B0"},
        {"nothing", "abc", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        std::string out;
        assignCut(out, row.text, row.capacity);
        EXPECT_EQ(out, row.cut);
        EXPECT_LE(characterCount(out), row.capacity);
    }
}

}  // namespace
