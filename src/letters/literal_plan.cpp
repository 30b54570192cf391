#include "letters/literal_plan.hpp"

#include <algorithm>
#include <memory>
#include <new>

#include "core/allocation.hpp"

#include "letters/literal_known_factors.hpp"
#include "letters/literal_modular.hpp"
#include "letters/literal_synthetic.hpp"

namespace scomponi {

literal_polynomial literal_of(const literal_solution& s, literal_span span) {
    literal_polynomial p;
    p.count = span.count;
    std::copy_n(s.terms(span), span.count, p.terms.begin());
    return p;
}

namespace {

using poly = literal_polynomial;

literal_term unit_term() {
    literal_term t;
    t.coefficient = 1;
    return t;
}

literal_term negated(literal_term t) {
    t.coefficient = -t.coefficient;
    return t;
}

// The polynomial of the terms, collected and sorted, into p.
const poly& of_terms_in(poly& p, std::initializer_list<literal_term> terms) {
    p.count = 0;
    for (const literal_term& t : terms) {
        add_term(p, t);
    }
    sort_terms(p);
    return p;
}

// The factors a method makes, before they are kept: each made primitive with a positive first
// coefficient, the contents into `constant`.
// A school method makes three factors at most; the factoriser up to a step's table. Only the
// first `count` bases are made (and copied): a fresh split touches only its first page.
template <std::size_t N> struct split_of {
    int128 constant = 1;
    std::size_t count = 0;
    std::array<std::int32_t, N> exponents{};
    union {
        std::array<poly, N> bases;
    };
    split_of() {}
    split_of(const split_of& other) { *this = other; }
    split_of& operator=(const split_of& other) {
        constant = other.constant;
        count = other.count;
        exponents = other.exponents;
        for (std::size_t i = 0; i < other.count; ++i) {
            std::construct_at(&bases[i], other.bases[i]);
        }
        return *this;
    }
    void reset() {
        constant = 1;
        count = 0;
        exponents = {};
    }
};
using split = split_of<3>;
using complete_split = split_of<most_literal_step_factors>;

// The base made primitive with a positive first coefficient, its content into the constant.
template <std::size_t N> bool add_made_factor(split_of<N>& s, std::int32_t exponent) {
    poly& base = s.bases[s.count];
    if (base.count == 0) {
        return false;
    }
    const literal_term m = common_monomial(base);
    if (m.degree() != 0) {
        return false; // a method's factor has no monomial factor: the polynomial had none
    }
    for (std::size_t i = 0; i < base.count; ++i) {
        base.terms[i].coefficient /= m.coefficient;
    }
    int128 c = m.coefficient;
    for (std::int32_t i = 1; i < exponent; ++i) {
        c *= m.coefficient;
    }
    s.constant *= c;
    s.exponents[s.count] = exponent;
    ++s.count;
    return true;
}

template <std::size_t N> bool add_factor(split_of<N>& s, const poly& base, std::int32_t exponent) {
    if (s.count == N) {
        return false;
    }
    std::construct_at(&s.bases[s.count], base);
    return add_made_factor(s, exponent);
}

// The factor of the terms, collected and sorted.
template <std::size_t N>
bool add_factor(split_of<N>& s, std::initializer_list<literal_term> terms, std::int32_t exponent) {
    if (s.count == N) {
        return false;
    }
    of_terms_in(*std::construct_at(&s.bases[s.count]), terms);
    return add_made_factor(s, exponent);
}

// Whether the terms of a span of the pool are p's.
bool same_terms(const literal_term* terms, std::size_t count, const poly& p) {
    if (count != p.count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (terms[i].coefficient != p.terms[i].coefficient || !same_monomial(terms[i], p.terms[i])) {
            return false;
        }
    }
    return true;
}

// A factor still to factor: its terms in the pool.
struct pending_factor {
    literal_span base;
    std::int32_t multiplicity = 1;
    std::size_t depth = 0;
};

// Each step splits off three factors at most, each waiting its turn once.
constexpr std::size_t most_pending = most_literal_steps * 3 + 1;

// The planner's tables, allocated once for the run, off the stack: each polynomial made when
// a method first needs it, each method's own so that none is in use twice at once.
struct planner_room {
    unset<poly> given, current;
    unset<literal_step> step;
    unset<split> parts, candidate;
    unset<poly> product, power; // multiplies_back
    unset<std::array<poly, 3>> group_polys;
    unset<poly> common, second, quotient;
    // try_groups
    unset<poly> gathered_sum, group_rest;
    // three_and_one, three_and_three
    unset<poly> three, square, minus, plus, first_three, second_three;
    unset<literal_step> inner;
    unset<split> root, one, other;
    // Ruffini's rule
    unset<poly> divisor, table_sum;
    // the fattorizzazione completa, its factors found in its split
    unset<complete_split> complete_parts;
    unset<std::array<pending_factor, most_pending>> pending; // the first `waiting` written
};

class planner {
public:
    planner(const literal_letters& letters, literal_factoriser factoriser, const literal_typed_factors* typed,
            literal_solution& out, planner_room& room)
        : letters_(letters), factoriser_(factoriser), typed_(typed), out_(out), room_(room),
          group_polys_(room.group_polys.value), common_(room.common.value), second_(room.second.value),
          quotient_(fresh(room.quotient)), complete_parts_(fresh(room.complete_parts)) {}

