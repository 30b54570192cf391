/*
 * Checks the 32-bit steps of factoring a quadratic one by one, then the text printed for the
 * finished factors. The inputs are minus_b, the discriminant and two_a rather than the
 * coefficients, and a separate flag marks a complex pair. Factorization, radical simplification
 * and fraction reduction are also compared with literal versions over many small values, because
 * their exact results matter, including factors that stay uncancelled. Several rows of the radical
 * table return in the printing table, so a change to a cancellation shows up in both.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "quadratic/quadratic_factors.hpp"
#include "quadratic/radical.hpp"
#include "support/harness.hpp"
#include "support/literal.hpp"

namespace scomponi {
namespace {

// Its magnitude 2^31 has no signed 32-bit value, which makes it the edge case for negation and
// division.
constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

// The order here is the order of the expected tuples below: common factor, minus_b, outside
// factor, radicand, two_a.
auto fields(const radical_form& f) {
    return std::make_tuple(f.common_factor, f.minus_b, f.outside_factor, f.radicand, f.two_a);
}

TEST(IsNotInteger, WholeNumbersWithinTheWrappedRange) {
    EXPECT_EQ(is_not_integer(3.0), 0);
    EXPECT_EQ(is_not_integer(-7.0), 0);
    EXPECT_EQ(is_not_integer(2.5), 1);
    // 3e9 is whole but lies above 2^31 - 1, so it counts as not an integer, as NaN does.
    EXPECT_EQ(is_not_integer(3e9), 1);
    EXPECT_EQ(is_not_integer(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(ChooseForm, RationalOnlyForAWholeRootOfARealDiscriminant) {
    EXPECT_EQ(choose_form(9, 0).form, quadratic_form::rational);
    EXPECT_EQ(choose_form(0, 0).form, quadratic_form::rational);
    // 46340 is the largest root whose square, 2147395600, still fits in 32 bits.
    EXPECT_EQ(choose_form(46340 * 46340, 0).form, quadratic_form::rational);
    EXPECT_EQ(choose_form(8, 0).form, quadratic_form::radical);
    EXPECT_EQ(choose_form(highest, 0).form, quadratic_form::radical);
    const form_choice complex = choose_form(-4, 1);
    EXPECT_EQ(complex.form, quadratic_form::radical);
    // The sign is dropped for the root, yet the form stays radical although 4 is a perfect square.
    EXPECT_EQ(complex.working_discriminant, 4);
    const form_choice lowest_choice = choose_form(lowest, 1);
    EXPECT_EQ(lowest_choice.form, quadratic_form::radical);
    // -2^31 cannot be negated in 32 bits, so it is passed on unchanged and later stands for the
    // magnitude 2^31.
    EXPECT_EQ(lowest_choice.working_discriminant, lowest);
}

TEST(SimplifyRadical, OutsideFactorRadicandAndTheQuirkyCancellations) {
    using result = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
    struct radical_case {
        std::int32_t minus_b, w, two_a;
        result expected;
    };
    // For {4, 12, 2}, 12 = 2^2 * 3 gives 4 + 2 sqrt3; the common 2 comes out, leaving 2 + sqrt3,
    // and then cancels against two_a, leaving 1. With -4 instead of 4 the common 2 and two_a both
    // stay. For {4, 48, 2} only one 2 comes out of 4 + 4 sqrt3. Rows that end with radicand 1 keep
    // common factor 1 and their minus_b and two_a, even when these are even.
    const radical_case table[] = {
        {0, 8, 2, {2, 0, 1, 2, 2}},
        {0, 4, 2, {1, 0, 2, 1, 2}},
        {-2, 16, 2, {1, -2, 4, 1, 2}},
        {4, 12, 2, {1, 2, 1, 3, 1}},
        {-4, 12, 2, {2, -2, 1, 3, 2}},
        {3, 45, 2, {1, 3, 3, 5, 2}},
        {4, 48, 2, {1, 2, 2, 3, 1}},
        {6, 108, 2, {6, 1, 1, 3, 2}},
        {0, 288, 8, {2, 0, 6, 2, 8}},
        {5, 1, 7, {1, 5, 1, 1, 7}},
        {0, lowest, 2, {2, 0, 16384, 2, 2}},
        {-1, 2147483629, 2, {1, -1, 1, 2147483629, 2}},
        {lowest, highest, lowest, {1, lowest, 1, highest, lowest}},
        // Large minus_b and two_a: the cancellation ends once its candidate passes the common factor.
        {highest - 1, lowest, highest - 1, {1, 1073741823, 16384, 2, 1073741823}},
        {highest - 1, 1073741824, highest - 1, {1, highest - 1, 32768, 1, highest - 1}},
    };
    for (const auto& c : table) {
        EXPECT_EQ(fields(simplify_radical(c.minus_b, c.w, c.two_a)), c.expected)
            << c.minus_b << ", " << c.w << ", " << c.two_a;
    }
}

TEST(Factorize, SameTableAsTrialDivisionFromTwoAfterEveryHit) {
    // An ASSERT here leaves only the lambda, so the loops go on to the next value after a
    // mismatch. Equal counts come first, which keeps the index within the used entries of both
    // tables.
    auto same = [](std::int32_t w) {
        prime_power_table fast;
        prime_power_table slow;
        factorize(static_cast<std::uint32_t>(w), fast);
        literal::factorize(w, slow);
        ASSERT_EQ(fast.count, slow.count) << w;
        for (std::int32_t i = 0; i < fast.count; ++i) {
            ASSERT_EQ(fast.entries[i].prime, slow.entries[i].prime) << w;
            ASSERT_EQ(fast.entries[i].exponent, slow.entries[i].exponent) << w;
        }
    };
    for (std::int32_t w = 1; w <= 30000; ++w) {
        same(w);
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<std::int32_t> up_to(1, 3000000);
    for (int i = 0; i < 300; ++i) {
        same(up_to(random));
    }
    prime_power_table table;
    factorize(2147483648u, table);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.entries[0].prime, 2);
    EXPECT_EQ(table.entries[0].exponent, 31);
    // The table is reused on purpose: a count carried over from the call before would give 2 here,
    // not 1.
    factorize(2147483647u, table);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.entries[0].prime, 2147483647);
    factorize(2095133040u, table); // 2^4 3^4 5 7 11 13 17 19
    EXPECT_EQ(table.count, 8);
}

TEST(SimplifyRadical, SameAsTheLiteralStepsOnBoundedValues) {
    std::mt19937 random(17);
    std::uniform_int_distribution<std::int32_t> any_w(1, 20000);
    std::uniform_int_distribution<std::int32_t> any_b(-3000, 3000);
    std::uniform_int_distribution<std::int32_t> any_a(-1500, 1500);
    for (int i = 0; i < 100000; ++i) {
        // Square-rich discriminants and highly divisible minus_b and two_a make the loops hit.
        std::int32_t w = any_w(random);
        if (i % 2 == 0) {
            // The root is 1 to 60 and the multiplier 1 to 30, so w lies between 1 and 108000 and
            // is never zero.
            const std::int32_t root = 1 + any_w(random) % 60;
            w = root * root * (1 + any_w(random) % 30);
        }
        // The remainder keeps the sign of any_b, so this branch gives multiples of 720 from -2880
        // to 2880. Together with the parity test on w, the choices repeat every six rounds.
        const std::int32_t minus_b = i % 3 == 0 ? 720 * (any_b(random) % 5) : any_b(random);
        // two_a is even as twice a coefficient must be, and it can be zero or negative.
        const std::int32_t two_a = 2 * (i % 3 == 1 ? 360 * (any_a(random) % 4) : any_a(random));
        ASSERT_EQ(fields(simplify_radical(minus_b, w, two_a)), fields(literal::simplify_radical(minus_b, w, two_a)))
            << minus_b << ", " << w << ", " << two_a;
    }
}

TEST(ReduceFraction, SameAsTheLiteralTrialOnBoundedValues) {
    for (std::int32_t n = -200; n <= 200; ++n) {
        for (std::int32_t d = -200; d <= 200; ++d) {
            // The reduction changes its arguments in place, so each version gets its own copies
            // and n and d stay intact for the message.
            std::int32_t fn = n, fd = d, ln = n, ld = d;
            reduce_fraction(fn, fd);
            literal::reduce_fraction(ln, ld);
            ASSERT_EQ(std::make_pair(fn, fd), std::make_pair(ln, ld)) << n << "/" << d;
        }
    }
    struct fraction_case {
        std::int32_t n, d, reduced_n, reduced_d;
    };
    // Unlike the 64-bit version, a side equal to -2^31 leaves the fraction as it was, so -2^31 / 2
    // keeps its common 2. Signs are not moved either: 2147483646 / -1073741822 is halved on both
    // sides and stays negative below.
    const fraction_case table[] = {
        {lowest, 2, lowest, 2},
        {4, lowest, 4, lowest},
        {0, 6, 0, 6},
        {6, 0, 6, 0},
        {5, -1, 5, -1},
        {-4, -2, -2, -1},
        {highest, highest - 1, highest, highest - 1},
        {highest, highest, 1, 1},
        {2147483646, -1073741822, 1073741823, -536870911},
        {-2147483647, 2, -2147483647, 2},
    };
    for (const auto& c : table) {
        std::int32_t n = c.n, d = c.d;
        reduce_fraction(n, d);
        EXPECT_EQ(std::make_pair(n, d), std::make_pair(c.reduced_n, c.reduced_d)) << c.n << "/" << c.d;
    }
}

TEST(PrintQuadraticFactors, EveryFormAndItsDetails) {
    struct print_case {
        std::int32_t minus_b, discriminant;
        std::int16_t complex_flag;
        std::int32_t two_a;
        const char* text;
    };
    // A factor is always written "x-", so the root -2 prints as "x--2". A denominator of 1 is left
    // out, but -1 and 0 are printed. In the first wrapping row 2147483647 + 46340 exceeds 32 bits
    // and becomes -2147437309.
    const print_case table[] = {
        {0, 8, 0, 2, "(x-(2(0 + sqrt2))/2)(x-(2(0 - sqrt2))/2)"},
        {0, -4, 1, 2, "(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2)"},
        {3, 1, 0, 4, "(x-1)(x-1/2)"},
        {2, 0, 0, 2, "(x-1)(x-1)"},
        {-2, -16, 1, 2, "(x-(-2 + 4i*1)/2)(x-(-2 - 4i*1)/2)"},
        {4, 12, 0, 2, "(x-(2 + sqrt3))(x-(2 - sqrt3))"},
        {-4, 12, 0, 2, "(x-(2(-2 + sqrt3))/2)(x-(2(-2 - sqrt3))/2)"},
        {2, 8, 0, 2, "(x-(2(1 + sqrt2))/2)(x-(2(1 - sqrt2))/2)"},
        {3, 45, 0, 2, "(x-(3 + 3sqrt5)/2)(x-(3 - 3sqrt5)/2)"},
        {4, 48, 0, 2, "(x-(2 + 2sqrt3))(x-(2 - 2sqrt3))"},
        {6, 108, 0, 2, "(x-(6(1 + sqrt3))/2)(x-(6(1 - sqrt3))/2)"},
        {0, 288, 0, 8, "(x-(2(0 + 6sqrt2))/8)(x-(2(0 - 6sqrt2))/8)"},
        {-1, -3, 1, 2, "(x-(-1 + i*sqrt3)/2)(x-(-1 - i*sqrt3)/2)"},
        {0, -36, 1, 2, "(x-(0 + 6i*1)/2)(x-(0 - 6i*1)/2)"},
        {5, 1, 0, 2, "(x-3)(x-2)"},
        {1, 25, 0, 2, "(x-3)(x--2)"},
        {-4, 4, 0, 2, "(x--1)(x--3)"},
        {6, 4, 0, 4, "(x-2)(x-1)"},
        {1, 1, 0, 2, "(x-1)(x-0/2)"},
        {0, 4, 0, -2, "(x-1/-1)(x--1/-1)"},
        {0, 8, 0, -2, "(x-(2(0 + sqrt2))/-2)(x-(2(0 - sqrt2))/-2)"},
        {-2, 4, 0, 0, "(x-0/0)(x--4/0)"},
        // The discriminant -2^31: its magnitude 2^31 = 2^30 * 2.
        {0, lowest, 1, 2, "(x-(2(0 + 16384i*sqrt2))/2)(x-(2(0 - 16384i*sqrt2))/2)"},
        // A prime discriminant near 2^31, and numerators that wrap past 32 bits.
        {-1, 2147483629, 0, 2, "(x-(-1 + sqrt2147483629)/2)(x-(-1 - sqrt2147483629)/2)"},
        {highest, 2147395600, 0, 2, "(x--2147437309/2)(x-2147437307/2)"},
        {lowest, 2147395600, 0, -2, "(x--1073718654/-1)(x-1073718654/-1)"},
    };
    for (const auto& c : table) {
        testing::fake_terminal terminal;
        console con = terminal.make();
        print_quadratic_factors(con, c.minus_b, c.discriminant, c.complex_flag, c.two_a);
        // The output is compared only after the flush, so text still held by the console is
        // counted.
        flush_output(con);
        EXPECT_EQ(terminal.output, c.text)
            << c.minus_b << ", " << c.discriminant << ", " << c.complex_flag << ", " << c.two_a;
    }
}

} // namespace
} // namespace scomponi
