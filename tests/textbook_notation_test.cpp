// The textbook's notation in both character sets, and the primitives of the JSON object.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/big_integer.hpp"
#include "support/harness.hpp"
#include "writers/json_output.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {
namespace {

// Coefficients are listed from the highest power down, and the degree is their number less one:
// poly({2, -1}) has degree 1 and stands for 2x - 1. Zeros for missing powers must be written out,
// and the list needs at least one entry, since an empty one would give degree -1.
polynomial poly(std::initializer_list<std::int64_t> coefficients) {
    polynomial p;
    p.degree = static_cast<std::int32_t>(coefficients.size()) - 1;
    std::size_t i = 0;
    for (const std::int64_t c : coefficients) {
        p.coefficients[i++] = c;
    }
    return p;
}

// What `write` writes on a console of the given character set.
std::string written_in(bool utf8, const std::function<void(console&, notation)>& write) {
    // The terminal collects what the console sends, so it is declared first and outlives the
    // console made from it.
    testing::fake_terminal terminal;
    console con = terminal.make(false, utf8);
    // The notation is taken from the console itself, so one callback can run unchanged for both
    // character sets.
    write(con, notation_of(con));
    // Output waits in the console's buffer. Without this flush the string returned below could
    // lack part or all of the text.
    flush_output(con);
    return terminal.output;
}

// One row of the table: `name` becomes the last part of the test's name, and `write` runs once on
// each kind of console, to be compared byte for byte with `ascii` and `unicode`.
struct notation_case {
    const char* name;
    std::function<void(console&, notation)> write;
    std::string ascii;
    std::string unicode;
};

// Factors are passed as pointers to polynomials, so these need addresses that stay valid while a
// product is written. At namespace scope they do, and the lambdas below can use them without a
// capture.
const polynomial x = poly({1, 0});
const polynomial x_squared = poly({1, 0, 0});
const polynomial x_minus_1 = poly({1, -1});
const polynomial two_x_minus_1 = poly({2, -1});
const polynomial three_x_minus_1 = poly({3, -1});
const polynomial x2_plus_1 = poly({1, 0, 1});

// The expected Unicode text is spelled in UTF-8 bytes. Many literals are cut in two after an
// escape because a hexadecimal escape takes in every hex digit that follows: "\x9A" directly
// before a 2 would be read as the single escape \x9A2. Keep the cuts when changing a case.
std::vector<notation_case> notation_cases() {
    return {
        {"PolynomialSignsAndOnes",
         [](console& c, notation s) {
             write_polynomial(c, s, poly({2, -1, 2, -1}));
         },
         "2x^3 - x^2 + 2x - 1", "2x\xC2\xB3 - x\xC2\xB2 + 2x - 1"},
        {"LeadingMinusAndMissingTerms",
         [](console& c, notation s) {
             write_polynomial(c, s, poly({-1, 0, 0, 0, 1}));
         },
         "-x^4 + 1", "-x\xE2\x81\xB4 + 1"},
        {"LinearAndConstant",
         [](console& c, notation s) {
             write_polynomial(c, s, poly({-3, 0}));
         },
         "-3x", "-3x"},
        {"ConstantAlone", [](console& c, notation s) { write_polynomial(c, s, poly({-7})); }, "-7", "-7"},
        {"EveryDigitAsSuperscript",
         [](console& c, notation s) {
             // Filled by index instead of through poly, as only three of its twenty coefficients
             // are not 0. Index k holds the power 19 - k, so index 9 is x^10. The exponents 19,
             // 10, 2345 and 678 together use each digit from 0 to 9.
             polynomial p;
             p.degree = 19;
             p.coefficients[0] = 1;
             p.coefficients[9] = -1; // x^10
             p.coefficients[19] = 5;
             write_polynomial(c, s, p);
             write_ascii(c, " ");
             write_power(c, s, 2345);
             write_power(c, s, 678);
         },
         "x^19 - x^10 + 5 ^2345^678",
         "x\xC2\xB9\xE2\x81\xB9 - x\xC2\xB9\xE2\x81\xB0 + 5 "
         "\xC2\xB2\xC2\xB3\xE2\x81\xB4\xE2\x81\xB5\xE2\x81\xB6\xE2\x81\xB7"
         "\xE2\x81\xB8"},
        {"Coefficients64Bits",
         [](console& c, notation s) {
             // Both ends of the symmetric 64-bit range. The second coefficient is -(2^63 - 1), so
             // after its sign is turned into the " - " between the terms, the same nineteen digits
             // remain as in the first.
             write_polynomial(c, s, poly({INT64_MAX, INT64_MIN + 1}));
         },
         "9223372036854775807x - 9223372036854775807", "9223372036854775807x - 9223372036854775807"},
        {"Monomials",
         [](console& c, notation s) {
             // A coefficient of 1 or -1 leaves only its sign before a power of x, but at power 0
             // there is no x to carry it and the 1 must be written: hence "-x^2" but "-1".
             write_monomial(c, s, 1, 1);
             write_ascii(c, " ");
             write_monomial(c, s, -1, 2);
             write_ascii(c, " ");
             write_monomial(c, s, 2, 3);
             write_ascii(c, " ");
             write_monomial(c, s, -1, 0);
         },
         "x -x^2 2x^3 -1", "x -x\xC2\xB2 2x\xC2\xB3 -1"},
        {"ConstantFirstThenPowersOfX",
         [](console& c, notation s) {
             // A power of x needs no brackets and joins the constant, giving 2x^2, while the
             // factor with two terms is bracketed.
             const std::vector<factor_power> f = {{&x, 2}, {&three_x_minus_1, 1}};
             write_product(c, s, 2, f);
         },
         "2x^2(3x - 1)", "2x\xC2\xB2(3x - 1)"},
        {"RepeatedFactorsAsPowers",
         [](console& c, notation s) {
             const std::vector<factor_power> f = {{&x_minus_1, 2}, {&x2_plus_1, 3}};
             // A constant of -1 in front of factors shrinks to a bare minus sign.
             write_product(c, s, -1, f);
         },
         "-(x - 1)^2(x^2 + 1)^3", "-(x - 1)\xC2\xB2(x\xC2\xB2 + 1)\xC2\xB3"},
        {"OneFactorAloneHasNoBrackets",
         [](console& c, notation s) {
             // Brackets depend on what surrounds the factor: alone, with constant 1 and exponent
             // 1, it is written plainly; a constant of 3 brings them back. With no factors, the
             // constant is the whole product.
             const std::vector<factor_power> f = {{&x2_plus_1, 1}};
             write_product(c, s, 1, f);
             write_ascii(c, " ");
             write_product(c, s, 3, f);
             write_ascii(c, " ");
             write_product(c, s, -5, {});
         },
         "x^2 + 1 3(x^2 + 1) -5", "x\xC2\xB2 + 1 3(x\xC2\xB2 + 1) -5"},
        {"PowerOfAPowerOfX",
         [](console& c, notation s) {
             // The factor is itself a power of x, so the exponents multiply: x^2 taken 3 times is
             // written x^6, not (x^2)^3.
             const std::vector<factor_power> f = {{&x_squared, 3}, {&two_x_minus_1, 1}};
             write_product(c, s, 1, f);
         },
         "x^6(2x - 1)", "x\xE2\x81\xB6(2x - 1)"},
        {"Fractions",
         [](console& c, notation) {
             write_fraction(c, {1, 2});
             write_ascii(c, " ");
             // A denominator of 1 is left out, so -3/1 reads as an integer.
             write_fraction(c, {-3, 1});
             write_ascii(c, " ");
             write_fraction(c, {-7, 12});
         },
         "1/2 -3 -7/12", "1/2 -3 -7/12"},
        {"SurdsReduced",
         [](console& c, notation s) {
             // The arguments are the rational part, the factor outside the root, the radicand, the
             // denominator and the sign of the root: -3, 4, 7, 5, -1 gives (-3 - 4sqrt(7))/5. A
             // rational part of 0 disappears, and with it the brackets over a denominator, as in
             // sqrt(5)/2.
             write_surd(c, s, 1, 1, 2, 1, -1);
             write_ascii(c, ", ");
             write_surd(c, s, 1, 1, 5, 2, 1);
             write_ascii(c, ", ");
             write_surd(c, s, 0, 2, 3, 1, -1);
             write_ascii(c, ", ");
             write_surd(c, s, 0, 1, 5, 2, 1);
             write_ascii(c, ", ");
             write_surd(c, s, -3, 4, 7, 5, -1);
         },
         "1 - sqrt(2), (1 + sqrt(5))/2, -2sqrt(3), sqrt(5)/2, (-3 - 4sqrt(7))/5",
         "1 - \xE2\x88\x9A"
         "2, (1 + \xE2\x88\x9A"
         "5)/2, -2\xE2\x88\x9A"
         "3, \xE2\x88\x9A"
         "5/2, (-3 - 4\xE2\x88\x9A"
         "7)/5"},
        {"RadicandPast64Bits",
         [](console& c, notation s) { write_surd(c, s, 0, 1, (static_cast<int128>(1) << 100) + 7, 1, 1); },
         "sqrt(1267650600228229401496703205383)",
         "\xE2\x88\x9A"
         "1267650600228229401496703205383"},
        {"Int128Extremes",
         [](console& c, notation) {
             // 2^127 does not fit in the signed type, so the shift and the subtraction are done
             // unsigned and only 2^127 - 1 is converted. The minimum is then reached as -top - 1,
             // because negating +2^127 is not possible.
             const int128 top = static_cast<int128>((static_cast<uint128>(1) << 127) - 1);
             write_int128(c, top);
             write_ascii(c, " ");
             write_int128(c, -top - 1);
             write_ascii(c, " ");
             // 10^38 is still below 2^127. Cut into pieces of 19 digits it is 1, 0 and 0, so two
             // whole pieces of zeros must be written in full.
             write_int128(c, static_cast<int128>(10000000000000000000u) * 10000000000000000000u);
         },
         "170141183460469231731687303715884105727 -170141183460469231731687303715884105728 "
         "100000000000000000000000000000000000000",
         "170141183460469231731687303715884105727 -170141183460469231731687303715884105728 "
         "100000000000000000000000000000000000000"},
        {"Int128PastSixtyFourBits",
         [](console& c, notation) {
             // Each piece of 19 digits after the first that is not 0, and only those, padded.
             constexpr int128 ten_to_19 = static_cast<int128>(10000000000000000000u);
             // Values on both sides of the places where the number of pieces changes: 10^19 - 1 is
             // one full piece, while 10^19 + 5 is a 1 followed by a 5 padded to 19 digits. A
             // missing pad would print 15. The powers 2^63 and 2^64 lie just past the signed and
             // unsigned 64-bit ranges.
             for (const int128 v :
                  {static_cast<int128>(1) << 63, ten_to_19 - 1, ten_to_19, ten_to_19 + 5, static_cast<int128>(1) << 64,
                   -(static_cast<int128>(1) << 63) - 1, ten_to_19 * ten_to_19 - 1, ten_to_19 * 7 + 3}) {
                 write_int128(c, v);
                 write_ascii(c, " ");
             }
         },
         "9223372036854775808 9999999999999999999 10000000000000000000 10000000000000000005 "
         "18446744073709551616 -9223372036854775809 99999999999999999999999999999999999999 "
         "70000000000000000003 ",
         "9223372036854775808 9999999999999999999 10000000000000000000 10000000000000000005 "
         "18446744073709551616 -9223372036854775809 99999999999999999999999999999999999999 "
         "70000000000000000003 "},
        {"ApproximateValues",
         [](console& c, notation s) {
             write_approximately(c, s);
             write_ascii(c, " ");
             // The value is the integer times ten to the last argument, so 125992 and -5 give
             // 1,25992, with the decimal comma. Zeros that belong to the digits are kept: -100000
             // and -6 give -0,100000.
             write_decimal(c, s, 125992, -5);
             write_ascii(c, " ");
             write_decimal(c, s, -123457, -7);
             write_ascii(c, " ");
             // A positive exponent means the last digits are not known as units, and the power
             // form is used: 123457 * 10^1 has six digits, so the power is 1 + 5 = 6. With
             // exponent 0, as in 999999 below, the integer is written as it is.
             write_decimal(c, s, 123457, 1);
             write_ascii(c, " ");
             write_decimal(c, s, -100000, -6);
             write_ascii(c, " ");
             write_decimal(c, s, 999999, 0);
             write_ascii(c, " ");
             write_decimal(c, s, -214748, 4);
         },
         "~ 1,25992 -0,0123457 1,23457*10^6 -0,100000 999999 -2,14748*10^9",
         "\xE2\x89\x88 1,25992 -0,0123457 1,23457\xC2\xB7"
         "10\xE2\x81\xB6 -0,100000 999999 -2,14748\xC2\xB7"
         "10\xE2\x81\xB9"},
        {"RootsOfEveryIndex",
         [](console& c, notation s) {
             // Writes one root and a space, with the fields set by name so that the calls below
             // stay short. In Unicode the indices 2, 3 and 4 have signs of their own; the others
             // put a superscript index before the square root sign. In ASCII all but the square
             // root become powers such as 2^(1/3).
             const auto root = [&](std::int32_t index, std::int64_t outside, int128 radicand,
                                   std::int64_t denominator) {
                 nth_root r;
                 r.index = index;
                 r.outside = outside;
                 r.radicand = radicand;
                 r.denominator = denominator;
                 write_nth_root(c, s, r);
                 write_ascii(c, " ");
             };
             root(2, 1, 3, 1);
             root(3, 1, 2, 1);
             root(4, 1, 2, 1);
             root(5, 1, 3, 1);
             root(19, 1, 7, 1);
             root(3, 2, 3, 1);
             root(3, 1, 12, 2);
             // A radicand of 1 makes the root vanish, leaving the plain fraction 3/2.
             root(3, 3, 1, 2);
             // A nested root is written in pieces. The last argument says whether the radicand is
             // compound and so needs brackets in Unicode too. Each start needs an end with the
             // same index and flag, inner root first, since the end writes the closing bracket
             // and, for an ASCII cube root, the exponent.
             write_root_start(c, s, 2, true);
             write_ascii(c, "2 - ");
             write_root_start(c, s, 2, false);
             write_ascii(c, "3");
             write_root_end(c, s, 2, false);
             write_root_end(c, s, 2, true);
             write_ascii(c, " ");
             write_root_start(c, s, 3, true);
             write_ascii(c, "1/2");
             write_root_end(c, s, 3, true);
         },
         "sqrt(3) 2^(1/3) 2^(1/4) 3^(1/5) 7^(1/19) 2*3^(1/3) 12^(1/3)/2 3/2 sqrt(2 - sqrt(3)) (1/2)^(1/3)",
         "\xE2\x88\x9A"
         "3 \xE2\x88\x9B"
         "2 \xE2\x88\x9C"
         "2 \xE2\x81\xB5\xE2\x88\x9A"
         "3 \xC2\xB9\xE2\x81\xB9\xE2\x88\x9A"
         "7 2\xE2\x88\x9B"
         "3 \xE2\x88\x9B"
         "12/2 3/2 \xE2\x88\x9A(2 - \xE2\x88\x9A"
         "3) \xE2\x88\x9B(1/2)"},
        {"DeltaPlusMinusAndSubscripts",
         [](console& c, notation s) {
             write_delta(c, s);
             write_ascii(c, " ");
             write_plus_minus(c, s);
             write_ascii(c, " x");
             write_subscript(c, s, 1);
             write_ascii(c, " x");
             // An index of two digits takes two subscript characters in Unicode; ASCII simply sets
             // the digits after the x.
             write_subscript(c, s, 19);
         },
         "Delta +- x1 x19", "\xCE\x94 \xC2\xB1 x\xE2\x82\x81 x\xE2\x82\x81\xE2\x82\x89"},
        {"ApproximateValuesOfMoreDigits",
         [](console& c, notation s) {
             write_decimal(c, s, 124999999, -9);
             write_ascii(c, " ");
             write_decimal(c, s, -1062935070411054333, -18);
             write_ascii(c, " ");
             // These 22 digits do not fit in 64 bits, so the number is built as a big integer. The
             // power is the exponent 5 plus the 21 digits after the comma, 26.
             write_decimal(c, s, big_integer(1234567890123456789) * 1000 + 123, 5);
         },
         "0,124999999 -1,062935070411054333 1,234567890123456789123*10^26",
         "0,124999999 -1,062935070411054333 1,234567890123456789123\xC2\xB7"
         "10\xC2\xB2\xE2\x81\xB6"},
        {"BigIntegers",
         [](console& c, notation) {
             // -2^200, far past 128 bits, checks the sign and the inner digits; the 0 after it
             // checks that a value without significant digits still writes one.
             write_big_integer(c, shifted_left(big_integer(-1), 200));
             write_ascii(c, " ");
             write_big_integer(c, big_integer(0));
         },
         "-1606938044258990275541962092341162602522202993782792835301376 0",
         "-1606938044258990275541962092341162602522202993782792835301376 0"},
    };
}

// Gives each row of the table a test of its own, so a failure names the case and the other rows
// still run.
class Notation : public ::testing::TestWithParam<notation_case> {};

// EXPECT rather than ASSERT: a wrong ASCII text does not hide the result for Unicode.
TEST_P(Notation, WritesBothCharacterSets) {
    EXPECT_EQ(written_in(false, GetParam().write), GetParam().ascii);
    EXPECT_EQ(written_in(true, GetParam().write), GetParam().unicode);
}

// The case's name replaces the default number in the test's name. GoogleTest requires these names
// to be unique and made of letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Textbook, Notation, ::testing::ValuesIn(notation_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// JSON, by what a console writes for a json_writer's calls.
std::string json_of(const std::function<void(json_writer&)>& write, bool utf8_console = false) {
    // Goes through written_in for the flush and the captured text; the notation is ignored because
    // the JSON writer works on the console directly.
    return written_in(utf8_console, [&](console& con, notation) {
        json_writer json = make_json_writer(con);
        write(json);
    });
}

// No call here asks for a comma or a colon: the writer must place them from what came before. The
// empty array and object, a value after a closed container and a key after a closed array are the
// places where that is easiest to get wrong.
TEST(Json, CommasKeysAndNesting) {
    const std::string text = json_of([](json_writer& j) {
        begin_object(j);
        write_key(j, "a");
        begin_array(j);
        end_array(j);
        write_key(j, "b");
        begin_array(j);
        write_number(j, std::int64_t{1});
        begin_object(j);
        end_object(j);
        write_null(j);
        write_boolean(j, true);
        write_boolean(j, false);
        end_array(j);
        write_key(j, "c");
        begin_object(j);
        write_key(j, "d");
        // A polynomial becomes an array of strings from the highest power down, with the 0 of the
        // missing power kept so that positions still give the powers.
        write_polynomial(j, poly({2, 0, -1}));
        end_object(j);
        end_object(j);
    });
    EXPECT_EQ(text, R"({"a":[],"b":[1,{},null,true,false],"c":{"d":["2","0","-1"]}})");
}

TEST(Json, StringsEscapedAndLatin1AsUtf8WhateverTheLocale) {
    // The same bytes are expected from both consoles: JSON text does not follow the console's
    // character set.
    for (const bool utf8 : {false, true}) {
        const std::string text = json_of(
            [](json_writer& j) {
                begin_array(j);
                write_string(j, "non \xE8 \"x\" \\ a\nb\tc\x01\x1F\x7F fine");
                write_string(j, "");
                // The content is produced by a console writer inside the quotes. The default
                // notation gives "sqrt" in ASCII, even when the console is UTF-8.
                write_string_by(j, [](console& con) { write_surd(con, notation{}, 1, 1, 2, 1, -1); });
                end_array(j);
            },
            utf8);
        EXPECT_EQ(text, "[\"non \xC3\xA8 \\\"x\\\" \\\\ a\\nb\\tc\\u0001\\u001f\\u007f fine\",\"\",\"1 - sqrt(2)\"]");
    }
}

TEST(Json, IntegersAsExactDecimalStrings) {
    const std::string text = json_of([](json_writer& j) {
        begin_array(j);
        // The magnitude 2^63 has no positive 64-bit counterpart, so a writer that negated first
        // would fail here. Decimal strings are quoted, unlike the write_number call below.
        write_decimal_string(j, INT64_MIN);
        write_decimal_string(j, std::int64_t{9007199254740993}); // 2^53 + 1: no double holds it
        write_decimal_string(j, shifted_left(big_integer(3), 100));
        write_number(j, std::int64_t{-42});
        end_array(j);
    });
    EXPECT_EQ(text, R"(["-9223372036854775808","9007199254740993","3802951800684688204490109616128",-42])");
}

TEST(Json, NumbersReadBackExactlyAndNonFiniteAsNull) {
    const std::vector<double> values = {1.2599210498948732, -0.5, 1e-300, 2.5e15, 0.1, -0.0};
    for (const double v : values) {
        const std::string text = json_of([v](json_writer& j) { write_number(j, v); });
        // Compared as doubles, so the text may take any form that reads back to the same value;
        // the line after restricts it to the characters of a JSON number.
        EXPECT_EQ(std::stod(text), v) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789.-e+"), std::string::npos) << text;
    }
    // From here the exact form counts. Plain digits are used for 123456789012345680000 and
    // 0.000001, the exponent form for 1e21 and 1.5e-7, so both changes of form are pinned.
    // Infinity and NaN have no JSON number and become null.
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, 0.1); }), "0.1");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, 1e21); }), "1e21");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, 123456789012345680000.0); }), "123456789012345680000");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, 0.000001); }), "0.000001");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, 1.5e-7); }), "1.5e-7");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, 5e-324); }), "5e-324");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, std::numeric_limits<double>::infinity()); }), "null");
    EXPECT_EQ(json_of([](json_writer& j) { write_number(j, std::nan("")); }), "null");
}

