// The square root of a discriminant: whole, or split into a whole factor and a square-free
// radicand, with the factors that the zeros' numerator and denominator share cancelled.
#pragma once

#include <cstdint>
#include <optional>

#include "core/numbers.hpp" // integer_square_root, exact_square_root

namespace scomponi {

// The zeros read common_factor * (minus_b +- outside_factor * root(radicand)) / two_a.
struct radical_form {
    std::int64_t common_factor;
    std::int64_t minus_b;
    std::int64_t outside_factor;
    std::int64_t radicand;
    std::int64_t two_a;
};

// The radical form of (minus_b +- sqrt(w)) / two_a, for w from 1 to 2^63:
// - the root splits into outside_factor * sqrt(radicand), radicand square-free;
// - factors are moved from outside_factor and minus_b into common_factor by trying the
//   candidates 2, 4, 6, ... up to the first that divides both, and after every hit
//   3, 5, 7, ..., each at most radicand;
// - common_factor and two_a are cancelled by the same candidates, each at most minus_b
//   (so nothing is cancelled when minus_b is below 2).
// The loops are run in closed form: only primes of w can divide outside_factor and
// common_factor, so only they need trying.
radical_form simplify_radical(std::int64_t minus_b, std::uint64_t w, std::int64_t two_a);

} // namespace scomponi
