#pragma once

#include "dialogue/console.hpp"
#include "dialogue/run_state.hpp"

namespace scomponi {

// Writes the complete factorisation: the leading coefficient, a factor per zero found,
// the factors of the remaining quadratic (or of the linear polynomial of a degree-1
// equation), then " = 0".
void print_final_decomposition(console& con, const run_state& state);

} // namespace scomponi
