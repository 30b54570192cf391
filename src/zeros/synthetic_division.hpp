// Synthetic division by the linear factor of a zero.
#pragma once

#include <cstdint>

#include "core/run_state.hpp"

namespace scomponi {

// The quotient of p by (x - zero), one degree less. `zero` is an exact zero of p (see
// is_zero_at), so the division leaves no remainder and every coefficient is exact.
polynomial divide_out(const polynomial& p, std::int64_t zero);

} // namespace scomponi
