#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/big_integer.hpp"
#include "core/numbers.hpp"

// The big integers against __int128 where the values fit (at both capacities), and by
// identities past it (a product divided back, gcds of multiples, a division recombined,
// decimal text read back); tests/binary_roots_test.py checks them against Python's integers
// through tests/roots_probe.

namespace scomponi {

// GoogleTest's messages show the value in decimal.
template <int Limbs> void PrintTo(const basic_big_integer<Limbs>& a, std::ostream* out) {
    std::string buffer(5000, '\0');
    const std::to_chars_result written = to_chars(buffer.data(), buffer.data() + buffer.size(), a);
    *out << (a.overflowed() ? "overflowed" : std::string(buffer.data(), written.ptr));
}

namespace {

std::string text(const big_integer& a) {
    std::string buffer(5000, '\0');
    const std::to_chars_result written = to_chars(buffer.data(), buffer.data() + buffer.size(), a);
    EXPECT_EQ(written.ec, std::errc{});
    return std::string(buffer.data(), written.ptr);
}

std::string text(int128 v) {
    if (v == 0) {
        return "0";
    }
    const bool negative = v < 0;
    uint128 m = negative ? 0u - static_cast<uint128>(v) : static_cast<uint128>(v);
    std::string digits;
    for (; m != 0; m /= 10) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    }
    return negative ? "-" + digits : digits;
}

int width(int128 v) {
    uint128 m = v < 0 ? 0u - static_cast<uint128>(v) : static_cast<uint128>(v);
    int w = 0;
    for (; m != 0; m >>= 1) {
        ++w;
    }
    return w;
}

template <typename integer = big_integer> integer big(int128 v) {
    // The high half shifted, the low half added in two parts below 2^63.
    const auto low = static_cast<std::uint64_t>(static_cast<uint128>(v));
    const auto high = static_cast<std::int64_t>(v >> 64);
    return shifted_left(integer{high}, 64) + shifted_left(integer{static_cast<std::int64_t>(low >> 1)}, 1) +
           integer{static_cast<std::int64_t>(low & 1u)};
}

// Values of every size up to 2^bits, of both signs, with long runs of zero and one bits.
big_integer random_big(std::mt19937_64& random, int bits) {
    big_integer v;
    const int limbs = 1 + static_cast<int>(random() % static_cast<std::uint64_t>((bits + 62) / 63));
    for (int i = 0; i < limbs; ++i) {
        std::uint64_t part = random() >> 1;
        switch (random() % 4) {
        case 0:
            part = 0;
            break;
        case 1:
            part = INT64_MAX;
            break;
        default:
            break;
        }
        v = shifted_left(v, 63) + big_integer{static_cast<std::int64_t>(part)};
    }
    return random() % 2 ? -v : v;
}

int128 random_int128(std::mt19937_64& random) {
    const int bits = static_cast<int>(random() % 127);
    const uint128 raw = (static_cast<uint128>(random()) << 64) | random();
    const auto v = static_cast<int128>(raw >> (127 - bits));
    return random() % 2 ? -v : v;
}

// The tests of the arithmetic at both capacities.
template <typename integer> class BigIntegerAtEachCapacity : public testing::Test {};
struct capacity_name {
    template <typename integer> static std::string GetName(int) {
        return std::to_string(integer::capacity_bits) + "_bits";
    }
};
using capacities = testing::Types<big_integer, small_big_integer>;
TYPED_TEST_SUITE(BigIntegerAtEachCapacity, capacities, capacity_name);

TYPED_TEST(BigIntegerAtEachCapacity, AgreesWithInt128WhereTheValuesFit) {
    using integer = TypeParam;
    std::mt19937_64 random(7);
    std::vector<int128> values = {0,
                                  1,
                                  -1,
                                  INT64_MAX,
                                  INT64_MIN,
                                  int128{INT64_MAX} + 1,
                                  -(int128{1} << 64),
                                  (int128{1} << 64) - 1,
                                  int128{1} << 100};
    for (int i = 0; i < 2000; ++i) {
        values.push_back(random_int128(random));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int128 a = values[i];
        const int128 b = values[(i * 7 + 3) % values.size()] >> 63; // so that a * b fits
        const integer x = big<integer>(a);
        const integer y = big<integer>(b);
        ASSERT_EQ(text(x), text(a));
        ASSERT_EQ(text(x + y), text(a + (b << 1) - b));
        ASSERT_EQ(text(x - y), text(a - b));
        ASSERT_EQ(text(-x), text(-a));
        if ((a >= 0 ? a : -a) < (int128{1} << 63)) {
            ASSERT_EQ(text(x * y), text(a * b));
        }
        integer z = x;
        z += y;
        z -= y;
        z *= y;
        ASSERT_EQ(z, x * y);
        ASSERT_EQ(x <=> y, a <=> b);
        ASSERT_EQ(x == y, a == b);
        ASSERT_EQ(x.sign(), (a > 0) - (a < 0));
        ASSERT_EQ(to_int64(x), to_int64(a));
        ASSERT_EQ(to_double(x), static_cast<double>(a)) << text(a);
        ASSERT_EQ(bit_width(x), width(a));
        for (const std::int64_t d : {std::int64_t{1}, std::int64_t{-1}, std::int64_t{10}, std::int64_t{-7}, INT64_MIN,
                                     INT64_MAX, static_cast<std::int64_t>(random() >> (random() % 64))}) {
            if (d == 0) {
                continue;
            }
            if ((a >= 0 ? a : -a) < (int128{1} << 63)) { // the in-place product by a 64-bit factor
                integer product = x;
                product *= d;
                ASSERT_EQ(text(product), text(a * d));
                ASSERT_EQ(x * d, product);
            }
            const big_division division = divide(x, d);
            ASSERT_EQ(text(division.quotient), text(a / d)) << text(a) << " / " << d;
            ASSERT_EQ(division.remainder, static_cast<std::int64_t>(a % d)) << text(a) << " % " << d;
        }
        const int shift = static_cast<int>(random() % 64);
        ASSERT_EQ(text(shifted_right(x, shift)), text(a >> shift));
        if (shift < 127 - bit_width(x)) {
            ASSERT_EQ(text(shifted_left(x, shift)), text(a * (int128{1} << shift)));
        }
    }
}

TEST(BigInteger, IdentitiesPastSixtyFourBits) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 300; ++i) {
        const big_integer a = random_big(random, 3000);
        big_integer b = random_big(random, 2000);
        if (b.is_zero()) {
            b = 3;
        }
        const big_integer product = a * b;
        ASSERT_EQ(divide_exactly(product, b), a);
        ASSERT_EQ(divide_exactly(product, -b), -a);
        if (abs(b) > 1) {
            ASSERT_EQ(divide_exactly(product + 1, b), std::nullopt);
            ASSERT_EQ(divide_exactly(product - b + (b.sign() > 0 ? 1 : -1), b), std::nullopt);
        }
        ASSERT_EQ((a + b) - b, a);
        ASSERT_EQ(a * (b + 1), a * b + a);
        // gcd(a g, b g) = |g| gcd(a, b), and the gcd divides both.
        const big_integer g = random_big(random, 500) + 1;
        const big_integer common = gcd(a * g, b * g);
        ASSERT_EQ(common, abs(g) * gcd(a, b));
        ASSERT_GE(common.sign(), 0);
        if (!common.is_zero()) {
            ASSERT_TRUE(divide_exactly(a * g, common));
            ASSERT_TRUE(divide_exactly(b * g, common));
            const big_integer reduced = gcd(*divide_exactly(a * g, common), *divide_exactly(b * g, common));
            ASSERT_TRUE(a.is_zero() || reduced == 1);
        }
        // A division by a 64-bit value recombined; the decimal text read back in 18-digit chunks.
        const std::int64_t d =
            (static_cast<std::int64_t>(random() >> (1 + random() % 63)) + 1) * (random() % 2 ? 1 : -1);
        const big_division division = divide(a, d);
        ASSERT_EQ(division.quotient * d + division.remainder, a);
        ASSERT_LT(magnitude(division.remainder), magnitude(d));
        ASSERT_TRUE(division.remainder == 0 || (division.remainder < 0) == (a.sign() < 0));
        const std::string digits = text(a);
        big_integer read = 0;
        const std::size_t start = digits[0] == '-' ? 1 : 0;
        for (std::size_t k = start; k < digits.size(); ++k) {
            read = read * 10 + (digits[k] - '0');
        }
        ASSERT_EQ(start == 1 ? -read : read, a);
        ASSERT_EQ(shifted_right(shifted_left(a, 777), 777), a);
    }
    // a = q b + r with 0 <= r < b, of a few limbs of runs of equal bits: where the long
    // division's estimate of a quotient limb is one too large and the divisor is added back.
    for (int i = 0; i < 20000; ++i) {
        const big_integer b = abs(random_big(random, 250)) + 1;
        const big_integer q = abs(random_big(random, 250));
        big_integer r = abs(random_big(random, 250));
        while (r >= b) {
            r = shifted_right(r, 1 + static_cast<int>(random() % 64));
        }
        const big_integer a = q * b + r;
        ASSERT_EQ(divide_exactly(a, b), r.is_zero() ? std::optional<big_integer>(q) : std::nullopt);
        ASSERT_EQ(divide_exactly(a - r, b), q);
        ASSERT_EQ(gcd(a, b), gcd(b, r));
    }
    EXPECT_EQ(gcd(0, 0), 0);
    EXPECT_EQ(gcd(0, -12), 12);
    EXPECT_EQ(divide_exactly(0, 5), big_integer{0});
    EXPECT_EQ(divide_exactly(5, 0), std::nullopt);
}

