#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "core/numbers.hpp"
#include "quadratic/radical.hpp"
#include "support/literal.hpp"

namespace scomponi {
namespace {

auto fields(const radical_form& f) {
    return std::make_tuple(f.common_factor, f.minus_b, f.outside_factor, f.radicand, f.two_a);
}

TEST(IntegerSquareRoot, TheFloorOfTheRootUpTo2To64) {
    EXPECT_EQ(integer_square_root(0), 0u);
    EXPECT_EQ(integer_square_root(1), 1u);
    EXPECT_EQ(integer_square_root(3), 1u);
    EXPECT_EQ(integer_square_root(4), 2u);
    EXPECT_EQ(integer_square_root(18446744073709551615ULL), 4294967295u);
    EXPECT_EQ(integer_square_root(18446744065119617025ULL), 4294967295u); // (2^32 - 1)^2
    EXPECT_EQ(integer_square_root(18446744065119617024ULL), 4294967294u);
    // Past 2^52 a double's root is not exact: (2^31 + 1)^2 - 1 and neighbours.
    EXPECT_EQ(integer_square_root(4611686022722355200ULL), 2147483648u);
    EXPECT_EQ(integer_square_root(4611686022722355201ULL), 2147483649u);
    EXPECT_EQ(exact_square_root(4611686022722355201ULL), std::optional<std::uint64_t>(2147483649u));
    EXPECT_EQ(exact_square_root(0), std::optional<std::uint64_t>(0u));
    EXPECT_EQ(exact_square_root(4611686022722355200ULL), std::nullopt);
    EXPECT_EQ(exact_square_root(9223372006790004737ULL), std::nullopt);
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t w = random() >> (random() % 64);
        const uint128 r = integer_square_root(w);
        ASSERT_TRUE(r * r <= w && (r + 1) * (r + 1) > w) << w;
    }
}

// The 128-bit root: the squares next to 2^128 and 2^64, whose neighbours a long double's
// root alone may miss, then random values and random squares of every size. r is the floor
// when r^2 <= w and w - r^2 <= 2 r, which needs no (r + 1)^2 past 2^128.
TEST(IntegerSquareRoot, TheFloorOfTheRootUpTo2To128) {
    const uint128 top = ~uint128{0};
    EXPECT_EQ(integer_square_root_128(0), 0u);
    EXPECT_EQ(integer_square_root_128(3), 1u);
    EXPECT_EQ(integer_square_root_128(top), UINT64_MAX);
    EXPECT_EQ(integer_square_root_128(uint128{UINT64_MAX} * UINT64_MAX), UINT64_MAX);
    EXPECT_EQ(integer_square_root_128(uint128{UINT64_MAX} * UINT64_MAX - 1), UINT64_MAX - 1);
    EXPECT_EQ(integer_square_root_128(uint128{1} << 64), std::uint64_t{1} << 32);
    EXPECT_EQ(integer_square_root_128((uint128{1} << 64) - 1), UINT32_MAX);
    std::mt19937_64 random(128);
    for (int i = 0; i < 100000; ++i) {
        const uint128 w = ((uint128{random()} << 64) | random()) >> (random() % 128);
        const uint128 r = integer_square_root_128(w);
        ASSERT_TRUE(r * r <= w && w - r * r <= 2 * r) << static_cast<double>(w);
        const std::uint64_t k = random() >> (random() % 64);
        const uint128 square = uint128{k} * k;
        ASSERT_EQ(integer_square_root_128(square), k) << k;
        if (k > 0) {
            ASSERT_EQ(integer_square_root_128(square - 1), k - 1) << k;
        }
    }
}

// (minus_b, w, two_a) and the result (common_factor, minus_b, outside_factor, radicand, two_a).
TEST(SimplifyRadical, OutsideFactorRadicandAndTheQuirkyCancellations) {
    using result = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
    struct radical_case {
        std::int64_t minus_b;
        std::uint64_t w;
        std::int64_t two_a;
        result expected;
    };
    const radical_case table[] = {
        {0, 8, 2, {2, 0, 1, 2, 2}},
        {0, 4, 2, {1, 0, 2, 1, 2}},
        {-2, 16, 2, {1, -2, 4, 1, 2}},
        {4, 12, 2, {1, 2, 1, 3, 1}},
        {-4, 12, 2, {2, -2, 1, 3, 2}},
        {3, 45, 2, {1, 3, 3, 5, 2}}, // 3 divides both, but 2 does not: no common factor
        {4, 48, 2, {1, 2, 2, 3, 1}}, // after 2, only odd candidates: the second 2 stays
        {6, 108, 2, {6, 1, 1, 3, 2}},
        {0, 288, 8, {2, 0, 6, 2, 8}},
        {5, 1, 7, {1, 5, 1, 1, 7}},
        {30, 900 * 7, 60, {30, 1, 1, 7, 60}},   // 2, 3 and 5 taken; then minus_b 1 stops the cancellation
        {90, 8100 * 2, 54, {1, 45, 45, 2, 27}}, // the radicand 2 stops the odd candidates
        // Far past 32 bits.
        {0, 2147483647ULL * 4, 4294967294, {2, 0, 1, 2147483647, 4294967294}},
        {-50000, 2499999996, 2, {2, -25000, 1, 624999999, 2}},
        {-2147483647, 9223372006790004737ULL, -1073741824, {1, -2147483647, 1, 9223372006790004737LL, -1073741824}},
        {0, 9223372036854775808ULL, 2, {2, 0, 1073741824, 2, 2}}, // 2^63 = (2^31)^2 * 2
        // Bounds of 3 * 2^31: the literal loops would try a thousand million candidates.
        {6442450942, 9223372036854775808ULL, 6442450942, {1, 3221225471, 1073741824, 2, 3221225471}},
        {6442450941, 9223372036854775808ULL, 6442450942, {1, 6442450941, 2147483648, 2, 6442450942}},
    };
    for (const auto& c : table) {
        EXPECT_EQ(fields(simplify_radical(c.minus_b, c.w, c.two_a)), c.expected)
            << c.minus_b << ", " << c.w << ", " << c.two_a;
    }
}

TEST(SimplifyRadical, SameAsTheLiteralLoopsOnBoundedValues) {
    std::mt19937_64 random(17);
    auto uniform = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    constexpr std::int64_t smooth[] = {1, 2, 3, 4, 5, 6, 9, 10, 12, 15, 18, 30, 36, 45, 90, 105, 210};
    auto pick_smooth = [&] {
        return smooth[uniform(0, std::size(smooth) - 1)];
    };
    for (int i = 0; i < 100000; ++i) {
        // Square-rich discriminants and highly divisible minus_b and two_a make the loops hit;
        // the literal loops run up to minus_b and two_a, so those stay small.
        std::uint64_t w = static_cast<std::uint64_t>(uniform(1, 20000));
        if (i % 2 == 0) {
            const std::int64_t root = i % 4 == 0 ? uniform(1, 60) : pick_smooth() * pick_smooth() * 11 * 13;
            w = static_cast<std::uint64_t>(root * root * uniform(1, 30));
        }
        const std::int64_t minus_b = i % 3 == 0 ? pick_smooth() * uniform(-14, 14) : uniform(-3000, 3000);
        const std::int64_t two_a = 2 * (i % 3 == 1 ? pick_smooth() * uniform(-7, 7) : uniform(-1500, 1500));
        ASSERT_EQ(fields(simplify_radical(minus_b, w, two_a)), fields(literal::simplify_radical(minus_b, w, two_a)))
            << minus_b << ", " << w << ", " << two_a;
    }
}

} // namespace
} // namespace scomponi
