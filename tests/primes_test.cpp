#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "core/ecm.hpp"
#include "core/numbers.hpp"
#include "core/primes.hpp"
#include "core/quadratic_sieve.hpp"
#include "support/hard_set.hpp"
#include "support/literal.hpp"
#include "support/reference_primes.hpp"

namespace scomponi {
namespace {

std::vector<std::pair<std::uint64_t, int>> entries(const prime_factorization& f) {
    std::vector<std::pair<std::uint64_t, int>> table;
    for (std::size_t i = 0; i < f.count; ++i) {
        table.emplace_back(f.entries[i].prime, f.entries[i].exponent);
    }
    return table;
}

TEST(Factorize, SameTableAsTrialDivisionOnBoundedValues) {
    for (std::uint64_t w = 1; w <= 30000; ++w) {
        ASSERT_EQ(entries(factorize(w)), literal::factorize(w)) << w;
    }
    std::mt19937_64 random(3);
    std::uniform_int_distribution<std::uint64_t> up_to(1, 3000000);
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t w = up_to(random);
        ASSERT_EQ(entries(factorize(w)), literal::factorize(w)) << w;
    }
}

// Values whose factors lie far past any trial division: the products must come back.
TEST(Factorize, LargeSemiprimesPrimePowersAndTheLimits) {
    struct large_case {
        std::uint64_t w;
        std::vector<std::pair<std::uint64_t, int>> expected;
    };
    const large_case table[] = {
        {9223372006790004737ULL, {{9223372006790004737ULL, 1}}}, // a prime discriminant near 2^63
        {9223371757681901569ULL, {{2959973407ULL, 1}, {3116031967ULL, 1}}},
        {4611686014132420609ULL, {{2147483647ULL, 2}}},            // (2^31 - 1)^2
        {18446744030759878681ULL, {{4294967291ULL, 2}}},           // the largest 32-bit prime, squared
        {18446744073709551557ULL, {{18446744073709551557ULL, 1}}}, // the largest 64-bit prime
        {9223372036854775808ULL, {{2, 63}}},
        {18446744073709551615ULL, {{3, 1}, {5, 1}, {17, 1}, {257, 1}, {641, 1}, {65537, 1}, {6700417, 1}}},
        {614889782588491410ULL, // the product of the first 15 primes
         {{2, 1},
          {3, 1},
          {5, 1},
          {7, 1},
          {11, 1},
          {13, 1},
          {17, 1},
          {19, 1},
          {23, 1},
          {29, 1},
          {31, 1},
          {37, 1},
          {41, 1},
          {43, 1},
          {47, 1}}},
        {1000000016000000063ULL, {{1000000007ULL, 1}, {1000000009ULL, 1}}},
        {101ULL * 101 * 103 * 103 * 107, {{101, 2}, {103, 2}, {107, 1}}},
        {0, {}},
        {1, {}},
    };
    for (const auto& c : table) {
        EXPECT_EQ(entries(factorize(c.w)), c.expected) << c.w;
    }
}

TEST(IsPrime, AgreesWithASieveAndWithStrongPseudoprimes) {
    std::vector<bool> composite(200000, false);
    for (std::size_t i = 2; i < composite.size(); ++i) {
        if (!composite[i]) {
            for (std::size_t j = i * i; j < composite.size(); j += i) {
                composite[j] = true;
            }
        }
        ASSERT_EQ(is_prime(i), !composite[i]) << i;
    }
    EXPECT_FALSE(is_prime(0));
    EXPECT_FALSE(is_prime(1));
    // Strong pseudoprimes to several small bases, and Carmichael numbers.
    // Strong pseudoprimes to base 2 (which only the Lucas half rejects), to several small
    // bases, Carmichael numbers, strong Lucas pseudoprimes (which only base 2 rejects), and
    // squares of primes, for which no D gives (D / n) = -1.
    for (const std::uint64_t n : {2047ULL,
                                  3277ULL,
                                  4033ULL,
                                  4681ULL,
                                  8321ULL,
                                  15841ULL,
                                  29341ULL,
                                  42799ULL,
                                  49141ULL,
                                  52633ULL,
                                  3215031751ULL,
                                  3825123056546413051ULL,
                                  561ULL,
                                  41041ULL,
                                  2152302898747ULL,
                                  3474749660383ULL,
                                  341550071728321ULL,
                                  5459ULL,
                                  5777ULL,
                                  10877ULL,
                                  16109ULL,
                                  18971ULL,
                                  22499ULL,
                                  10403ULL * 10403,
                                  4294967291ULL * 4294967291ULL,
                                  18446744073709551615ULL}) {
        EXPECT_FALSE(is_prime(n)) << n;
        EXPECT_FALSE(reference::is_prime_seven_bases(n)) << n;
    }
}

TEST(IsPrime, AgreesWithTheSevenBaseTest) {
    for (std::uint64_t n = 0; n < 10000000; ++n) {
        ASSERT_EQ(is_prime(n), reference::is_prime_seven_bases(n)) << n;
    }
    for (const std::uint64_t n : hard_set::primes_below_2_to_63(100)) {
        ASSERT_TRUE(is_prime(n) && reference::is_prime_seven_bases(n)) << n;
    }
    for (const std::uint64_t n : hard_set::semiprimes()) {
        ASSERT_FALSE(is_prime(n) || reference::is_prime_seven_bases(n)) << n;
    }
    hard_set::splitmix64 random{7};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t n = random.next() | 1;
        ASSERT_EQ(is_prime(n), reference::is_prime_seven_bases(n)) << n;
    }
}