TYPED_TEST(BigIntegerAtEachCapacity, OverflowAtTheCapacityIsStickyAndCheckedOnce) {
    using integer = TypeParam;
    constexpr int capacity = integer::capacity_bits;
    const auto power_of_two = [](int bits) {
        return scomponi::power_of_two<integer::capacity_limbs>(bits);
    };
    const integer half = power_of_two(capacity - 1);
    const integer largest = half - 1 + half; // 2^capacity - 1
    EXPECT_FALSE(largest.overflowed());
    EXPECT_EQ(bit_width(largest), capacity);
    EXPECT_EQ(-largest + largest, 0);
    EXPECT_EQ(largest - half - half, -1);
    EXPECT_TRUE((largest + 1).overflowed());
    EXPECT_TRUE((-largest - 1).overflowed());
    EXPECT_TRUE((half * 2).overflowed());
    EXPECT_TRUE(shifted_left(half, 1).overflowed());
    EXPECT_TRUE(power_of_two(capacity).overflowed());
    EXPECT_FALSE((power_of_two(capacity / 2) * power_of_two(capacity / 2 - 1)).overflowed());
    EXPECT_TRUE((power_of_two(capacity / 2) * power_of_two(capacity / 2)).overflowed());
    EXPECT_FALSE((largest * 1).overflowed());
    EXPECT_TRUE((largest * -2).overflowed());
    // 2^(capacity / 2) - 1 squared: the last carry of the product is past the capacity but the
    // value is not.
    const integer root = power_of_two(capacity / 2) - 1;
    EXPECT_FALSE((root * root).overflowed());
    EXPECT_TRUE((root * root * 2).overflowed());

    integer v = 1;
    for (int i = 0; i < capacity + 5; ++i) {
        v *= 2;
        v -= 1;
        v += 1;
    }
    EXPECT_TRUE(v.overflowed());
    EXPECT_TRUE((v - v).overflowed());
    EXPECT_TRUE((v * 0).overflowed());
    EXPECT_TRUE(divide(v, 3).quotient.overflowed());
    EXPECT_TRUE(gcd(v, 6).overflowed());
    EXPECT_EQ(divide_exactly(v, 1), std::nullopt);
    EXPECT_EQ(to_int64(v), std::nullopt);
    EXPECT_TRUE(std::isnan(to_double(v)));
    char buffer[8];
    EXPECT_EQ(to_chars(buffer, buffer + 8, v).ec, std::errc::value_too_large);
    EXPECT_EQ(to_chars(buffer, buffer + 8, power_of_two(30)).ec, std::errc::value_too_large);
    EXPECT_EQ(to_double(largest), std::numeric_limits<double>::infinity());
}

