// The state of one run, owned by the dialogue from start to end.
#pragma once

#include <array>
#include <cstdint>

namespace scomponi {

constexpr std::int32_t max_degree = 19;

struct run_state {
    // Current degree of the polynomial in `coefficients`: 1 to 19 after the input, lowered
    // by one per extraction pass.
    std::int32_t degree = 0;
    // Entry i is the coefficient of x^(degree - i): entry 0 the leading coefficient, entry
    // `degree` the constant term.
    std::array<std::int32_t, max_degree + 1> coefficients{};
    // Written by the synthetic division, same layout, one degree less.
    std::array<std::int32_t, max_degree + 1> quotient{};
    // The integer zeros found, in the order found.
    std::array<double, max_degree + 1> roots{};
    std::int32_t root_count = 0;
};

} // namespace scomponi
