// The two linear factors of the remaining quadratic.
#pragma once

#include <cstdint>

#include "dialogue/console.hpp"

namespace scomponi {

// Lowest terms, each number keeping its sign. A numerator of 0, a denominator of -1, 0 or 1,
// or a number of -2147483648 leaves the fraction as it is.
void reduce_fraction(std::int32_t& numerator, std::int32_t& denominator);

// Writes "(x-" numerator ")", or "(x-" numerator "/" denominator ")", after reducing the
// fraction; the denominator 1 is left out.
void print_fraction_factor(console& con, std::int32_t numerator, std::int32_t denominator);

// Writes "(x-" zero ")" for (minus_b + root) / two_a and then for (minus_b - root) / two_a:
// reduced fractions when the root is whole and the zeros real, otherwise the simplified
// root, with "i*" in front when complex_flag is set.
void print_quadratic_factors(console& con, std::int32_t minus_b, std::int32_t discriminant, std::int16_t complex_flag,
                             std::int32_t two_a);

} // namespace scomponi