// p(x) -> p(x + 1) on c x^19, whose coefficients are c C(19, i) (at most 92378 c): exact for
// |c| = 2^(capacity - 17); for 2^(capacity - 16) overflowed where C(19, i) >= 2^16 (i from 8
// to 11), exact elsewhere; all overflowed for an overflowed coefficient.
TYPED_TEST(BigIntegerAtEachCapacity, ShiftByOneIsExactUpToTheCapacity) {
    using integer = TypeParam;
    constexpr int n = 19;
    for (const int below : {17, 16, 0}) {
        for (const std::int64_t sign : {1, -1}) {
            const integer c = power_of_two<integer::capacity_limbs>(integer::capacity_bits - below) * sign;
            std::array<integer, n + 1> p;
            p.fill(integer{0});
            p[n] = c;
            shift_by_one(p.data(), n);
            std::int64_t binomial = 1; // C(19, i)
            for (int i = n; i >= 0; --i) {
                const integer& x = p[static_cast<std::size_t>(i)];
                if (below == 0 || (below == 16 && binomial >= 65536)) {
                    EXPECT_TRUE(x.overflowed()) << i;
                } else {
                    EXPECT_EQ(x, c * binomial) << i;
                }
                binomial = binomial * i / (n - i + 1);
            }
        }
    }
}

