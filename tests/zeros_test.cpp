/*
 * Tests the search for integer zeros at three levels: the divisors of the constant term, the value
 * of the polynomial at a candidate, and whole runs on typed input. The first two are compared with
 * the functions in literal and with cases worked by hand. In a run, each pass tries the divisors
 * in list order, takes the first whose 32-bit value is 0, divides it out and hands the quotient to
 * the next pass. The passes end at a quadratic, which goes to the final report, or when no
 * candidate works. The order of the list therefore shows in the expected texts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dialogue/run_state.hpp"
#include "support/harness.hpp"
#include "support/literal.hpp"
#include "zeros/divisors.hpp"
#include "zeros/extraction.hpp"

namespace scomponi {
namespace {

using testing::after_echo;
using testing::final_heading;
using testing::run_on;
using testing::typed;

std::vector<std::int32_t> listed(std::int32_t constant) {
    divisor_table table;
    list_divisors(constant, table);
    // Only the first divisor_count entries belong to the list. The two iterators in braces select
    // the vector's range constructor, since they can't be read as integers.
    return {table.divisors.begin(), table.divisors.begin() + table.divisor_count};
}

TEST(ListDivisors, SameListAsTryingEveryIntegerUpToTheMagnitude) {
    for (std::int32_t c = -3000; c <= 3000; ++c) {
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> around_a_million(-2000000, 2000000);
    for (int i = 0; i < 200; ++i) {
        const std::int32_t c = around_a_million(random);
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
    // Fixed shapes that random picks may miss: many small factors with either sign, the perfect
    // square 1024 * 1024, whose middle divisor must be listed once, and twice a large prime.
    for (const std::int32_t c : {720720, -720720, 1048576, 999983 * 2, 65536 * 3}) {
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
}

// -2147483648: every power of two up to 2^30 with its negative, then -2^31 alone.
std::vector<std::int32_t> divisors_of_lowest() {
    std::vector<std::int32_t> entries;
    // The shift stops at 30 because 2^31 does not fit a signed 32-bit integer. That is also why
    // the last entry has no positive partner, which leaves 31 pairs and one single value, 63
    // entries.
    for (std::int32_t shift = 0; shift <= 30; ++shift) {
        entries.push_back(std::int32_t{1} << shift);
        entries.push_back(-(std::int32_t{1} << shift));
    }
    entries.push_back(std::numeric_limits<std::int32_t>::min());
    return entries;
}

TEST(ListDivisors, TheLargeCases) {
    EXPECT_EQ(listed(12), (std::vector<std::int32_t>{1, -1, 2, -2, 3, -3, 4, -4, 6, -6, 12, -12}));
    EXPECT_EQ(listed(-1), (std::vector<std::int32_t>{1, -1}));
    EXPECT_EQ(listed(0), std::vector<std::int32_t>{});
    EXPECT_EQ(listed(2147483647), (std::vector<std::int32_t>{1, -1, 2147483647, -2147483647}));

    EXPECT_EQ(listed(std::numeric_limits<std::int32_t>::min()), divisors_of_lowest());

    // The most divisors below 2^31: all 1600 fit, every one divides, increasing, d before -d.
    const auto most = listed(2095133040);
    // An assertion that stops the test, because the loop relies on an even size when it reads
    // most[i + 1]. Even indices hold the positive divisors, so the order is checked against i - 2.
    ASSERT_EQ(most.size(), 3200u);
    for (std::size_t i = 0; i < most.size(); i += 2) {
        EXPECT_EQ(2095133040 % most[i], 0);
        EXPECT_EQ(most[i + 1], -most[i]);
        if (i > 0) {
            EXPECT_LT(most[i - 2], most[i]);
        }
    }
}

run_state polynomial(std::vector<std::int32_t> coefficients) {
    run_state state;
    state.degree = static_cast<std::int32_t>(coefficients.size()) - 1;
    // The highest power goes to index 0. The copy does not check the room in state.coefficients;
    // the largest polynomials here have degree 19, so 20 entries.
    std::copy(coefficients.begin(), coefficients.end(), state.coefficients.begin());
    return state;
}

TEST(EvaluateAt, SameAsTheRealStepsWhereverTheyAreDefined) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> any_coefficient(std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<std::int32_t> small_candidate(-40, 40);
    std::uniform_int_distribution<std::int32_t> any_degree(1, 19);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t degree = any_degree(random);
        std::vector<std::int32_t> c(static_cast<std::size_t>(degree) + 1);
        for (auto& v : c) {
            // The remainders by 2 and by 3 combine independently, so wide and small coefficients
            // each meet wide and small values of x.
            v = i % 2 == 0 ? any_coefficient(random) : small_candidate(random);
        }
        const std::int32_t x = i % 3 == 0 ? any_coefficient(random) : small_candidate(random);
        const auto expected = literal::evaluate_at(c.data(), degree, x);
        if (expected) {
            ASSERT_EQ(evaluate_at(polynomial(c), x), *expected) << "degree " << degree << " at " << x;
            ++compared;
        }
    }
    // Inputs for which the reference gives no value are skipped, so without this count the test
    // could pass having compared nothing.
    EXPECT_GT(compared, 5000);
}

TEST(EvaluateAt, HornerModulo2To32AgreesEverywhere) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t degree = 1 + static_cast<std::int32_t>(any(random) % 19);
        std::vector<std::int32_t> c(static_cast<std::size_t>(degree) + 1);
        for (auto& v : c) {
            v = static_cast<std::int32_t>(any(random));
        }
        const std::uint32_t x = any(random);
        std::uint32_t horner = 0;
        // Unsigned arithmetic wraps modulo 2^32, and sums and products keep the same remainder in
        // whatever order they are done, so this is a valid reference even where signed steps would
        // overflow. For 2147483647, 2147483647, 1, 1 at x = 1 it goes 2147483647, 4294967294,
        // 4294967295, then 0.
        for (const std::int32_t v : c) {
            horner = horner * x + static_cast<std::uint32_t>(v);
        }
        ASSERT_EQ(evaluate_at(polynomial(c), static_cast<std::int32_t>(x)), static_cast<std::int32_t>(horner));
    }
}

TEST(EvaluateAt, ValuesThatAreMultiplesOf2To32CountAsZero) {
    EXPECT_EQ(evaluate_at(polynomial({2147483647, 2147483647, 1, 1}), 1), 0); // true value 2^32
    // The value is 10 - 10 = 0, but 10^19, the power that belongs to the first coefficient, is
    // already past the signed 64-bit range. In the next case the two leading terms, 10^19 and -10
    // * 10^18, cancel as well.
    EXPECT_EQ(evaluate_at(polynomial({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -10}), 10), 0);
    EXPECT_EQ(evaluate_at(polynomial({1, -10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -10}), 10), 0);
    EXPECT_EQ(evaluate_at(polynomial({1, 0, 1, 1}), -1), -1);
}

struct extraction_case {
    const char* name;
    std::string input;
    std::string after_echo; // the whole text of the extraction, and the report if one follows
};

class Extraction : public ::testing::TestWithParam<extraction_case> {};

TEST_P(Extraction, WritesEveryPassExactly) {
    // The 32 given here is also the status expected back. The sizes compared below mean that all
    // the output was already written when the program stopped for its single key.
    const auto run = run_on(GetParam().input, 32);
    EXPECT_EQ(after_echo(run.output), GetParam().after_echo);
    EXPECT_EQ(run.key_waits, 1);
    EXPECT_EQ(run.output_at_key_wait, run.output.size());
    EXPECT_EQ(run.status, 32);
}

// For x^3 - 6x^2 + 11x - 6 the first candidate works: 1 - 6 + 11 - 6 = 0. The division by x - 1
// gives 1, -6 + 1 = -5 and 11 - 5 = 6. Signs and coefficients of 1 are written as they are, hence
// 1x^2+-5x^1.
const std::string pass_1_of_cubic = "\n\nDIV(-6) = { 1 -1 2 -2 3 -3 6 -6 }\nIl risultato finale e': 0\n"
                                    "Lo zero della funzione e': 1\nLa scomposizione allo stato corrente e':\n"
                                    "(x-1)(1x^2+-5x^1+6x^0) = 0";
// Ends the expected text wherever it is used: no report follows, even when an earlier pass found a
// zero, as in second_pass_without_zero.
const std::string none = "\nNessuno zero trovato.";

// The entries as the list display writes them: each after a space.
std::string spaced(const std::vector<std::int32_t>& entries) {
    std::string text;
    for (const std::int32_t d : entries) {
        text += ' ';
        text += std::to_string(d);
    }
    return text;
}

// In wrapping_quotient the value at 1 is 2 * 2147483647 + 2 = 2^32, which counts as 0. The
// division wraps too: 2147483647 + 2147483647 becomes -2, then -2 + 1 = -1 and -1 + 1 = 0. A
// negative zero keeps both signs, so -1 gives (x--1). In million_root_as_real the pass writes
// 1000000 but the report 1e+06, so the two texts have to be spelled separately.
INSTANTIATE_TEST_SUITE_P(
    Table, Extraction,
    ::testing::Values(
        extraction_case{"cubic", typed({3, 1, -6, 11, -6}), pass_1_of_cubic + final_heading + "(x-1)(x-3)(x-2) = 0"},
        extraction_case{"no_zero", typed({3, 1, 0, 1, 1}), "\n\nDIV(1) = { 1 -1 }" + none},
        extraction_case{"zero_minus_one", typed({4, 1, 3, 3, 3, 2}),
                        "\n\nDIV(2) = { 1 -1 2 -2 }\nIl risultato finale e': 0\nLo zero della funzione e': -1\n"
                        "La scomposizione allo stato corrente e':\n(x--1)(1x^3+2x^2+1x^1+2x^0) = 0"
                        "\n\nDIV(2) = { 1 -1 2 -2 }\nIl risultato finale e': 0\nLo zero della funzione e': -2\n"
                        "La scomposizione allo stato corrente e':\n(x--1)(x--2)(1x^2+0x^1+1x^0) = 0" +
                            final_heading + "(x--1)(x--2)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        extraction_case{"first_in_list_order_wins", typed({3, 1, -1, -1, 1}),
                        "\n\nDIV(1) = { 1 -1 }\nIl risultato finale e': 0\nLo zero della funzione e': 1\n"
                        "La scomposizione allo stato corrente e':\n(x-1)(1x^2+0x^1+-1x^0) = 0" +
                            final_heading + "(x-1)(x-1)(x--1) = 0"},
        extraction_case{"negative_zero_double_minus", typed({3, 2, -3, -3, 2}),
                        "\n\nDIV(2) = { 1 -1 2 -2 }\nIl risultato finale e': 0\nLo zero della funzione e': -1\n"
                        "La scomposizione allo stato corrente e':\n(x--1)(2x^2+-5x^1+2x^0) = 0" +
                            final_heading + "2(x--1)(x-2)(x-1/2) = 0"},
        extraction_case{"three_passes", typed({5, 1, -2, 0, 0, -1, 2}),
                        "\n\nDIV(2) = { 1 -1 2 -2 }\nIl risultato finale e': 0\nLo zero della funzione e': 1\n"
                        "La scomposizione allo stato corrente e':\n(x-1)(1x^4+-1x^3+-1x^2+-1x^1+-2x^0) = 0\n\n"
                        "DIV(-2) = { 1 -1 2 -2 }\nIl risultato finale e': 0\nLo zero della funzione e': -1\n"
                        "La scomposizione allo stato corrente e':\n(x-1)(x--1)(1x^3+-2x^2+1x^1+-2x^0) = 0\n\n"
                        "DIV(-2) = { 1 -1 2 -2 }\nIl risultato finale e': 0\nLo zero della funzione e': 2\n"
                        "La scomposizione allo stato corrente e':\n(x-1)(x--1)(x-2)(1x^2+0x^1+1x^0) = 0" +
                            final_heading + "(x-1)(x--1)(x-2)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        extraction_case{"second_pass_without_zero", typed({4, 1, -1, 1, 0, -1}),
                        "\n\nDIV(-1) = { 1 -1 }\nIl risultato finale e': 0\nLo zero della funzione e': 1\n"
                        "La scomposizione allo stato corrente e':\n(x-1)(1x^3+0x^2+1x^1+1x^0) = 0"
                        "\n\nDIV(1) = { 1 -1 }" +
                            none},
        extraction_case{"wrapping_quotient", typed({3, 2147483647, 2147483647, 1, 1}),
                        "\n\nDIV(1) = { 1 -1 }\nIl risultato finale e': 0\nLo zero della funzione e': 1\n"
                        "La scomposizione allo stato corrente e':\n(x-1)(2147483647x^2+-2x^1+-1x^0) = 0" +
                            final_heading + "2147483647(x-1)(x-1/-1)(x-1/-1) = 0"},
        extraction_case{"constant_zero", typed({3, 1, 0, -4, 0}), "\n\nDIV(0) = { }" + none},
        extraction_case{"more_than_50_divisors", typed({3, 1, -5040, 1, -5040}),
                        "\n\nDIV(-5040) = {" + spaced(literal::list_divisors(5040)) +
                            " }\nIl risultato finale e': 0\nLo zero della funzione e': 5040\n"
                            "La scomposizione allo stato corrente e':\n(x-5040)(1x^2+0x^1+1x^0) = 0" +
                            final_heading + "(x-5040)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        extraction_case{"evaluation_past_64_bits",
                        typed({19, 1, -10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -10}),
                        "\n\nDIV(-10) = { 1 -1 2 -2 5 -5 10 -10 }\nIl risultato finale e': 0\n"
                        "Lo zero della funzione e': 10\nLa scomposizione allo stato corrente e':\n"
                        "(x-10)(1x^18+0x^17+0x^16+0x^15+0x^14+0x^13+0x^12+0x^11+0x^10+0x^9+0x^8+0x^7+0x^6+0x^5+0x^4+"
                        "0x^3+0x^2+0x^1+1x^0) = 0\n\nDIV(1) = { 1 -1 }" +
                            none},
        extraction_case{"million_root_as_real", typed({3, 1, -1000000, 1, -1000000}),
                        "\n\nDIV(-1000000) = {" + spaced(literal::list_divisors(1000000)) +
                            " }\nIl risultato finale e': 0\nLo zero della funzione e': 1000000\n"
                            "La scomposizione allo stato corrente e':\n(x-1000000)(1x^2+0x^1+1x^0) = 0" +
                            final_heading + "(x-1e+06)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"}),
    [](const ::testing::TestParamInfo<extraction_case>& info) { return std::string(info.param.name); });

// With x = -2^31, x^2 and x^3 are multiples of 2^32, and x - 2^31 = -2^32 is one too. The
// quotient's coefficients are 1, then 1 - 2^31 = -2147483647, then 1 + 2^62 - 2^31, which wraps to
// -2147483647 again. The discriminant wraps as well: the square leaves 1 and 4 * 2147483647 leaves
// -4, so -3 remains and the report shows i*sqrt3.
TEST(Extraction, TheLowestConstantListsEveryDivisorThatFitsAndTriesThemAll) {
    // x^3 + x^2 + x - 2^31 is 0 modulo 2^32 only at its last candidate, -2^31.
    const auto run = run_on(typed({3, 1, 1, 1, -2147483648LL}));
    EXPECT_EQ(after_echo(run.output),
              "\n\nDIV(-2147483648) = {" + spaced(divisors_of_lowest()) +
                  " }\nIl risultato finale e': 0\n"
                  "Lo zero della funzione e': -2147483648\nLa scomposizione allo stato corrente e':\n"
                  "(x--2147483648)(1x^2+-2147483647x^1+-2147483647x^0) = 0" +
                  final_heading + "(x--2.14748e+09)(x-(2147483647 + i*sqrt3)/2)(x-(2147483647 - i*sqrt3)/2) = 0");
}

} // namespace
} // namespace scomponi
