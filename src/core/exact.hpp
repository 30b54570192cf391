/*
 * Sums and products return whether they stayed in range and write through `out`, whose value
 * counts only on true.
 */
#pragma once

// Exact arithmetic on int128 below 10^38 in magnitude: a sum or a product beyond it is refused.

#include <cstddef>

#include "core/numbers.hpp"

namespace scomponi::exact {

constexpr std::size_t digits = 38;

// 10^38 fits below 2^127, about 1.7 10^38; a count of 39 would overflow.
constexpr int128 ten_to(std::size_t count) {
    int128 value = 1;
    for (std::size_t i = 0; i < count; ++i) {
        value *= 10;
    }
    return value;
}
constexpr int128 limit = ten_to(digits);

inline bool held(int128 value) {
    return value < limit && value > -limit;
}

inline bool add(int128 a, int128 b, int128& out) {
    // The builtin stores the wrapped sum even on overflow, so a refusal changes `out` too.
    return !__builtin_add_overflow(a, b, &out) && held(out);
}

inline bool multiply(int128 a, int128 b, int128& out) {
    return !__builtin_mul_overflow(a, b, &out) && held(out);
}

inline int128 absolute(int128 a) {
    // -2^127 has no int128 negation; values that pass `held` stay clear of it.
    return a < 0 ? -a : a;
}

// Never negative: (-12, 18) goes 12, 18 then 18, 12 then 12, 6 then 6, 0 and gives 6; two zeros
// give 0.
inline int128 gcd(int128 a, int128 b) {
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace scomponi::exact
