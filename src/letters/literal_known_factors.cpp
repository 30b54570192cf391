#include "letters/literal_known_factors.hpp"

#include <algorithm>

#include "core/exact.hpp"
#include "letters/literal_modular.hpp"

namespace scomponi {

namespace {

using poly = literal_polynomial;

constexpr std::size_t most_irreducibles = 16;
constexpr std::size_t irreducible_terms = 128;

// The factoriser's order of the terms in a comparison of factors: the monomials compared
// letter by letter, the first letter's first and the greater first; then the coefficients.
bool term_before(const literal_term& a, const literal_term& b) {
    if (a.exponents != b.exponents) {
        return a.exponents > b.exponents;
    }
    return a.coefficient < b.coefficient;
}

// The distinct irreducible factors found, each kept in the lexicographic order of its
// monomials with its first coefficient positive, as the factoriser gives it, and its
// multiplicity in the polynomial being split.
struct irreducibles {
    std::size_t count = 0;
    std::array<literal_span, most_irreducibles> spans{};
    std::array<std::int32_t, most_irreducibles> multiplicity{};
    std::array<std::int32_t, most_irreducibles> typed{}; // in the product as typed
    std::size_t used = 0;
    std::array<literal_term, irreducible_terms> terms;

    // g, `times` more in the product as typed.
    bool add(const poly& g, std::int32_t times) {
        if (count == spans.size() || used + g.count > terms.size()) {
            return false;
        }
        literal_term* at = &terms[used];
        std::copy_n(g.terms.begin(), g.count, at);
        std::sort(at, at + g.count,
                  [](const literal_term& a, const literal_term& b) { return a.exponents > b.exponents; });
        if (at[0].coefficient < 0) {
            for (std::size_t i = 0; i < g.count; ++i) {
                at[i].coefficient = -at[i].coefficient;
            }
        }
        for (std::size_t f = 0; f < count; ++f) {
            const literal_term* other = &terms[spans[f].start];
            if (spans[f].count == g.count && std::equal(at, at + g.count, other, [](const auto& x, const auto& y) {
                    return x.coefficient == y.coefficient && x.exponents == y.exponents;
                })) {
                typed[f] += times;
                return true;
            }
        }
        spans[count].start = static_cast<std::uint32_t>(used);
        spans[count].count = static_cast<std::uint32_t>(g.count);
        multiplicity[count] = 0;
        typed[count] = times;
        ++count;
        used += g.count;
        return true;
    }

    void textbook(std::size_t f, poly& out) const {
        out.count = spans[f].count;
        std::copy_n(&terms[spans[f].start], spans[f].count, out.terms.begin());
        sort_terms(out);
    }

    std::int32_t degree(std::size_t f) const {
        std::int32_t d = 0;
        for (std::size_t i = 0; i < spans[f].count; ++i) {
            d = std::max(d, terms[spans[f].start + i].degree());
        }
        return d;
    }

    // The factoriser's order of its factors: by total degree, then by their terms.
    bool before(std::size_t f, std::size_t g) const {
        const std::int32_t df = degree(f), dg = degree(g);
        if (df != dg) {
            return df < dg;
        }
        const literal_term* a = &terms[spans[f].start];
        const literal_term* b = &terms[spans[g].start];
        return std::lexicographical_compare(a, a + spans[f].count, b, b + spans[g].count, term_before);
    }
};

bool linear_in_a_letter(const poly& p, std::size_t letters) {
    for (std::size_t k = 0; k < letters; ++k) {
        if (literal_degree_in(p, k) != 1) {
            continue;
        }
        std::size_t with = 0;
        for (std::size_t i = 0; i < p.count; ++i) {
            with += p.terms[i].exponents[k] == 1 ? 1 : 0;
        }
        if (with == 1) {
            return true;
        }
    }
    return false;
}

// The inverse of v, not 0, modulo the prime: v^(prime - 2).
std::uint64_t modular_inverse(std::uint64_t v) {
    return modular_power(v, literal_prime - 2);
}

// Of total degree 2, its homogenised quadratic form of rank 3 or more modulo the prime (so over
// the rationals too).
bool quadratic_of_rank_three(const poly& p, std::size_t letters) {
    if (literal_total_degree(p) != 2 || letters > most_literal_letters) {
        return false;
    }
    const std::size_t n = letters + 1; // the last row and column for the homogenising letter
    std::array<std::array<std::uint64_t, most_literal_letters + 1>, most_literal_letters + 1> m{};
    for (std::size_t t = 0; t < p.count; ++t) {
        const literal_term& term = p.terms[t];
        const std::uint64_t c = modular_of(term.coefficient);
        std::array<std::size_t, 2> at{n - 1, n - 1};
        std::size_t found = 0;
        for (std::size_t k = 0; k < letters; ++k) {
            for (std::uint8_t e = 0; e < term.exponents[k] && found < 2; ++e) {
                at[found++] = k;
            }
        }
        // Twice the form's matrix: the square terms doubled, the others once on each side.
        if (at[0] == at[1]) {
            m[at[0]][at[0]] = modular_sum(m[at[0]][at[0]], modular_sum(c, c));
        } else {
            m[at[0]][at[1]] = modular_sum(m[at[0]][at[1]], c);
            m[at[1]][at[0]] = modular_sum(m[at[1]][at[0]], c);
        }
    }
    std::size_t rank = 0;
    for (std::size_t column = 0; column < n && rank < n; ++column) {
        std::size_t pivot = rank;
        while (pivot < n && m[pivot][column] == 0) {
            ++pivot;
        }
        if (pivot == n) {
            continue;
        }
        std::swap(m[pivot], m[rank]);
        const std::uint64_t inverse = modular_inverse(m[rank][column]);
        for (std::size_t r = rank + 1; r < n; ++r) {
            const std::uint64_t factor = modular_product(m[r][column], inverse);
            for (std::size_t c = column; c < n; ++c) {
                m[r][c] = modular_difference(m[r][c], modular_product(factor, m[rank][c]));
            }
        }
        ++rank;
    }
    return rank >= 3;
}

// The factors with their multiplicities, in the factoriser's order, into its tables.
bool ordered(const irreducibles& found, literal_polynomial* factors, std::int32_t* exponents, std::size_t& count) {
    std::array<std::size_t, most_irreducibles> order{};
    std::size_t n = 0;
    for (std::size_t f = 0; f < found.count; ++f) {
        if (found.multiplicity[f] > 0) {
            order[n++] = f;
        }
    }
    if (n > most_literal_step_factors) {
        return false;
    }
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
              [&found](std::size_t f, std::size_t g) { return found.before(f, g); });
    for (std::size_t i = 0; i < n; ++i) {
        found.textbook(order[i], factors[i]);
        exponents[i] = found.multiplicity[order[i]];
    }
    count = n;
    return true;
}

// p is c times the product of the irreducibles to their exponents as typed (the whole operand,
// when no method split it): true, with c. `product`, `power` and `base` are scratch.
bool as_typed(const poly& p, const irreducibles& found, poly& product, poly& power, poly& base, int128& content) {
    std::int32_t degree = 0;
    for (std::size_t f = 0; f < found.count; ++f) {
        degree += found.typed[f] * found.degree(f);
    }
    if (degree != literal_total_degree(p)) {
        return false;
    }
    product = literal_constant(1);
    for (std::size_t f = 0; f < found.count; ++f) {
        found.textbook(f, base);
        if (!literal_power(base, found.typed[f], power) || !literal_multiply(product, power, product)) {
            return false;
        }
    }
    if (product.count != p.count || p.terms[0].coefficient % product.terms[0].coefficient != 0) {
        return false;
    }
    const int128 c = p.terms[0].coefficient / product.terms[0].coefficient;
    for (std::size_t i = 0; i < p.count; ++i) {
        int128 scaled = 0;
        if (!same_monomial(p.terms[i], product.terms[i]) || !exact::multiply(product.terms[i].coefficient, c, scaled) ||
            scaled != p.terms[i].coefficient) {
            return false;
        }
    }
    content = c;
    return true;
}

} // namespace