    // Whether the split's product is exactly p, as every step's must be.
    template <std::size_t N> bool multiplies_back(const split_of<N>& s, const poly& p) {
        return multiplies_back(s, p, fresh(room_.product));
    }

    // The same, the product made in `product` (a room not in use, not p); the room for a power
    // touched only for a factor raised to one.
    template <std::size_t N> bool multiplies_back(const split_of<N>& s, const poly& p, poly& product) {
        product.count = 0;
        literal_term constant;
        constant.coefficient = s.constant;
        add_term(product, constant);
        for (std::size_t i = 0; i < s.count; ++i) {
            const poly* factor = &s.bases[i];
            if (s.exponents[i] != 1) {
                poly& power = fresh(room_.power);
                if (!literal_power(s.bases[i], s.exponents[i], power)) {
                    return false;
                }
                factor = &power;
            }
            if (!literal_multiply(product, *factor, product)) {
                return false;
            }
        }
        return literal_equal(product, p);
    }

    bool keep(const poly& p, literal_span& span) {
        if (out_.pool_used + p.count > out_.pool.size()) {
            out_.outcome = literal_outcome::limit;
            return false;
        }
        span.start = static_cast<std::uint32_t>(out_.pool_used);
        span.count = static_cast<std::uint32_t>(p.count);
        std::copy_n(p.terms.begin(), p.count, out_.pool.begin() + static_cast<std::ptrdiff_t>(out_.pool_used));
        out_.pool_used += p.count;
        return true;
    }

    literal_step* new_step(method how, const poly& from) {
        if (out_.step_count == out_.steps.size()) {
            out_.outcome = literal_outcome::limit;
            return nullptr;
        }
        literal_step& s = *std::construct_at(&out_.steps[out_.step_count]);
        s.how = how;
        if (!keep(from, s.from)) {
            return nullptr;
        }
        ++out_.step_count;
        return &s;
    }

    template <std::size_t N> bool record(literal_step& s, const split_of<N>& parts) {
        s.constant = parts.constant;
        for (std::size_t i = 0; i < parts.count; ++i) {
            if (!keep(parts.bases[i], s.factors[i].base)) {
                return false;
            }
            s.factors[i].exponent = parts.exponents[i];
        }
        s.factor_count = parts.count;
        return true;
    }

    // Whether p is already a factor of the solution: then its exponent grows.
    bool known(const poly& p, std::int32_t multiplicity) {
        for (std::size_t i = 0; i < out_.factor_count; ++i) {
            const literal_span base = out_.factors[i].base;
            if (same_terms(out_.terms(base), base.count, p)) {
                out_.factors[i].exponent += multiplicity;
                return true;
            }
        }
        return false;
    }

    void leaf(const poly& p, std::int32_t multiplicity) {
        for (std::size_t i = 0; i < out_.factor_count; ++i) {
            if (same_terms(out_.terms(out_.factors[i].base), out_.factors[i].base.count, p)) {
                out_.factors[i].exponent += multiplicity;
                return;
            }
        }
        if (out_.factor_count == out_.factors.size()) {
            out_.outcome = literal_outcome::limit;
            return;
        }
        literal_factor_power& f = out_.factors[out_.factor_count];
        if (keep(p, f.base)) {
            f.exponent = multiplicity;
            ++out_.factor_count;
        }
    }

    // The polynomial in the room's `current`, then each factor that a step splits off it, the
    // first factor's factors before the second's: one factor at a time in `current`, the
    // others waiting in the pool.
    void factor_all() {
        std::size_t waiting = 0;
        poly& current = room_.current.value;
        for (std::int32_t multiplicity = 1, depth = 0;;) {
            factor(current, multiplicity, static_cast<std::size_t>(depth), waiting);
            if (waiting == 0) {
                return;
            }
            const pending_factor next = room_.pending.value[--waiting];
            current.count = next.base.count;
            std::copy_n(out_.terms(next.base), next.base.count, current.terms.begin());
            multiplicity = next.multiplicity;
            depth = static_cast<std::int32_t>(next.depth);
        }
    }

    // p primitive, positive first coefficient, no monomial factor; the factors of its step
    // left to wait, the last first.
    void factor(const poly& p, std::int32_t multiplicity, std::size_t depth, std::size_t& waiting) {
        if (known(p, multiplicity)) {
            return;
        }
        if (literal_total_degree(p) <= 1 || depth > 40 || out_.outcome == literal_outcome::limit ||
            irreducible_by_shape(p)) {
            note_quadratic(p);
            leaf(p, multiplicity);
            return;
        }
        literal_step& scratch = fresh(room_.step);
        split& parts = fresh(room_.parts);
        const bool found = by_terms(p, scratch, parts) || by_ruffini(p, scratch, parts);
        if (!found) {
            complete(p, multiplicity);
            return;
        }
        literal_step* s = new_step(scratch.how, p);
        if (s == nullptr) {
            leaf(p, multiplicity);
            return;
        }
        const literal_span from = s->from;
        *s = scratch;
        s->from = from;
        for (std::size_t g = 0; g < scratch.group_count; ++g) {
            if (!keep(group_polys_[g], s->groups[g])) {
                break;
            }
        }
        if (scratch.group_count > 0 && !keep(common_, s->common)) {
            return;
        }
        if (scratch.three_and_three && !keep(second_, s->second)) {
            return;
        }
        if (scratch.how == method::ruffini && (!keep(quotient_, s->quotient) || !keep_table(p, *s))) {
            return;
        }
        if (!record(*s, parts)) {
            leaf(p, multiplicity);
            return;
        }
        for (std::size_t i = s->factor_count; i-- > 0 && waiting < most_pending;) {
            room_.pending.value[waiting++] = {s->factors[i].base, multiplicity * s->factors[i].exponent, depth + 1};
        }
    }

