// The exact roots that an exercise book writes for the equations it solves by a root: the
// equazione binomia x^n = q (x = ⁿ√q, ± for an even n), the equazione pura x^2 = q, and the
// nested roots of a biquadratic or trinomial equation through t = x^n. Pure computation over
// integers; the writers make the text.
#pragma once

#include <cstdint>
#include <optional>

#include "core/numbers.hpp"

namespace scomponi {

// The real solutions of x^n = q, q a reduced fraction other than 0: `count` of them, each
// sign * outside * ⁿ√radicand / denominator (radicand 1 when they are rational), from the
// lesser: -1 then +1 for two (an even n, q > 0), the sign of q for one (an odd n), none for
// an even n and q < 0. The radicand is ⁿ√(|p| q^(n-1)) made whole and freed of the n-th powers
// of its primes below 2^12 and of a cofactor that is itself an n-th power (so it may keep an
// n-th power of a larger prime: the value is exact all the same); outside and denominator
// have no common factor.
struct nth_root {
    std::int32_t index = 2;
    std::int64_t outside = 1;
    int128 radicand = 1;
    std::int64_t denominator = 1;
    std::int32_t count = 0;
    std::int32_t sign = 1; // for one solution
};

// The whole n-th root of w (n >= 1) when w is an n-th power.
std::optional<std::uint64_t> whole_root(std::uint64_t w, std::int32_t n);

// nullopt when |p| q^(n-1) passes 127 bits, or n is not 2 to 19.
std::optional<nth_root> nth_root_of(std::int64_t numerator, std::int64_t denominator, std::int32_t n);

// The zeros (minus_b ± outside √radicand) / denominator of a t^2 + b t + c (a > 0) with a
// positive discriminant that is not a square, simplified: radicand square-free, the gcd of
// minus_b, outside and denominator taken out. nullopt for another discriminant or one that
// square_part.hpp cannot split.
struct quadratic_surd {
    std::int64_t minus_b = 0;
    std::int64_t outside = 1;
    int128 radicand = 2;
    std::int64_t denominator = 1;
};
std::optional<quadratic_surd> surd_zeros_of(std::int64_t a, std::int64_t b, std::int64_t c);

// The sign of (m + s k sqrt(r)) for k >= 0, r >= 0: -1, 0 or 1, exactly; m^2 and k^2 r below
// 2^127.
int sign_of_surd(std::int64_t m, std::int32_t s, std::int64_t k, int128 r);

} // namespace scomponi
