// The hard cases of the factorisation, generated reproducibly (splitmix64 from fixed seeds):
// balanced semiprimes of 62 and 63 bits (two primes of the same size, the worst case of
// Pollard's rho), primes just below 2^63, and for each a typed quadratic whose discriminant
// (or its negation) it is, so that whole runs of the program meet them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi::hard_set {

struct splitmix64 {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
};

inline std::uint64_t next_prime(std::uint64_t x) {
    x |= 1;
    while (!is_prime(x)) {
        x += 2;
    }
    return x;
}

// `count` products p q of `bits` bits with p < q primes in [2^((bits-1)/2), 2^(bits/2)).
inline std::vector<std::uint64_t> balanced_semiprimes(int bits, std::size_t count) {
    splitmix64 random{static_cast<std::uint64_t>(bits) * 1000003};
    const std::uint64_t low = integer_square_root(std::uint64_t{1} << (bits - 1)) + 1;
    const std::uint64_t high = integer_square_root((std::uint64_t{1} << (bits - 1)) * 2 - 1);
    std::vector<std::uint64_t> set;
    while (set.size() < count) {
        const std::uint64_t p = next_prime(low + random.next() % (high - low));
        const std::uint64_t q = next_prime(low + random.next() % (high - low));
        const uint128 n = static_cast<uint128>(p) * q;
        if (p != q && n >> (bits - 1) == 1) {
            set.push_back(static_cast<std::uint64_t>(n));
        }
    }
    return set;
}

// `count` primes below 2^63, from random starting points in its last 2^40.
inline std::vector<std::uint64_t> primes_below_2_to_63(std::size_t count) {
    splitmix64 random{63};
    std::vector<std::uint64_t> set;
    while (set.size() < count) {
        const std::uint64_t p =
            next_prime((std::uint64_t{1} << 63) - (std::uint64_t{1} << 40) + random.next() % (std::uint64_t{1} << 39));
        set.push_back(p);
    }
    return set;
}

// The hardest balanced semiprime found for rho: the discriminant of the typed quadratic
// -242737137 x^2 + 2147483647 x + 1779088399, 2379607211 * 2663922551.
constexpr std::uint64_t hardest_for_rho = 6339089311905115261ULL;

inline std::vector<std::uint64_t> semiprimes() {
    std::vector<std::uint64_t> set = balanced_semiprimes(62, 100);
    const std::vector<std::uint64_t> larger = balanced_semiprimes(63, 100);
    set.insert(set.end(), larger.begin(), larger.end());
    set.push_back(hardest_for_rho);
    return set;
}

// a, b, c of 32 bits with b^2 - 4ac = w (w = 1 mod 4) or -w (w = 3 mod 4), b odd and as
// small as it can be: the quadratic whose final factorisation factors w.
inline std::optional<std::array<std::int64_t, 3>> quadratic_with_discriminant(std::uint64_t w) {
    const bool negative = (w & 3) == 3;
    constexpr std::int64_t limit = INT32_MAX;
    for (std::int64_t b = 1; b < 20000; b += 2) {
        // a c = (b^2 - D) / 4
        const int128 ac =
            (static_cast<int128>(b) * b - (negative ? -static_cast<int128>(w) : static_cast<int128>(w))) / 4;
        const std::uint64_t m = static_cast<std::uint64_t>(ac < 0 ? -ac : ac);
        // A divisor a of m with m / a within 32 bits too: from the prime factorisation.
        const prime_factorization f = factorize(m);
        std::vector<std::uint64_t> divisors = {1};
        for (std::size_t i = 0; i < f.count; ++i) {
            const std::size_t before = divisors.size();
            std::uint64_t power = 1;
            for (int e = 0; e < f.entries[i].exponent; ++e) {
                power *= f.entries[i].prime;
                for (std::size_t k = 0; k < before; ++k) {
                    if (divisors[k] <= static_cast<std::uint64_t>(limit) / power) {
                        divisors.push_back(divisors[k] * power);
                    }
                }
            }
        }
        for (const std::uint64_t a : divisors) {
            if (m / a <= static_cast<std::uint64_t>(limit)) {
                const auto c = static_cast<std::int64_t>(m / a);
                return std::array<std::int64_t, 3>{static_cast<std::int64_t>(a), b, ac < 0 ? -c : c};
            }
        }
    }
    return std::nullopt;
}

} // namespace scomponi::hard_set