// The significant digits of a number's text: "1.25e-7" and "0.000000125" both give "125".
std::string significant_digits(const std::string& text) {
    std::string digits;
    // Without an 'e', find gives npos and substr takes the whole text. Signs and points are
    // skipped, and zeros are dropped until the first other digit; the loop below drops those at
    // the end. A zero value therefore yields an empty string.
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
            digits += c;
        }
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return digits;
}

// The numbers are written by exact integer arithmetic, the same on every platform (the web
// build's C++ library has no conversion of a double to text): on random doubles of every
// magnitude, each reads back exactly and has the digits of the library's shortest conversion.
TEST(Json, NumbersAreTheShortestThatReadBack) {
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937_64 random(4099);
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        if (i % 2 == 0) {
            // Random bits spread the values over all exponents, both signs and the subnormals;
            // patterns that are infinite or NaN are passed over.
            v = std::bit_cast<double>(random());
            if (!std::isfinite(v)) {
                continue;
            }
        } else {
            // The other half are integers of up to 53 bits scaled by 2^-120 to 2^19, so moderate
            // magnitudes are well represented, which random bit patterns seldom give.
            v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 120);
        }
        const std::string text = json_of([v](json_writer& j) { write_number(j, v); });
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text; // stod refuses a subnormal
        std::array<char, 40> shortest;
        const char* const end = std::to_chars(shortest.begin(), shortest.end(), v, std::chars_format::scientific).ptr;
        // Only digits are compared, since to_chars is asked for scientific form and the writer may
        // choose plain form. A wrong power of ten would pass here but is caught by the read-back
        // above.
        ASSERT_EQ(significant_digits(text),
                  significant_digits(std::string(shortest.data(), static_cast<std::size_t>(end - shortest.data()))))
            << text;
    }
}

