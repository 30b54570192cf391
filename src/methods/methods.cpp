#include "methods/methods.hpp"

#include <numeric>

#include "core/numbers.hpp"
#include "methods/polynomial_arithmetic.hpp"
#include "quadratic/quadratic_factors.hpp"
#include "roots/square_part.hpp"

namespace scomponi {

namespace {

// The step's method, polynomial and factors; its details are set by the caller.
void begin(step& s, method how, const polynomial& p) {
    s.how = how;
    s.from = p;
    s.factors.constant = 1;
    s.factors.count = 0; // the entries are made as they are added
}

// Adds base^exponent to the step's factors, to the entry of an equal base when there is one.
void add_entry(factor_list& factors, const polynomial& base, std::int32_t exponent = 1) {
    if (!add_to_equal_factor(factors.entries, factors.count, &power_of_factor::base, &power_of_factor::exponent, base,
                             exponent)) {
        factors.entries.set(factors.count++, {base, exponent});
    }
}

// a x^n + c with n >= 1 and c != 0: p's two terms.
struct binomial_shape {
    std::int64_t a = 0;
    std::int32_t n = 0;
    std::int64_t c = 0;
};

std::optional<binomial_shape> as_binomial(const polynomial& p) {
    if (p.degree < 1 || term_count(p) != 2 || p.constant() == 0) {
        return std::nullopt;
    }
    return binomial_shape{p.leading(), p.degree, p.constant()};
}

// a x^2k + b x^k + c, b and c not 0.
struct trinomial_shape {
    std::int64_t a = 0, b = 0, c = 0;
    std::int32_t k = 0;
};

std::optional<trinomial_shape> as_trinomial(const polynomial& p) {
    if (p.degree < 2 || p.degree % 2 != 0 || term_count(p) != 3) {
        return std::nullopt;
    }
    const std::int32_t k = p.degree / 2;
    const std::int64_t b = coefficient_of(p, k);
    if (b == 0 || p.constant() == 0) {
        return std::nullopt;
    }
    return trinomial_shape{p.leading(), b, p.constant(), k};
}

// b^2 - 4ac, exact: |b| < 2^63, |4ac| < 2^127 for a and c below 2^62.
std::optional<int128> discriminant_of(std::int64_t a, std::int64_t b, std::int64_t c) {
    int128 four_ac = 0;
    int128 value = 0;
    if (__builtin_mul_overflow(static_cast<int128>(a) * 4, c, &four_ac) ||
        __builtin_sub_overflow(static_cast<int128>(b) * b, four_ac, &value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> whole_root_of(int128 discriminant) {
    if (discriminant < 0) {
        return std::nullopt;
    }
    const std::uint64_t r = integer_square_root_128(static_cast<uint128>(discriminant));
    if (static_cast<uint128>(r) * r != static_cast<uint128>(discriminant) || r > INT64_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(r);
}

// The trinomial's details but its zeros and addends: the reduced formula's Δ/4 for an even b.
trinomial_details trinomial_of(const trinomial_shape& t, int128 discriminant) {
    trinomial_details d;
    d.power = t.k;
    d.a = t.a;
    d.b = t.b;
    d.c = t.c;
    d.discriminant = store(from_int128(discriminant));
    d.reduced = t.b % 2 == 0;
    if (d.reduced) {
        d.quarter = store(from_int128(discriminant / 4)); // b^2 - 4ac is a multiple of 4
    }
    return d;
}

// The two factors A - B and A + B (or A + B alone squared) of the binomial products.
bool split_binomial_power(const polynomial& p, step& s, method how, std::int32_t root_degree, bool plus_constant) {
    const std::optional<binomial_shape> shape = as_binomial(p);
    if (!shape || shape->n % root_degree != 0 || (shape->c > 0) != plus_constant) {
        return false;
    }
    const std::optional<std::int64_t> a = root_degree == 2 ? whole_square_root(shape->a) : whole_cube_root(shape->a);
    const std::int64_t c_magnitude = shape->c < 0 ? -shape->c : shape->c; // a factor's: below 2^34
    const std::optional<std::int64_t> b =
        root_degree == 2 ? whole_square_root(c_magnitude) : whole_cube_root(c_magnitude);
    if (!a || !b) {
        return false;
    }
    const std::int32_t k = shape->n / root_degree;
    if (how == method::difference_of_squares) {
        begin(s, how, p);
        add_entry(s.factors, binomial(*a, k, -*b));
        add_entry(s.factors, binomial(*a, k, *b));
    } else {
        // A^3 + B^3 = (A + B)(A^2 - AB + B^2), A^3 - B^3 = (A - B)(A^2 + AB + B^2); the
        // squares are below the cubes a and |c|, and AB below the larger of them, so the
        // products are exact (and checked all the same).
        const std::int64_t sign = how == method::sum_of_cubes ? 1 : -1;
        std::int64_t a2 = 0, ab = 0, b2 = 0;
        if (__builtin_mul_overflow(*a, *a, &a2) || __builtin_mul_overflow(*a, *b, &ab) ||
            __builtin_mul_overflow(*b, *b, &b2)) {
            return false;
        }
        begin(s, how, p);
        add_entry(s.factors, binomial(*a, k, sign * *b));
        add_entry(s.factors, trinomial(a2, k, -sign * ab, b2));
    }
    s.binomial = {{*a, k}, {*b, 0}};
    return true;
}

// (q1 t - p1)(q2 t - p2) for the zeros p1/q1 and p2/q2 of a primitive a t^2 + b t + c: its
// product is a (t - z1)(t - z2) times a / (q1 q2), which is 1 as the product of two primitive
// polynomials is primitive.
void add_zero_factors(step& s, const trinomial_details& t) {
    for (const fraction z : t.zeros) {
        add_entry(s.factors, binomial(z.denominator, t.power, -z.numerator));
    }
}

// (-b - root) / 2a and (-b + root) / 2a, reduced with a positive denominator (a > 0). For a
// factor of a typed polynomial, a is below 2^31 (it divides the typed leading coefficient), c
// below 2^34 and b below 2^51 (see `polynomial`), so root^2 = b^2 - 4ac is below 2^103 and
// every value here fits 64 bits (checked all the same).
std::optional<std::array<fraction, 2>> zeros_of(std::int64_t a, std::int64_t b, std::int64_t root) {
    std::int64_t two_a = 0, minus = 0, plus = 0;
    if (__builtin_mul_overflow(a, 2, &two_a) || __builtin_sub_overflow(-b, root, &minus) ||
        __builtin_add_overflow(-b, root, &plus)) {
        return std::nullopt;
    }
    return std::array<fraction, 2>{reduce_fraction({minus, two_a}), reduce_fraction({plus, two_a})};
}

// The four terms of p, from the highest power down.
struct four_terms {
    std::array<monomial, 4> terms{};
};

std::optional<four_terms> as_four_terms(const polynomial& p) {
    if (term_count(p) != 4 || p.constant() == 0) {
        return std::nullopt;
    }
    four_terms result;
    std::size_t n = 0;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(i)];
        if (c != 0) {
            result.terms[n++] = {c, p.degree - i};
        }
    }
    return result;
}

// The pair's binomial, its gathered monomial (the gcd of its coefficients with the sign of
// its first, and the lower power) and what is left, pair / gathered.
struct gathered_pair {
    polynomial group;
    monomial gathered;
    polynomial left;
};

gathered_pair gather(monomial first, monomial second) {
    gathered_pair g;
    g.group.degree = first.power;
    g.group.coefficients[0] = first.coefficient;
    g.group.coefficients[static_cast<std::size_t>(first.power - second.power)] = second.coefficient;
    const auto divisor =
        static_cast<std::int64_t>(std::gcd(magnitude(first.coefficient), magnitude(second.coefficient)));
    g.gathered = {first.coefficient < 0 ? -divisor : divisor, second.power};
    g.left = binomial(first.coefficient / g.gathered.coefficient, first.power - second.power,
                      second.coefficient / g.gathered.coefficient);
    return g;
}

polynomial negated(polynomial p) {
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        p.coefficients[static_cast<std::size_t>(i)] = -p.coefficients[static_cast<std::size_t>(i)];
    }
    return p;
}

} // namespace

bool collect_common_factor(const polynomial& p, step& s) {
    const std::int64_t content = content_of(p);
    std::int32_t x_power = 0;
    while (x_power < p.degree && p.coefficients[static_cast<std::size_t>(p.degree - x_power)] == 0) {
        ++x_power;
    }
    // Nothing taken out, or nothing left but a constant: a monomial is its own factorisation.
    if ((content == 1 && x_power == 0) || x_power == p.degree) {
        return false;
    }
    begin(s, method::common_factor, p);
    s.common = {content, x_power};
    s.factors.constant = content;
    if (x_power > 0) {
        add_entry(s.factors, binomial(1, 1, 0), x_power);
    }
    polynomial rest;
    rest.degree = p.degree - x_power;
    for (std::int32_t i = 0; i <= rest.degree; ++i) {
        rest.coefficients[static_cast<std::size_t>(i)] = p.coefficients[static_cast<std::size_t>(i)] / content;
    }
    add_entry(s.factors, rest);
    return true;
}

bool split_difference_of_squares(const polynomial& p, step& s) {
    return split_binomial_power(p, s, method::difference_of_squares, 2, false);
}

bool split_sum_of_cubes(const polynomial& p, step& s) {
    return split_binomial_power(p, s, method::sum_of_cubes, 3, true);
}

bool split_difference_of_cubes(const polynomial& p, step& s) {
    return split_binomial_power(p, s, method::difference_of_cubes, 3, false);
}

bool split_square_of_binomial(const polynomial& p, step& s) {
    const std::optional<trinomial_shape> t = as_trinomial(p);
    if (!t) {
        return false;
    }
    const std::optional<std::int64_t> alpha = whole_square_root(t->a);
    const std::optional<std::int64_t> beta = whole_square_root(t->c);
    if (!alpha || !beta) {
        return false;
    }
    const int128 middle = static_cast<int128>(*alpha) * *beta * 2;
    if (middle != t->b && -middle != t->b) {
        return false;
    }
    const std::int64_t b = t->b > 0 ? *beta : -*beta;
    begin(s, method::square_of_binomial, p);
    s.binomial = {{*alpha, t->k}, {b, 0}};
    s.trinomial = trinomial_of(*t, 0);
    s.trinomial.zeros = {reduce_fraction({-b, *alpha}), reduce_fraction({-b, *alpha})};
    add_entry(s.factors, binomial(*alpha, t->k, b), 2);
    return true;
}

bool split_sum_product_trinomial(const polynomial& p, step& s) {
    const std::optional<trinomial_shape> t = as_trinomial(p);
    if (!t || t->a != 1) {
        return false;
    }
    const std::optional<int128> discriminant = discriminant_of(1, t->b, t->c);
    const std::optional<std::int64_t> root = discriminant ? whole_root_of(*discriminant) : std::nullopt;
    if (!root) {
        return false;
    }
    begin(s, method::sum_product_trinomial, p);
    s.trinomial = trinomial_of(*t, *discriminant);
    s.trinomial.root = *root;
    // b^2 - root^2 = 4c, so b and root have the same parity and m = (b - root) / 2,
    // n = (b + root) / 2 are whole, with m + n = b and mn = c.
    const std::int64_t m = static_cast<std::int64_t>((static_cast<int128>(t->b) - *root) / 2);
    const std::int64_t n = static_cast<std::int64_t>((static_cast<int128>(t->b) + *root) / 2);
    s.trinomial.addends = {m, n};
    s.trinomial.zeros = {fraction{-n, 1}, fraction{-m, 1}};
    add_entry(s.factors, binomial(1, t->k, m));
    add_entry(s.factors, binomial(1, t->k, n));
    return true;
}

bool split_quadratic_trinomial(const polynomial& p, step& s) {
    const std::optional<trinomial_shape> t = as_trinomial(p);
    if (!t || t->a == 1) {
        return false;
    }
    const std::optional<int128> discriminant = discriminant_of(t->a, t->b, t->c);
    const std::optional<std::int64_t> root = discriminant ? whole_root_of(*discriminant) : std::nullopt;
    const std::optional<std::array<fraction, 2>> zeros = root ? zeros_of(t->a, t->b, *root) : std::nullopt;
    if (!zeros) {
        return false;
    }
    begin(s, method::quadratic_trinomial, p);
    s.trinomial = trinomial_of(*t, *discriminant);
    s.trinomial.root = *root;
    s.trinomial.zeros = *zeros;
    add_zero_factors(s, s.trinomial);
    return true;
}

bool split_cube_of_binomial(const polynomial& p, step& s) {
    if (p.degree % 3 != 0 || term_count(p) != 4 || p.constant() == 0) {
        return false;
    }
    const std::int32_t k = p.degree / 3;
    const std::optional<std::int64_t> alpha = whole_cube_root(p.leading());
    const std::optional<std::int64_t> beta = whole_cube_root(p.constant());
    if (!alpha || !beta) {
        return false;
    }
    const int128 a = *alpha;
    const int128 b = *beta;
    if (coefficient_of(p, 2 * k) != 3 * a * a * b || coefficient_of(p, k) != 3 * a * b * b) {
        return false;
    }
    begin(s, method::cube_of_binomial, p);
    s.binomial = {{*alpha, k}, {*beta, 0}};
    add_entry(s.factors, binomial(*alpha, k, *beta), 3);
    return true;
}

bool split_by_grouping(const polynomial& p, step& s) {
    const std::optional<four_terms> four = as_four_terms(p);
    if (!four) {
        return false;
    }
    // The first two terms and the last two. With terms a x^p0, b x^p1, c x^p2, d x^p3, this
    // grouping leaves a x^(p0-p1) + b and c x^(p2-p3) + d, equal up to their sign when
    // p0 - p1 = p2 - p3 and ad = bc; the first and third with the second and fourth leave
    // a x^(p0-p2) + c and b x^(p1-p3) + d, equal on the same conditions: that grouping splits
    // no polynomial that this one does not, nor does the first with the fourth (which leaves
    // a binomial of p's degree and one of a lower degree).
    const std::array<monomial, 4>& t = four->terms;
    const gathered_pair first = gather(t[0], t[1]);
    gathered_pair second = gather(t[2], t[3]);
    if (same_polynomial(negated(second.left), first.left)) {
        second.gathered.coefficient = -second.gathered.coefficient;
        second.left = first.left;
    }
    if (!same_polynomial(second.left, first.left)) {
        return false;
    }
    begin(s, method::grouping, p);
    s.grouping.groups = {first.group, second.group};
    s.grouping.gathered = {first.gathered, second.gathered};
    s.grouping.common = first.left;
    add_entry(s.factors, first.left);
    // The gathered monomials: the first's power that of the second term, the second's 0 (its
    // pair holds the constant term).
    add_entry(s.factors, binomial(first.gathered.coefficient, first.gathered.power, second.gathered.coefficient));
    return true;
}

void note_irreducible_quadratic(const polynomial& p, step& s) {
    begin(s, method::irreducible_quadratic, p);
    const trinomial_shape t{p.coefficients[0], p.coefficients[1], p.coefficients[2], 1};
    const std::optional<int128> discriminant = discriminant_of(t.a, t.b, t.c);
    s.trinomial = trinomial_of(t, discriminant ? *discriminant : 0); // a factor's: it fits
    if (discriminant && *discriminant > 0) {
        const std::optional<square_split> split = split_square(static_cast<uint128>(*discriminant));
        if (split && split->outside <= static_cast<std::uint64_t>(INT64_MAX) && magnitude(t.a) < (1ULL << 62)) {
            const auto outside = static_cast<std::int64_t>(split->outside);
            const std::int64_t common = std::gcd(std::gcd(t.b, outside), 2 * t.a);
            s.trinomial.minus_b = -t.b / common;
            s.trinomial.outside = outside / common;
            s.trinomial.radicand = static_cast<int128>(split->radicand);
            s.trinomial.denominator = 2 * t.a / common;
        }
    }
    add_entry(s.factors, p);
}

void split_completely(const polynomial& p, const polynomial_factoriser& factoriser, step& s) {
    begin(s, method::complete, p);
    s.complete.status = factoring::unavailable;
    s.complete.irreducible = false;
    s.complete.division_count = 0; // the divisions are made as they are checked
    // The factoriser would say so, and is not called, as its first call costs a fresh process
    // more than the rest of the solution; a build without one knows it all the same.
    if (irreducible_by_degree(p)) {
        s.complete.status = factoring::done;
        s.complete.irreducible = true;
        add_entry(s.factors, p);
        return;
    }
    irreducible_factorisation found;
    s.complete.status = factoriser.factor != nullptr ? factoriser.factor(&p, &found) : factoring::unavailable;
    if (s.complete.status != factoring::done) {
        add_entry(s.factors, p);
        return;
    }
    order_factors(found);
    std::size_t total = 0;
    for (std::size_t i = 0; i < found.count; ++i) {
        total += static_cast<std::size_t>(found.factors[i].multiplicity);
    }
    if (total > max_step_factors) {
        add_entry(s.factors, p);
        return;
    }
    for (std::size_t i = 0; i < found.count; ++i) {
        add_entry(s.factors, found.factors[i].factor, found.factors[i].multiplicity);
    }
    s.complete.irreducible = s.factors.count == 1 && s.factors.entries[0].exponent == 1;
    if (s.complete.irreducible) {
        return;
    }
    // The chain of divisions: p by the first factor, its quotient by the next, and so on.
    polynomial dividend = p;
    std::size_t left = total;
    for (std::size_t i = 0; i < s.factors.count; ++i) {
        for (std::int32_t e = 0; e < s.factors.entries[i].exponent && left > 1; ++e, --left) {
            checking_division& d = s.complete.divisions.make(s.complete.division_count++);
            d.factor = i;
            const std::optional<polynomial> quotient = exact_quotient(dividend, s.factors.entries[i].base);
            d.remainder_zero = quotient.has_value();
            if (!quotient) {
                return; // a factoriser's fault: the check shows it
            }
            d.quotient = *quotient;
            dividend = *quotient;
        }
    }
}

} // namespace scomponi
