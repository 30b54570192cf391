// Exact checks of the program's claims, each by a route of its own, for the property tests.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/numbers.hpp"

namespace scomponi::exact {

// Whether x is a zero of the polynomial (highest power first), by dividing from the
// constant end: at a zero x != 0 the quotient's coefficients are q[n-1] = -a[n] / x and
// q[k-1] = (q[k] - a[k]) / x, each division exact, down to q[0] = a[0]. The values shrink
// on the way, so nothing overflows.
inline bool is_zero(const std::vector<std::int64_t>& p, std::int64_t x) {
    if (x == 0) {
        return p.back() == 0;
    }
    int128 q = -static_cast<int128>(p.back());
    for (std::size_t k = p.size() - 1; k >= 1; --k) {
        if (q % x != 0) {
            return false;
        }
        q /= x;
        if (k == 1) {
            return q == p[0];
        }
        q -= p[k - 1];
    }
    return p.back() == 0; // degree 0
}

// p / (x - zero), when zero is one of p's zeros.
inline std::vector<std::int64_t> divided(const std::vector<std::int64_t>& p, std::int64_t zero) {
    std::vector<std::int64_t> q = {p[0]};
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        q.push_back(static_cast<std::int64_t>(static_cast<int128>(q.back()) * zero + p[k]));
    }
    return q;
}

// (x - zero) times p, highest power first.
inline std::vector<std::int64_t> times_linear(const std::vector<std::int64_t>& p, std::int64_t zero) {
    std::vector<std::int64_t> product(p.size() + 1, 0);
    for (std::size_t k = 0; k < p.size(); ++k) {
        product[k] += p[k];
        product[k + 1] -= zero * p[k];
    }
    return product;
}

// The positive divisors of m by trial division up to the square root, in increasing order.
inline std::vector<std::int64_t> divisors(std::int64_t constant) {
    std::vector<std::int64_t> small, large;
    const std::uint64_t m =
        constant < 0 ? 0u - static_cast<std::uint64_t>(constant) : static_cast<std::uint64_t>(constant);
    for (std::uint64_t d = 1; d * d <= m; ++d) {
        if (m % d == 0) {
            small.push_back(static_cast<std::int64_t>(d));
            if (d != m / d) {
                large.push_back(static_cast<std::int64_t>(m / d));
            }
        }
    }
    small.insert(small.end(), large.rbegin(), large.rend());
    return small;
}

// b^2 - 4ac when it fits in 64 bits.
inline std::optional<std::int64_t> discriminant(std::int64_t a, std::int64_t b, std::int64_t c) {
    return to_int64(static_cast<int128>(b) * b - 4 * static_cast<int128>(a) * c);
}

} // namespace scomponi::exact