bool add_typed_factor(literal_typed_factors& typed, const literal_polynomial& factor, std::int32_t exponent) {
    if (factor.count <= 1 || exponent == 0) {
        return true;
    }
    if (typed.count == typed.factors.size() || typed.used + factor.count > typed.terms.size()) {
        typed.count = 0;
        typed.used = 0;
        return false;
    }
    literal_typed_factor& f = typed.factors[typed.count++];
    f.start = static_cast<std::uint32_t>(typed.used);
    f.count = static_cast<std::uint32_t>(factor.count);
    f.exponent = exponent;
    std::copy_n(factor.terms.begin(), factor.count, typed.terms.begin() + static_cast<std::ptrdiff_t>(typed.used));
    typed.used += factor.count;
    return true;
}

bool certainly_irreducible(const literal_polynomial& p, std::size_t letters) {
    return p.count >= 2 && (linear_in_a_letter(p, letters) || quadratic_of_rank_three(p, letters));
}

bool factor_by_typed_factors(const literal_polynomial& p, std::size_t letters, const literal_typed_factors& typed,
                             literal_factoriser factoriser, int128& content, literal_polynomial* factors,
                             std::int32_t* exponents, std::size_t& count) {
    if (typed.count == 0 || factoriser == nullptr || p.count == 0) {
        return false;
    }
    irreducibles found;
    poly given;
    for (std::size_t f = 0; f < typed.count; ++f) {
        // The typed factor made primitive and free of monomial factors.
        given.count = typed.factors[f].count;
        std::copy_n(&typed.terms[typed.factors[f].start], given.count, given.terms.begin());
        sort_terms(given);
        const literal_term m = common_monomial(given);
        for (std::size_t i = 0; i < given.count; ++i) {
            given.terms[i] = term_quotient(given.terms[i], m);
        }
        if (literal_total_degree(given) == 0) {
            continue;
        }
        if (certainly_irreducible(given, letters)) {
            if (!found.add(given, typed.factors[f].exponent)) {
                return false;
            }
            continue;
        }
        int128 c = 1;
        std::array<std::int32_t, most_literal_step_factors> e{};
        std::size_t n = 0;
        if (factoriser(given, letters, c, factors, e.data(), n) != literal_factoring::done) {
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!found.add(factors[i], typed.factors[f].exponent * e[i])) {
                return false;
            }
        }
    }
    // p divided by each irreducible as many times as it goes: what is left must be a constant.
    static_assert(most_literal_step_factors >= 3);
    poly& rest = factors[most_literal_step_factors - 3];
    poly& quotient = factors[most_literal_step_factors - 2];
    poly& divisor = factors[most_literal_step_factors - 1];
    if (as_typed(p, found, rest, quotient, divisor, content)) {
        found.multiplicity = found.typed;
        return ordered(found, factors, exponents, count);
    }
    rest = p;
    for (std::size_t f = 0; f < found.count; ++f) {
        found.textbook(f, divisor);
        const std::int32_t degree = literal_total_degree(divisor);
        while (literal_total_degree(rest) >= degree && literal_divide(rest, divisor, quotient)) {
            rest = quotient;
            ++found.multiplicity[f];
        }
    }
    if (rest.count != 1 || rest.terms[0].degree() != 0) {
        return false;
    }
    content = rest.terms[0].coefficient;
    return ordered(found, factors, exponents, count);
}

} // namespace scomponi
