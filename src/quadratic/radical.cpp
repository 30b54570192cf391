#include "quadratic/radical.hpp"

#include <cmath>

#include "dialogue/numbers.hpp"

namespace scomponi {

std::int32_t is_not_integer(double x) {
    return static_cast<double>(real_to_int32(x)) == x ? 0 : 1;
}

form_choice choose_form(std::int32_t discriminant, std::int16_t complex_flag) {
    const std::int32_t working = complex_flag != 0 ? wrap_neg(discriminant) : discriminant;
    const double root = std::sqrt(static_cast<double>(magnitude(working)));
    const bool rational = is_not_integer(root) == 0 && complex_flag == 0;
    return {working, rational ? quadratic_form::rational : quadratic_form::radical};
}

void factorize(std::uint32_t w, prime_power_table& prime_factors) {
    prime_factors.count = 0;
    auto add = [&prime_factors](std::uint32_t prime) {
        const auto p = static_cast<std::int32_t>(prime);
        if (prime_factors.count > 0 &&
            prime_factors.entries[static_cast<std::size_t>(prime_factors.count - 1)].prime == p) {
            ++prime_factors.entries[static_cast<std::size_t>(prime_factors.count - 1)].exponent;
        } else if (static_cast<std::size_t>(prime_factors.count) < prime_factors.entries.size()) {
            prime_factors.entries[static_cast<std::size_t>(prime_factors.count++)] = {p, 1};
        }
    };
    // Trial division up to the square root; what is left above 1 is the last prime.
    for (std::uint32_t k = 2; static_cast<std::uint64_t>(k) * k <= w;) {
        if (w % k == 0) {
            add(k);
            w /= k;
        } else {
            k += k == 2 ? 1 : 2;
        }
    }
    if (w > 1) {
        add(w);
    }
}

radical_form simplify_radical(std::int32_t minus_b, std::int32_t working_discriminant, std::int32_t two_a) {
    if (working_discriminant == 0) {
        return {1, minus_b, 1, 0, two_a};
    }
    prime_power_table prime_factors;
    factorize(magnitude(working_discriminant), prime_factors);

    // Split: the even part of each exponent comes out of the root, the rest stays inside.
    prime_power_table outside_powers;
    prime_power_table inside_powers;
    for (std::int32_t i = 0; i < prime_factors.count; ++i) {
        const prime_power factor = prime_factors.entries[static_cast<std::size_t>(i)];
        if (factor.exponent >= 2) {
            outside_powers.entries[static_cast<std::size_t>(outside_powers.count++)] = {factor.prime,
                                                                                        factor.exponent / 2};
            inside_powers.entries[static_cast<std::size_t>(inside_powers.count++)] = {factor.prime,
                                                                                      factor.exponent % 2};
        } else {
            inside_powers.entries[static_cast<std::size_t>(inside_powers.count++)] = factor;
        }
    }
    auto product = [](const prime_power_table& powers) {
        std::int32_t value = 1;
        for (std::int32_t i = 0; i < powers.count; ++i) {
            const prime_power factor = powers.entries[static_cast<std::size_t>(i)];
            value = real_to_int32(std::pow(static_cast<double>(factor.prime), static_cast<double>(factor.exponent)) *
                                  static_cast<double>(value));
        }
        return value;
    };
    radical_form result{1, minus_b, product(outside_powers), product(inside_powers), two_a};

    // Common factors of the outside factor and minus_b: the candidates are 2, 4, 6, ... up
    // to the first hit, then 3, 5, 7, ...; the radicand bounds them.
    for (std::int32_t k = 2; result.outside_factor >= k && k <= result.radicand; k += 2) {
        if (result.outside_factor % k == 0 && result.minus_b % k == 0) {
            result.outside_factor /= k;
            result.minus_b /= k;
            result.common_factor *= k; // divides the outside factor, so it stays below 2^16
            k = 1;
        }
    }

    // The common factor against two_a, the candidates bounded by minus_b and two_a in the
    // same way. A candidate past the common factor can never divide it, so the loop stops
    // there: this also keeps it inside the 32-bit range.
    for (std::int32_t k = 2; k <= result.minus_b && result.two_a >= k && k <= result.common_factor; k += 2) {
        if (result.common_factor % k == 0 && result.two_a % k == 0) {
            result.common_factor /= k;
            result.two_a /= k;
            k = 1;
        }
    }
    return result;
}

} // namespace scomponi
