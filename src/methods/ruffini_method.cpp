// Ruffini's rule as the textbook applies it: the candidates, the remainder of each one tried
// (teorema del resto), the zero's table and its factor with integer coefficients.
#include <optional>

#include "core/numbers.hpp"
#include "core/primes.hpp"
#include "methods/methods.hpp"
#include "methods/polynomial_arithmetic.hpp"
#include "rational/fractions.hpp"
#include "zeros/divisors.hpp"
#include "zeros/evaluation.hpp"
#include "zeros/synthetic_division.hpp"

namespace scomponi {

namespace {

// The candidates in list order: the integers, then the fractions; calls visit(candidate) for
// each until it returns false.
template <typename Visit>
void for_each_candidate(const divisor_list& integers, const fraction_candidates* fractions, Visit visit) {
    for (std::size_t i = 0; i < integers.candidate_count(); ++i) {
        if (!visit(fraction{integers.candidate(i), 1})) {
            return;
        }
    }
    if (fractions == nullptr) {
        return;
    }
    for (std::size_t j = 1; j < fractions->denominators.count; ++j) {
        const std::int64_t q = fractions->denominators.divisors[j];
        for (std::size_t k = 0; k < fractions->numerators.count; ++k) {
            if (!in_lowest_terms(*fractions, k, j)) {
                continue;
            }
            const std::int64_t n = fractions->numerators.divisors[k];
            if (!visit(fraction{n, q}) || !visit(fraction{-n, q})) {
                return;
            }
        }
    }
}

// P(n / q) = N / q^deg with N = sum of a_k n^(deg - k) q^k, by Horner's rule on both, then
// reduced by the primes of q. For a factor of a typed polynomial, |a_k| < 2^51, |n| < 2^33.2 (a
// divisor of its constant) and q < 2^31, so |N| < 20 2^51 2^(33.2 19) < 2^687 and q^deg < 2^589:
// both are held by a stored_integer.
remainder_value remainder_at(const polynomial& p, fraction c) {
    big_integer value(p.coefficients[0]);
    big_integer q_power(1);
    for (std::size_t k = 1; k <= static_cast<std::size_t>(p.degree); ++k) {
        q_power = q_power * c.denominator;
        value = value * c.numerator + q_power * p.coefficients[k];
    }
    struct {
        big_integer numerator, denominator;
    } r{value, big_integer(1)};
    if (c.denominator == 1 || value.is_zero()) {
        return {store(r.numerator), store(r.denominator)};
    }
    // The denominator q^deg loses each prime of q as often as it divides N.
    const prime_factorization primes = factorize(static_cast<std::uint64_t>(c.denominator));
    for (std::size_t i = 0; i < primes.count; ++i) {
        const auto prime = static_cast<std::int64_t>(primes.entries[i].prime);
        std::int32_t exponent = primes.entries[i].exponent * p.degree;
        while (exponent > 0) {
            const auto division = divide(r.numerator, prime);
            if (division.remainder != 0) {
                break;
            }
            r.numerator = division.quotient;
            --exponent;
        }
        for (; exponent > 0; --exponent) {
            r.denominator = r.denominator * prime;
        }
    }
    return {store(r.numerator), store(r.denominator)};
}

} // namespace

bool split_by_ruffini(const polynomial& p, step& s, fraction_candidates& fractions) {
    // The search's values, each set here (the remainders' table is made as it is filled).
    zero_search& z = s.search;
    z.constant = p.constant();
    z.leading = p.leading();
    z.tried_count = 0;
    z.found = false;
    z.zero = fraction{};
    z.kept = 0;
    // The integers' list is the fractions' list of numerators, made in place.
    const divisor_list& integers = fractions.numerators;
    list_divisors(z.constant, fractions.numerators);
    z.integer_candidates = integers.candidate_count();
    // The fractions are listed only for a leading coefficient other than +-1.
    list_fractions(integers, z.leading, fractions);
    z.fraction_candidates = fractions.count;
    const bool with_fractions = fractions.count > 0;

    // The zero's place in the list: an integer's by its index, a fraction's after every
    // integer and the fractions before it.
    std::optional<fraction> zero;
    if (const std::optional<std::int64_t> whole = first_zero(p, integers)) {
        zero = fraction{*whole, 1};
        for (std::size_t i = 0; integers.candidate(i) != *whole; ++i) {
            ++z.tried_count;
        }
        ++z.tried_count;
    } else {
        const fraction_search search = with_fractions ? search_fraction_zero(p, fractions) : fraction_search{};
        zero = search.zero;
        z.tried_count = z.integer_candidates + search.before + (zero ? 1 : 0);
    }
    z.found = zero.has_value();
    if (zero) {
        z.zero = *zero;
    }
    for_each_candidate(integers, with_fractions ? &fractions : nullptr, [&](fraction c) {
        if (z.kept == most_remainders_kept || z.kept == z.tried_count) {
            return false;
        }
        z.tried.set(z.kept++, {c, remainder_at(p, c)});
        return true;
    });
    if (!zero) {
        return false;
    }

    s.how = method::ruffini;
    s.from = p;
    s.factors.constant = 1;
    const polynomial quotient = divide_out(p, *zero);
    ruffini_table& table = s.table;
    table = ruffini_table{};
    table.zero = *zero;
    table.dividend = p;
    const auto n = static_cast<std::size_t>(p.degree);
    for (std::size_t k = 0; k < n; ++k) {
        table.sums[k] = quotient.coefficients[k];
    }
    table.sums[n] = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        table.products[k] = table.sums[k] - p.coefficients[k]; // both below 2^51
    }
    // p = (x - n/q) quotient = (q x - n) (quotient / q): every coefficient of the quotient is
    // a multiple of q (see divide_out).
    polynomial rest = quotient;
    for (std::size_t k = 0; k < n; ++k) {
        rest.coefficients[k] /= zero->denominator;
    }
    s.factors.entries.set(0, {binomial(zero->denominator, 1, -zero->numerator), 1});
    s.factors.entries.set(1, {rest, 1});
    s.factors.count = 2;
    if (same_polynomial(s.factors.entries[0].base, rest)) { // (q x - n)^2
        s.factors.entries[0].exponent = 2;
        s.factors.count = 1;
    }
    return true;
}

} // namespace scomponi
