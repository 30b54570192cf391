// The plain algorithms, step by step as the program's exact arithmetic defines them: every
// trial divisor tried in turn, every loop run as written. Slow for large values, they are
// kept only to test the fast routines against, on bounded ranges, and as the benchmark's
// baseline.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "quadratic/radical.hpp"
#include "rational/fractions.hpp"

namespace scomponi::literal {

// Every integer from 1 to |constant| is tried.
inline std::vector<std::int64_t> list_divisors(std::int64_t constant) {
    std::vector<std::int64_t> divisors;
    const std::int64_t m = constant < 0 ? -constant : constant;
    for (std::int64_t d = 1; d <= m; ++d) {
        if (constant % d == 0) {
            divisors.push_back(d);
            divisors.push_back(-d);
        }
    }
    return divisors;
}

// Trial division that starts again at 2 after every division: (prime, exponent) pairs.
inline std::vector<std::pair<std::uint64_t, int>> factorize(std::uint64_t w) {
    std::vector<std::pair<std::uint64_t, int>> table;
    std::uint64_t k = 2;
    while (w > 1) {
        if (w % k == 0) {
            if (!table.empty() && table.back().first == k) {
                ++table.back().second;
            } else {
                table.emplace_back(k, 1);
            }
            w /= k;
            k = 2;
        } else {
            ++k;
        }
    }
    return table;
}

// Trial divisors from 2 while they are at most both magnitudes, again from 2 after a hit.
inline std::pair<std::int64_t, std::int64_t> reduce_fraction(std::int64_t numerator, std::int64_t denominator) {
    auto abs = [](std::int64_t v) {
        return v < 0 ? -v : v;
    };
    std::int64_t k = 2;
    while (k <= abs(numerator) && k <= abs(denominator)) {
        if (numerator % k == 0 && denominator % k == 0) {
            numerator /= k;
            denominator /= k;
            k = 2;
        } else {
            ++k;
        }
    }
    return {numerator, denominator};
}

inline radical_form simplify_radical(std::int64_t minus_b, std::uint64_t w, std::int64_t two_a) {
    std::int64_t outside_factor = 1;
    std::int64_t radicand = 1;
    for (const auto& [prime, exponent] : factorize(w)) {
        for (int e = 0; e < exponent / 2; ++e) {
            outside_factor *= static_cast<std::int64_t>(prime);
        }
        if (exponent % 2 == 1) {
            radicand *= static_cast<std::int64_t>(prime);
        }
    }
    // Common factors of the outside factor and minus_b: 2, 4, 6, ... to the first hit, then
    // 3, 5, 7, ...
    std::int64_t common_factor = 1;
    std::int64_t k = 2;
    while (outside_factor >= k && k <= radicand) {
        if (outside_factor % k == 0 && minus_b % k == 0) {
            outside_factor /= k;
            minus_b /= k;
            common_factor *= k;
            k = 1;
        }
        k += 2;
    }
    // The common factor against two_a, bounded by minus_b.
    k = 2;
    while (k <= minus_b && two_a >= k) {
        if (common_factor % k == 0 && two_a % k == 0) {
            common_factor /= k;
            two_a /= k;
            k = 1;
        }
        k += 2;
    }
    return {common_factor, minus_b, outside_factor, radicand, two_a};
}

// Every candidate fraction of the list tried in turn by the exact test, in list order.
inline fraction_search search_fraction_zero(const polynomial& p, const fraction_candidates& candidates) {
    std::uint64_t before = 0;
    for (std::size_t j = 1; j < candidates.denominators.count; ++j) {
        const std::int64_t q = candidates.denominators.divisors[j];
        for (std::size_t k = 0; k < candidates.numerators.count; ++k) {
            if (!in_lowest_terms(candidates, k, j)) {
                continue;
            }
            for (const std::int64_t n : {candidates.numerators.divisors[k], -candidates.numerators.divisors[k]}) {
                if (is_fraction_zero_at(p, fraction{n, q})) {
                    return {fraction{n, q}, before};
                }
                ++before;
            }
        }
    }
    return {std::nullopt, before};
}

} // namespace scomponi::literal
