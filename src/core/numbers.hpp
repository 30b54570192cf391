// The number model. Typed numbers are 32-bit values read the way C reads them, wrapping on
// overflow; from there on every computation is exact, in 64 bits, with 128-bit products
// where two 64-bit values meet.
//
// Signed overflow is undefined behaviour in C++, so the wrapping steps of the reader go
// through the wrap_* helpers, which compute on uint32_t and convert back (well defined
// since C++20). No other signed value wraps: the exact steps test for overflow where it can
// happen (the zero test, the discriminant), and beyond the fixed-capacity big integers
// (big_integer.hpp, whose overflow is sticky and checked) only modular arithmetic works on
// unsigned values modulo 2^32, 2^64 or 2^128, by design: Montgomery's products
// (montgomery.hpp) and the inverses modulo a power of 2 of the exact divisions (below, and the
// fraction search's 32-bit sieve), each in a unit of its own that says so.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace scomponi {

// 2^k as a double, for a normal one (-1022 <= k <= 1023), from its bits: a multiplication by
// it scales exactly, as std::ldexp does, at the cost of one product. (The web build's C++
// library has no std::bit_cast.)
inline double double_power_of_two(int k) {
    const std::uint64_t bits = static_cast<std::uint64_t>(1023 + k) << 52;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_neg(std::int32_t a) {
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

// |a| without overflow: 2^63 for INT64_MIN.
constexpr std::uint64_t magnitude(std::int64_t a) {
    return a < 0 ? 0u - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
}

// The value, when it lies in the signed 64-bit range.
constexpr std::optional<std::int64_t> to_int64(int128 value) {
    if (value < INT64_MIN || value > INT64_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

// Division by a fixed positive divisor d = 2^shift * odd without a divide instruction, for
// the searches that test one divisor against thousands of values: v is a multiple of d when
// its low `shift` bits are 0 and (v >> shift) * inverse, modulo 2^64, is at most `limit`;
// that product is then v / d (Granlund and Montgomery, "Division by invariant integers
// using multiplication", section 9).
struct exact_divisor {
    std::uint64_t inverse; // odd * inverse = 1 modulo 2^64
    std::uint64_t limit;   // (2^64 - 1) / odd
    std::uint64_t low_mask;
    int shift;
};

constexpr exact_divisor make_exact_divisor(std::uint64_t d) {
    const int shift = std::countr_zero(d);
    const std::uint64_t odd = d >> shift;
    // Newton's iteration doubles the correct low bits; odd * odd = 1 modulo 8 gives 3 of them.
    std::uint64_t inverse = odd;
    for (int bits = 3; bits < 64; bits *= 2) {
        inverse *= 2 - odd * inverse;
    }
    return {inverse, UINT64_MAX / odd, (std::uint64_t{1} << shift) - 1, shift};
}

// v / d when d divides v exactly.
constexpr std::optional<std::int64_t> divide_exactly(std::int64_t v, const exact_divisor& d) {
    const std::uint64_t m = magnitude(v);
    if ((m & d.low_mask) != 0) {
        return std::nullopt;
    }
    const std::uint64_t quotient = (m >> d.shift) * d.inverse;
    if (quotient > d.limit) {
        return std::nullopt;
    }
    // Negated on unsigned values: INT64_MIN / 1 gives INT64_MIN.
    return v < 0 ? static_cast<std::int64_t>(0u - quotient) : static_cast<std::int64_t>(quotient);
}

// The Jacobi symbol (a / n) for an odd n, on an unsigned type: 0 when a and n share a
// factor.
template <typename word> constexpr int jacobi(word a, word n) {
    int result = 1;
    a %= n;
    while (a != 0) {
        const int twos = std::countr_zero(a);
        a >>= twos;
        if ((twos & 1) != 0 && ((n & 7) == 3 || (n & 7) == 5)) {
            result = -result;
        }
        if ((a & 3) == 3 && (n & 3) == 3) {
            result = -result;
        }
        const word r = n % a;
        n = a;
        a = r;
    }
    return n == 1 ? result : 0;
}

// x^-1 modulo n > 1, or 0 when x and n share a factor, on an unsigned type. Euclid's
// algorithm: the coefficients of x alternate in sign and grow in magnitude up to n, so their
// magnitudes are kept, and the sign of the last one is that of (-1)^(steps + 1). Two steps a
// round, so that the parity is where the loop stands and no value changes place.
template <typename word> constexpr word inverse_mod(word x, word n) {
    word r0 = n, r1 = x % n;
    word t0 = 0, t1 = 1;
    while (true) {
        if (r1 == 0) { // an even number of steps: r0 is the last remainder, -t0 its coefficient
            return r0 == 1 ? n - t0 : 0;
        }
        word q = r0 / r1;
        r0 -= q * r1;
        t0 += q * t1;
        if (r0 == 0) { // odd: r1 and +t1
            return r1 == 1 ? t1 : 0;
        }
        q = r1 / r0;
        r1 -= q * r0;
        t1 += q * t0;
    }
}

// floor(sqrt(w)).
constexpr std::uint64_t integer_square_root(std::uint64_t w) {
    if (w < 2) {
        return w;
    }
    // Newton's method from a power of two at or above the root decreases to its floor.
    std::uint64_t r = std::uint64_t{1} << ((std::bit_width(w) + 1) / 2);
    for (std::uint64_t next = (r + w / r) / 2; next < r; next = (r + w / r) / 2) {
        r = next;
    }
    return r;
}

// floor(sqrt(w)) for a 128-bit w.
inline std::uint64_t integer_square_root_128(uint128 w) {
    if (w < 2) {
        return static_cast<std::uint64_t>(w);
    }
    // The long double root (64 bits of mantissa) is within a few units; the steps below make
    // it exact.
    auto r = static_cast<uint128>(std::sqrt(static_cast<long double>(w)));
    if (r > UINT64_MAX) {
        r = UINT64_MAX;
    }
    while (r * r > w) {
        --r;
    }
    while (r < UINT64_MAX && (r + 1) * (r + 1) <= w) {
        ++r;
    }
    return static_cast<std::uint64_t>(r);
}

// The whole square root of w, when w is a perfect square.
constexpr std::optional<std::uint64_t> exact_square_root(std::uint64_t w) {
    const std::uint64_t r = integer_square_root(w);
    if (static_cast<uint128>(r) * r != w) {
        return std::nullopt;
    }
    return r;
}

} // namespace scomponi
