// The polynomial being factored and the state of one run, owned by the dialogue from start
// to end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scomponi {

constexpr std::int32_t max_degree = 19;

// Entry i of `coefficients` is the coefficient of x^(degree - i): entry 0 the leading
// coefficient, entry `degree` the constant term; entries past `degree` mean nothing.
// Typed coefficients are 32-bit values; a quotient's are exact 64-bit ones (a factor of a
// polynomial of degree 19 or less with 32-bit coefficients has coefficients below 2^49,
// by Mignotte's bound).
struct polynomial {
    std::int32_t degree = 0;
    std::array<std::int64_t, max_degree + 1> coefficients{};

    std::int64_t leading() const { return coefficients[0]; }
    std::int64_t constant() const { return coefficients[static_cast<std::size_t>(degree)]; }
};

struct run_state {
    polynomial current; // the typed polynomial, then each quotient in turn
    // The integer zeros divided out so far, in the order found.
    std::array<std::int64_t, max_degree> roots{};
    std::int32_t root_count = 0;
};

} // namespace scomponi
