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