// A value written again by copying its bytes, while the buffer holds them and has the room for
// them; otherwise nothing.
TEST(Json, AValueCopiedWhileTheBufferHoldsIt) {
    // The exact bytes the calls below must write, with the Latin-1 E8 already as two UTF-8 bytes,
    // so that its size can be used to compute the room.
    const std::string object = "{\"valore\":0.1,\"testo\":\"x = \xC3\xA8\"}";
    const std::size_t room = console{}.out_buffer.size();
    // "[" object ",\"" between "\"," object: the last byte of the copy at the buffer's end.
    const std::size_t largest = room - 2 * object.size() - 5;
    for (const bool immediate : {false, true}) {
        // Nothing between, a little, the exact fit, one byte too many, and enough to push the
        // first object out of the buffer before the copy is asked for.
        for (const std::size_t between : {std::size_t{0}, std::size_t{100}, largest, largest + 1, 3 * room}) {
            testing::fake_terminal terminal;
            console con = terminal.make(immediate, false);
            json_writer json = make_json_writer(con);
            begin_array(json);
            // Taken after the opening bracket, and `to` right after the object's closing brace, so
            // the range holds the value alone. The comma before the copy is not part of it and has
            // to come from copy_value.
            const std::uint64_t from = output_position(con);
            begin_object(json);
            write_key(json, "valore");
            write_number(json, 0.1);
            write_key(json, "testo");
            write_string(json, "x = \xE8");
            end_object(json);
            const std::uint64_t to = output_position(con);
            write_string(json, std::string(between, 'y'));
            const bool copied = copy_value(json, from, to);
            // With immediate output no copy is expected at any length; otherwise the limit is
            // exactly `largest`.
            EXPECT_EQ(copied, !immediate && between <= largest) << between;
            // A refused copy must leave neither bytes nor a comma behind. The null then takes its
            // place in the array, and the comparison below would show a stray comma.
            if (!copied) {
                write_null(json);
            }
            end_array(json);
            flush_output(con);
            EXPECT_EQ(terminal.output,
                      "[" + object + ",\"" + std::string(between, 'y') + "\"," + (copied ? object : "null") + "]");
        }
    }
}

