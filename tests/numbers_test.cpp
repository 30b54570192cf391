#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "core/numbers.hpp"

namespace scomponi {
namespace {

// Against the divide instruction: every divisor up to 3000 and random ones of every size, on
// multiples (of both signs), their neighbours and the ends of the range.
TEST(ExactDivisor, AMultipleExactlyWhenTheRemainderIsZeroAndThenTheQuotient) {
    std::mt19937_64 random(31);
    std::vector<std::uint64_t> divisors;
    for (std::uint64_t d = 1; d <= 3000; ++d) {
        divisors.push_back(d);
    }
    for (int i = 0; i < 3000; ++i) {
        divisors.push_back((random() >> (random() % 63)) | 1u);
        divisors.push_back(std::uint64_t{1} << (random() % 63));
        divisors.push_back(((random() >> (random() % 63)) | 1u) << (random() % 20));
    }
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    for (const std::uint64_t d : divisors) {
        if (d > static_cast<std::uint64_t>(highest)) {
            continue;
        }
        const auto signed_d = static_cast<std::int64_t>(d);
        const exact_divisor by_d = make_exact_divisor(d);
        const std::int64_t k = static_cast<std::int64_t>(random() >> 1) / signed_d;
        std::vector<std::int64_t> values = {
            0,        1,         -1,           lowest,        highest,
            signed_d, -signed_d, k * signed_d, -k * signed_d, static_cast<std::int64_t>(random())};
        for (const std::int64_t v : {k * signed_d, signed_d}) {
            values.push_back(v + 1);
            values.push_back(v - 1);
        }
        for (const std::int64_t v : values) {
            const std::optional<std::int64_t> quotient = divide_exactly(v, by_d);
            ASSERT_EQ(quotient.has_value(), v % signed_d == 0) << v << " / " << d;
            if (quotient) {
                ASSERT_EQ(*quotient, v / signed_d) << v << " / " << d;
            }
        }
    }
}

// The inverse modulo n in 32 and 64 bits, checked by multiplying back: random n of every
// size (odd and even) and x, and 0 exactly when they share a factor (by std::gcd).
TEST(InverseMod, MultipliesBackToOneOrIsZeroOnACommonFactor) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t n = std::max<std::uint64_t>(2, random() >> (random() % 64));
        const std::uint64_t x = random() >> (random() % 64);
        const std::uint64_t inverse = inverse_mod(x, n);
        if (std::gcd(x, n) != 1) {
            ASSERT_EQ(inverse, 0u) << x << " " << n;
        } else {
            ASSERT_LT(inverse, n);
            ASSERT_EQ(uint128{x % n} * inverse % n, 1u) << x << " " << n;
        }
        const auto n32 = static_cast<std::uint32_t>(std::max<std::uint64_t>(2, n >> 32));
        const auto x32 = static_cast<std::uint32_t>(x);
        const std::uint32_t inverse32 = inverse_mod(x32, n32);
        if (std::gcd(x32, n32) != 1) {
            ASSERT_EQ(inverse32, 0u) << x32 << " " << n32;
        } else {
            ASSERT_EQ(std::uint64_t{x32 % n32} * inverse32 % n32, 1u) << x32 << " " << n32;
        }
    }
}

} // namespace
} // namespace scomponi
