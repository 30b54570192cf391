/*
 * Checks the zero test, the search for the first zero and the division by a zero, all on integer
 * polynomials written highest power first. Random polynomials are built by multiplying a known
 * factor in with exact::times_linear, so the expected zero or quotient is known beforehand. Fixed
 * cases cover values that wrap to zero in machine words and quotients that outgrow 32 bits.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "support/exact.hpp"
#include "zeros/evaluation.hpp"
#include "zeros/synthetic_division.hpp"

namespace scomponi {
namespace {

// The degree comes from the vector's length alone, so a leading 0 still counts: four coefficients
// make degree 3.
polynomial make(const std::vector<std::int64_t>& coefficients) {
    polynomial p;
    p.degree = static_cast<std::int32_t>(coefficients.size()) - 1;
    std::copy(coefficients.begin(), coefficients.end(), p.coefficients.begin());
    return p;
}

std::vector<std::int64_t> coefficients(const polynomial& p) {
    return {p.coefficients.begin(), p.coefficients.begin() + p.degree + 1};
}

// The zero test against exact division from the constant end, where values are far past
// 64 bits: random 32-bit polynomials at divisors of their constant, and planted zeros.
TEST(IsZeroAt, ExactlyWhereThePolynomialVanishes) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> any32(std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<int> any_degree(3, 19);
    std::uniform_int_distribution<std::int64_t> small(-3, 3);
    int zeros = 0;
    for (int i = 0; i < 20000; ++i) {
        // q has 3 to 19 coefficients, so multiplying by the linear factor gives degrees 3 to 19.
        std::vector<std::int64_t> q(static_cast<std::size_t>(any_degree(random)));
        for (auto& v : q) {
            // Even rounds use tiny coefficients, where accidental zeros are common. Odd rounds
            // shift a 32-bit value right by 0 to 31 places, which spreads the magnitudes instead
            // of leaving nearly all of them huge.
            v = i % 2 == 0 ? small(random) : any32(random) >> (random() % 32);
        }
        q[0] = q[0] == 0 ? 1 : q[0];
        const std::int64_t planted = i % 3 == 0 ? small(random) : any32(random) >> (random() % 31);
        // Every fourth polynomial goes without the planted zero. In the others each coefficient is
        // q[k] - planted * q[k - 1], at most about 2^62 in magnitude, so it still fits 64 bits.
        const std::vector<std::int64_t> p = i % 4 == 0 ? q : exact::times_linear(q, planted);
        for (const std::int64_t x : {planted, planted + 1, -planted, std::int64_t{1}, std::int64_t{-1}}) {
            ASSERT_EQ(is_zero_at(make(p), x), exact::is_zero(p, x)) << "iteration " << i << " at " << x;
            zeros += exact::is_zero(p, x) ? 1 : 0;
        }
    }
    // Keeps the comparison from passing on non-zeros alone. The planted zero is there in 15000 of
    // the 20000 rounds, so the count clears this floor easily.
    EXPECT_GT(zeros, 10000);
}

TEST(IsZeroAt, ValuesThatAreMultiplesOf2To32AreNoZeros) {
    // 2^32 at 1, 0 at -1.
    EXPECT_FALSE(is_zero_at(make({2147483647, 2147483647, 1, 1}), 1));
    EXPECT_TRUE(is_zero_at(make({2147483647, 2147483647, 1, 1}), -1));
    // x^3 + x^2 + x - 2^31 is 0 modulo 2^32 at -2^31, and far from 0.
    EXPECT_FALSE(is_zero_at(make({1, 1, 1, -2147483648LL}), -2147483648LL));
    // Terms past 64 bits: x^19 - 10 x^18 + x - 10 at 10, and 1 at 2^31 with degree 19.
    std::vector<std::int64_t> tens(20, 0);
    // This is (x - 10)(x^18 + 1). At 10 it vanishes although 10^19 is past 2^63; at -10 it is
    // -20(10^18 + 1).
    tens[0] = 1;
    tens[1] = -10;
    tens[18] = 1;
    tens[19] = -10;
    EXPECT_TRUE(is_zero_at(make(tens), 10));
    EXPECT_FALSE(is_zero_at(make(tens), -10));
    std::vector<std::int64_t> big(20, 0);
    big[0] = 1;
    big[19] = -2147483648LL;
    EXPECT_FALSE(is_zero_at(make(big), 2147483648LL));
}

TEST(FirstZero, TheFirstInListOrderWins) {
    const divisor_list one = list_divisors(1);
    EXPECT_EQ(first_zero(make({1, -1, -1, 1}), one), std::optional<std::int64_t>(1)); // zeros 1, 1, -1
    EXPECT_EQ(first_zero(make({1, 0, 1, 1}), one), std::nullopt);
    // Both -1 and -2 are zeros here. The candidates run 1, -1, 2, -2, and the value at 1 is 12, so
    // -1 is the answer.
    EXPECT_EQ(first_zero(make({1, 3, 3, 3, 2}), list_divisors(2)), std::optional<std::int64_t>(-1));
    // The list for 0 is empty, so nothing is tried and the result is empty whatever the
    // polynomial.
    EXPECT_EQ(first_zero(make({1, 0, 0, 2}), list_divisors(0)), std::nullopt);
}

TEST(DivideOut, TheQuotientIsExactAlsoPast32Bits) {
    EXPECT_EQ(coefficients(divide_out(make({1, -6, 11, -6}), 1)), (std::vector<std::int64_t>{1, -5, 6}));
    EXPECT_EQ(coefficients(divide_out(make({2, -3, -3, 2}), -1)), (std::vector<std::int64_t>{2, -5, 2}));
    // The inputs fit 32 bits but the running sums do not: 1, then 2147483647 + 1 = 2^31, then 2^31
    // - 1, and a remainder of 0.
    EXPECT_EQ(coefficients(divide_out(make({1, 2147483647, -1, -2147483647}), 1)),
              (std::vector<std::int64_t>{1, 2147483648LL, 2147483647}));
    // Multiplied back, random quotients with large coefficients come out again.
    std::mt19937_64 random(13);
    // Coefficients up to 2^40 times zeros up to 1000 stay near 2^50, so the product itself cannot
    // overflow.
    std::uniform_int_distribution<std::int64_t> coefficient(-(std::int64_t{1} << 40), std::int64_t{1} << 40);
    std::uniform_int_distribution<std::int64_t> zero(-1000, 1000);
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::int64_t> q(2 + static_cast<std::size_t>(i % 17));
        for (auto& v : q) {
            v = coefficient(random);
        }
        const std::int64_t z = zero(random);
        ASSERT_EQ(coefficients(divide_out(make(exact::times_linear(q, z)), z)), q) << i;
    }
}

} // namespace
} // namespace scomponi
