// Prime factorisation of 64-bit values, at a cost that does not grow with the square root:
// trial division by the primes below 100, then a deterministic prime test and Pollard-Brent
// rho (or the elliptic-curve method) for what is left. The prime test and rho also come in
// 128 bits, for the values past 2^64 of roots/square_part.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/numbers.hpp"

namespace scomponi {

struct prime_power {
    std::uint64_t prime;
    int exponent;
};

// The product of the 16 smallest primes passes 2^64, so a 64-bit value has at most 15
// distinct prime factors.
constexpr std::size_t max_distinct_primes = 15;

struct prime_factorization {
    std::array<prime_power, max_distinct_primes> entries{};
    std::size_t count = 0;
};

// The primes below 2^12, in increasing order: trial division and the sieves take their
// first ones.
constexpr std::size_t small_prime_count = 564;

constexpr std::array<std::uint16_t, small_prime_count> make_small_primes() {
    std::array<std::uint16_t, small_prime_count> primes{};
    std::size_t count = 0;
    for (std::uint32_t p = 2; p < 4096; ++p) {
        bool prime = true;
        for (std::uint32_t d = 2; d * d <= p && prime; ++d) {
            prime = p % d != 0;
        }
        if (prime) {
            primes[count++] = static_cast<std::uint16_t>(p);
        }
    }
    return primes;
}

inline constexpr std::array<std::uint16_t, small_prime_count> small_primes = make_small_primes();
static_assert(small_primes[small_prime_count - 1] == 4093);

// The first `count` small primes as values of type `word`.
template <typename word, std::size_t count> constexpr std::array<word, count> first_small_primes() {
    static_assert(count <= small_prime_count);
    std::array<word, count> primes{};
    for (std::size_t i = 0; i < count; ++i) {
        primes[i] = small_primes[i];
    }
    return primes;
}

// Deterministic for every 64-bit value.
bool is_prime(std::uint64_t n);

// Deterministic below 3.3 10^24 (past 2^81), nullopt from there on.
std::optional<bool> is_prime_128(uint128 n);

// A factor of n strictly between 1 and n, by Pollard's rho with Brent's cycle finding, for
// an odd composite n below 2^127 that is no square; the time grows with the square root of
// n's smallest prime.
uint128 find_factor_128(uint128 n);

// Each prime of n once, in increasing order, with its exponent. 0 and 1 give no entry.
prime_factorization factorize(std::uint64_t n);

} // namespace scomponi
