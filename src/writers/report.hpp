// How each result of the computation is written: the candidate list, the zero found, the
// running and the final factorisation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/console.hpp"
#include "core/run_state.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "rational/fractions.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {

// The text of a candidate list, " 1 -1 2 -2 ...", with where each divisor's part starts. A
// later pass's list is part of the one before (divide_divisor_list), and so is its text.
// No part is longer than signed_pair_room, and the buffer has room for one more part after
// the longest text: parts are moved as whole blocks of that size where they can be.
struct candidate_text {
    std::size_t size = 0;                                          // first, on the page of the first bytes
    std::array<char, (max_divisors + 1) * signed_pair_room> bytes; // past `size` not set
    std::array<std::uint32_t, max_divisors + 1> starts;            // count + 1 entries set
};
void make_candidate_text(const divisor_list& list, candidate_text& text);
// Keeps the parts of the divisors that divide_divisor_list kept, `count` of them, in order.
void narrow_candidate_text(candidate_text& text, const std::array<std::uint16_t, max_divisors>& kept_from,
                           std::size_t count);

// "\n\nDIV(constant) = {" text " }"
void write_divisor_list(console& con, std::int64_t constant, const candidate_text& text);

// "\n\nDIV(0): ...": a constant term of 0 makes 0 the zero, without a list.
void write_zero_constant(console& con);

// Lists longer than this are counted, not written out.
constexpr std::uint64_t longest_fraction_list = 10000;

// "\n\nDIV(constant)/DIV(leading) = {" " p/q" ... " }", or the number of the fractions when
// there are more than longest_fraction_list; nothing when there are none. `numerators` is the
// text of the candidate list of the constant, whose divisors are the numerators.
void write_fraction_list(console& con, std::int64_t constant, std::int64_t leading,
                         const fraction_candidates& candidates, const candidate_text& numerators);

// The lists of one search and their text, about 165 KB: too large for the stack, so a run
// allocates them once and each search makes them anew.
struct candidate_lists {
    fraction_candidates fractions; // its numerators are the divisors of the constant
    candidate_text text;
};

// The candidates of one search as --rational lists them: the divisor list of `constant`,
// whose divisors are lists.fractions.numerators, then the fractions (lists.fractions) when
// `with_fractions`. The candidates' text is made here, in lists.text.
void write_candidate_lists(console& con, std::int64_t constant, std::int64_t leading, candidate_lists& lists,
                           bool with_fractions);

// The zero found, and the value there, 0; a zero with a denominator other than 1 as "p/q".
void write_zero_report(console& con, fraction zero);

// Ruffini's table of the division of `dividend` by (x - zero), whose quotient is `quotient`:
// the coefficients, the products of the zero and the entry below and left of each, and the
// sums, which are the quotient's coefficients and the remainder 0; four lines.
void write_ruffini_table(console& con, const polynomial& dividend, const polynomial& quotient, fraction zero);

// The search found no zero among the candidates.
void write_no_zero(console& con);

// The zeros found so far, then the quotient still to factor: after each pass.
void write_running_factorisation(console& con, const run_state& state);

// The leading coefficient, the zeros found and the factors of what is left (a quadratic,
// or the linear polynomial of an equation of degree 1), then " = 0"; or, when the
// quadratic's discriminant passes the 64-bit range, the message that says so (and false).
bool write_final_factorisation(console& con, const run_state& state);

// The typed polynomial factored into irreducible factors over the integers, from what the
// run has reached: the zeros found, then what is left. A linear rest, a quadratic with
// rational zeros and one whose discriminant is not a square need no factoriser; only a rest
// of degree 3 or more, or a quadratic past the 64-bit discriminant, goes to
// `factoriser`, whose ending `status` is (the factors are set only when done; an empty
// factoriser is unavailable). The leading coefficient is not 0.
struct complete_result {
    factoring status = factoring::done;
    irreducible_factorisation factors;
};
complete_result complete_factorisation(const run_state& state, const polynomial_factoriser& factoriser);

// "\n\n\nLa scomposizione in fattori irriducibili e':\n" FACTORS " = 0": the content ("-"
// for -1, nothing for 1), then each factor in brackets with "^m" for a multiplicity m > 1.
// False, with nothing written, when there is no factorisation to write: what was written
// before is delivered and the console fails with io_failure::out_of_memory when the factoriser
// ran out of memory, io_failure::incomplete otherwise.
bool write_complete_factorisation(console& con, const run_state& state, const polynomial_factoriser& factoriser);

} // namespace scomponi