// factorize falls back to rho when the curves find nothing, so a broken ECM would only be
// slow: the curves themselves must split every balanced semiprime of the hard set, and
// composites of 40 bits and more with small and unbalanced factors.
TEST(EllipticCurves, SplitEveryHardSemiprime) {
    for (const std::uint64_t n : hard_set::semiprimes()) {
        const std::uint64_t d = ecm_factor(n);
        ASSERT_TRUE(d > 1 && d < n && n % d == 0) << n << " gave " << d;
    }
    for (const std::uint64_t n :
         {1000000016000000063ULL, 101ULL * 103 * 107 * 109 * 113 * 127 * 131, 1099511627791ULL * 4194319ULL}) {
        const std::uint64_t d = ecm_factor(n);
        ASSERT_TRUE(d > 1 && d < n && n % d == 0) << n << " gave " << d;
    }
}

// A prime of `bits` bits from a random start, by the 64-bit test.
std::uint64_t random_prime(hard_set::splitmix64& random, int bits) {
    return hard_set::next_prime((std::uint64_t{1} << (bits - 1)) + (random.next() >> (65 - bits)));
}

// The table the trial division and the sieves take slices of: every prime below 2^12 in
// order, by the seven-base test.
TEST(SmallPrimes, EveryPrimeBelow4096InOrder) {
    std::vector<std::uint64_t> expected;
    for (std::uint64_t n = 0; n < 4096; ++n) {
        if (reference::is_prime_seven_bases(n)) {
            expected.push_back(n);
        }
    }
    EXPECT_EQ(std::vector<std::uint64_t>(small_primes.begin(), small_primes.end()), expected);
}

// a^((p - 1) / 2) modulo the prime p, as -1, 0 or 1: Euler's criterion for (a / p).
int euler_criterion(std::uint64_t a, std::uint64_t p) {
    if (a % p == 0) {
        return 0;
    }
    std::uint64_t result = 1;
    std::uint64_t base = a % p;
    for (std::uint64_t e = (p - 1) / 2; e > 0; e >>= 1) {
        if ((e & 1) != 0) {
            result = static_cast<std::uint64_t>(uint128{result} * base % p);
        }
        base = static_cast<std::uint64_t>(uint128{base} * base % p);
    }
    return result == 1 ? 1 : -1;
}

