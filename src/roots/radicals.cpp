/*
 * Turns equations into exact closed forms in integer arithmetic: x^n = p/q becomes
 * outside·ⁿ√radicand / denominator, and a quadratic's zeros become (minus_b ± outside·√radicand) /
 * denominator. Products are formed in 128 bits behind range checks, and nullopt reports that no
 * such form is given. The sign of a surd is then decided by comparing squares, so no rounding
 * enters.
 */
#include "roots/radicals.hpp"

#include <numeric>

#include "core/primes.hpp"
#include "roots/square_part.hpp"

namespace scomponi {

namespace {

// base^n, or nullopt past 127 bits.
std::optional<uint128> power_of(uint128 base, std::int32_t n) {
    uint128 value = 1;
    for (std::int32_t i = 0; i < n; ++i) {
        if (base != 0 && value > (~uint128{0} >> 1) / base) {
            return std::nullopt;
        }
        value *= base;
    }
    return value;
}

// The whole n-th root of w when w is an n-th power.
std::optional<uint128> whole_nth_root(uint128 w, std::int32_t n) {
    if (w < 2) {
        return w;
    }
    // Bisection on [1, 2^(128/n) + 1].
    uint128 low = 1;
    // A power past 127 bits counts as too large below, so this generous upper bound does no harm;
    // the cap keeps the shift inside the type.
    uint128 high = uint128{1} << (128 / n + 1 > 127 ? 127 : 128 / n + 1);
    while (low < high) {
        // Rounded up, so that low = middle always advances; rounded down, the loop would never end
        // once high = low + 1.
        const uint128 middle = low + (high - low + 1) / 2;
        const std::optional<uint128> p = power_of(middle, n);
        if (p && *p <= w) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const std::optional<uint128> p = power_of(low, n);
    return p && *p == w ? std::optional<uint128>(low) : std::nullopt;
}

} // namespace

std::optional<std::uint64_t> whole_root(std::uint64_t w, std::int32_t n) {
    // Also keeps 128 / n from dividing by zero.
    if (n < 1) {
        return std::nullopt;
    }
    const std::optional<uint128> r = whole_nth_root(w, n);
    return r ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(*r)) : std::nullopt;
}

std::optional<nth_root> nth_root_of(std::int64_t numerator, std::int64_t denominator, std::int32_t n) {
    if (n < 2 || n > 19 || numerator == 0 || denominator <= 0) {
        return std::nullopt;
    }
    nth_root root;
    root.index = n;
    const bool negative = numerator < 0;
    if (n % 2 == 0 && negative) {
        // No real root is an answer in itself, with count 0, unlike nullopt.
        root.count = 0;
        return root;
    }
    root.count = n % 2 == 0 ? 2 : 1;
    root.sign = negative ? -1 : 1;
    // |x| = ⁿ√(|p| q^(n-1)) / q.
    const std::optional<uint128> q_power = power_of(static_cast<uint128>(denominator), n - 1);
    const uint128 p = magnitude(numerator);
    if (!q_power || (*q_power != 0 && p > (~uint128{0} >> 1) / *q_power)) {
        return std::nullopt;
    }
    // For x^3 = 16/27, w = 16·27² = 11664 = 18³·2, so x = 18∛2/27, reduced below to 2∛2/3.
    uint128 w = p * *q_power;
    uint128 outside = 1;
    for (const std::uint16_t prime : small_primes) {
        const std::optional<uint128> prime_power = power_of(prime, n);
        if (!prime_power || *prime_power > w) {
            break;
        }
        while (w % *prime_power == 0) {
            w /= *prime_power;
            outside *= prime;
        }
    }
    // Catches an n-th power left over from primes beyond the table.
    if (const std::optional<uint128> r = whole_nth_root(w, n)) {
        outside *= *r;
        w = 1;
    }
    if (outside > static_cast<uint128>(INT64_MAX)) {
        return std::nullopt;
    }
    const auto k = static_cast<std::int64_t>(outside);
    const std::int64_t g = std::gcd(k, denominator);
    root.outside = k / g;
    root.denominator = denominator / g;
    root.radicand = static_cast<int128>(w);
    return root;
}

std::optional<quadratic_surd> surd_zeros_of(std::int64_t a, std::int64_t b, std::int64_t c) {
    // Below 2^62, b² and 4ac fit in 128 signed bits and 2a in 64.
    if (a <= 0 || magnitude(a) >= (1ULL << 62) || magnitude(b) >= (1ULL << 62) || magnitude(c) >= (1ULL << 62)) {
        return std::nullopt;
    }
    const int128 discriminant = static_cast<int128>(b) * b - 4 * static_cast<int128>(a) * c;
    if (discriminant <= 0) {
        return std::nullopt;
    }
    const std::optional<square_split> split = split_square(static_cast<uint128>(discriminant));
    // A radicand of 1 means rational zeros, which are not surds.
    if (!split || split->radicand == 1 || split->outside > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    const auto outside = static_cast<std::int64_t>(split->outside);
    // x² - 2x - 1 has discriminant 8 = 2²·2; dividing -b = 2, outside 2 and 2a = 2 by 2 gives 1 ±
    // √2.
    const std::int64_t common = std::gcd(std::gcd(b, outside), 2 * a);
    return quadratic_surd{-b / common, outside / common, static_cast<int128>(split->radicand), 2 * a / common};
}

// The sign of m + s·k·√r, for s = ±1 and k not negative: 1 - √2 compares 1 with 2 and gives -1.
int sign_of_surd(std::int64_t m, std::int32_t s, std::int64_t k, int128 r) {
    if (k == 0 || r == 0) {
        return m > 0 ? 1 : m < 0 ? -1 : 0;
    }
    if (m >= 0 && s > 0) {
        return 1;
    }
    if (m <= 0 && s < 0) {
        return -1;
    }
    // m and s k sqrt(r) of opposite signs: the larger in magnitude wins.
    const int128 m_squared = static_cast<int128>(m) * m;
    const int128 root_squared = static_cast<int128>(k) * k * r;
    if (m_squared == root_squared) {
        return 0;
    }
    const int larger = m_squared > root_squared ? (m > 0 ? 1 : -1) : s;
    return larger;
}

} // namespace scomponi
