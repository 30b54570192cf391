// Ruffini's division of a polynomial in letters by (t - z), t one of its letters and z a
// monomial free of it, by the table in t: the coefficients of the powers of t from the highest,
// each sum the coefficient plus z times the sum before. Nothing here writes.
#pragma once

#include <cstddef>

#include "letters/literal.hpp"

namespace scomponi {

// p / (t - z) for the letter t = `letter`, when the remainder is 0 and every value on the way
// stays so far below the limits that the division term by term (literal_divide) gives the same
// quotient without failing: true, with `quotient` in the textbook's order. False otherwise (not
// a zero, or values past those bounds): the division term by term then decides.
bool synthetic_quotient(const literal_polynomial& p, std::size_t letter, const literal_term& z,
                        literal_polynomial& quotient);

} // namespace scomponi
