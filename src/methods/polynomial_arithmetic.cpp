/*
 * Builds short polynomials, multiplies and divides them exactly over the integers, and takes exact
 * integer roots. Coefficients are stored leading term first, so index i holds the coefficient of
 * x^(degree - i), and every loop here relies on that order. The functions share no state and can
 * be called in any order. Products, quotients and roots come back as an empty optional when no
 * exact 64-bit answer is reached, so a caller must test the result before using it.
 */
#include "methods/polynomial_arithmetic.hpp"

#include <algorithm>
#include <cmath>

namespace scomponi {

polynomial binomial(std::int64_t a, std::int32_t power, std::int64_t b) {
    polynomial p;
    p.degree = power;
    p.coefficients[0] = a;
    // Index `power` is the constant term, since the degree is `power` too: binomial(1, 1, 0) is x.
    // With power 0 this line would overwrite a.
    p.coefficients[static_cast<std::size_t>(power)] = b;
    return p;
}

polynomial trinomial(std::int64_t a, std::int32_t power, std::int64_t b, std::int64_t c) {
    polynomial p;
    p.degree = 2 * power;
    p.coefficients[0] = a;
    p.coefficients[static_cast<std::size_t>(power)] = b;
    p.coefficients[static_cast<std::size_t>(2 * power)] = c;
    return p;
}

// Zeros inside the polynomial are skipped and entries past the degree are not read: x^4 - 1 counts
// 2.
std::size_t term_count(const polynomial& p) {
    return static_cast<std::size_t>(std::count_if(p.coefficients.begin(), p.coefficients.begin() + p.degree + 1,
                                                  [](std::int64_t c) { return c != 0; }));
}

std::optional<polynomial> product(const polynomial& a, const polynomial& b) {
    if (a.degree + b.degree > max_degree) {
        return std::nullopt;
    }
    polynomial result;
    result.degree = a.degree + b.degree;
    // Each coefficient sums at most 20 products of two values below 2^63: below 2^131 in
    // magnitude is too much for 128 bits, so each addition is checked.
    for (std::int32_t k = 0; k <= result.degree; ++k) {
        int128 sum = 0;
        // The bounds keep both i and k - i inside their polynomials. For (x - 1)(x + 1), k = 1
        // sums 1·1 and -1·1, so the middle coefficient is 0.
        for (std::int32_t i = std::max(0, k - b.degree); i <= std::min(k, a.degree); ++i) {
            const int128 term = static_cast<int128>(a.coefficients[static_cast<std::size_t>(i)]) *
                                b.coefficients[static_cast<std::size_t>(k - i)];
            if (__builtin_add_overflow(sum, term, &sum)) {
                return std::nullopt;
            }
        }
        const std::optional<std::int64_t> value = to_int64(sum);
        if (!value) {
            return std::nullopt;
        }
        result.coefficients[static_cast<std::size_t>(k)] = *value;
    }
    return result;
}

std::optional<polynomial> exact_quotient(const polynomial& p, const polynomial& d) {
    // The test for a zero leading coefficient must come before the % below, which would divide by
    // it.
    if (d.degree > p.degree || d.leading() == 0) {
        return std::nullopt;
    }
    // Long division from the leading term: each quotient coefficient is the running leading
    // coefficient divided by d's, which must be exact; the running values are p's
    // coefficients minus products of the quotient's and d's, checked in 128 bits.
    std::array<int128, max_degree + 1> rest{};
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        rest[static_cast<std::size_t>(i)] = p.coefficients[static_cast<std::size_t>(i)];
    }
    polynomial quotient;
    quotient.degree = p.degree - d.degree;
    for (std::int32_t i = 0; i <= quotient.degree; ++i) {
        const int128 lead = rest[static_cast<std::size_t>(i)];
        if (lead % d.leading() != 0) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> q = to_int64(lead / d.leading());
        if (!q) {
            return std::nullopt;
        }
        quotient.coefficients[static_cast<std::size_t>(i)] = *q;
        // j = 0 cancels the leading value itself, the later j prepare the next ones. Dividing x^2
        // - 1 by x - 1, rest goes from 1, 0, -1 to 0, 1, -1, then to zeros, with quotient x + 1.
        for (std::int32_t j = 0; j <= d.degree; ++j) {
            int128& r = rest[static_cast<std::size_t>(i + j)];
            if (__builtin_sub_overflow(r, static_cast<int128>(*q) * d.coefficients[static_cast<std::size_t>(j)], &r)) {
                return std::nullopt;
            }
        }
    }
    // The places after the quotient's hold the remainder: x^2 + 1 by x - 1 leaves 2 here, so there
    // is no quotient.
    for (std::int32_t i = quotient.degree + 1; i <= p.degree; ++i) {
        if (rest[static_cast<std::size_t>(i)] != 0) {
            return std::nullopt;
        }
    }
    return quotient;
}

std::optional<std::int64_t> whole_square_root(std::int64_t v) {
    // Must precede the unsigned cast, which would turn -1 into 2^64 - 1.
    if (v < 0) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> root = exact_square_root(static_cast<std::uint64_t>(v));
    if (!root) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*root);
}

std::optional<std::int64_t> whole_cube_root(std::int64_t v) {
    const std::uint64_t m = magnitude(v);
    // The floating-point root is within one of the whole one below 2^64 (2^21.4 at most).
    const auto estimate = static_cast<std::int64_t>(std::llround(std::cbrt(static_cast<double>(m))));
    // For v = -27, m is 27 and the estimate 3, so 2, 3 and 4 are candidates; 3 matches and the
    // sign is put back, giving -3.
    for (std::int64_t r = std::max<std::int64_t>(0, estimate - 1); r <= estimate + 1; ++r) {
        // Cubed in 128 bits because a candidate just above 2^21 has a cube past the signed 64-bit
        // range.
        if (static_cast<uint128>(r) * static_cast<uint128>(r) * static_cast<uint128>(r) == m) {
            return v < 0 ? -r : r;
        }
    }
    return std::nullopt;
}

} // namespace scomponi
