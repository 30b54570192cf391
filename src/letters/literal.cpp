#include "letters/literal.hpp"

#include <algorithm>
#include <cstring>

#include "core/exact.hpp"

namespace scomponi {

namespace {

std::uint64_t key_of(const literal_term& t) {
    std::uint64_t k = 0;
    std::memcpy(&k, t.exponents.data(), most_literal_letters);
    return k;
}

// The terms of a sum or a product as they come, each like term found by its monomial in a
// small open-addressing table (twice the terms a polynomial holds), so that collecting n
// terms costs n lookups rather than n searches. The terms that cancel are dropped at the end.
class collector {
public:
    explicit collector(literal_polynomial& out) : out_(out) {
        out_.count = 0;
        used_.fill(false);
    }

    bool add(const literal_term& t) {
        if (t.coefficient == 0) {
            return true;
        }
        const std::uint64_t k = key_of(t);
        std::size_t slot = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ULL) >> 55) % slots;
        while (used_[slot]) {
            if (keys_[slot] == k) {
                literal_term& here = out_.terms[index_[slot]];
                return exact::add(here.coefficient, t.coefficient, here.coefficient);
            }
            slot = (slot + 1) % slots;
        }
        if (out_.count == most_literal_terms) {
            // Full: the terms that cancelled make room, or there is none.
            if (!compact()) {
                return false;
            }
            return add(t);
        }
        used_[slot] = true;
        keys_[slot] = k;
        index_[slot] = static_cast<std::uint16_t>(out_.count);
        out_.terms[out_.count++] = t;
        return true;
    }

    // The leading term among those not cancelled, by the textbook's order; count when none.
    std::size_t leading() const {
        std::size_t best = out_.count;
        for (std::size_t i = 0; i < out_.count; ++i) {
            if (out_.terms[i].coefficient != 0 &&
                (best == out_.count || literal_before(out_.terms[i], out_.terms[best]))) {
                best = i;
            }
        }
        return best;
    }

    void finish() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out_.count; ++i) {
            if (out_.terms[i].coefficient != 0) {
                out_.terms[kept++] = out_.terms[i];
            }
        }
        out_.count = kept;
        sort_terms(out_);
    }

private:
    // The terms not cancelled, the table made again over them; false when none cancelled.
    bool compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out_.count; ++i) {
            if (out_.terms[i].coefficient != 0) {
                out_.terms[kept++] = out_.terms[i];
            }
        }
        if (kept == out_.count) {
            return false;
        }
        out_.count = kept;
        used_.fill(false);
        for (std::size_t i = 0; i < kept; ++i) {
            const std::uint64_t k = key_of(out_.terms[i]);
            std::size_t slot = static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ULL) >> 55) % slots;
            while (used_[slot]) {
                slot = (slot + 1) % slots;
            }
            used_[slot] = true;
            keys_[slot] = k;
            index_[slot] = static_cast<std::uint16_t>(i);
        }
        return true;
    }

    static constexpr std::size_t slots = 512;
    literal_polynomial& out_;
    std::array<bool, slots> used_;
    std::array<std::uint64_t, slots> keys_;
    std::array<std::uint16_t, slots> index_;
};

} // namespace

int128 literal_abs(int128 v) {
    return exact::absolute(v);
}

int128 literal_gcd(int128 a, int128 b) {
    return exact::gcd(a, b);
}

namespace {

// The order as one number: the total degree, then the exponents, the first letter's highest.
std::uint64_t order_key(const literal_term& t) {
    std::uint64_t k = 0;
    std::uint64_t degree = 0;
    for (const std::uint8_t e : t.exponents) {
        k = k << 8 | e;
        degree += e;
    }
    return degree << 48 | k;
}

} // namespace

bool literal_before(const literal_term& a, const literal_term& b) {
    return order_key(a) > order_key(b);
}

bool same_monomial(const literal_term& a, const literal_term& b) {
    // The six exponents as one word: a comparison, not a call.
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a.exponents.data(), most_literal_letters);
    std::memcpy(&y, b.exponents.data(), most_literal_letters);
    return x == y;
}