    void complete(const poly& p, std::int32_t multiplicity) {
        literal_step* s = new_step(method::complete, p);
        if (s == nullptr) {
            leaf(p, multiplicity);
            return;
        }
        // The factors found where the split keeps them, each made primitive there.
        complete_split& parts = complete_parts_;
        parts.reset();
        poly* const found = parts.bases.data();
        std::array<std::int32_t, most_literal_step_factors> exponents{};
        std::size_t count = 0;
        int128 content = 1;
        // The operand's typed factors first, when they give the factorisation; the factoriser on
        // p otherwise (the same factors, the same order).
        const bool typed =
            factoriser_ != nullptr && typed_ != nullptr &&
            factor_by_typed_factors(p, letters_.count, *typed_, factoriser_, content, found, exponents.data(), count);
        if (!typed && factoriser_ != nullptr) {
            content = 1;
            count = 0;
        }
        const literal_factoring done = typed ? literal_factoring::done
                                       : factoriser_ == nullptr
                                           ? literal_factoring::left_whole
                                           : factoriser_(p, letters_.count, content, found, exponents.data(), count);
        out_of_memory_ = out_of_memory_ || done == literal_factoring::out_of_memory;
        if (done != literal_factoring::done) {
            s->done = false;
            out_.outcome = literal_outcome::incomplete;
            leaf(p, multiplicity);
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (parts.count != i) { // after a factor left out
                std::construct_at(&parts.bases[parts.count], found[i]);
            }
            add_made_factor(parts, exponents[i]);
        }
        parts.constant *= content;
        // The product made where a Ruffini's quotient is made, not in use here.
        if (!multiplies_back(parts, p, *std::construct_at(&quotient_)) || !record(*s, parts)) {
            s->done = false;
            out_.outcome = literal_outcome::incomplete;
            leaf(p, multiplicity);
            return;
        }
        for (std::size_t i = 0; i < parts.count; ++i) {
            leaf(parts.bases[i], multiplicity * parts.exponents[i]);
        }
    }

    // The note on an irreducible a P^2 + b PQ + c Q^2 in a letter P: the somma di quadrati
    // (b = 0, a and c positive) or the trinomio di secondo grado with its discriminant, no
    // square; nothing for the other shapes.
    void note_quadratic(const poly& p) {
        literal_term pt, qt;
        int128 a = 0, b = 0, c = 0, d = 0, r = 0;
        std::size_t letter = 0;
        if (literal_total_degree(p) < 2 || !binary_quadratic(p, pt, qt, a, b, c, letter) || !discriminant(a, b, c, d) ||
            square_root(d, r)) {
            return;
        }
        literal_step* s =
            new_step(b == 0 && a > 0 && c > 0 ? method::sum_of_squares : method::irreducible_quadratic, p);
        if (s == nullptr) {
            return;
        }
        s->a = pt;
        s->b = qt;
        s->ta = a;
        s->tb = b;
        s->tc = c;
        s->discriminant = d;
        s->factor_count = 1;
        s->factors[0].base = s->from;
    }

    // Irreducible by its shape: of degree 1 in a letter whose coefficient is a monomial, or a
    // t^2 + b t Q + c Q^2 in a letter t that Q does not hold, b^2 - 4ac no square.
    bool irreducible_by_shape(const poly& p) const {
        for (std::size_t k = 0; k < letters_.count; ++k) {
            if (literal_degree_in(p, k) == 1) {
                std::size_t with = 0;
                for (std::size_t i = 0; i < p.count; ++i) {
                    with += p.terms[i].exponents[k] == 1 ? 1 : 0;
                }
                if (with == 1) {
                    return true;
                }
            }
        }
        literal_term pt, qt;
        int128 a = 0, b = 0, c = 0;
        std::size_t letter = 0;
        if (binary_quadratic(p, pt, qt, a, b, c, letter)) {
            int128 d = 0;
            int128 r = 0;
            if (discriminant(a, b, c, d) && !square_root(d, r)) {
                return true;
            }
        }
        return false;
    }

