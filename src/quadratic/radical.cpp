#include "quadratic/radical.hpp"

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi {

namespace {

// Divides a and b by k while k divides both; returns the product of the divisions.
std::int64_t divide_while_common(std::int64_t& a, std::int64_t& b, std::int64_t k) {
    std::int64_t taken = 1;
    while (a % k == 0 && b % k == 0) {
        a /= k;
        b /= k;
        taken *= k;
    }
    return taken;
}

// The trials "2, 4, 6, ... up to the first hit, then 3, 5, 7, ... after every hit", each
// candidate at most `bound`, dividing x and y by each candidate that divides both. An even
// candidate can divide both only when 2 does, so the first hit is 2 or there is none; after
// it, the smallest odd candidate that divides both is a prime of x. Returns the product of
// the hits.
std::int64_t cancel_by_trials(std::int64_t& x, std::int64_t& y, std::int64_t bound, const prime_factorization& primes) {
    if (bound < 2 || x % 2 != 0 || y % 2 != 0) {
        return 1;
    }
    x /= 2;
    y /= 2;
    std::int64_t taken = 2;
    for (std::size_t i = 0; i < primes.count; ++i) {
        const auto p = static_cast<std::int64_t>(primes.entries[i].prime);
        if (p == 2) {
            continue; // after the first hit the candidates are odd
        }
        if (p > bound) {
            break;
        }
        taken *= divide_while_common(x, y, p);
    }
    return taken;
}

} // namespace

radical_form simplify_radical(std::int64_t minus_b, std::uint64_t w, std::int64_t two_a) {
    const prime_factorization primes = factorize(w);
    std::uint64_t outside = 1;
    std::uint64_t inside = 1;
    for (std::size_t i = 0; i < primes.count; ++i) {
        const prime_power f = primes.entries[i];
        for (int e = 0; e < f.exponent / 2; ++e) {
            outside *= f.prime;
        }
        if (f.exponent % 2 != 0) {
            inside *= f.prime;
        }
    }
    // w is at most 2^63: outside is at most 2^31.5, and inside, square-free, below 2^63.
    radical_form form{1, minus_b, static_cast<std::int64_t>(outside), static_cast<std::int64_t>(inside), two_a};

    // Common factors of the outside factor and minus_b; a candidate above the outside
    // factor cannot divide it, so the radicand is the bound that matters.
    form.common_factor = cancel_by_trials(form.outside_factor, form.minus_b, form.radicand, primes);

    // The common factor against two_a, bounded by minus_b. A two_a below 2 is divided by no
    // candidate, and one that a candidate divides is at least that candidate.
    if (form.two_a >= 2) {
        cancel_by_trials(form.common_factor, form.two_a, form.minus_b, primes);
    }
    return form;
}

} // namespace scomponi
