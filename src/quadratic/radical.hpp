// The square root of the discriminant: which form the zeros are written in, and for the
// radical form the root split into a whole factor and a square-free radicand.
#pragma once

#include <array>
#include <cstdint>

namespace scomponi {

struct prime_power {
    std::int32_t prime;
    std::int32_t exponent;
};

constexpr std::size_t prime_power_capacity = 100;

struct prime_power_table {
    std::array<prime_power, prime_power_capacity> entries{};
    std::int32_t count = 0;
};

// The zeros read common_factor * (minus_b +- outside_factor * sqrt(radicand)) / two_a.
struct radical_form {
    std::int32_t common_factor;
    std::int32_t minus_b;
    std::int32_t outside_factor;
    std::int32_t radicand;
    std::int32_t two_a;
};

enum class quadratic_form : std::uint8_t { rational, radical };

struct form_choice {
    std::int32_t working_discriminant; // negated (wrapping) when complex
    quadratic_form form;
};

// 1 when x is not a whole number (or its 32-bit truncation differs from it), else 0.
std::int32_t is_not_integer(double x);

// Rational when the root of the discriminant is whole and the zeros are real.
form_choice choose_form(std::int32_t discriminant, std::int16_t complex_flag);

// Each prime of w once, in increasing order, with its exponent; w = 1 leaves it empty.
void factorize(std::uint32_t w, prime_power_table& prime_factors);

// The radical form of (minus_b +- sqrt(w)) / two_a. A negative w is taken by its magnitude
// (-2147483648 as 2^31); a w of 0 gives the radicand 0.
radical_form simplify_radical(std::int32_t minus_b, std::int32_t working_discriminant, std::int32_t two_a);

} // namespace scomponi