    // p = a P^2 + b P Q + c Q^2 with P a letter to the first power and Q a monomial free of it
    // (b may be 0: two terms).
    bool binary_quadratic(const poly& p, literal_term& pt, literal_term& qt, int128& a, int128& b, int128& c,
                          std::size_t& letter) const {
        if (p.count < 2 || p.count > 3) {
            return false;
        }
        for (std::size_t k = 0; k < letters_.count; ++k) {
            const literal_term& first = p.terms[0];
            const literal_term& last = p.terms[p.count - 1];
            literal_term square = first;
            square.coefficient = 1;
            literal_term lone = unit_term();
            lone.exponents[k] = 2;
            if (!same_monomial(square, lone) || last.exponents[k] != 0) {
                continue;
            }
            literal_term q;
            literal_term unit_last = last;
            unit_last.coefficient = 1;
            if (!term_root(unit_last, 2, q)) {
                continue;
            }
            pt = unit_term();
            pt.exponents[k] = 1;
            qt = q;
            a = first.coefficient;
            c = last.coefficient;
            b = 0;
            if (p.count == 3) {
                literal_term pq;
                term_product(pt, qt, pq);
                if (!same_monomial(pq, p.terms[1])) {
                    continue;
                }
                b = p.terms[1].coefficient;
            }
            letter = k;
            return true;
        }
        return false;
    }

    static bool discriminant(int128 a, int128 b, int128 c, int128& d) {
        const int128 limit = int128{1} << 60;
        if (literal_abs(a) > limit || literal_abs(b) > limit || literal_abs(c) > limit) {
            return false;
        }
        d = b * b - 4 * a * c;
        return true;
    }

    static bool square_root(int128 d, int128& r) {
        literal_term t;
        t.coefficient = d;
        literal_term root;
        if (d < 0 || !term_root(t, 2, root)) {
            return false;
        }
        r = root.coefficient;
        return true;
    }

    bool by_terms(const poly& p, literal_step& s, split& parts) {
        switch (p.count) {
        case 2:
            return squares(p, s, parts) || cubes(p, s, parts) || completing(p, s, parts);
        case 3:
            return square_of_binomial(p, s, parts) || trinomial(p, s, parts) || completing(p, s, parts);
        case 4:
            return cube_of_binomial(p, s, parts) || grouping(p, s, parts) || three_and_one(p, s, parts);
        case 6:
            return square_of_trinomial(p, s, parts) || grouping(p, s, parts) || three_and_three(p, s, parts);
        default:
            return false;
        }
    }

    bool squares(const poly& p, literal_step& s, split& parts) {
        literal_term a, b;
        if (p.terms[1].coefficient >= 0 || !term_root(p.terms[0], 2, a) || !term_root(negated(p.terms[1]), 2, b)) {
            return false;
        }
        s.how = method::difference_of_squares;
        s.a = a;
        s.b = b;
        return add_factor(parts, {a, negated(b)}, 1) && add_factor(parts, {a, b}, 1) && multiplies_back(parts, p);
    }

    bool cubes(const poly& p, literal_step& s, split& parts) {
        literal_term a, b;
        if (!term_root(p.terms[0], 3, a) || !term_root(p.terms[1], 3, b)) {
            return false;
        }
        const bool sum = b.coefficient > 0;
        s.how = sum ? method::sum_of_cubes : method::difference_of_cubes;
        s.a = a;
        s.b = sum ? b : negated(b);
        literal_term aa, ab, bb;
        term_product(a, a, aa);
        term_product(a, b, ab);
        term_product(b, b, bb);
        return add_factor(parts, {a, b}, 1) && add_factor(parts, {aa, negated(ab), bb}, 1) && multiplies_back(parts, p);
    }

    // A^2 + C^2 (two terms) or A^2 + k AC + C^2 with (2 - k) AC or (-2 - k) AC a square D^2:
    // (A ± C)^2 - D^2.
    bool completing(const poly& p, literal_step& s, split& parts) {
        literal_term a, c;
        const literal_term& last = p.terms[p.count - 1];
        if (last.coefficient < 0 || !term_root(p.terms[0], 2, a) || !term_root(last, 2, c)) {
            return false;
        }
        literal_term ac;
        term_product(a, c, ac);
        int128 k = 0;
        if (p.count == 3) {
            if (!same_monomial(ac, p.terms[1]) || p.terms[1].coefficient % ac.coefficient != 0) {
                return false;
            }
            k = p.terms[1].coefficient / ac.coefficient;
        }
        for (const int sign : {1, -1}) {
            literal_term rest = ac;
            rest.coefficient = ac.coefficient * (2 * sign - k);
            literal_term d;
            if (rest.coefficient <= 0 || !term_root(rest, 2, d)) {
                continue;
            }
            const literal_term cs = sign > 0 ? c : negated(c);
            split& candidate = fresh(room_.candidate);
            if (add_factor(candidate, {a, cs, negated(d)}, 1) && add_factor(candidate, {a, cs, d}, 1) &&
                multiplies_back(candidate, p)) {
                s.how = method::completing_square;
                s.a = a;
                s.b = cs;
                s.monomial = d;
                parts = candidate;
                return true;
            }
        }
        return false;
    }

    bool square_of_binomial(const poly& p, literal_step& s, split& parts) {
        literal_term a, b;
        if (p.terms[0].coefficient < 0 || p.terms[2].coefficient < 0 || !term_root(p.terms[0], 2, a) ||
            !term_root(p.terms[2], 2, b)) {
            return false;
        }
        const literal_term bs = p.terms[1].coefficient < 0 ? negated(b) : b;
        if (!add_factor(parts, {a, bs}, 2) || !multiplies_back(parts, p)) {
            parts.reset();
            return false;
        }
        s.how = method::square_of_binomial;
        s.a = a;
        s.b = bs;
        return true;
    }

