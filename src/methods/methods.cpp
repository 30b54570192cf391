#include "methods/methods.hpp"

#include <numeric>

#include "core/numbers.hpp"
#include "methods/polynomial_arithmetic.hpp"
#include "quadratic/quadratic_factors.hpp"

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

namespace {

// The zeros (-b ± √Δ) / 2a simplified, for a positive discriminant that is not a square.
void set_surd_zeros(trinomial_details& d) {
    if (const std::optional<quadratic_surd> z = surd_zeros_of(d.a, d.b, d.c)) {
        d.minus_b = z->minus_b;
        d.outside = z->outside;
        d.radicand = z->radicand;
        d.denominator = z->denominator;
    }
}

// x^power = numerator / denominator, reduced, and its real solutions.
void set_equation(equation_details& e, std::int32_t power, std::int64_t numerator, std::int64_t denominator) {
    e.power = power;
    e.value = reduce_fraction({numerator, denominator});
    const std::optional<nth_root> root = nth_root_of(e.value.numerator, e.value.denominator, power);
    e.exact = root.has_value();
    if (root) {
        e.root = *root;
    }
}

// Whether q = numerator / denominator (reduced, denominator > 0) is the k-th power of a
// rational.
bool rational_power(std::int64_t numerator, std::int64_t denominator, std::int32_t k) {
    if (numerator < 0 && k % 2 == 0) {
        return false;
    }
    return whole_root(magnitude(numerator), k) && whole_root(static_cast<std::uint64_t>(denominator), k);
}

} // namespace

void note_irreducible_quadratic(const polynomial& p, step& s) {
    begin(s, method::irreducible_quadratic, p);
    const trinomial_shape t{p.coefficients[0], p.coefficients[1], p.coefficients[2], 1};
    const std::optional<int128> discriminant = discriminant_of(t.a, t.b, t.c);
    s.trinomial = trinomial_of(t, discriminant ? *discriminant : 0); // a factor's: it fits
    set_surd_zeros(s.trinomial);
    if (t.b == 0) {
        // a x^2 + c: a sum of squares, or x^2 = -c/a.
        s.how = t.c > 0 ? method::sum_of_squares : method::pure_equation;
        set_equation(s.equation, 2, -t.c, t.a);
    }
    add_entry(s.factors, p);
}

bool note_binomial_equation(const polynomial& p, step& s) {
    const std::optional<binomial_shape> shape = as_binomial(p);
    if (!shape || shape->n < 3 || shape->a <= 0) {
        return false;
    }
    const fraction q = reduce_fraction({-shape->c, shape->a});
    // Capelli's theorem: x^n - q is irreducible unless q is a p-th power for a prime p | n,
    // or 4 | n and q = -4 b^4.
    for (std::int32_t prime = 2; prime <= shape->n; ++prime) {
        bool is_prime = true;
        for (std::int32_t d = 2; d * d <= prime; ++d) {
            is_prime = is_prime && prime % d != 0;
        }
        if (is_prime && shape->n % prime == 0 && rational_power(q.numerator, q.denominator, prime)) {
            return false;
        }
    }
    if (shape->n % 4 == 0 && q.numerator < 0) {
        const fraction quarter = reduce_fraction({-q.numerator, 4 * q.denominator});
        if (rational_power(quarter.numerator, quarter.denominator, 4)) {
            return false;
        }
    }
    begin(s, method::binomial_equation, p);
    set_equation(s.equation, shape->n, q.numerator, q.denominator);
    add_entry(s.factors, p);
    return true;
}

