#include "rational/fractions.hpp"

#include <algorithm>

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi {

namespace {

// For each divisor of the list, the set of `primes` (one bit each) that divide it. Prime by
// prime over the whole list, without a branch, so that the compiler tests several divisors
// at once: below 2^32 (all but the last few of a quotient's list, see `polynomial`), r
// divides d when d times the inverse of r's odd part modulo 2^32, rotated right by the
// power of 2 in r (0 or 1), is at most (2^32 - 1) / r: the multiplication maps the
// multiples of the odd part onto the values up to (2^32 - 1) / odd, and the rotation puts
// an odd d's low bit on top (Granlund and Montgomery, section 9). Beyond, by the remainder.
void mark_primes_dividing(const divisor_list& list, const std::array<std::uint32_t, max_shared_primes>& primes,
                          std::size_t count, std::array<std::uint16_t, max_divisors>& sets) {
    std::size_t low = 0; // the divisors below 2^32
    while (low < list.count && list.divisors[low] <= INT64_C(0xFFFFFFFF)) {
        ++low;
    }
    std::array<std::uint32_t, max_shared_primes> inverse, shift, limit;
    for (std::size_t i = 0; i < count; ++i) {
        const exact_divisor r = make_exact_divisor(primes[i]);
        inverse[i] = static_cast<std::uint32_t>(r.inverse);
        shift[i] = static_cast<std::uint32_t>(r.shift);
        limit[i] = UINT32_MAX / primes[i];
    }
    std::array<std::uint32_t, max_divisors> low_bits;
    for (std::size_t k = 0; k < low; ++k) {
        low_bits[k] = static_cast<std::uint32_t>(list.divisors[k]);
        sets[k] = 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t bit = 1u << i, s = shift[i], left = (32 - s) % 32;
        for (std::size_t k = 0; k < low; ++k) {
            const std::uint32_t x = low_bits[k] * inverse[i];
            sets[k] = static_cast<std::uint16_t>(sets[k] | ((x >> s | x << left) <= limit[i] ? bit : 0u));
        }
    }
    for (std::size_t k = low; k < list.count; ++k) {
        std::uint16_t set = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (list.divisors[k] % primes[i] == 0) {
                set = static_cast<std::uint16_t>(set | (1u << i));
            }
        }
        sets[k] = set;
    }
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
    // The numerators in use only: a copy of the whole table would touch its 18 KB.
    if (&numerators != &candidates.numerators) {
        std::copy_n(numerators.divisors.begin(), numerators.count, candidates.numerators.divisors.begin());
        candidates.numerators.count = numerators.count;
    }
    list_divisors(leading, candidates.denominators);
    candidates.count = 0;
    if (numerators.count == 0 || candidates.denominators.count < 2) {
        return;
    }
    // The primes of the leading coefficient that divide the constant term, the largest
    // numerator.
    const std::int64_t constant = numerators.divisors[numerators.count - 1];
    const prime_factorization leading_primes = factorize(magnitude(leading));
    std::array<std::uint32_t, max_shared_primes> shared{}; // each at most 2^31
    std::size_t shared_count = 0;
    for (std::size_t i = 0; i < leading_primes.count && shared_count < max_shared_primes; ++i) {
        const std::uint64_t prime = leading_primes.entries[i].prime;
        if (constant % static_cast<std::int64_t>(prime) == 0) {
            shared[shared_count++] = static_cast<std::uint32_t>(prime);
        }
    }
    // How many numerators have each set of shared primes; then, summed over the subsets of
    // each set (one prime at a time), how many have a set inside it.
    std::array<std::uint32_t, 1u << max_shared_primes> inside{};
    mark_primes_dividing(numerators, shared, shared_count, candidates.numerator_primes);
    for (std::size_t k = 0; k < numerators.count; ++k) {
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
    mark_primes_dividing(candidates.denominators, shared, shared_count, candidates.denominator_primes);
    for (std::size_t j = 0; j < candidates.denominators.count; ++j) {
        candidates.first_of_denominator[j] = static_cast<std::uint32_t>(candidates.count);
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

namespace {

// The primes that may sieve the candidates: each below 2^8, so that a residue times a
// residue plus a residue stays below 2^16.
constexpr std::array<std::uint32_t, 54> sieve_primes = first_small_primes<std::uint32_t, 54>();
static_assert(sieve_primes.back() == 251);

// The sieving primes tried: the first this many of sieve_primes that divide neither the
// leading coefficient nor the constant term (each has at most 10 distinct primes, see
// `polynomial`, so at least 34 of the 54 qualify).
constexpr std::size_t sieve_size = 10;

// The values of the longer side of the list (numerators or denominators) are grouped by
// their residue modulo at most this much.
constexpr std::uint32_t max_buckets = 8192;

// x modulo l, for x below 2^16 and l below 2^8, by a multiplication: with
// r = ceil(2^32 / l) = (2^32 + e) / l, 0 <= e < l, x r / 2^32 exceeds x / l by less than
// 2^-16 < 1 / l, too little to reach the next integer.
struct small_modulus {
    std::uint32_t l;
    std::uint32_t reciprocal; // below 2^32 for l > 1

    std::uint32_t reduce(std::uint32_t x) const {
        return x - l * static_cast<std::uint32_t>((std::uint64_t{x} * reciprocal) >> 32);
    }
};

std::uint32_t residue(std::int64_t v, std::uint32_t l) {
    const auto r = static_cast<std::uint32_t>(magnitude(v) % l);
    return v < 0 && r != 0 ? l - r : r;
}

// A prime l that divides neither end of P: the zeros of P modulo l, as a list and as a set
// of bits, and the inverses modulo l. A zero p/q of the list has p and q prime to l, and
// q^n P(p/q) = 0 makes p q^-1 one of these zeros.
struct sieve_prime {
    std::uint32_t l = 1;
    std::array<std::uint8_t, max_degree> zeros{}; // a nonzero polynomial of degree n has at most n
    std::uint32_t zero_count = 0;
    std::array<std::uint64_t, 4> is_zero{};
    std::array<std::uint8_t, 256> inverse{};

    bool zero_at(std::uint32_t r) const { return ((is_zero[r / 64] >> (r % 64)) & 1u) != 0; }
};

void find_zeros_modulo(const polynomial& p, std::uint32_t l, sieve_prime& s) {
    const small_modulus mod{l, static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + l - 1) / l)};
    // Horner's rule at every residue at once, one coefficient at a time.
    std::array<std::uint32_t, 256> value;
    const std::uint32_t leading = residue(p.leading(), l);
    std::fill_n(value.begin(), l, leading);
    for (std::size_t k = 1; k <= static_cast<std::size_t>(p.degree); ++k) {
        const std::uint32_t a = residue(p.coefficients[k], l);
        for (std::uint32_t r = 0; r < l; ++r) {
            value[r] = mod.reduce(value[r] * r + a);
        }
    }
    s.l = l;
    s.zero_count = 0;
    s.is_zero = {};
    for (std::uint32_t r = 1; r < l; ++r) {
        if (value[r] == 0) {
            s.zeros[s.zero_count++] = static_cast<std::uint8_t>(r);
            s.is_zero[r / 64] |= std::uint64_t{1} << (r % 64);
        }
    }
    s.inverse[1] = 1;
    for (std::uint32_t r = 2; r < l; ++r) {
        s.inverse[r] = static_cast<std::uint8_t>(l - (l / r) * s.inverse[l % r] % l);
    }
}

// Fewer zeros for its size first: it passes fewer candidates.
bool sieves_better(const sieve_prime& a, const sieve_prime& b) {
    return a.zero_count * b.l < b.zero_count * a.l;
}

// p(1) and p(-1), when they are below 2^62 in magnitude. The polynomials of the search are
// typed ones, whose coefficients are below 2^31, and quotients, whose coefficients are below
// 2^49 (see `polynomial`): with at most 20 coefficients, |p(1)| and |p(-1)| are below
// 20 * 2^49 < 2^54. The sums are made in 128 bits all the same, so that any polynomial is
// safe: beyond 2^62 the test is left out, and the remainders below never meet INT64_MIN.
std::optional<std::int64_t> value_at_one(const polynomial& p, bool minus_one) {
    int128 sum = 0;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        const int128 a = p.coefficients[static_cast<std::size_t>(i)];
        sum += minus_one && (p.degree - i) % 2 != 0 ? -a : a;
    }
    constexpr int128 limit = int128{1} << 62;
    if (sum <= -limit || sum >= limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(sum);
}

// Whether d divides `value`; no value, no test. d is not 0.
bool divides(std::int64_t d, const std::optional<std::int64_t>& value) {
    return !value || *value % d == 0;
}

} // namespace

fraction_search search_fraction_zero(const polynomial& p, const fraction_candidates& candidates) {
    fraction_search result{std::nullopt, candidates.count};
    if (candidates.count == 0) {
        return result;
    }
    // The sieving primes; one modulo which P has no zero shows that no candidate is one.
    std::array<sieve_prime, sieve_size> sieve;
    std::size_t sieved = 0;
    const std::uint64_t leading = magnitude(p.leading());
    const std::uint64_t constant = magnitude(p.constant());
    for (std::size_t i = 0; i < sieve_primes.size() && sieved < sieve_size; ++i) {
        const std::uint32_t l = sieve_primes[i];
        if (leading % l == 0 || constant % l == 0) {
            continue;
        }
        find_zeros_modulo(p, l, sieve[sieved]);
        if (sieve[sieved].zero_count == 0) {
            return result;
        }
        ++sieved;
    }
    // The two that pass the fewest candidates, whose product M is within max_buckets, group
    // the candidates by residue modulo M; the others test what those pass. Missing ones are
    // the modulus 1, with the single residue 0.
    for (std::size_t i = 1; i < sieved; ++i) {
        for (std::size_t k = i; k > 0 && sieves_better(sieve[k], sieve[k - 1]); --k) {
            std::swap(sieve[k], sieve[k - 1]);
        }
    }
    sieve_prime none;
    none.zero_count = 1;
    const sieve_prime* first = sieved > 0 ? &sieve[0] : &none;
    const sieve_prime* second = &none;
    for (std::size_t i = 1; i < sieved && second == &none; ++i) {
        if (first->l * sieve[i].l <= max_buckets) {
            std::swap(sieve[1], sieve[i]);
            second = &sieve[1];
        }
    }
    const std::size_t bucketed = std::min<std::size_t>(sieved, second == &none ? 1 : 2);
    const std::uint32_t modulus = first->l * second->l;
    // t = t1 (mod l1), t2 (mod l2) is t1 e1 + t2 e2 modulo M (the Chinese remainder theorem),
    // e1 = l2 (l2^-1 mod l1) and e2 = l1 (l1^-1 mod l2).
    const std::uint32_t l1 = first->l, l2 = second->l;
    const std::uint32_t e1 = l2 == 1 ? 1 : l2 * first->inverse[l2 % l1];
    const std::uint32_t e2 = l2 == 1 ? 0 : l1 * second->inverse[l1 % l2];
    // A candidate n/q has n = z q modulo l for a zero z: for each value of the shorter side
    // (the denominators, or the numerators), the values of the other side that can make a
    // zero with it have the residues w v and -w v, w = z for a denominator v and w = 1 / z
    // for a numerator v. That other side is grouped by residue modulo M, each group in list
    // order.
    const divisor_list& numerators = candidates.numerators;
    const divisor_list& denominators = candidates.denominators;
    const bool by_denominator = denominators.count - 1 <= numerators.count;
    const divisor_list& walked = by_denominator ? denominators : numerators;
    const divisor_list& grouped = by_denominator ? numerators : denominators;
    const std::size_t walked_from = by_denominator ? 1 : 0; // the denominator 1 is no candidate's
    const std::size_t grouped_from = by_denominator ? 0 : 1;
    std::array<std::uint16_t, max_buckets + 1> group_start;
    std::fill_n(group_start.begin(), modulus + 1, std::uint16_t{0});
    std::array<std::uint16_t, max_divisors> group_key;
    for (std::size_t u = grouped_from; u < grouped.count; ++u) {
        group_key[u] = static_cast<std::uint16_t>(static_cast<std::uint64_t>(grouped.divisors[u]) % modulus);
        ++group_start[group_key[u] + 1u];
    }
    for (std::uint32_t t = 0; t < modulus; ++t) {
        group_start[t + 1] = static_cast<std::uint16_t>(group_start[t + 1] + group_start[t]);
    }
    std::array<std::uint16_t, max_buckets> next_in_group;
    std::copy_n(group_start.begin(), modulus, next_in_group.begin());
    std::array<std::uint16_t, max_divisors> by_residue;
    for (std::size_t u = grouped_from; u < grouped.count; ++u) {
        by_residue[next_in_group[group_key[u]]++] = static_cast<std::uint16_t>(u);
    }
    std::array<std::uint32_t, max_degree> w1, w2;
    for (std::uint32_t a = 0; a < first->zero_count; ++a) {
        w1[a] = by_denominator ? first->zeros[a] : first->inverse[first->zeros[a]];
    }
    for (std::uint32_t b = 0; b < second->zero_count; ++b) {
        w2[b] = by_denominator ? second->zeros[b] : second->inverse[second->zeros[b]];
    }
    const std::optional<std::int64_t> at_one = value_at_one(p, false);
    const std::optional<std::int64_t> at_minus_one = value_at_one(p, true);
    // Each candidate that the groups pass is tested by the other primes, by P(1) and P(-1),
    // then exactly; the first zero in list order is kept, by its place: denominator j,
    // numerator k, and 1 for -p.
    constexpr std::uint32_t no_zero = UINT32_MAX;
    std::uint32_t first_place = no_zero;
    std::int64_t zero_numerator = 0;
    const auto try_candidate = [&](std::size_t j, std::size_t k, std::uint32_t sign) {
        const auto place = static_cast<std::uint32_t>(j << 13 | k << 1 | sign); // max_divisors < 2^12
        if (place >= first_place || !in_lowest_terms(candidates, k, j)) {
            return;
        }
        const std::int64_t q = denominators.divisors[j];
        const std::int64_t n = sign == 0 ? numerators.divisors[k] : -numerators.divisors[k];
        for (std::size_t s = bucketed; s < sieved; ++s) {
            const std::uint32_t l = sieve[s].l;
            if (!sieve[s].zero_at(residue(n, l) * sieve[s].inverse[residue(q, l)] % l)) {
                return;
            }
        }
        if (divides(q - n, at_one) && divides(q + n, at_minus_one) &&
            ruffini_ends_in_zero(p, n, make_exact_divisor(static_cast<std::uint64_t>(q)), p.leading() / q)) {
            first_place = place;
            zero_numerator = n;
        }
    };
    for (std::size_t i = walked_from; i < walked.count && (first_place == no_zero || !by_denominator); ++i) {
        const std::int64_t v = walked.divisors[i];
        const std::uint32_t v1 = residue(v, l1), v2 = residue(v, l2);
        // w1 v e1 and w2 v e2 modulo M for each pair of zeros, whose sum is the residue of
        // the partners of v as p; as -p, its negative.
        std::array<std::uint32_t, max_degree> part1, part2;
        for (std::uint32_t a = 0; a < first->zero_count; ++a) {
            part1[a] = w1[a] * v1 % l1 * e1 % modulus;
        }
        for (std::uint32_t b = 0; b < second->zero_count; ++b) {
            part2[b] = w2[b] * v2 % l2 * e2 % modulus;
        }
        for (std::uint32_t a = 0; a < first->zero_count; ++a) {
            for (std::uint32_t b = 0; b < second->zero_count; ++b) {
                std::uint32_t t = part1[a] + part2[b];
                t = t >= modulus ? t - modulus : t;
                for (std::uint32_t sign = 0; sign < 2; ++sign) {
                    for (std::uint32_t g = group_start[t]; g < group_start[t + 1]; ++g) {
                        const std::size_t u = by_residue[g];
                        if (by_denominator) {
                            try_candidate(i, u, sign);
                        } else if (first_place != no_zero && u > first_place >> 13) {
                            break; // the group's later denominators come after the zero
                        } else {
                            try_candidate(u, i, sign);
                        }
                    }
                    t = t == 0 ? 0 : modulus - t;
                }
            }
        }
    }
    if (first_place == no_zero) {
        return result;
    }
    // The candidates before it: the earlier denominators', then those of q with a smaller
    // numerator, both signs, and p before -p.
    const std::size_t j = first_place >> 13, k = (first_place >> 1) & 4095u;
    std::uint64_t before = candidates.first_of_denominator[j] + (first_place & 1u);
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
        before += in_lowest_terms(candidates, earlier, j) ? 2 : 0;
    }
    return {fraction{zero_numerator, denominators.divisors[j]}, before};
}

} // namespace scomponi
