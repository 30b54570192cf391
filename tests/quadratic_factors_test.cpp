/*
 * Checks 64-bit fraction reduction, the choice of a quadratic's form from its exact discriminant,
 * and the zero of a linear expression. Results are compared as numerator and denominator pairs, so
 * an equal value with another sign placement or an uncancelled factor fails. Small reductions are
 * held against a literal trial, while fixed cases cover values around 2^31, 2^52 and 2^63, where
 * narrower or floating-point arithmetic would go wrong.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "quadratic/quadratic_factors.hpp"
#include "support/literal.hpp"

namespace scomponi {
namespace {

std::pair<std::int64_t, std::int64_t> pair_of(fraction f) {
    return {f.numerator, f.denominator};
}

TEST(ReduceFraction, SameAsTheLiteralTrialAndFullyReducedPast32Bits) {
    for (std::int64_t n = -200; n <= 200; ++n) {
        for (std::int64_t d = -200; d <= 200; ++d) {
            ASSERT_EQ(pair_of(reduce_fraction({n, d})), literal::reduce_fraction(n, d)) << n << "/" << d;
        }
    }
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    // Signs stay where they were: -4/-2 becomes -2/-1, not 2/1. A zero on either side leaves the
    // pair unchanged, so 0/6 does not become 0/1. In the large case both sides share 2147483647,
    // which leaves 2/3.
    const std::pair<fraction, std::pair<std::int64_t, std::int64_t>> table[] = {
        {{-2, -2147483648LL}, {-1, -1073741824}},
        {{-2147483648LL, 2}, {-1073741824, 1}},
        {{-2147483648LL, -2147483648LL}, {-1, -1}},
        {{0, 6}, {0, 6}},
        {{6, 0}, {6, 0}},
        {{5, -1}, {5, -1}},
        {{-4, -2}, {-2, -1}},
        {{4294967294LL, 6442450941LL}, {2, 3}},
        {{lowest, 4}, {lowest / 4, 1}},
        {{9223372036854775807LL, 9223372036854775806LL}, {9223372036854775807LL, 9223372036854775806LL}},
    };
    for (const auto& [given, reduced] : table) {
        EXPECT_EQ(pair_of(reduce_fraction(given)), reduced) << given.numerator << "/" << given.denominator;
    }
}

TEST(FactorQuadratic, TheFormFollowsTheExactDiscriminant) {
    // A whole root of a real discriminant: two fractions (-b +- root) / 2a, reduced.
    quadratic_factors f = factor_quadratic(2, -3, 1);
    ASSERT_EQ(f.form, quadratic_form::rational);
    // The discriminant is 9 - 8 = 1, so the plus root (3 + 1) / 4 comes first and (3 - 1) / 4 =
    // 1/2 second.
    EXPECT_EQ(pair_of(f.first), std::make_pair(std::int64_t{1}, std::int64_t{1}));
    EXPECT_EQ(pair_of(f.second), std::make_pair(std::int64_t{1}, std::int64_t{2}));
    f = factor_quadratic(1, -2, 1); // discriminant 0
    ASSERT_EQ(f.form, quadratic_form::rational);
    EXPECT_EQ(pair_of(f.first), pair_of(f.second));
    // A perfect square past 2^52, where a double's root is off: (2^31 + 1)^2.
    f = factor_quadratic(1, 2147483649LL, 0);
    ASSERT_EQ(f.form, quadratic_form::rational);
    // The root equals b, so the first numerator is -b + b = 0 over 2, and a zero numerator keeps
    // its denominator.
    EXPECT_EQ(pair_of(f.first), std::make_pair(std::int64_t{0}, std::int64_t{2}));
    EXPECT_EQ(pair_of(f.second), std::make_pair(std::int64_t{-2147483649LL}, std::int64_t{1}));
    // b*b past 2^31: no wrapping into a negative discriminant.
    f = factor_quadratic(1, 46341, 0);
    ASSERT_EQ(f.form, quadratic_form::rational);
    // 46341^2 is 2147488281, just above the largest signed 32-bit value, 2147483647.
    EXPECT_EQ(pair_of(f.second), std::make_pair(std::int64_t{-46341}, std::int64_t{1}));
    f = factor_quadratic(1, 50000, 1);
    ASSERT_EQ(f.form, quadratic_form::radical);
    EXPECT_FALSE(f.imaginary);
    EXPECT_EQ(f.radical.radicand, 624999999);
    // A negative discriminant: the root of its negation, imaginary, also when it is whole.
    f = factor_quadratic(1, 0, 1);
    ASSERT_EQ(f.form, quadratic_form::radical);
    EXPECT_TRUE(f.imaginary);
    EXPECT_EQ(f.radical.outside_factor, 2);
    EXPECT_EQ(f.radical.radicand, 1);
    // The discriminant -2^63 still fits; one step further does not.
    f = factor_quadratic(2147483648LL, 0, 1073741824);
    ASSERT_EQ(f.form, quadratic_form::radical);
    // 2^63 is (2^31)^2 * 2; one 2 of the outside factor 2^31 moves into the common factor, leaving
    // 2^30.
    EXPECT_EQ(f.radical.outside_factor, 1073741824);
    EXPECT_EQ(f.radical.radicand, 2);
    // Raising c by one lowers the discriminant by 4a = 2^33, to below -2^63. The next cases give
    // -2^64, -3 * 2^62, about 2^80 and 2^126.
    EXPECT_EQ(factor_quadratic(2147483648LL, 0, 1073741825).form, quadratic_form::out_of_range);
    EXPECT_EQ(factor_quadratic(-2147483648LL, 0, -2147483648LL).form, quadratic_form::out_of_range);
    EXPECT_EQ(factor_quadratic(-2147483648LL, -2147483648LL, -2147483648LL).form, quadratic_form::out_of_range);
    EXPECT_EQ(factor_quadratic(1, std::int64_t{1} << 40, 1).form, quadratic_form::out_of_range);
    EXPECT_EQ(factor_quadratic(1, std::numeric_limits<std::int64_t>::min(), 0).form, quadratic_form::out_of_range);
}

TEST(LinearZero, MinusBOverAReduced) {
    EXPECT_EQ(pair_of(linear_zero(2, -4)), std::make_pair(std::int64_t{2}, std::int64_t{1}));
    EXPECT_EQ(pair_of(linear_zero(3, 1)), std::make_pair(std::int64_t{-1}, std::int64_t{3}));
    // The minus sign of a stays in the denominator: -2 / -2^31 reduces to -1 / -2^30.
    EXPECT_EQ(pair_of(linear_zero(-2147483648LL, 2)), std::make_pair(std::int64_t{-1}, std::int64_t{-1073741824}));
    EXPECT_EQ(pair_of(linear_zero(1, -2147483648LL)), std::make_pair(std::int64_t{2147483648LL}, std::int64_t{1}));
}

} // namespace
} // namespace scomponi
