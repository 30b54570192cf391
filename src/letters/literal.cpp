#include "letters/literal.hpp"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/exact.hpp"
#include "core/permutation.hpp"

namespace scomponi {

namespace {

// The six exponents as one word, the first letter's in the lowest byte.
std::uint64_t exponent_word(const literal_term& t) {
    std::uint64_t w = 0;
    std::memcpy(&w, t.exponents.data(), most_literal_letters);
    return w;
}

// The textbook's order as one number, greater first: the total degree (at most 6 * 255), then
// the exponents, the first letter's highest. Two monomials have the same key only when they
// are the same.
std::uint64_t order_key(const literal_term& t) {
    const std::uint64_t w = exponent_word(t);
    // The degree: the bytes summed in pairs, then the three sums gathered in the top 16 bits.
    const std::uint64_t pairs = (w & 0x00FF00FF00FFULL) + ((w >> 8) & 0x00FF00FF00FFULL);
    const std::uint64_t degree = (pairs * 0x0001000100010001ULL) >> 48;
    return degree << 48 | __builtin_bswap64(w) >> 16;
}

// Sorts n indices by their keys, the greatest first (the keys distinct): at most 200 of them.
// Keys of a degree below 256 leave their top byte free, below the index: then the words
// themselves are sorted, without looking the keys up.
void sort_by_keys(std::uint8_t* order, std::size_t n, const std::uint64_t* keys) {
    if (n <= 16) {
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint8_t at = order[i];
            const std::uint64_t k = keys[at];
            std::size_t j = i;
            for (; j > 0 && keys[order[j - 1]] < k; --j) {
                order[j] = order[j - 1];
            }
            order[j] = at;
        }
        return;
    }
    std::uint64_t highest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        highest = std::max(highest, keys[order[i]]);
    }
    if (highest >> 56 != 0) {
        std::sort(order, order + n, [keys](std::uint8_t a, std::uint8_t b) { return keys[a] > keys[b]; });
        return;
    }
    std::array<std::uint64_t, most_literal_terms> words;
    for (std::size_t i = 0; i < n; ++i) {
        words[i] = keys[order[i]] << 8 | order[i];
    }
    std::sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), std::greater<std::uint64_t>());
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = static_cast<std::uint8_t>(words[i]);
    }
}

// The terms of a sum or a product as they come, in a table of their own, each like term found
// by its monomial's key in a small open-addressing table (more than twice the terms a
// polynomial holds), so that collecting n terms costs n lookups rather than n searches; the
// terms that cancel are dropped at the end, and the others written sorted where they go. Only
// the terms written are touched: a collector costs its index (1 KB) and what it holds.
class collector {
public:
    collector() { index_.fill(empty); }

    bool add(const literal_term& t) {
        if (t.coefficient == 0) {
            return true;
        }
        const std::uint64_t k = order_key(t);
        std::size_t slot = slot_of(k);
        for (std::uint16_t at = index_[slot]; at != empty; at = index_[slot]) {
            if (keys_[at] == k) {
                int128& here = held_.terms[at].coefficient;
                if (!exact::add(here, t.coefficient, here)) {
                    return false;
                }
                live_[at] = here != 0 ? k + 1 : 0;
                return true;
            }
            slot = (slot + 1) % slots;
        }
        if (held_.count == most_literal_terms) {
            // Full: the terms that cancelled make room, or there is none.
            if (!compact()) {
                return false;
            }
            return add(t);
        }
        index_[slot] = static_cast<std::uint16_t>(held_.count);
        keys_[held_.count] = k;
        live_[held_.count] = k + 1;
        held_.terms[held_.count++] = t;
        return true;
    }

    // The leading term among those not cancelled, by the textbook's order; count() when none.
    // The greatest of the live keys first, in a loop without branches, then where it is.
    std::size_t leading() const {
        std::uint64_t best = 0;
        for (std::size_t i = 0; i < held_.count; ++i) {
            best = std::max(best, live_[i]);
        }
        if (best == 0) {
            return held_.count;
        }
        std::size_t at = 0;
        while (live_[at] != best) {
            ++at;
        }
        return at;
    }

