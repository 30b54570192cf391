// The zeros of the remaining quadratic a x^2 + b x + c (or of a x + b), as the data that
// the final factorisation is written from.
#pragma once

#include <cstdint>

#include "core/run_state.hpp"
#include "quadratic/radical.hpp"

namespace scomponi {

// Lowest terms, each number keeping its sign (5/-10 gives 1/-2). A numerator of 0, or a
// denominator of -1, 0 or 1, leaves the fraction as it is.
fraction reduce_fraction(fraction f);

enum class quadratic_form : std::uint8_t {
    rational,    // a whole root of a discriminant of 0 or more: two reduced fractions
    radical,     // the simplified root of the discriminant, or of its negation (imaginary)
    out_of_range // the discriminant does not fit a signed 64-bit integer
};

struct quadratic_factors {
    quadratic_form form = quadratic_form::out_of_range;
    fraction first{};  // rational: (-b + root) / 2a
    fraction second{}; // rational: (-b - root) / 2a
    radical_form radical{};
    bool imaginary = false; // radical: the root is i * sqrt(radicand)
};

// The zeros (-b + root) / 2a and (-b - root) / 2a of a x^2 + b x + c, root the square root
// of the exact discriminant b^2 - 4ac.
quadratic_factors factor_quadratic(std::int64_t a, std::int64_t b, std::int64_t c);

// The zero -b / a of a x + b, reduced.
fraction linear_zero(std::int64_t a, std::int64_t b);

} // namespace scomponi
