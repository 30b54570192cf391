// The elliptic-curve method for a factor of a 64-bit odd composite: Montgomery curves of
// Suyama's family, in x-only projective coordinates and Montgomery arithmetic, a stage 1
// with the primes powers up to B1 and a baby-step giant-step stage 2 up to B2.
#pragma once

#include <cstdint>

namespace scomponi {

// A factor of n strictly between 1 and n, or 0 when none of the fixed curves finds one.
// n is odd, composite, not a perfect square and has no factor below 100. Deterministic:
// the same curves in the same order for every n.
std::uint64_t ecm_factor(std::uint64_t n);

} // namespace scomponi
