// The zero test: where a polynomial is exactly 0.
#pragma once

#include <cstdint>
#include <optional>

#include "core/run_state.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {

// Whether p(x) is exactly 0.
bool is_zero_at(const polynomial& p, std::int64_t x);

// The first candidate of the list, in list order, at which p is 0; none if there is none.
std::optional<std::int64_t> first_zero(const polynomial& p, const divisor_list& list);

} // namespace scomponi