// A value of either capacity converts to the other: always exactly to the larger (an overflowed
// value staying overflowed), to the smaller when it fits.
// to_double past 64 bits rounds to nearest, ties to even, as checked exactly: the double d,
// made an integer again, is within half a unit in its last place of a (at most ulp(d) / 2
// away, and at exactly that only with an even significand). The values: random ones of 65 to
// 1000 bits, ones with runs of equal bits below the 53 kept, and ties between two doubles
// and their neighbours, so that every rounding case (below, at and above the tie, with a
// sticky bit far down) comes up.
TYPED_TEST(BigIntegerAtEachCapacity, ToDoubleRoundsToNearestPastSixtyFourBits) {
    using integer = TypeParam;
    std::mt19937_64 random(65);
    for (int round = 0; round < 3000; ++round) {
        const int bits = 65 + static_cast<int>(random() % 936);
        integer a = 1;
        for (int b = 1; b < bits; b += 32) {
            const int step = std::min(32, bits - b);
            const std::uint64_t chunk = round % 3 == 0 ? (random() % 2 == 0 ? 0 : 0xffffffffu) : random() >> 32;
            a = shifted_left(a, step) + static_cast<std::int64_t>(chunk >> (32 - step));
        }
        if (round % 3 == 1) { // at a tie between two doubles, or a unit beside it
            const auto top = static_cast<std::int64_t>((random() >> 11) | (std::uint64_t{1} << 52));
            a = shifted_left(integer{top} * 2 + 1, bits - 54);
        }
        if (round % 5 == 0 || round % 3 == 1) {
            a += static_cast<std::int64_t>(random() % 3) - 1;
        }
        a = random() % 2 == 0 ? a : -a;
        const double d = to_double(a);
        int exponent = 0;
        const double mantissa = std::frexp(std::fabs(d), &exponent);
        const auto m = static_cast<std::int64_t>(std::ldexp(mantissa, 53)); // |d| = m 2^(exponent - 53)
        ASSERT_GE(exponent, 53);
        const integer back = shifted_left(integer{m}, exponent - 53) * (d < 0 ? -1 : 1);
        const integer twice_error = shifted_left(abs(a - back), 1);
        // The gap to the next double toward a: half as wide below a power of 2.
        const bool below_power_of_2 = m == (std::int64_t{1} << 52) && abs(a) < abs(back);
        const integer ulp = power_of_two<integer::capacity_limbs>(exponent - 53 - (below_power_of_2 ? 1 : 0));
        const auto order = twice_error <=> ulp;
        EXPECT_TRUE(order < 0 || (order == 0 && m % 2 == 0)) << bits << " " << round;
    }
}

TEST(BigInteger, ConvertsBetweenTheCapacities) {
    const big_integer largest = power_of_two(1023) - 1 + power_of_two(1023); // 2^1024 - 1
    for (const big_integer& v : {big_integer{0}, big_integer{-5}, -largest, largest, big(int128{1} << 100)}) {
        const small_big_integer narrowed{v};
        EXPECT_FALSE(narrowed.overflowed());
        EXPECT_EQ(big_integer{narrowed}, v);
        EXPECT_EQ(narrowed.sign(), v.sign());
    }
    EXPECT_TRUE(small_big_integer{largest + 1}.overflowed());
    EXPECT_TRUE(small_big_integer{-largest - 1}.overflowed());
    const big_integer widened = small_big_integer{largest} + 1;
    EXPECT_TRUE(widened.overflowed());
    EXPECT_TRUE(small_big_integer{power_of_two(20000)}.overflowed());
}

} // namespace
} // namespace scomponi
