/*
 * Turns integer coefficients into zeros by way of the exact discriminant, computed in 128 bits and
 * then narrowed to 64. A whole square root leads to two fractions reduced here; anything else goes
 * to simplify_radical. The result starts as out_of_range, so every early return reports that form.
 */
#include "quadratic/quadratic_factors.hpp"

#include <numeric>

#include "core/numbers.hpp"

namespace scomponi {

fraction reduce_fraction(fraction f) {
    if (f.numerator == 0 || f.denominator == -1 || f.denominator == 0 || f.denominator == 1) {
        return f;
    }
    // The gcd is taken of magnitudes, so the divisor is positive and the signs survive: -2/4 gives
    // -1/2.
    const auto divisor = static_cast<std::int64_t>(std::gcd(magnitude(f.numerator), magnitude(f.denominator)));
    return {f.numerator / divisor, f.denominator / divisor};
}

fraction linear_zero(std::int64_t a, std::int64_t b) {
    return reduce_fraction({-b, a});
}

quadratic_factors factor_quadratic(std::int64_t a, std::int64_t b, std::int64_t c) {
    quadratic_factors result;
    // The program's quadratics have |a| and |c| at most 2^31 and |b| below 2^49; the tests
    // below only keep other values from overflowing.
    int128 four_ac = 0;
    int128 exact_discriminant = 0;
    std::int64_t two_a = 0;
    // INT64_MIN is refused first because its negation, needed below, does not fit 64 bits.
    if (b == INT64_MIN || __builtin_mul_overflow(static_cast<int128>(a) * 4, c, &four_ac) ||
        __builtin_sub_overflow(static_cast<int128>(b) * b, four_ac, &exact_discriminant) ||
        __builtin_mul_overflow(a, 2, &two_a)) {
        return result;
    }
    const std::optional<std::int64_t> discriminant = to_int64(exact_discriminant);
    if (!discriminant) {
        return result;
    }
    const std::int64_t minus_b = -b;
    const std::optional<std::uint64_t> whole_root =
        *discriminant >= 0 ? exact_square_root(static_cast<std::uint64_t>(*discriminant)) : std::nullopt;
    if (whole_root) {
        const auto root = static_cast<std::int64_t>(*whole_root);
        std::int64_t plus = 0;
        std::int64_t minus = 0;
        if (__builtin_add_overflow(minus_b, root, &plus) || __builtin_sub_overflow(minus_b, root, &minus)) {
            return result;
        }
        // Set only after both sums fit. For 2, -3, -2 the root is 5, and 8/4 and -2/4 reduce to
        // 2/1 and -1/2.
        result.form = quadratic_form::rational;
        result.first = reduce_fraction({plus, two_a});
        result.second = reduce_fraction({minus, two_a});
        return result;
    }
    result.form = quadratic_form::radical;
    // The sign is recorded here because the next call receives only the magnitude.
    result.imaginary = *discriminant < 0;
    result.radical = simplify_radical(minus_b, magnitude(*discriminant), two_a);
    return result;
}

} // namespace scomponi
