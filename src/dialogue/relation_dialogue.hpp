// The driver of an equation with denominators, of an inequality, and of an equation that
// reduces to a constant: the forma normale's N and D factored by the textbook's plan, the
// sign study, and the writers of its text.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "core/run_state.hpp"
#include "dialogue/dialogue.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "signs/signs.hpp"

namespace scomponi {

// The forma normale N(x)/D(x) REL 0 as the operand's reader made it.
struct relation_request {
    comparison relation = comparison::equal;
    polynomial numerator;   // degree 0 for a constant (0 when N is identically 0)
    polynomial denominator; // degree 0 and 1 when there is no denominator
    bool has_denominator = false;
    bool second_side = false; // the operand had a second side other than 0
};

// The solution as --explain writes it; returns status_factored when it is solved.
std::int32_t run_relation(console& con, const dialogue_settings& settings, const relation_request& request,
                          const polynomial_factoriser& factoriser);

} // namespace scomponi