bool note_trinomial_equation(const polynomial& p, step& s, bool irreducible) {
    const std::optional<trinomial_shape> t = as_trinomial(p);
    if (!t || t->k < 2 || (t->k > 2 && !irreducible)) {
        return false;
    }
    const std::optional<int128> discriminant = discriminant_of(t->a, t->b, t->c);
    if (!discriminant || whole_root_of(*discriminant)) {
        return false; // t rational: a school method splits it
    }
    if (t->k == 2 && !irreducible) {
        // x^4 + (b/a) x^2 + c/a is reducible with an irrational t only when c/a = m^2 and
        // ±2m - b/a is a square: (x^2 + m)^2 - (that) x^2.
        int128 ac = 0;
        if (__builtin_mul_overflow(static_cast<int128>(t->a), t->c, &ac)) {
            return false;
        }
        if (ac > 0 && ac <= INT64_MAX) {
            if (const std::optional<std::uint64_t> m = whole_root(static_cast<std::uint64_t>(ac), 2)) {
                for (const int sign : {-1, 1}) {
                    const int128 n = 2 * sign * static_cast<int128>(*m) - t->b; // (±2m - b/a) a
                    int128 na = 0;
                    if (n > 0 && !__builtin_mul_overflow(n, static_cast<int128>(t->a), &na) && na <= INT64_MAX &&
                        whole_root(static_cast<std::uint64_t>(na), 2)) {
                        return false;
                    }
                }
            }
        }
    }
    begin(s, t->k == 2 ? method::biquadratic_equation : method::trinomial_equation, p);
    s.trinomial = trinomial_of(*t, *discriminant);
    set_surd_zeros(s.trinomial);
    s.equation.power = t->k;
    s.equation.exact = s.trinomial.outside != 0 || *discriminant < 0;
    s.equation.t_signs = {0, 0};
    if (*discriminant > 0 && s.trinomial.outside != 0) {
        const trinomial_details& d = s.trinomial;
        s.equation.t_signs = {sign_of_surd(d.minus_b, -1, d.outside, d.radicand),
                              sign_of_surd(d.minus_b, 1, d.outside, d.radicand)};
    }
    add_entry(s.factors, p);
    return true;
}

bool split_by_completing_square(const polynomial& p, step& s) {
    if (p.degree % 4 != 0 || p.constant() <= 0) {
        return false;
    }
    const std::int32_t k = p.degree / 4;
    for (std::int32_t i = 1; i < p.degree; ++i) {
        if (i != 2 * k && p.coefficients[static_cast<std::size_t>(i)] != 0) {
            return false;
        }
    }
    const std::int64_t b = p.coefficients[static_cast<std::size_t>(2 * k)];
    const std::optional<std::int64_t> alpha = whole_square_root(p.leading());
    const std::optional<std::int64_t> root_c = whole_square_root(p.constant());
    if (!alpha || !root_c) {
        return false;
    }
    for (const std::int64_t gamma : {*root_c, -*root_c}) {
        const int128 d = 2 * static_cast<int128>(*alpha) * gamma - b;
        if (d <= 0 || d > INT64_MAX) {
            continue;
        }
        const std::optional<std::int64_t> delta = whole_square_root(static_cast<std::int64_t>(d));
        if (!delta) {
            continue;
        }
        // (α x^2k + γ)^2 - (δ x^k)^2 = (α x^2k - δ x^k + γ)(α x^2k + δ x^k + γ).
        begin(s, method::completing_square, p);
        s.square = {*alpha, gamma, *delta, {}};
        add_entry(s.factors, trinomial(*alpha, k, -*delta, gamma));
        add_entry(s.factors, trinomial(*alpha, k, *delta, gamma));
        return true;
    }
    return false;
}

bool split_square_of_trinomial(const polynomial& p, step& s) {
    const std::size_t terms = term_count(p);
    if (terms < 4 || terms > 6 || p.degree % 2 != 0) {
        return false;
    }
    const std::optional<std::int64_t> alpha = whole_square_root(p.leading());
    if (!alpha) {
        return false;
    }
    // q with q^2 = p, from the highest power down: 2 alpha q_i = p_i - sum q_j q_(i-j).
    const std::int32_t m = p.degree / 2;
    polynomial q;
    q.degree = m;
    q.coefficients[0] = *alpha;
    for (std::int32_t i = 1; i <= m; ++i) {
        int128 rest = p.coefficients[static_cast<std::size_t>(i)];
        for (std::int32_t j = 1; j < i; ++j) {
            rest -= static_cast<int128>(q.coefficients[static_cast<std::size_t>(j)]) *
                    q.coefficients[static_cast<std::size_t>(i - j)];
        }
        if (rest % (2 * *alpha) != 0 || rest / (2 * *alpha) > INT64_MAX || rest / (2 * *alpha) < INT64_MIN) {
            return false;
        }
        q.coefficients[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(rest / (2 * *alpha));
    }
    const std::optional<polynomial> square = product(q, q);
    if (!square || !same_polynomial(*square, p) || term_count(q) != 3) {
        return false;
    }
    begin(s, method::square_of_trinomial, p);
    std::size_t at = 0;
    for (std::int32_t i = 0; i <= m; ++i) {
        const std::int64_t c = q.coefficients[static_cast<std::size_t>(i)];
        if (c != 0) {
            s.square.terms[at++] = {c, m - i};
        }
    }
    add_entry(s.factors, q, 2);
    return true;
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