    // a P^2 + b P Q + c Q^2: P^2 and Q^2 the monomials of the first and last terms.
    bool trinomial(const poly& p, literal_step& s, split& parts) {
        literal_term pm = p.terms[0];
        literal_term qm = p.terms[2];
        pm.coefficient = 1;
        qm.coefficient = 1;
        literal_term pt, qt, pq;
        if (!term_root(pm, 2, pt) || !term_root(qm, 2, qt) || !term_product(pt, qt, pq) ||
            !same_monomial(pq, p.terms[1])) {
            return false;
        }
        const int128 a = p.terms[0].coefficient;
        const int128 b = p.terms[1].coefficient;
        const int128 c = p.terms[2].coefficient;
        int128 d = 0;
        int128 r = 0;
        if (!discriminant(a, b, c, d) || !square_root(d, r)) {
            return false;
        }
        s.a = pt;
        s.b = qt;
        s.ta = a;
        s.tb = b;
        s.tc = c;
        s.discriminant = d;
        s.root = r;
        // The zeros in P/Q, (-b ∓ r) / 2a, each the factor q P - p Q.
        for (const int128 numerator : {-b - r, -b + r}) {
            int128 den = 2 * a;
            int128 num = numerator;
            const int128 g = literal_gcd(num, den);
            num /= g;
            den /= g;
            if (den < 0) {
                num = -num;
                den = -den;
            }
            literal_term first = pt;
            first.coefficient = den;
            literal_term second = qt;
            second.coefficient = -num;
            if (!add_factor(parts, {first, second}, 1)) {
                return false;
            }
        }
        if (!multiplies_back(parts, p)) {
            return false;
        }
        if (a == 1) {
            s.how = method::sum_product_trinomial;
            // m + n = b Q, m n = c Q^2: m and n the zeros negated, times Q.
            s.sum = qt;
            s.sum.coefficient = b;
            term_product(qt, qt, s.product);
            s.product.coefficient = c;
            s.m = qt;
            s.m.coefficient = (b + r) / 2;
            s.n = qt;
            s.n.coefficient = (b - r) / 2;
        } else {
            s.how = method::quadratic_trinomial;
        }
        return true;
    }

    bool cube_of_binomial(const poly& p, literal_step& s, split& parts) {
        literal_term a, b;
        if (!term_root(p.terms[0], 3, a) || !term_root(p.terms[3], 3, b)) {
            return false;
        }
        if (!add_factor(parts, {a, b}, 3) || !multiplies_back(parts, p)) {
            parts.reset();
            return false;
        }
        s.how = method::cube_of_binomial;
        s.a = a;
        s.b = b;
        return true;
    }

    // The groups of `size` terms, each with its monomial gathered, every group leaving the same
    // polynomial: p = common (g_1 + g_2 + ...).
    bool try_groups(const poly& p, const std::array<std::size_t, 6>& order, std::size_t size, literal_step& s,
                    split& parts) {
        const std::size_t count = p.count / size;
        // The groups and the polynomial left, written where the step takes them from.
        poly& common = fresh(room_.common);
        poly& gathered_sum = fresh(room_.gathered_sum);
        std::array<literal_term, 3> gathered{};
        std::array<poly, 3>& groups = fresh(room_.group_polys);
        for (std::size_t g = 0; g < count; ++g) {
            poly& group = groups[g];
            for (std::size_t i = 0; i < size; ++i) {
                add_term(group, p.terms[order[g * size + i]]);
            }
            sort_terms(group);
            literal_term m = common_monomial(group);
            poly& rest = fresh(room_.group_rest);
            for (std::size_t i = 0; i < group.count; ++i) {
                add_term(rest, term_quotient(group.terms[i], m));
            }
            sort_terms(rest);
            if (g == 0) {
                common = rest;
            } else if (!literal_equal(rest, common)) {
                return false;
            }
            gathered[g] = m;
            add_term(gathered_sum, m);
        }
        sort_terms(gathered_sum);
        if (literal_total_degree(common) == 0 || gathered_sum.count < 2) {
            return false;
        }
        split& candidate = fresh(room_.candidate);
        if (!add_factor(candidate, common, 1) || !add_factor(candidate, gathered_sum, 1) ||
            !multiplies_back(candidate, p)) {
            return false;
        }
        parts = candidate;
        s.how = method::grouping;
        s.group_count = count;
        s.gathered = gathered;
        return true;
    }

