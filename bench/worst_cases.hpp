// The inputs that cost the program most: long candidate lists and discriminants near 2^63.
#pragma once

#include <string>
#include <vector>

#include "support/typed_input.hpp"

namespace scomponi::bench {

struct worst_case {
    const char* name;
    std::string input;
};

// c (x^19 + ... + 1) = c (x^20 - 1) / (x - 1): the zero -1, then c (x^18 + x^16 + ... + 1)
// and a full search without a zero.
inline std::string all_coefficients(std::int64_t c) {
    return testing::typed_polynomial(std::vector<std::int64_t>(20, c));
}

inline const std::vector<worst_case>& worst_cases() {
    static const std::vector<worst_case> cases = {
        {"prime_constant_degree_19", all_coefficients(2147483647)},
        {"most_divisors_degree_19", all_coefficients(2095133040)},
        {"prime_discriminant_near_2_to_63", testing::typed({2, -536870912, 2147483647, 2147483636})},
        {"semiprime_discriminant_near_2_to_63", testing::typed({2, -536870912, 2147483647, 2147483520})},
    };
    return cases;
}

} // namespace scomponi::bench
