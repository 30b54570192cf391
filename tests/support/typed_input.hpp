// What a user types: the degree, then the coefficients from the highest power down, one
// number a line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace scomponi::testing {

inline std::string typed(const std::vector<std::int64_t>& degree_then_coefficients) {
    std::string input;
    for (const std::int64_t v : degree_then_coefficients) {
        input += std::to_string(v);
        input += '\n';
    }
    return input;
}

inline std::string typed(std::initializer_list<std::int64_t> degree_then_coefficients) {
    return typed(std::vector<std::int64_t>(degree_then_coefficients));
}

// The degree taken from the number of coefficients.
inline std::string typed_polynomial(const std::vector<std::int64_t>& coefficients) {
    std::vector<std::int64_t> all = {static_cast<std::int64_t>(coefficients.size()) - 1};
    all.insert(all.end(), coefficients.begin(), coefficients.end());
    return typed(all);
}

} // namespace scomponi::testing
