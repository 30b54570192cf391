// The quadratic sieve for a factor of an odd composite of 50 to 82 bits: Knuth and
// Schroeppel's multiplier, polynomials of Montgomery's kind with A the square of a prime, a
// sieve of logarithms over one interval per polynomial, relations found smooth by exact
// division, and the dependencies of their exponents modulo 2 by Gaussian elimination. Its
// time hardly depends on the size of the factors, where the elliptic-curve method's grows
// with them: products of two primes of the same size are its best case.
#pragma once

#include "core/numbers.hpp"

namespace scomponi {

// A factor of n strictly between 1 and n, or 0 when the relations gave none. n is odd,
// composite, not a perfect square, has no prime factor below 100 and is below 2^82.
// Deterministic: the same polynomials in the same order for every n.
uint128 quadratic_sieve_factor(uint128 n);

} // namespace scomponi
