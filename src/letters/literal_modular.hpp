// Polynomials in letters read modulo the prime 2^61 - 1 at fixed values of the letters: a
// polynomial that is 0 reads 0 there, so a value that is not 0 proves that it is not. Cheap
// filters before an exact check, never a verdict of their own. Nothing here writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "letters/literal.hpp"

namespace scomponi {

inline constexpr std::uint64_t literal_prime = (std::uint64_t{1} << 61) - 1;

inline constexpr std::uint64_t modular_reduce(uint128 v) {
    // 2^61 is 1 modulo the prime: fold the high bits onto the low ones.
    std::uint64_t r = static_cast<std::uint64_t>(v & literal_prime) + static_cast<std::uint64_t>(v >> 61);
    r = (r & literal_prime) + (r >> 61);
    return r >= literal_prime ? r - literal_prime : r;
}

inline constexpr std::uint64_t modular_product(std::uint64_t a, std::uint64_t b) {
    return modular_reduce(static_cast<uint128>(a) * b);
}

inline constexpr std::uint64_t modular_sum(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t s = a + b; // both below 2^61: no wrap
    return s >= literal_prime ? s - literal_prime : s;
}

inline std::uint64_t modular_difference(std::uint64_t a, std::uint64_t b) {
    return a >= b ? a - b : a + (literal_prime - b);
}

// An integer of either sign, modulo the prime.
inline std::uint64_t modular_of(int128 v) {
    const uint128 magnitude = v < 0 ? 0 - static_cast<uint128>(v) : static_cast<uint128>(v);
    const std::uint64_t r = modular_reduce(magnitude % literal_prime);
    return v < 0 && r != 0 ? literal_prime - r : r;
}

// The value each letter takes: fixed, far from one another and from small numbers.
inline constexpr std::uint64_t literal_point(std::size_t letter) {
    constexpr std::array<std::uint64_t, most_literal_letters> points{
        0x1d3a5b7c9e1f2a4bULL % literal_prime, 0x0f1e2d3c4b5a6978ULL % literal_prime,
        0x13579bdf2468ace1ULL % literal_prime, 0x1a2b3c4d5e6f7081ULL % literal_prime,
        0x0badc0ffee123457ULL % literal_prime, 0x1cafe0dd0beef123ULL % literal_prime};
    return points[letter];
}

inline constexpr std::uint64_t modular_power(std::uint64_t base, std::uint64_t exponent) {
    std::uint64_t result = 1;
    while (exponent > 0) {
        if ((exponent & 1U) != 0) {
            result = modular_product(result, base);
        }
        base = modular_product(base, base);
        exponent >>= 1;
    }
    return result;
}

// The monomial t at the letters' points, the letter `skip` left out (all of them with `skip`
// past the last).
inline std::uint64_t modular_term(const literal_term& t, std::size_t skip) {
    std::uint64_t v = modular_of(t.coefficient);
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        if (k != skip && t.exponents[k] != 0) {
            v = modular_product(v, modular_power(literal_point(k), t.exponents[k]));
        }
    }
    return v;
}

// The points' powers up to the letters' usual degrees, and those of their inverses (a point's
// inverse is its power prime - 2), made as the program is built.
using modular_power_table = std::array<std::array<std::uint64_t, most_literal_degree + 1>, most_literal_letters>;
inline constexpr modular_power_table modular_point_powers(bool inverse) {
    modular_power_table powers{};
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        const std::uint64_t base = inverse ? modular_power(literal_point(k), literal_prime - 2) : literal_point(k);
        powers[k][0] = 1;
        for (std::size_t e = 1; e <= most_literal_degree; ++e) {
            powers[k][e] = modular_product(powers[k][e - 1], base);
        }
    }
    return powers;
}
inline constexpr modular_power_table point_powers = modular_point_powers(false);
inline constexpr modular_power_table inverse_point_powers = modular_point_powers(true);

// The point's power e, or its inverse's.
inline std::uint64_t modular_point_power(std::size_t letter, std::uint8_t e, bool inverse) {
    const modular_power_table& table = inverse ? inverse_point_powers : point_powers;
    if (e <= most_literal_degree) {
        return table[letter][e];
    }
    return modular_power(table[letter][1], e);
}

// Each term of p read at the letters' points, every letter in: read once for every letter
// that p is then read in.
class modular_terms {
public:
    explicit modular_terms(const literal_polynomial& p) {
        for (std::size_t i = 0; i < p.count; ++i) {
            const literal_term& t = p.terms[i];
            std::uint64_t v = modular_of(t.coefficient);
            for (std::size_t k = 0; k < most_literal_letters; ++k) {
                if (t.exponents[k] != 0) {
                    v = modular_product(v, modular_point_power(k, t.exponents[k], false));
                }
            }
            values_[i] = v;
        }
    }
    std::uint64_t operator[](std::size_t i) const { return values_[i]; }

private:
    std::array<std::uint64_t, most_literal_terms> values_;
};

// p with one letter replaced by monomials, read at the other letters' points: each term's part
// without the letter read once, then each monomial's value raised to the letter's exponents.
class modular_substitution {
public:
    modular_substitution(const literal_polynomial& p, std::size_t letter) {
        sums_[0] = 0;
        for (std::size_t i = 0; i < p.count; ++i) {
            const literal_term& t = p.terms[i];
            std::uint64_t v = modular_of(t.coefficient);
            for (std::size_t k = 0; k < most_literal_letters; ++k) {
                const std::uint8_t e = t.exponents[k];
                if (k != letter && e != 0) {
                    v = modular_product(v, e <= most_literal_degree ? point_powers[k][e]
                                                                    : modular_power(literal_point(k), e));
                }
            }
            add(p.terms[i].exponents[letter], v);
        }
    }

    // The same from the terms read whole: each divided by the letter's point to its power.
    modular_substitution(const literal_polynomial& p, const modular_terms& read, std::size_t letter) {
        sums_[0] = 0;
        for (std::size_t i = 0; i < p.count; ++i) {
            const std::uint8_t e = p.terms[i].exponents[letter];
            add(e, e == 0 ? read[i] : modular_product(read[i], modular_point_power(letter, e, true)));
        }
    }

    // True when p at the letter = value (a monomial free of the letter) is certainly not 0;
    // false when it may be.
    bool certainly_not_zero(const literal_term& value) {
        // By Horner's rule on the sums of the terms of each power of the letter.
        const std::uint64_t v = modular_term(value, most_literal_letters);
        std::uint64_t sum = sums_[highest_];
        for (std::size_t e = highest_; e-- > 0;) {
            sum = modular_sum(modular_product(sum, v), sums_[e]);
        }
        return sum != 0;
    }

private:
    void add(std::uint8_t e, std::uint64_t v) {
        for (std::size_t j = highest_ + 1; j <= e; ++j) {
            sums_[j] = 0;
        }
        highest_ = e > highest_ ? e : highest_;
        sums_[e] = modular_sum(sums_[e], v);
    }

    std::size_t highest_ = 0;
    // The terms of each power of the letter up to the highest, their parts without it read
    // at the points and summed.
    std::array<std::uint64_t, 256> sums_;
};

} // namespace scomponi