std::uint64_t odd_prime_from(std::uint64_t x) {
    x |= 1;
    while (x < 3 || !reference::is_prime_seven_bases(x)) {
        x += 2;
    }
    return x;
}

// The Jacobi symbol in 32 and 64 bits against Euler's criterion, on primes of every size and
// on products of two primes, where it is the product of the two symbols.
TEST(Jacobi, EulersCriterionOnPrimesAndItsProductOnProducts) {
    hard_set::splitmix64 random{7};
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t p = odd_prime_from(random.next() >> (i % 62));
        const std::uint64_t a = random.next() >> (random.next() % 64);
        ASSERT_EQ(jacobi(a, p), euler_criterion(a, p)) << a << " " << p;
        ASSERT_EQ(jacobi(p, p), 0) << p;
        const auto p32 = static_cast<std::uint32_t>(odd_prime_from(random.next() >> (32 + i % 30)));
        const auto q32 = static_cast<std::uint32_t>(odd_prime_from(random.next() >> (32 + i % 30)));
        const auto a32 = static_cast<std::uint32_t>(a);
        ASSERT_EQ(jacobi(a32, p32), euler_criterion(a32, p32)) << a32 << " " << p32;
        const std::uint64_t n = std::uint64_t{p32} * q32;
        ASSERT_EQ(jacobi(a, n), euler_criterion(a, p32) * euler_criterion(a, q32)) << a << " " << n;
    }
}

// Past 2^64 the sieve, then the curves, then rho: a broken sieve or broken curves would only
// be slow, so each must split on its own the values it is there for, each factor checked by
// division. The sieve: products of two primes of the same size from 50 to 82 bits, and of
// three; the curves: values past 2^64 with a factor of 20 to 32 bits.
TEST(QuadraticSieve, SplitsProductsOfPrimesOfTheSameSize) {
    hard_set::splitmix64 random{82};
    for (int bits = 50; bits <= 82; ++bits) {
        for (int i = 0; i < 6; ++i) {
            const uint128 n = i < 4 ? uint128{random_prime(random, bits / 2)} * random_prime(random, bits - bits / 2)
                                    : uint128{random_prime(random, bits / 3)} * random_prime(random, bits / 3) *
                                          random_prime(random, bits - 2 * (bits / 3));
            if (n >> 82 != 0) {
                continue;
            }
            const uint128 d = quadratic_sieve_factor(n);
            ASSERT_TRUE(d > 1 && d < n && n % d == 0) << bits << " bits, case " << i;
        }
    }
}

TEST(EllipticCurves, SplitValuesPastSixtyFourBits) {
    hard_set::splitmix64 random{128};
    for (int bits = 20; bits <= 32; ++bits) {
        const uint128 n = uint128{random_prime(random, bits)} * random_prime(random, 50) * random_prime(random, 40);
        const uint128 d = ecm_factor_128(n, 0, 400);
        ASSERT_TRUE(d > 1 && d < n && n % d == 0) << bits << " bits";
    }
}

// Rho, the last resort past 2^64: products of three primes below 2^126, the smallest of 12
// to 30 bits, and of two primes of 40 bits.
TEST(PollardRho, SplitsValuesPastSixtyFourBits) {
    hard_set::splitmix64 random{127};
    for (int bits = 12; bits <= 30; ++bits) {
        const uint128 n =
            uint128{random_prime(random, bits)} * random_prime(random, 62) * random_prime(random, 64 - bits);
        const uint128 d = find_factor_128(n);
        ASSERT_TRUE(d > 1 && d < n && n % d == 0) << bits << " bits";
    }
    for (int i = 0; i < 4; ++i) {
        const uint128 n = uint128{random_prime(random, 40)} * random_prime(random, 40);
        const uint128 d = find_factor_128(n);
        ASSERT_TRUE(d > 1 && d < n && n % d == 0) << "case " << i;
    }
}

