// The elliptic-curve method for a factor of an odd composite of 64 or 128 bits: Montgomery curves of
// Suyama's family, in x-only projective coordinates and Montgomery arithmetic, a stage 1
// with the primes powers up to B1 and a baby-step giant-step stage 2 up to B2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numbers.hpp"

namespace scomponi {

// A factor of n strictly between 1 and n, or 0 when none of the fixed curves finds one.
// n is odd, composite, not a perfect square and has no factor below 100. Deterministic:
// the same curves in the same order for every n.
std::uint64_t ecm_factor(std::uint64_t n);

// The same for an n below 2^127, with bounds chosen for values past 2^64, on the curves
// from `first_curve` (0 for the first) to `first_curve + curves - 1`.
uint128 ecm_factor_128(uint128 n, std::size_t first_curve, std::size_t curves);

} // namespace scomponi