bool add_term(literal_polynomial& p, const literal_term& t) {
    if (t.coefficient == 0) {
        return true;
    }
    for (std::size_t i = 0; i < p.count; ++i) {
        literal_term& here = p.terms[i];
        if (same_monomial(here, t)) {
            if (!exact::add(here.coefficient, t.coefficient, here.coefficient)) {
                return false;
            }
            if (here.coefficient == 0) {
                p.terms[i] = p.terms[p.count - 1];
                --p.count;
            }
            return true;
        }
    }
    if (p.count == most_literal_terms) {
        return false;
    }
    p.terms[p.count++] = t;
    return true;
}

void sort_terms(literal_polynomial& p) {
    std::sort(p.terms.begin(), p.terms.begin() + static_cast<std::ptrdiff_t>(p.count), literal_before);
}

literal_polynomial literal_constant(int128 value) {
    literal_polynomial p;
    literal_term t;
    t.coefficient = value;
    add_term(p, t);
    return p;
}

literal_polynomial literal_of_term(const literal_term& t) {
    literal_polynomial p;
    add_term(p, t);
    return p;
}

bool collect_like_terms(literal_polynomial& p) {
    const literal_polynomial given = p;
    collector terms(p);
    for (std::size_t i = 0; i < given.count; ++i) {
        if (!terms.add(given.terms[i])) {
            return false;
        }
    }
    terms.finish();
    return true;
}

bool literal_add(const literal_polynomial& a, const literal_polynomial& b, int sign, literal_polynomial& out) {
    literal_polynomial sum;
    collector terms(sum);
    for (std::size_t i = 0; i < a.count; ++i) {
        if (!terms.add(a.terms[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < b.count; ++i) {
        literal_term t = b.terms[i];
        t.coefficient = sign < 0 ? -t.coefficient : t.coefficient;
        if (!terms.add(t)) {
            return false;
        }
    }
    terms.finish();
    out = sum;
    return true;
}

bool term_product(const literal_term& a, const literal_term& b, literal_term& out) {
    literal_term t;
    if (!exact::multiply(a.coefficient, b.coefficient, t.coefficient)) {
        return false;
    }
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        const unsigned e = unsigned{a.exponents[k]} + b.exponents[k];
        if (e > 255) {
            return false;
        }
        t.exponents[k] = static_cast<std::uint8_t>(e);
    }
    out = t;
    return true;
}

bool literal_multiply(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& out) {
    literal_polynomial product;
    collector terms(product);
    for (std::size_t i = 0; i < a.count; ++i) {
        for (std::size_t j = 0; j < b.count; ++j) {
            literal_term t;
            if (!term_product(a.terms[i], b.terms[j], t) || !terms.add(t)) {
                return false;
            }
        }
    }
    terms.finish();
    out = product;
    return true;
}

bool literal_times_term(const literal_polynomial& a, const literal_term& t, literal_polynomial& out) {
    return literal_multiply(a, literal_of_term(t), out);
}

bool literal_power(const literal_polynomial& a, std::int32_t exponent, literal_polynomial& out) {
    literal_polynomial power = literal_constant(1);
    for (std::int32_t i = 0; i < exponent; ++i) {
        if (!literal_multiply(power, a, power)) {
            return false;
        }
    }
    out = power;
    return true;
}

bool literal_divide(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& quotient) {
    if (b.count == 0) {
        return false;
    }
    literal_polynomial rest;
    collector remainder(rest);
    for (std::size_t i = 0; i < a.count; ++i) {
        if (!remainder.add(a.terms[i])) {
            return false;
        }
    }
    literal_polynomial q;
    std::size_t lead_at = 0;
    for (std::size_t i = 1; i < b.count; ++i) {
        lead_at = literal_before(b.terms[i], b.terms[lead_at]) ? i : lead_at;
    }
    const literal_term lead = b.terms[lead_at];
    // The order is a monomial order: the leading term of a product is the product of the
    // leading terms, so each step takes out the rest's leading term or shows that b does not
    // divide it. The rest is kept unsorted, its like terms found through the collector's table.
    for (std::size_t guard = 0;; ++guard) {
        const std::size_t at = remainder.leading();
        if (at == rest.count) {
            break;
        }
        const literal_term r = rest.terms[at];
        literal_term t;
        if (r.coefficient % lead.coefficient != 0 || guard > 100000) {
            return false;
        }
        t.coefficient = r.coefficient / lead.coefficient;
        for (std::size_t k = 0; k < most_literal_letters; ++k) {
            if (r.exponents[k] < lead.exponents[k]) {
                return false;
            }
            t.exponents[k] = static_cast<std::uint8_t>(r.exponents[k] - lead.exponents[k]);
        }
        if (q.count == most_literal_terms) {
            return false;
        }
        q.terms[q.count++] = t;
        for (std::size_t i = 0; i < b.count; ++i) {
            literal_term product;
            if (!term_product(t, b.terms[i], product)) {
                return false;
            }
            product.coefficient = -product.coefficient;
            if (!remainder.add(product)) {
                return false;
            }
        }
    }
    sort_terms(q);
    quotient = q;
    return true;
}

bool literal_equal(const literal_polynomial& a, const literal_polynomial& b) {
    if (a.count != b.count) {
        return false;
    }
    for (std::size_t i = 0; i < a.count; ++i) {
        if (a.terms[i].coefficient != b.terms[i].coefficient || !same_monomial(a.terms[i], b.terms[i])) {
            return false;
        }
    }
    return true;
}

literal_term common_monomial(const literal_polynomial& p) {
    literal_term m;
    if (p.count == 0) {
        m.coefficient = 1;
        return m;
    }
    m.exponents = p.terms[0].exponents;
    int128 g = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        g = literal_gcd(g, p.terms[i].coefficient);
        for (std::size_t k = 0; k < most_literal_letters; ++k) {
            m.exponents[k] = std::min(m.exponents[k], p.terms[i].exponents[k]);
        }
    }
    m.coefficient = p.terms[0].coefficient < 0 ? -g : g;
    return m;
}

literal_term term_quotient(const literal_term& t, const literal_term& d) {
    literal_term q;
    q.coefficient = t.coefficient / d.coefficient;
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        q.exponents[k] = static_cast<std::uint8_t>(t.exponents[k] - d.exponents[k]);
    }
    return q;
}

