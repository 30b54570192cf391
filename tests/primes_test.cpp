#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "core/primes.hpp"
#include "support/literal.hpp"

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
    for (const std::uint64_t n : {3215031751ULL, 3825123056546413051ULL, 561ULL, 41041ULL, 2152302898747ULL,
                                  3474749660383ULL, 341550071728321ULL}) {
        EXPECT_FALSE(is_prime(n)) << n;
    }
}

} // namespace
} // namespace scomponi
