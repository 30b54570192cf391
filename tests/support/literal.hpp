// The plain trial-division algorithms, step by step as the program's arithmetic defines
// them, for the equivalence tests and as the benchmark's baseline. They are slow for large
// values: the tests use them on bounded ranges.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "dialogue/numbers.hpp"
#include "quadratic/radical.hpp"

namespace scomponi::literal {

// Every integer from 1 to the 32-bit magnitude is tried.
inline std::vector<std::int32_t> list_divisors(std::int32_t constant) {
    std::vector<std::int32_t> divisors;
    const std::int32_t m = wrap_abs(constant); // negative for -2147483648: no candidate
    for (std::int32_t d = 1; d > 0 && d <= m; d = d < m ? d + 1 : 0) {
        if (constant % d == 0) {
            divisors.push_back(d);
            divisors.push_back(-d);
        }
    }
    return divisors;
}

// Term by term: the power, product and sum with a 64-bit significand (so every whole power
// below 2^64 is exact), then truncation to 64 bits and the low 32 bits. None where a step
// leaves the 64-bit range.
inline std::optional<std::int32_t> evaluate_at(const std::int32_t* coefficients, std::int32_t degree,
                                               std::int32_t candidate) {
    static_assert(sizeof(long double) > sizeof(double), "needs the 64-bit significand of x87 extended precision");
    std::int32_t s = 0;
    for (std::int32_t k = 0; k <= degree; ++k) {
        const long double p = std::pow(static_cast<long double>(candidate), static_cast<long double>(degree - k));
        const long double t = p * coefficients[k] + s;
        if (!(std::fabs(t) < 9223372036854775808.0L)) {
            return std::nullopt;
        }
        s = low_32_bits(static_cast<std::int64_t>(t));
    }
    return s;
}

inline void factorize(std::int32_t w, prime_power_table& table) {
    table.count = 0;
    std::int32_t k = 2;
    while (w != 1) {
        if (w % k == 0) {
            bool found = false;
            for (std::int32_t i = 0; i < table.count; ++i) {
                if (table.entries[static_cast<std::size_t>(i)].prime == k) {
                    ++table.entries[static_cast<std::size_t>(i)].exponent;
                    found = true;
                }
            }
            if (!found) {
                table.entries[static_cast<std::size_t>(table.count++)] = {k, 1};
            }
            w /= k;
            k = 2;
        } else {
            ++k;
        }
    }
}

inline void reduce_fraction(std::int32_t& numerator, std::int32_t& denominator) {
    std::int64_t k = 2;
    while (k <= wrap_abs(numerator) && k <= wrap_abs(denominator)) {
        if (numerator % k == 0 && denominator % k == 0) {
            numerator = static_cast<std::int32_t>(numerator / k);
            denominator = static_cast<std::int32_t>(denominator / k);
            k = 2;
        } else {
            ++k;
        }
    }
}

inline radical_form simplify_radical(std::int32_t minus_b, std::int32_t w, std::int32_t two_a) {
    prime_power_table prime_factors;
    factorize(w, prime_factors);
    prime_power_table outside;
    prime_power_table inside;
    for (std::int32_t i = 0; i < prime_factors.count; ++i) {
        const prime_power f = prime_factors.entries[static_cast<std::size_t>(i)];
        if (f.exponent >= 2) {
            outside.entries[static_cast<std::size_t>(outside.count++)] = {f.prime, f.exponent / 2};
            inside.entries[static_cast<std::size_t>(inside.count++)] = {f.prime, f.exponent % 2};
        } else {
            inside.entries[static_cast<std::size_t>(inside.count++)] = f;
        }
    }
    std::int32_t outside_factor = 1;
    for (std::int32_t i = 0; i < outside.count; ++i) {
        const prime_power f = outside.entries[static_cast<std::size_t>(i)];
        outside_factor = real_to_int32(std::pow(static_cast<double>(f.prime), static_cast<double>(f.exponent)) *
                                       static_cast<double>(outside_factor));
    }
    std::int32_t radicand = 1;
    for (std::int32_t i = 0; i < inside.count; ++i) {
        const prime_power f = inside.entries[static_cast<std::size_t>(i)];
        radicand = real_to_int32(std::pow(static_cast<double>(f.prime), static_cast<double>(f.exponent)) *
                                 static_cast<double>(radicand));
    }
    std::vector<std::int32_t> common_factors;
    std::int64_t k = 2;
    while (outside_factor >= k && k <= radicand) {
        if (outside_factor % k == 0 && minus_b % k == 0) {
            outside_factor = static_cast<std::int32_t>(outside_factor / k);
            minus_b = static_cast<std::int32_t>(minus_b / k);
            common_factors.push_back(static_cast<std::int32_t>(k));
            k = 1;
        }
        k += 2;
    }
    std::int32_t common_factor = 1;
    for (const std::int32_t f : common_factors) {
        common_factor *= f;
    }
    k = 2;
    while (k <= minus_b && two_a >= k) {
        if (common_factor % k == 0 && two_a % k == 0) {
            common_factor = static_cast<std::int32_t>(common_factor / k);
            two_a = static_cast<std::int32_t>(two_a / k);
            k = 1;
        }
        k += 2;
    }
    return {common_factor, minus_b, outside_factor, radicand, two_a};
}

} // namespace scomponi::literal
