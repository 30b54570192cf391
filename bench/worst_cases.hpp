// Whole dialogues that push the program to its limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scomponi::testing {

// Coefficients, highest power first, of the product of the factors (x - zero) and the
// quadratic, modulo 2^32 as the program's arithmetic sees them.
inline std::vector<std::int32_t> wrapped_product(const std::vector<std::int32_t>& zeros,
                                                 std::vector<std::int32_t> polynomial) {
    for (const std::int32_t zero : zeros) {
        std::vector<std::uint32_t> next(polynomial.size() + 1, 0);
        for (std::size_t k = 0; k < polynomial.size(); ++k) {
            next[k] += static_cast<std::uint32_t>(polynomial[k]);
            next[k + 1] -= static_cast<std::uint32_t>(zero) * static_cast<std::uint32_t>(polynomial[k]);
        }
        polynomial.assign(next.begin(), next.end());
    }
    return polynomial;
}

inline std::string typed_polynomial(const std::vector<std::int32_t>& coefficients) {
    std::string input = std::to_string(coefficients.size() - 1) + "\n";
    for (const std::int32_t v : coefficients) {
        input += std::to_string(v);
        input += '\n';
    }
    return input;
}

constexpr std::int32_t prime_near_2_to_31 = 2147483647;

// Degree 19 whose constant stays the prime 2^31 - 1 through seventeen passes: nine zeros 1,
// then eight zeros -1, then x^2 + x + (2^31 - 1).
inline std::vector<std::int32_t> prime_constant_zeros() {
    std::vector<std::int32_t> zeros(9, 1);
    zeros.insert(zeros.end(), 8, -1);
    return zeros;
}

inline std::string prime_constant_run() {
    return typed_polynomial(wrapped_product(prime_constant_zeros(), {1, 1, prime_near_2_to_31}));
}

} // namespace scomponi::testing
