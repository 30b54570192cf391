// The solution of a polynomial in several letters (letters/literal_plan.hpp) as the exercise
// book writes it, and as one JSON object: the polynomial, each step with what it shows, the
// scomposizione. Monomials with the coefficient first and the letters in alphabetical order,
// terms by decreasing degree; powers as superscripts under UTF-8.
#pragma once

#include "console/console.hpp"
#include "letters/literal_plan.hpp"

namespace scomponi {

// The solution; `denominator` (1 or more) divides the polynomial as the operand wrote it, a
// constant of the scomposizione.
void write_literal_explanation(console& con, const literal_solution& s, int128 denominator);
void write_literal_json(console& con, const literal_solution& s, int128 denominator);

} // namespace scomponi
