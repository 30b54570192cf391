// Exact checks of the program's claims, each by a route of its own, for the property tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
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

// p divided by (x - numerator / denominator) as Ruffini's rule gives it, for a fraction in
// lowest terms with a positive denominator q, when that is a zero of p; none otherwise. Made
// from the constant end, the other way round from the program's: p = (q x - n) s, so
// s[d-1] = -a[d] / n and s[k-1] = (q s[k] - a[k]) / n, each division exact, up to
// a[0] = q s[0]; the quotient is q s.
inline std::optional<std::vector<std::int64_t>> divided(const std::vector<std::int64_t>& p, std::int64_t numerator,
                                                        std::int64_t denominator) {
    const std::size_t d = p.size() - 1;
    std::array<int128, 20> s{};
    if (numerator == 0) {
        if (p.back() != 0 || denominator != 1) {
            return std::nullopt;
        }
        std::copy(p.begin(), p.end() - 1, s.begin());
    } else {
        int128 next = -static_cast<int128>(p[d]);
        for (std::size_t k = d; k-- > 0;) {
            // A zero's quotient has coefficients below 2^49: a larger value shows there is none.
            if (next % numerator != 0 || next / numerator > (int128{1} << 62) ||
                next / numerator < -(int128{1} << 62)) {
                return std::nullopt;
            }
            s[k] = next / numerator;
            next = denominator * s[k] - (k > 0 ? p[k] : 0);
        }
        if (denominator * s[0] != p[0]) {
            return std::nullopt;
        }
    }
    std::vector<std::int64_t> quotient;
    for (std::size_t k = 0; k < d; ++k) {
        quotient.push_back(static_cast<std::int64_t>(s[k] * denominator));
    }
    return quotient;
}

// Calls visit(p, q) for each candidate fraction of the constant c and the leading
// coefficient a: q > 1 dividing a, p dividing c, gcd(p, q) = 1, by increasing q, then by
// increasing |p|, p before -p; until visit returns false.
template <typename Visit> void for_each_fraction(std::int64_t c, std::int64_t a, Visit visit) {
    const std::vector<std::int64_t> numerators = divisors(c);
    for (const std::int64_t q : divisors(a)) {
        for (const std::int64_t p : numerators) {
            if (q > 1 && std::gcd(p, q) == 1 && (!visit(p, q) || !visit(-p, q))) {
                return;
            }
        }
    }
}

} // namespace scomponi::exact
