// Synthetic division by the linear factor of a zero: Ruffini's rule.
#pragma once

#include <cstdint>

#include "core/run_state.hpp"

namespace scomponi {

// The quotient of p by (x - zero), one degree less, for an exact zero p/q of p in lowest
// terms with q > 0 (see is_zero_at and is_fraction_zero_at): b_0 = a_0 and
// b_k = a_k + p (b_(k-1) / q). It is q times the quotient of p by (qx - p), which has
// integer coefficients, so every b_k is a multiple of q, each division is exact and the
// leading coefficient stays.
polynomial divide_out(const polynomial& p, fraction zero);

inline polynomial divide_out(const polynomial& p, std::int64_t zero) {
    return divide_out(p, fraction{zero, 1});
}

} // namespace scomponi