// Only the first `size` bytes count; what lies after them in the array is not compared. The
// exponents must agree too, as equal digits can stand for different values.
bool same_digits(const decimal_digits& a, const decimal_digits& b) {
    return std::string_view(a.bytes.data(), a.size) == std::string_view(b.bytes.data(), b.size) &&
           a.exponent == b.exponent;
}

// For failure messages: the raw digits with their exponent, not the form in which the number is
// written.
std::string shown(const decimal_digits& d) {
    return std::string(d.bytes.data(), d.size) + "e" + std::to_string(d.exponent);
}

// The search in 128-bit integers against the one in big integers it stands for: the same digits
// whenever it answers, and an answer for every double from 10^-5 to 10^21 (the approximate
// solutions' values), on the edge cases and on millions of random doubles.
TEST(Json, ShortestDigitsIn128BitsAreThoseOfTheBigIntegers) {
    // Picked edges: the smallest subnormals, both sides of the smallest normal double, the largest
    // double, integers around 2^53, and powers of ten, some of which, such as 1e23, have no exact
    // double.
    std::vector<double> values = {5e-324,
                                  1e-323,
                                  2.2250738585072009e-308,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  0.1,
                                  0.2,
                                  0.3,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e21,
                                  1e22,
                                  1e23,
                                  9.999999999999999e22,
                                  1e-7,
                                  1e-6,
                                  1e-5,
                                  1.5e-7,
                                  123456789012345680000.0,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  9007199254740993.0,
                                  1e15,
                                  1e16,
                                  1e17,
                                  4.35,
                                  0.3000000000000000444,
                                  5e-5,
                                  9.5,
                                  0.95,
                                  1.2599210498948732};
    // From the smallest subnormal to the largest power of two a double holds, each with the double
    // just below it. For normal powers the gap below is half the gap above, so the interval that
    // rounds to the value is lopsided.
    for (int e = -1074; e <= 1023; ++e) { // the powers of two, whose lower neighbour is nearer
        values.push_back(std::ldexp(1.0, e));
        values.push_back(std::nextafter(std::ldexp(1.0, e), 0.0));
    }
    for (std::int64_t n = 1; n <= 100000; n = n * 3 + 1) { // integers, and their neighbours
        values.push_back(static_cast<double>(n));
        values.push_back(std::nextafter(static_cast<double>(n), 0.0));
        values.push_back(static_cast<double>(n) / 1000);
    }
    std::mt19937_64 random(4201);
    for (int i = 0; i < 2000000; ++i) {
        if (i % 16 == 0) { // any finite double
            // Clearing the top bit makes the value positive, as the digit searches take
            // magnitudes; the test below then drops zero, infinity and NaN.
            const double v = std::bit_cast<double>(random() & ~(std::uint64_t{1} << 63));
            if (std::isfinite(v) && v > 0) {
                values.push_back(v);
            }
        } else { // from 2^-20 to 2^75, where the 128-bit search answers
            // The shift leaves 53 bits, and setting bit 52 gives a full significand of at least
            // 2^52. Scaled by 2^-72 at the lowest, that starts the range at 2^-20.
            values.push_back(std::ldexp(static_cast<double>((random() >> 11) | (std::uint64_t{1} << 52)),
                                        static_cast<int>(random() % 96) - 72));
        }
    }
    std::size_t answered = 0;
    for (const double v : values) {
        if (v == 0) {
            continue; // nextafter(5e-324, 0): write_number writes 0 itself
        }
        decimal_digits fast;
        if (!shortest_digits_in_128_bits(v, fast)) {
            // The fast search may decline, but not between 10^-5 and 10^21; outside that range a
            // refusal is accepted and the value is skipped.
            ASSERT_FALSE(v >= 1e-5 && v <= 1e21) << "no answer in 128 bits for " << v;
            continue;
        }
        ++answered;
        const decimal_digits reference = shortest_digits_by_big_integers(v);
        ASSERT_TRUE(same_digits(fast, reference)) << shown(fast) << " against " << shown(reference);
        // The public entry point is held to the same reference, for the values that the fast
        // search answers.
        ASSERT_TRUE(same_digits(shortest_digits(v), reference));
    }
    // Guards the loop itself: a search that declined too often would leave little compared.
    // Fifteen in sixteen of the random values are drawn from the range it should answer, so nine
    // tenths is within reach.
    EXPECT_GT(answered, values.size() * 9 / 10);
}