    std::size_t count() const { return held_.count; }
    const literal_term& term(std::size_t i) const { return held_.terms[i]; }

    // The terms not cancelled, in the textbook's order, into out (which the terms added may
    // have come from).
    void finish(literal_polynomial& out) const {
        std::array<std::uint8_t, most_literal_terms> order;
        std::size_t n = 0;
        for (std::size_t i = 0; i < held_.count; ++i) {
            if (held_.terms[i].coefficient != 0) {
                order[n++] = static_cast<std::uint8_t>(i);
            }
        }
        sort_by_keys(order.data(), n, keys_.data());
        for (std::size_t j = 0; j < n; ++j) {
            out.terms[j] = held_.terms[order[j]];
        }
        out.count = n;
    }

private:
    static std::size_t slot_of(std::uint64_t k) {
        return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ULL) >> 55) % slots;
    }

    // The terms not cancelled, the table made again over them; false when none cancelled.
    bool compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < held_.count; ++i) {
            if (held_.terms[i].coefficient != 0) {
                held_.terms[kept] = held_.terms[i];
                live_[kept] = live_[i];
                keys_[kept++] = keys_[i];
            }
        }
        if (kept == held_.count) {
            return false;
        }
        held_.count = kept;
        index_.fill(empty);
        for (std::size_t i = 0; i < kept; ++i) {
            std::size_t slot = slot_of(keys_[i]);
            while (index_[slot] != empty) {
                slot = (slot + 1) % slots;
            }
            index_[slot] = static_cast<std::uint16_t>(i);
        }
        return true;
    }

    static constexpr std::size_t slots = 512;
    static constexpr std::uint16_t empty = 0xFFFF;
    literal_polynomial held_;
    std::array<std::uint64_t, most_literal_terms> keys_; // of the terms held, as written
    std::array<std::uint64_t, most_literal_terms> live_; // their keys plus 1, or 0 once cancelled
    std::array<std::uint16_t, slots> index_;
};

// Whether the terms are in the textbook's order, each monomial once.
bool in_order(const literal_term* terms, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        if (order_key(terms[i - 1]) <= order_key(terms[i])) {
            return false;
        }
    }
    return true;
}

bool fits_64(int128 v) {
    return v == static_cast<int128>(static_cast<std::int64_t>(v));
}

} // namespace

int128 literal_abs(int128 v) {
    return exact::absolute(v);
}

int128 literal_gcd(int128 a, int128 b) {
    if (fits_64(a) && fits_64(b)) { // magnitudes up to 2^63: in 64 bits
        std::uint64_t x = static_cast<std::uint64_t>(a < 0 ? -a : a);
        std::uint64_t y = static_cast<std::uint64_t>(b < 0 ? -b : b);
        while (y != 0) {
            const std::uint64_t r = x % y;
            x = y;
            y = r;
        }
        return static_cast<int128>(x);
    }
    return exact::gcd(a, b);
}

bool literal_before(const literal_term& a, const literal_term& b) {
    return order_key(a) > order_key(b);
}

bool same_monomial(const literal_term& a, const literal_term& b) {
    return exponent_word(a) == exponent_word(b);
}

