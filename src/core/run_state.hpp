// The polynomial being factored and the state of one run, owned by the dialogue from start
// to end.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace scomponi {

// numerator / denominator; each keeps its sign.
struct fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

constexpr std::int32_t max_degree = 19;

// Entry i of `coefficients` is the coefficient of x^(degree - i): entry 0 the leading
// coefficient, entry `degree` the constant term; entries past `degree` mean nothing.
// Typed coefficients are 32-bit values; a quotient's are exact 64-bit ones. Every quotient
// is the leading coefficient a times the monic polynomial of some of the typed polynomial P's
// zeros (a rational zero p/q too is divided out as x - p/q), so its coefficients are below
// binomial(18, 9) M(P) < 2^49 and its constant term at most M(P) < 2^34, by Mignotte's
// bound: M(P), the Mahler measure, is at most ||P||_2 <= sqrt(20) 2^31.
struct polynomial {
    std::int32_t degree = 0;
    std::array<std::int64_t, max_degree + 1> coefficients{};

    std::int64_t leading() const { return coefficients[0]; }
    std::int64_t constant() const { return coefficients[static_cast<std::size_t>(degree)]; }
};

// The same degree and the same coefficients up to it (those past it are not compared).
inline bool same_polynomial(const polynomial& a, const polynomial& b) {
    return a.degree == b.degree &&
           std::equal(a.coefficients.begin(), a.coefficients.begin() + a.degree + 1, b.coefficients.begin());
}

struct run_state {
    polynomial current; // the typed polynomial, then each quotient in turn
    // The zeros divided out so far, in the order found: integers (denominator 1) or, with
    // the search for rational zeros, fractions in lowest terms with a positive denominator.
    std::array<fraction, max_degree> roots{};
    std::int32_t root_count = 0;
};

} // namespace scomponi