// The 128-bit test: the 64-bit test below 2^64; false on products of known primes and on
// the least strong pseudoprime to every prime base up to 37, 318665857834031151167461
// (= 399165290221 * 798330580441), which base 41 catches; true on the primes next to 2^64,
// 2^68, 2^80 and 2^81 (by SymPy), false on their neighbours; no answer from 3.3 10^24 on,
// where the smallest strong pseudoprime to the bases up to 41 lies.
TEST(IsPrime, PastSixtyFourBits) {
    hard_set::splitmix64 random{65};
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t n = random.next() | 1;
        ASSERT_EQ(is_prime_128(n), is_prime(n)) << n;
    }
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t p = random_prime(random, 20 + i % 25);
        const std::uint64_t q = random_prime(random, 30 + i % 7);
        ASSERT_EQ(is_prime_128(uint128{p} * q), false) << p << " " << q;
    }
    const uint128 pseudoprime = uint128{399165290221ULL} * 798330580441ULL;
    EXPECT_EQ(is_prime_128(pseudoprime), false);
    EXPECT_EQ(is_prime_128(uint128{1} << 70), false);
    for (const uint128 prime :
         {(uint128{1} << 64) + 13, (uint128{1} << 68) - 23, (uint128{1} << 80) - 65, (uint128{1} << 81) - 51}) {
        EXPECT_EQ(is_prime_128(prime), true);
        EXPECT_EQ(is_prime_128(prime + 2), false);
        EXPECT_EQ(is_prime_128(prime - 2), false);
    }
    EXPECT_EQ(is_prime_128(uint128{3317044064679887ULL} * 1000000000ULL + 385961981), std::nullopt);
}

// The product of the entries is w and each prime is prime by the seven-base test.
void expect_complete_and_prime(std::uint64_t w) {
    const prime_factorization f = factorize(w);
    uint128 product = 1;
    for (std::size_t i = 0; i < f.count; ++i) {
        ASSERT_TRUE(reference::is_prime_seven_bases(f.entries[i].prime)) << w << ": " << f.entries[i].prime;
        ASSERT_TRUE(i == 0 || f.entries[i - 1].prime < f.entries[i].prime) << w;
        for (int e = 0; e < f.entries[i].exponent; ++e) {
            product *= f.entries[i].prime;
        }
    }
    ASSERT_TRUE(product == w || (w == 0 && f.count == 0)) << w;
}

TEST(Factorize, MultipliesBackToEveryValueInPrimes) {
    for (std::uint64_t w = 0; w <= 1000000; ++w) {
        expect_complete_and_prime(w);
    }
    for (const std::uint64_t w : hard_set::semiprimes()) {
        const prime_factorization f = factorize(w);
        ASSERT_EQ(f.count, 2u) << w;
        expect_complete_and_prime(w);
    }
    // Random values: products of 2 to 15 primes of random sizes, prime powers, squares of
    // primes near 2^32.
    hard_set::splitmix64 random{11};
    for (int i = 0; i < 100000; ++i) {
        uint128 w = 1;
        switch (i % 3) {
        case 0: {
            const int primes = 2 + static_cast<int>(random.next() % 14);
            for (int k = 0; k < primes; ++k) {
                const int bits = 2 + static_cast<int>(random.next() % (64 / primes));
                const uint128 p = hard_set::next_prime((random.next() >> (64 - bits)) | 2);
                if (w * p >> 64 != 0) {
                    break;
                }
                w *= p;
            }
            break;
        }
        case 1: {
            const std::uint64_t p = hard_set::next_prime(random.next() % 4000000 + 3);
            for (uint128 power = p; power >> 64 == 0; power *= p) {
                w = power;
                if (random.next() % 3 == 0) {
                    break;
                }
            }
            break;
        }
        default: {
            const uint128 p = hard_set::next_prime((std::uint64_t{1} << 32) - 1 - random.next() % 100000000);
            w = p * p >> 64 == 0 ? p * p : p;
            break;
        }
        }
        expect_complete_and_prime(static_cast<std::uint64_t>(w));
    }
}

} // namespace
} // namespace scomponi
