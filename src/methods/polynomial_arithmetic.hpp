// Exact arithmetic on the polynomials of the methods: products checked in 128 bits, exact
// division, the shapes of their terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/numbers.hpp"
#include "core/run_state.hpp"
#include "methods/methods.hpp"

namespace scomponi {

inline std::int64_t coefficient_of(const polynomial& p, std::int32_t power) {
    return p.coefficients[static_cast<std::size_t>(p.degree - power)];
}

// a x^power + b (power >= 1).
polynomial binomial(std::int64_t a, std::int32_t power, std::int64_t b);

// a x^2k + b x^k + c.
polynomial trinomial(std::int64_t a, std::int32_t power, std::int64_t b, std::int64_t c);

// The number of p's terms other than 0.
std::size_t term_count(const polynomial& p);

// a b, when every coefficient fits 64 bits and the degree max_degree.
std::optional<polynomial> product(const polynomial& a, const polynomial& b);

// p / d when d divides p exactly over the integers (d's leading coefficient divides each step's).
std::optional<polynomial> exact_quotient(const polynomial& p, const polynomial& d);

// The whole square and cube roots, when there are.
std::optional<std::int64_t> whole_square_root(std::int64_t v);
std::optional<std::int64_t> whole_cube_root(std::int64_t v); // keeps the sign

} // namespace scomponi