// Every 64-bit value's decimal string, from its digits without a big integer's division.
TEST(Json, DigitsOfA64BitValueAreItsDecimal) {
    std::mt19937_64 random(4441);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 63 bits gives numbers of all lengths, where unshifted ones would nearly
        // all have 19 digits.
        const auto v = static_cast<std::int64_t>(random() >> (random() % 64)) * (i % 2 == 0 ? 1 : -1);
        EXPECT_EQ(digits_of(big_integer(v)).view(), std::to_string(v));
    }
    // The borders of the 64-bit range, where a shortcut for small values must hand over correctly:
    // 2^63 is the first positive value that does not fit, while -2^63 still does, even when
    // reached by negating a big integer.
    EXPECT_EQ(digits_of(big_integer(INT64_MIN)).view(), "-9223372036854775808");
    EXPECT_EQ(digits_of(shifted_left(big_integer(1), 64)).view(), "18446744073709551616");
    EXPECT_EQ(digits_of(-shifted_left(big_integer(1), 63)).view(), "-9223372036854775808");
    EXPECT_EQ(digits_of(shifted_left(big_integer(1), 63)).view(), "9223372036854775808");
}

// A remainder of a search written from its stored pieces as write_big_ratio writes it from its
// big integers.
TEST(Json, StoredRatiosAsTheirBigIntegersAreWritten) {
    std::mt19937_64 random(4327);
    for (int i = 0; i < 4000; ++i) {
        const int bits = static_cast<int>(random() % 760);
        big_integer top = big_integer(static_cast<std::int64_t>(random() >> 1));
        // Shifting left by up to 759 bits and back by up to 63 varies both the length of the
        // numerator and its low bits.
        top = shifted_right(shifted_left(top, bits), static_cast<int>(random() % 64));
        top = random() % 2 == 0 ? top : -top;
        big_integer bottom =
            i % 3 == 0 ? big_integer(1) : big_integer(static_cast<std::int64_t>(random() >> (random() % 63)));
        bottom = i % 7 == 0 ? shifted_left(bottom, 70) : bottom;
        // The random shift can leave 0, which cannot be a denominator.
        bottom = bottom.is_zero() ? big_integer(1) : bottom;
        top = i % 13 == 0 ? shifted_left(top, 780) : top; // past what a step stores
        // Every eleventh numerator is replaced by -1, 0 or 1, the values most likely to be written
        // in a special way.
        const stored_integer n = store(i % 11 == 0 ? big_integer(static_cast<std::int64_t>(i % 3) - 1) : top);
        const stored_integer d = store(bottom);
        // The expected text is made from n.value() and d.value(), not from top and bottom, so the
        // comparison concerns the writing alone and holds for whatever the stored pieces
        // represent, the oversized numerators included.
        EXPECT_EQ(written_in(false, [&](console& con, notation) { write_stored_ratio(con, n, d); }),
                  written_in(false, [&](console& con, notation) { write_big_ratio(con, n.value(), d.value()); }));
    }
}

} // namespace
} // namespace scomponi