namespace {

// The integer k-th root of v >= 0 when v is a k-th power.
bool integer_root(int128 v, std::int32_t k, int128& root) {
    if (v < 2) {
        root = v;
        return true;
    }
    // Bisection on [1, 2^(128/k) + 1].
    int128 low = 1;
    int128 high = int128{1} << (127 / k + 1);
    while (low <= high) {
        const int128 mid = low + (high - low) / 2;
        int128 power = 1;
        bool over = false;
        for (std::int32_t i = 0; i < k && !over; ++i) {
            over = __builtin_mul_overflow(power, mid, &power) || power > v;
        }
        if (!over && power == v) {
            root = mid;
            return true;
        }
        if (over || power > v) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return false;
}

} // namespace

bool term_root(const literal_term& t, std::int32_t k, literal_term& root) {
    if (t.coefficient < 0 && k % 2 == 0) {
        return false;
    }
    int128 r = 0;
    if (!integer_root(literal_abs(t.coefficient), k, r)) {
        return false;
    }
    root.coefficient = t.coefficient < 0 ? -r : r;
    for (std::size_t i = 0; i < most_literal_letters; ++i) {
        if (t.exponents[i] % k != 0) {
            return false;
        }
        root.exponents[i] = static_cast<std::uint8_t>(t.exponents[i] / k);
    }
    return true;
}

std::int32_t literal_total_degree(const literal_polynomial& p) {
    std::int32_t d = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        d = std::max(d, p.terms[i].degree());
    }
    return d;
}

std::int32_t literal_degree_in(const literal_polynomial& p, std::size_t letter) {
    std::int32_t d = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        d = std::max(d, std::int32_t{p.terms[i].exponents[letter]});
    }
    return d;
}

} // namespace scomponi