bool add_term(literal_polynomial& p, const literal_term& t) {
    if (t.coefficient == 0) {
        return true;
    }
    const std::uint64_t w = exponent_word(t);
    for (std::size_t i = 0; i < p.count; ++i) {
        literal_term& here = p.terms[i];
        if (exponent_word(here) == w) {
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

bool literal_in_order(const literal_polynomial& p) {
    return in_order(p.terms.data(), p.count);
}

bool add_term_in_order(literal_polynomial& p, const literal_term& t) {
    if (t.coefficient == 0) {
        return true;
    }
    // The first place whose term does not come before t: after the last term (a sum typed in
    // order) at once, else by a binary search on the keys.
    const std::uint64_t k = order_key(t);
    std::size_t low = 0;
    std::size_t high = p.count;
    if (high > 0 && order_key(p.terms[high - 1]) > k) {
        low = high;
    }
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (order_key(p.terms[mid]) > k) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    literal_term* const begin = p.terms.data();
    literal_term* const at = begin + low;
    literal_term* const end = begin + p.count;
    if (at != end && exponent_word(*at) == exponent_word(t)) {
        int128 sum = 0;
        if (!exact::add(at->coefficient, t.coefficient, sum)) {
            return false;
        }
        at->coefficient = sum;
        if (sum == 0) {
            std::copy(at + 1, end, at);
            --p.count;
        }
        return true;
    }
    if (p.count == most_literal_terms) {
        return false;
    }
    std::copy_backward(at, end, end + 1);
    *at = t;
    ++p.count;
    return true;
}

void sort_terms(literal_polynomial& p) {
    const std::size_t n = p.count;
    if (n < 2 || in_order(p.terms.data(), n)) {
        return;
    }
    std::array<std::uint64_t, most_literal_terms> keys;
    std::array<std::uint8_t, most_literal_terms> from;
    for (std::size_t i = 0; i < n; ++i) {
        keys[i] = order_key(p.terms[i]);
        from[i] = static_cast<std::uint8_t>(i);
    }
    sort_by_keys(from.data(), n, keys.data());
    apply_permutation(p.terms, from.data(), n); // position j takes the term at from[j]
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
    collector terms;
    for (std::size_t i = 0; i < p.count; ++i) {
        if (!terms.add(p.terms[i])) {
            return false;
        }
    }
    terms.finish(p);
    return true;
}

bool literal_add(const literal_polynomial& a, const literal_polynomial& b, int sign, literal_polynomial& out) {
    collector terms;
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
    terms.finish(out);
    return true;
}

bool term_product(const literal_term& a, const literal_term& b, literal_term& out) {
    int128 c = 0;
    if (fits_64(a.coefficient) && fits_64(b.coefficient)) {
        c = a.coefficient * b.coefficient; // below 2^126 < 10^38 in magnitude
    } else if (!exact::multiply(a.coefficient, b.coefficient, c)) {
        return false;
    }
    // The exponents added byte by byte, the low seven bits of each at once: a carry out of a
    // byte is an exponent past 255.
    const std::uint64_t x = exponent_word(a);
    const std::uint64_t y = exponent_word(b);
    constexpr std::uint64_t low = 0x7F7F7F7F7F7FULL;
    constexpr std::uint64_t high = 0x808080808080ULL;
    const std::uint64_t partial = (x & low) + (y & low);
    if ((((x & y) | ((x | y) & partial)) & high) != 0) {
        return false;
    }
    const std::uint64_t sum = partial ^ ((x ^ y) & high);
    out.coefficient = c;
    std::memcpy(out.exponents.data(), &sum, most_literal_letters);
    return true;
}

namespace {

// a (in order) times the monomial t, into out (which may be a): the monomials stay distinct
// and, the order being a monomial order, in order; a coefficient of 0 makes 0.
bool times_monomial(const literal_polynomial& a, const literal_term& t, literal_polynomial& out) {
    const literal_term m = t; // out may hold t
    const std::size_t n = m.coefficient == 0 ? 0 : a.count;
    for (std::size_t i = 0; i < n; ++i) {
        if (!term_product(a.terms[i], m, out.terms[i])) {
            return false;
        }
    }
    out.count = n;
    return true;
}

} // namespace

bool literal_multiply(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& out) {
    if (b.count == 1 && in_order(a.terms.data(), a.count)) {
        return times_monomial(a, b.terms[0], out);
    }
    if (a.count == 1 && in_order(b.terms.data(), b.count)) {
        return times_monomial(b, a.terms[0], out);
    }
    collector terms;
    for (std::size_t i = 0; i < a.count; ++i) {
        for (std::size_t j = 0; j < b.count; ++j) {
            literal_term t;
            if (!term_product(a.terms[i], b.terms[j], t) || !terms.add(t)) {
                return false;
            }
        }
    }
    terms.finish(out);
    return true;
}

namespace {

// a given out of order times t: collected and sorted as any product.
[[gnu::noinline]] bool times_term_collected(const literal_polynomial& a, const literal_term& t,
                                            literal_polynomial& out) {
    return literal_multiply(a, literal_of_term(t), out);
}

} // namespace

bool literal_times_term(const literal_polynomial& a, const literal_term& t, literal_polynomial& out) {
    if (in_order(a.terms.data(), a.count)) {
        return times_monomial(a, t, out);
    }
    return times_term_collected(a, t, out);
}

namespace {

[[gnu::noinline]] bool power_of_copy(const literal_polynomial& a, std::int32_t exponent, literal_polynomial& out) {
    const literal_polynomial base = a;
    return literal_power(base, exponent, out);
}

} // namespace

bool literal_power(const literal_polynomial& a, std::int32_t exponent, literal_polynomial& out) {
    if (exponent <= 0) {
        literal_term one;
        one.coefficient = 1;
        out.count = 0;
        add_term(out, one);
        return true;
    }
    if (&out == &a) {
        return power_of_copy(a, exponent, out);
    }
    out = a; // a^1: a collected and sorted
    if (!in_order(out.terms.data(), out.count) && !collect_like_terms(out)) {
        return false;
    }
    for (std::int32_t i = 1; i < exponent; ++i) {
        if (!literal_multiply(out, a, out)) {
            return false;
        }
    }
    return true;
}

namespace {

// a / b into quotient, which is not b.
bool divide(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& quotient) {
    collector remainder;
    for (std::size_t i = 0; i < a.count; ++i) {
        if (!remainder.add(a.terms[i])) {
            return false;
        }
    }
    std::size_t lead_at = 0;
    for (std::size_t i = 1; i < b.count; ++i) {
        lead_at = literal_before(b.terms[i], b.terms[lead_at]) ? i : lead_at;
    }
    const literal_term lead = b.terms[lead_at];
    const bool lead_is_one = lead.coefficient == 1;
    literal_polynomial* const q = &quotient; // a is read whole before it is written
    q->count = 0;
    // The order is a monomial order: the leading term of a product is the product of the
    // leading terms, so each step takes out the rest's leading term or shows that b does not
    // divide it. The rest is kept unsorted, its like terms found through the collector's table.
    for (std::size_t guard = 0;; ++guard) {
        const std::size_t at = remainder.leading();
        if (at == remainder.count()) {
            break;
        }
        const literal_term r = remainder.term(at);
        literal_term t;
        if ((!lead_is_one && r.coefficient % lead.coefficient != 0) || guard > 100000) {
            return false;
        }
        t.coefficient = lead_is_one ? r.coefficient : r.coefficient / lead.coefficient;
        for (std::size_t k = 0; k < most_literal_letters; ++k) {
            if (r.exponents[k] < lead.exponents[k]) {
                return false;
            }
            t.exponents[k] = static_cast<std::uint8_t>(r.exponents[k] - lead.exponents[k]);
        }
        if (q->count == most_literal_terms) {
            return false;
        }
        q->terms[q->count++] = t;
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
    sort_terms(*q);
    return true;
}

[[gnu::noinline]] bool divide_by_copy(const literal_polynomial& a, const literal_polynomial& b,
                                      literal_polynomial& quotient) {
    const literal_polynomial divisor = b;
    return divide(a, divisor, quotient);
}

} // namespace

bool literal_divide(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& quotient) {
    if (b.count == 0) {
        return false;
    }
    return &quotient == &b ? divide_by_copy(a, b, quotient) : divide(a, b, quotient);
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
        g = g == 1 ? 1 : literal_gcd(g, p.terms[i].coefficient);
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
