// The candidate rational zeros of a polynomial with integer coefficients beyond the
// integers: the fractions p/q in lowest terms with p a divisor of the constant term and
// q > 1 one of the leading coefficient, and the exact test of each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/run_state.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {

// The leading coefficient is a typed 32-bit value, whose magnitude has at most 9 distinct
// primes (the product of the first 10 passes 2^31): so do the primes it shares.
constexpr std::size_t max_shared_primes = 9;

// A list of up to millions of fractions (2304 numerators times 1599 denominators, each with
// both signs), so it is kept as its two divisor lists, whose order makes the list's: by
// increasing denominator, then by increasing numerator, p/q before -p/q.
struct fraction_candidates {
    std::uint64_t count = 0;   // the fractions of the list, p/q and -p/q counted apart
    divisor_list numerators;   // the positive divisors of the constant term
    divisor_list denominators; // those of the leading coefficient; the first, 1, is skipped
    // For each divisor, the set (one bit each) of the primes of both magnitudes that divide
    // it: p/q is in lowest terms when the sets of p and q are disjoint.
    std::array<std::uint16_t, max_divisors> numerator_primes;
    std::array<std::uint16_t, max_divisors> denominator_primes;
    // Where each denominator's fractions start in the list: as many come before its first.
    std::array<std::uint32_t, max_divisors> first_of_denominator;
};

// The candidates for the constant term whose divisors are `numerators` (not 0) and the
// leading coefficient `leading` (not 0). |leading| = 1 gives none. `numerators` may be
// candidates.numerators itself, the list made in place.
void list_fractions(const divisor_list& numerators, std::int64_t leading, fraction_candidates& candidates);

inline bool in_lowest_terms(const fraction_candidates& candidates, std::size_t numerator, std::size_t denominator) {
    return (candidates.numerator_primes[numerator] & candidates.denominator_primes[denominator]) == 0;
}

// Whether p(zero) is exactly 0, for a fraction in lowest terms whose positive denominator
// divides p's leading coefficient. No rounding: the values are those of Ruffini's rule,
// each tested for the division that the next step makes.
bool is_fraction_zero_at(const polynomial& p, fraction zero);

// The first candidate, in list order, that is a zero of p, and how many candidates come
// before it in the list; with no zero among them, none and the count of the whole list.
struct fraction_search {
    std::optional<fraction> zero;
    std::uint64_t before = 0;
};

// The search over the list of p's constant term and leading coefficient (list_fractions),
// without trying every candidate: a zero p/q of P in lowest terms makes P = (q x - p) S with
// S of integer coefficients (Gauss), so q - p divides P(1), q + p divides P(-1), and
// modulo each small prime l that divides neither end of P, p / q is one of the zeros of P
// modulo l. The candidates that pass are tried by the exact test, in list order.
fraction_search search_fraction_zero(const polynomial& p, const fraction_candidates& candidates);

inline std::optional<fraction> first_fraction_zero(const polynomial& p, const fraction_candidates& candidates) {
    return search_fraction_zero(p, candidates).zero;
}

} // namespace scomponi