    bool grouping(const poly& p, literal_step& s, split& parts) {
        if (p.count == 4) {
            for (const std::array<std::size_t, 6> order :
                 {std::array<std::size_t, 6>{0, 1, 2, 3}, std::array<std::size_t, 6>{0, 2, 1, 3},
                  std::array<std::size_t, 6>{0, 3, 1, 2}}) {
                if (try_groups(p, order, 2, s, parts)) {
                    return true;
                }
            }
            return false;
        }
        // Six terms: three groups of two, then two of three; the first term always in the
        // first group, the groups in the order of their first terms.
        std::array<std::size_t, 6> order{};
        for (std::size_t i = 1; i < 6; ++i) {
            for (std::size_t j = 1; j < 6; ++j) {
                if (j == i) {
                    continue;
                }
                // Pairs: {0, i}, then {first left, j}, then the last two, all in order.
                std::array<std::size_t, 6> left{};
                std::size_t n = 0;
                for (std::size_t k = 1; k < 6; ++k) {
                    if (k != i) {
                        left[n++] = k;
                    }
                }
                if (j == left[0] || std::find(left.begin(), left.begin() + 4, j) == left.begin() + 4) {
                    continue;
                }
                std::array<std::size_t, 4> rest{};
                std::size_t m = 0;
                for (std::size_t k = 1; k < 4; ++k) {
                    if (left[k] != j) {
                        rest[m++] = left[k];
                    }
                }
                order = {0, i, left[0], j, rest[0], rest[1]};
                if (try_groups(p, order, 2, s, parts)) {
                    return true;
                }
            }
        }
        for (std::size_t i = 1; i < 6; ++i) {
            for (std::size_t j = i + 1; j < 6; ++j) {
                std::size_t n = 3;
                order = {0, i, j, 0, 0, 0};
                for (std::size_t k = 1; k < 6; ++k) {
                    if (k != i && k != j) {
                        order[n++] = k;
                    }
                }
                if (try_groups(p, order, 3, s, parts)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Three terms that are the square of a binomial S and one that is a square C^2 of the other
    // sign: S^2 - C^2 = (S - C)(S + C), or C^2 - S^2 = (C - S)(C + S).
    bool three_and_one(const poly& p, literal_step& s, split& parts) {
        for (std::size_t lone = p.count; lone-- > 0;) {
            poly& three = fresh(room_.three);
            for (std::size_t i = 0; i < p.count; ++i) {
                if (i != lone) {
                    add_term(three, p.terms[i]);
                }
            }
            sort_terms(three);
            const bool positive = three.terms[0].coefficient > 0;
            poly& square = fresh(room_.square);
            square = three;
            if (!positive) {
                for (std::size_t i = 0; i < square.count; ++i) {
                    square.terms[i].coefficient = -square.terms[i].coefficient;
                }
            }
            literal_step& inner = fresh(room_.inner);
            split& root = fresh(room_.root);
            literal_term c;
            const literal_term single = p.terms[lone];
            if ((single.coefficient > 0) == positive || !term_root(positive ? negated(single) : single, 2, c) ||
                !square_of_binomial(square, inner, root)) {
                continue;
            }
            const poly& binomial = root.bases[0];
            poly& minus = fresh(room_.minus);
            poly& plus = fresh(room_.plus);
            poly& root_term = fresh(room_.second_three);
            add_term(root_term, c);
            if (positive) {
                literal_add(binomial, root_term, -1, minus);
                literal_add(binomial, root_term, 1, plus);
            } else {
                literal_add(root_term, binomial, -1, minus);
                literal_add(root_term, binomial, 1, plus);
            }
            split& candidate = fresh(room_.candidate);
            if (!add_factor(candidate, minus, 1) || !add_factor(candidate, plus, 1) || !multiplies_back(candidate, p)) {
                continue;
            }
            parts = candidate;
            s.how = method::grouping;
            s.three_and_one = true;
            s.group_count = 2;
            s.a = inner.a;
            s.b = inner.b;
            s.c = c;
            fresh(room_.group_polys)[0] = three;
            add_term(group_polys_[1], single);
            fresh(room_.common) = binomial;
            return true;
        }
        return false;
    }

    // Two groups of three terms, the first the square of a binomial S and the second the
    // opposite of one, T^2: S^2 - T^2 = (S - T)(S + T).
    bool three_and_three(const poly& p, literal_step& s, split& parts) {
        for (std::size_t i = 1; i < 6; ++i) {
            for (std::size_t j = i + 1; j < 6; ++j) {
                poly& first = fresh(room_.first_three);
                poly& second = fresh(room_.second_three);
                for (std::size_t k = 0; k < 6; ++k) {
                    literal_term t = p.terms[k];
                    if (k == 0 || k == i || k == j) {
                        add_term(first, t);
                    } else {
                        t.coefficient = -t.coefficient;
                        add_term(second, t);
                    }
                }
                sort_terms(first);
                sort_terms(second);
                literal_step& inner = fresh(room_.inner);
                split& one = fresh(room_.one);
                split& other = fresh(room_.other);
                if (!square_of_binomial(first, inner, one) || !square_of_binomial(second, inner, other)) {
                    continue;
                }
                poly& minus = fresh(room_.minus);
                poly& plus = fresh(room_.plus);
                split& candidate = fresh(room_.candidate);
                if (!literal_add(one.bases[0], other.bases[0], -1, minus) ||
                    !literal_add(one.bases[0], other.bases[0], 1, plus) || !add_factor(candidate, minus, 1) ||
                    !add_factor(candidate, plus, 1) || !multiplies_back(candidate, p)) {
                    continue;
                }
                parts = candidate;
                s.how = method::grouping;
                s.three_and_three = true;
                s.group_count = 2;
                for (std::size_t k = 0; k < second.count; ++k) {
                    second.terms[k].coefficient = -second.terms[k].coefficient;
                }
                fresh(room_.group_polys)[0] = first;
                group_polys_[1] = second;
                fresh(room_.common) = one.bases[0];
                fresh(room_.second) = other.bases[0];
                return true;
            }
        }
        return false;
    }

    bool square_of_trinomial(const poly& p, literal_step& s, split& parts) {
        std::array<literal_term, 6> roots{};
        std::array<bool, 6> square{};
        for (std::size_t i = 0; i < 6; ++i) {
            square[i] = p.terms[i].coefficient > 0 && term_root(p.terms[i], 2, roots[i]);
        }
        for (std::size_t i = 0; i < 6; ++i) {
            for (std::size_t j = i + 1; j < 6; ++j) {
                for (std::size_t k = j + 1; k < 6; ++k) {
                    if (!square[i] || !square[j] || !square[k]) {
                        continue;
                    }
                    for (const int sj : {1, -1}) {
                        for (const int sk : {1, -1}) {
                            const literal_term b = sj > 0 ? roots[j] : negated(roots[j]);
                            const literal_term c = sk > 0 ? roots[k] : negated(roots[k]);
                            split& candidate = fresh(room_.candidate);
                            if (add_factor(candidate, {roots[i], b, c}, 2) && multiplies_back(candidate, p)) {
                                parts = candidate;
                                s.how = method::square_of_trinomial;
                                s.a = roots[i];
                                s.b = b;
                                s.c = c;
                                return true;
                            }
                        }
                    }
                }
            }
        }
        return false;
    }

    // Ruffini's table of p in the step's letter by its zero, each entry kept.
    bool keep_table(const poly& p, literal_step& s) {
        const std::size_t letter = s.letter;
        const std::int32_t degree = literal_degree_in(p, letter);
        s.table_size = static_cast<std::size_t>(degree) + 1;
        // The coefficient and the product made where the step's quotient and its divisor were,
        // both kept by now (the divisor among the parts): their pages already touched.
        poly& sum = fresh(room_.table_sum);
        for (std::int32_t k = degree; k >= 0; --k) {
            // The terms of p with the letter to k, without it: their monomials stay distinct.
            poly& coefficient = *std::construct_at(&quotient_);
            for (std::size_t i = 0; i < p.count; ++i) {
                if (p.terms[i].exponents[letter] == k) {
                    literal_term t = p.terms[i];
                    t.exponents[letter] = 0;
                    coefficient.terms[coefficient.count++] = t;
                }
            }
            sort_terms(coefficient);
            const std::size_t at = static_cast<std::size_t>(degree - k);
            poly& product = fresh(room_.divisor);
            if (k < degree && !literal_times_term(sum, s.zero, product)) {
                return false;
            }
            if (!literal_add(coefficient, product, 1, sum) || !keep(coefficient, s.coefficients[at]) ||
                !keep(product, s.products[at]) || !keep(sum, s.sums[at])) {
                return false;
            }
        }
        return true;
    }

    // p at t = value: each term's t^e replaced by value^e.
    static bool substitute(const poly& p, std::size_t letter, const literal_term& value, poly& out) {
        out.count = p.count;
        for (std::size_t i = 0; i < p.count; ++i) {
            literal_term t = p.terms[i];
            const std::uint8_t e = t.exponents[letter];
            t.exponents[letter] = 0;
            for (std::uint8_t k = 0; k < e; ++k) {
                if (!term_product(t, value, t)) {
                    return false;
                }
            }
            out.terms[i] = t;
        }
        return collect_like_terms(out);
    }

    // The common monomial of p's terms free of the letter, as common_monomial gives it for
    // the polynomial of those terms; false when there are none.
    static bool common_without(const poly& p, std::size_t letter, literal_term& m) {
        bool any = false;
        bool negative = false;
        int128 g = 0;
        for (std::size_t i = 0; i < p.count; ++i) {
            const literal_term& t = p.terms[i];
            if (t.exponents[letter] != 0) {
                continue;
            }
            if (!any) {
                m.exponents = t.exponents;
                negative = t.coefficient < 0;
                any = true;
            }
            g = g == 1 ? 1 : literal_gcd(g, t.coefficient);
            for (std::size_t k = 0; k < most_literal_letters; ++k) {
                m.exponents[k] = std::min(m.exponents[k], t.exponents[k]);
            }
        }
        m.coefficient = negative ? -g : g;
        return any;
    }

    bool by_ruffini(const poly& p, literal_step& s, split& parts) {
        const modular_terms read(p); // p's terms at the points, once for every letter
        for (std::size_t letter = 0; letter < letters_.count; ++letter) {
            if (literal_degree_in(p, letter) < 2) {
                continue;
            }
            literal_term k; // the common monomial of the terms without the letter
            if (!common_without(p, letter, k)) {
                continue;
            }
            // p read at fixed values of the other letters, modulo a prime: a candidate whose
            // value there is not 0 is no zero, and only the others are substituted exactly.
            modular_substitution reading(p, read, letter);
            // The divisors of the coefficient (up to 64 of them) times the monomials that
            // divide k's letters, by increasing degree.
            std::array<int128, 64> divisors{};
            std::size_t divisor_count = 0;
            const int128 kc = literal_abs(k.coefficient);
            for (int128 d = 1; d * d <= kc && d < 100000 && divisor_count < divisors.size(); ++d) {
                if (kc % d == 0) {
                    divisors[divisor_count++] = d;
                    if (d * d != kc && divisor_count < divisors.size()) {
                        divisors[divisor_count++] = kc / d;
                    }
                }
            }
            std::sort(divisors.begin(), divisors.begin() + static_cast<std::ptrdiff_t>(divisor_count));
            std::uint32_t tried = 0;
            for (std::int32_t degree = 0; degree <= k.degree(); ++degree) {
                // Monomials of this degree dividing k: walk the exponents as digits.
                std::array<std::uint8_t, most_literal_letters> e{};
                for (;;) {
                    std::int32_t sum = 0;
                    for (const std::uint8_t x : e) {
                        sum += x;
                    }
                    if (sum == degree) {
                        for (std::size_t di = 0; di < divisor_count; ++di) {
                            for (const int sign : {1, -1}) {
                                literal_term zero;
                                zero.exponents = e;
                                zero.coefficient = sign * divisors[di];
                                ++tried;
                                poly& value = quotient_; // read once, before the quotient is made there
                                if (tried > 400) {
                                    return false;
                                }
                                if (reading.certainly_not_zero(zero)) {
                                    continue;
                                }
                                if (!substitute(p, letter, zero, value) || value.count != 0) {
                                    continue;
                                }
                                literal_term t = unit_term();
                                t.exponents[letter] = 1;
                                const poly& divisor = of_terms_in(fresh(room_.divisor), {t, negated(zero)});
                                // Made where the step keeps it, and split where the caller
                                // reads it: neither is read when no candidate divides.
                                poly& quotient = quotient_;
                                // Ruffini's table in the letter where it gives the quotient the
                                // division term by term gives; that division otherwise. Both are
                                // exact, and the table's bounds keep the product of its quotient
                                // and the divisor within the limits: its product is p, unchecked.
                                const bool by_table = synthetic_quotient(p, letter, zero, quotient);
                                if (!by_table && !literal_divide(p, divisor, quotient)) {
                                    continue;
                                }
                                parts.reset();
                                split& candidate = parts;
                                if (!add_factor(candidate, divisor, 1) || !add_factor(candidate, quotient, 1) ||
                                    (!by_table && !multiplies_back(candidate, p))) {
                                    continue;
                                }
                                s.how = method::ruffini;
                                s.letter = letter;
                                s.zero = zero;
                                s.tried = tried;
                                return true;
                            }
                        }
                    }
                    std::size_t i = 0;
                    while (i < most_literal_letters && e[i] == k.exponents[i]) {
                        e[i] = 0;
                        ++i;
                    }
                    if (i == most_literal_letters) {
                        break;
                    }
                    ++e[i];
                }
            }
        }
        return false;
    }

    // Whether the factoriser ran out of memory: the solution is then not given.
    bool out_of_memory() const { return out_of_memory_; }

private:
    const literal_letters& letters_;
    literal_factoriser factoriser_;
    const literal_typed_factors* typed_;
    literal_solution& out_;
    planner_room& room_;
    std::array<poly, 3>& group_polys_;
    poly& common_;
    poly& second_;
    poly& quotient_;
    complete_split& complete_parts_;
    bool out_of_memory_ = false;
};

} // namespace

bool explain_literal(const literal_polynomial& given, const literal_letters& letters, literal_factoriser factoriser,
                     literal_solution& result) {
    return explain_literal(given, letters, factoriser, nullptr, result);
}

bool explain_literal(const literal_polynomial& given, const literal_letters& letters, literal_factoriser factoriser,
                     const literal_typed_factors* typed, literal_solution& result) {
    const allocated<planner_room> room = allocate<planner_room>(); // about 400 KB, touched as used
    if (room == nullptr) {
        return false;
    }
    result.letters = letters;
    result.step_count = 0;
    result.factor_count = 0;
    result.pool_used = 0;
    result.outcome = literal_outcome::factored;
    planner plan(letters, factoriser, typed, result, *room);
    // The polynomial as given when it is in order, as the reader leaves it; sorted otherwise.
    const literal_polynomial* sorted = &given;
    if (!literal_in_order(given)) {
        literal_polynomial& copy = fresh(room->given);
        copy = given;
        sort_terms(copy);
        sorted = &copy;
    }
    const literal_polynomial& p = *sorted;
    plan.keep(p, result.polynomial);
    const literal_term m = common_monomial(p);
    result.monomial = m;
    if (p.count <= 1) {
        return true;
    }
    // p's terms divided by the monomial: distinct, in the same order.
    literal_polynomial& rest = fresh(room->current);
    for (std::size_t i = 0; i < p.count; ++i) {
        rest.terms[rest.count++] = term_quotient(p.terms[i], m);
    }
    if (m.coefficient != 1 || m.degree() != 0) {
        literal_step* s = plan.new_step(method::common_factor, p);
        if (s != nullptr) {
            s->monomial = m;
            s->factor_count = 1;
            plan.keep(rest, s->factors[0].base);
        }
    }
    plan.factor_all();
    return !plan.out_of_memory();
}

} // namespace scomponi
