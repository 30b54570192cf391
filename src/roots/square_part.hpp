// The greatest square dividing a discriminant of up to 101 bits, as the simplified root
// k sqrt(r) of an irreducible quadratic's zeros needs it: the prime factorisation of
// core/primes.hpp below 2^64, and above it the primes below 2^10, then the factors of what
// is left by the quadratic sieve of core/quadratic_sieve.hpp (the elliptic curves of
// core/ecm.hpp and Pollard's rho where it finds none) until they are below 2^64 or prime.
#pragma once

#include <cstdint>
#include <optional>

#include "core/numbers.hpp"

namespace scomponi {

// w = outside^2 * radicand, radicand square-free.
struct square_split {
    std::uint64_t outside = 1;
    uint128 radicand = 1;
};

// w > 0. nullopt only for a w of 2^81 or more that is not split at once (the prime test is
// deterministic below 3.3 10^24 > 2^81); the discriminant of a quadratic factor of a typed
// polynomial with real zeros is below 2^68.4 (see real_roots.hpp).
std::optional<square_split> split_square(uint128 w);

} // namespace scomponi
