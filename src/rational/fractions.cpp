#include "rational/fractions.hpp"

#include <algorithm>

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
constexpr std::array<std::uint32_t, 54> small_primes = {
    2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,
    67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151,
    157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251};

// The sieving primes tried: the first this many of small_primes that divide neither the
// leading coefficient nor the constant term (each has at most 10 distinct primes, see
// `polynomial`, so at least 34 of the 54 qualify).
constexpr std::size_t sieve_size = 10;

// The residues of the candidate numerators are grouped by a modulus of at most this much.
constexpr std::uint32_t max_buckets = 8192;

// x modulo l, for x below 2^16 and l below 2^8, by a multiplication: with
// r = ceil(2^32 / l) = (2^32 + e) / l, 0 <= e < l, x r / 2^32 exceeds x / l by less than
// 2^-16 < 1 / l, too little to reach the next integer.
struct small_modulus {
    std::uint32_t l;
    std::uint64_t reciprocal;

    std::uint32_t reduce(std::uint32_t x) const { return x - l * static_cast<std::uint32_t>((x * reciprocal) >> 32); }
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
    const small_modulus mod{l, ((std::uint64_t{1} << 32) + l - 1) / l};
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
    for (std::size_t i = 0; i < small_primes.size() && sieved < sieve_size; ++i) {
        const std::uint32_t l = small_primes[i];
        if (leading % l == 0 || constant % l == 0) {
            continue;
        }
        find_zeros_modulo(p, l, sieve[sieved]);
        if (sieve[sieved].zero_count == 0) {
            return result;
        }
        ++sieved;
    }
    // The two that pass the fewest candidates, within max_buckets, group the numerators by
    // their residue modulo the product M; the others test what those pass. Missing ones
    // are the modulus 1, with the single residue 0.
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
    // The numerators by residue modulo M, each group in list order.
    const divisor_list& numerators = candidates.numerators;
    std::array<std::uint16_t, max_buckets + 1> bucket_start;
    std::fill_n(bucket_start.begin(), modulus + 1, std::uint16_t{0});
    std::array<std::uint16_t, max_divisors> bucket_key;
    for (std::size_t k = 0; k < numerators.count; ++k) {
        bucket_key[k] = static_cast<std::uint16_t>(static_cast<std::uint64_t>(numerators.divisors[k]) % modulus);
        ++bucket_start[bucket_key[k] + 1u];
    }
    for (std::uint32_t t = 0; t < modulus; ++t) {
        bucket_start[t + 1] = static_cast<std::uint16_t>(bucket_start[t + 1] + bucket_start[t]);
    }
    std::array<std::uint16_t, max_buckets> next_in_bucket;
    std::copy_n(bucket_start.begin(), modulus, next_in_bucket.begin());
    std::array<std::uint16_t, max_divisors> by_residue;
    for (std::size_t k = 0; k < numerators.count; ++k) {
        by_residue[next_in_bucket[bucket_key[k]]++] = static_cast<std::uint16_t>(k);
    }
    const std::optional<std::int64_t> at_one = value_at_one(p, false);
    const std::optional<std::int64_t> at_minus_one = value_at_one(p, true);
    // For each denominator q, the numerators n = +-p whose residues are z q for zeros z
    // modulo l1 and l2: as 2k for p, the numerator k, and 2k + 1 for -p, in list order.
    std::array<std::uint16_t, 2 * max_divisors> passed;
    std::array<std::uint32_t, sieve_size> q_residue;
    for (std::size_t j = 1; j < candidates.denominators.count; ++j) {
        const std::int64_t q = candidates.denominators.divisors[j];
        const std::uint32_t q1 = residue(q, l1), q2 = residue(q, l2);
        std::size_t passed_count = 0;
        for (std::uint32_t sign = 0; sign < 2; ++sign) {
            for (std::uint32_t a = 0; a < first->zero_count; ++a) {
                std::uint32_t t1 = first->zeros[a] * q1 % l1;
                t1 = sign == 0 ? t1 : (l1 - t1) % l1;
                for (std::uint32_t b = 0; b < second->zero_count; ++b) {
                    std::uint32_t t2 = second->zeros[b] * q2 % l2;
                    t2 = sign == 0 ? t2 : (l2 - t2) % l2;
                    const std::uint32_t t = (t1 * e1 + t2 * e2) % modulus;
                    for (std::uint32_t i = bucket_start[t]; i < bucket_start[t + 1]; ++i) {
                        passed[passed_count++] = static_cast<std::uint16_t>(2u * by_residue[i] + sign);
                    }
                }
            }
        }
        if (passed_count == 0) {
            continue;
        }
        std::sort(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(passed_count));
        bool q_reduced = false;
        const exact_divisor by_q = make_exact_divisor(static_cast<std::uint64_t>(q));
        const std::int64_t top = p.leading() / q;
        for (std::size_t i = 0; i < passed_count; ++i) {
            const std::size_t k = passed[i] / 2u;
            if (!in_lowest_terms(candidates, k, j)) {
                continue;
            }
            const std::int64_t n = passed[i] % 2u == 0 ? numerators.divisors[k] : -numerators.divisors[k];
            if (!q_reduced) {
                for (std::size_t s = bucketed; s < sieved; ++s) {
                    q_residue[s] = residue(q, sieve[s].l);
                }
                q_reduced = true;
            }
            bool sieved_out = false;
            for (std::size_t s = bucketed; s < sieved && !sieved_out; ++s) {
                const std::uint32_t l = sieve[s].l;
                sieved_out = !sieve[s].zero_at(residue(n, l) * sieve[s].inverse[q_residue[s]] % l);
            }
            if (sieved_out || !divides(q - n, at_one) || !divides(q + n, at_minus_one) ||
                !ruffini_ends_in_zero(p, n, by_q, top)) {
                continue;
            }
            // The candidates before it: the earlier denominators', then those of q with a
            // smaller numerator, both signs, and p before -p.
            std::uint64_t before = candidates.first_of_denominator[j] + passed[i] % 2u;
            for (std::size_t earlier = 0; earlier < k; ++earlier) {
                before += in_lowest_terms(candidates, earlier, j) ? 2 : 0;
            }
            return {fraction{n, q}, before};
        }
    }
    return result;
}

} // namespace scomponi
