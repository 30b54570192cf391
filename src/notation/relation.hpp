// An equation or an inequality as the exercise book writes it, with polynomial denominators:
// the two sides with their relation, brought to the forma normale N(x)/D(x) REL 0 over the
// least common multiple of the denominators, exactly, as data. Nothing here writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "notation/notation.hpp"

namespace scomponi {

enum class relation_kind : unsigned char { equal, less, greater, less_equal, greater_equal };

enum class relation_error : unsigned char {
    none,
    operand,           // a side could not be read: `side_error` says why, as for a polynomial
    second_relation,   // a second relation at `position`, the first at `other_position`
    nothing_before,    // a relation with no first side (`position` is the relation's)
    nothing_after,     // a relation with no second side
    zero_denominator,  // a denominator that is identically 0, at `position`
    degree_too_high,   // N or D of the forma normale past degree 19: `degree`, `in_denominator`
    coefficient_range, // a coefficient of N or D outside 32 bits: `degree`, `in_denominator`
};

// A polynomial of the forma normale: integer coefficients, highest power first.
struct relation_polynomial {
    std::int32_t degree = -1; // -1 for the zero polynomial
    std::array<std::int32_t, 20> coefficients{};
};

struct operand_relation {
    relation_error error = relation_error::none;
    operand_polynomial side_error; // for relation_error::operand: the error and its positions
    std::size_t position = 0;      // 1-based characters
    std::size_t other_position = 0;
    std::int64_t degree = 0;
    bool in_denominator = false;

    relation_kind relation = relation_kind::equal;
    bool written_relation = false;   // a relation was written (otherwise "= 0" is meant)
    bool has_denominator = false;    // D is not a constant
    bool second_side = false;        // the second side is not 0
    relation_polynomial numerator;   // N
    relation_polynomial denominator; // D: 1 when there are no denominators with x
};

// Whether the text has a relation other than one '=': '<', '>', '≤', '≥' in any of their
// spellings. Such an operand is read only by parse_relation.
bool has_inequality(std::string_view text);

// Reads "A REL B" (or A alone, meaning A = 0), each side a sum of terms as parse_operand reads
// them, where any factor may also divide by a polynomial: "(x - 3)/(x + 1) >= 0",
// "x/(x - 2) + 1/(x + 2) = 8/(x^2 - 4)". The relations are =, <, >, <=, >=, ≤, ≥, =<, =>.
// The second side goes to the first, the fractions over the lcm of their denominators (each
// denominator kept whole as written, so that the zeros of D are those of every denominator),
// N and D multiplied by a positive number so that both have integer coefficients with no
// common factor. A constant D is folded into N.
operand_relation parse_relation(std::string_view text);

} // namespace scomponi
