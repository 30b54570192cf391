#include "rational/fractions.hpp"

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi {

namespace {

// The set of `primes` that divide d.
std::uint16_t primes_dividing(std::int64_t d, const std::array<exact_divisor, max_shared_primes>& primes,
                              std::size_t count) {
    std::uint16_t set = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (divide_exactly(d, primes[i])) {
            set = static_cast<std::uint16_t>(set | (1u << i));
        }
    }
    return set;
}

// Ruffini's rule at numerator / q from its second step: b_1 = a_1 + numerator (a_0 / q),
// where `top` is a_0 / q, then b_k = a_k + numerator (b_(k-1) / q). Every b_k but the last
// is a multiple of q at a zero, and below 2^49 (the coefficients of the quotient, see
// `polynomial`): a division that is not exact, or a step that leaves the 64-bit range,
// shows that the fraction is no zero.
bool ruffini_ends_in_zero(const polynomial& p, std::int64_t numerator, const exact_divisor& by_q, std::int64_t top) {
    const auto degree = static_cast<std::size_t>(p.degree);
    std::int64_t quotient = top;
    for (std::size_t k = 1;; ++k) {
        std::int64_t value = 0;
        if (__builtin_mul_overflow(quotient, numerator, &value) ||
            __builtin_add_overflow(value, p.coefficients[k], &value)) {
            return false;
        }
        if (k == degree) {
            return value == 0;
        }
        const std::optional<std::int64_t> next = divide_exactly(value, by_q);
        if (!next) {
            return false;
        }
        quotient = *next;
    }
}

} // namespace

void list_fractions(const divisor_list& numerators, std::int64_t leading, fraction_candidates& candidates) {
    candidates.numerators = numerators;
    list_divisors(leading, candidates.denominators);
    candidates.count = 0;
    if (numerators.count == 0 || candidates.denominators.count < 2) {
        return;
    }
    // The primes of the leading coefficient that divide the constant term, the largest
    // numerator.
    const std::int64_t constant = numerators.divisors[numerators.count - 1];
    const prime_factorization leading_primes = factorize(magnitude(leading));
    std::array<exact_divisor, max_shared_primes> shared;
    std::size_t shared_count = 0;
    for (std::size_t i = 0; i < leading_primes.count && shared_count < max_shared_primes; ++i) {
        const exact_divisor prime = make_exact_divisor(leading_primes.entries[i].prime);
        if (divide_exactly(constant, prime)) {
            shared[shared_count++] = prime;
        }
    }
    // How many numerators have each set of shared primes; then, summed over the subsets of
    // each set (one prime at a time), how many have a set inside it.
    std::array<std::uint32_t, 1u << max_shared_primes> inside{};
    for (std::size_t k = 0; k < numerators.count; ++k) {
        candidates.numerator_primes[k] = primes_dividing(numerators.divisors[k], shared, shared_count);
        ++inside[candidates.numerator_primes[k]];
    }
    const std::uint32_t all = (1u << shared_count) - 1;
    for (std::size_t i = 0; i < shared_count; ++i) {
        for (std::uint32_t set = 0; set <= all; ++set) {
            if ((set & (1u << i)) != 0) {
                inside[set] += inside[set ^ (1u << i)];
            }
        }
    }
    // Each denominator takes the numerators whose set lies outside its own, with both signs.
    for (std::size_t j = 0; j < candidates.denominators.count; ++j) {
        candidates.denominator_primes[j] = primes_dividing(candidates.denominators.divisors[j], shared, shared_count);
        if (j > 0) {
            candidates.count += 2 * std::uint64_t{inside[all & ~std::uint32_t{candidates.denominator_primes[j]}]};
        }
    }
}

bool is_fraction_zero_at(const polynomial& p, fraction zero) {
    const exact_divisor by_q = make_exact_divisor(static_cast<std::uint64_t>(zero.denominator));
    const std::optional<std::int64_t> top = divide_exactly(p.leading(), by_q);
    return top && ruffini_ends_in_zero(p, zero.numerator, by_q, *top);
}

std::optional<fraction> first_fraction_zero(const polynomial& p, const fraction_candidates& candidates) {
    for (std::size_t j = 1; j < candidates.denominators.count; ++j) {
        const std::int64_t q = candidates.denominators.divisors[j];
        const exact_divisor by_q = make_exact_divisor(static_cast<std::uint64_t>(q));
        const std::int64_t top = p.leading() / q;
        for (std::size_t k = 0; k < candidates.numerators.count; ++k) {
            if (!in_lowest_terms(candidates, k, j)) {
                continue;
            }
            const std::int64_t n = candidates.numerators.divisors[k];
            if (ruffini_ends_in_zero(p, n, by_q, top)) {
                return fraction{n, q};
            }
            if (ruffini_ends_in_zero(p, -n, by_q, top)) {
                return fraction{-n, q};
            }
        }
    }
    return std::nullopt;
}

} // namespace scomponi
