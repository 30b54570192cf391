// How each result of the computation is written: the candidate list, the zero found, the
// running and the final factorisation.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "core/run_state.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {

// "\n\nDIV(constant) = { 1 -1 2 -2 ... }"
void write_divisor_list(console& con, std::int64_t constant, const divisor_list& list);

// The zero found, and the value there, 0.
void write_zero_report(console& con, std::int64_t zero);

// The search found no zero among the candidates.
void write_no_zero(console& con);

// The zeros found so far, then the quotient still to factor: after each pass.
void write_running_factorisation(console& con, const run_state& state);

// The leading coefficient, the zeros found and the factors of what is left (a quadratic,
// or the linear polynomial of an equation of degree 1), then " = 0"; or, when the
// quadratic's discriminant passes the 64-bit range, the message that says so.
void write_final_factorisation(console& con, const run_state& state);

} // namespace scomponi
