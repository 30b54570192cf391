#include "verifica/verifica.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

#include "methods/polynomial_arithmetic.hpp"
#include "roots/factor_order.hpp"

namespace scomponi {

std::uint64_t next_random(random_stream& stream) {
    stream.state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = stream.state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::int64_t random_between(random_stream& stream, std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(next_random(stream) % span);
}

method_set method_set_named(std::string_view name) {
    for (const method_name_entry& entry : exercise_method_names) {
        if (entry.name == name) {
            return entry.methods;
        }
    }
    return 0;
}

namespace {

// The shapes, in the textbook's order: by the method they teach, and within it from the
// plainer numbers to the harder ones.
enum class builder : std::uint8_t {
    common_linear_monic,          // c x (x + b)
    common_linear,                // c x (a x + b)
    common_square_linear,         // c x^2 (a x + b)
    common_difference_of_squares, // c x (x^2 - d^2)
    common_trinomial,             // c x (x - r)(x - s)
    squares_monic,                // x^2 - q^2
    squares,                      // p^2 x^2 - q^2
    squares_fourth,               // p^4 x^4 - q^4
    squares_sixth,                // p^6 x^6 - q^6
    sum_squares_common,           // c x (x^2 + d)
    sum_squares_notable,          // (x^2 - a^2)(x^2 + d), d not a^2
    sum_cubes_monic,              // x^3 + q^3
    sum_cubes,                    // p^3 x^3 + q^3
    difference_cubes_monic,       // x^3 - q^3
    difference_cubes,             // p^3 x^3 - q^3
    square_binomial_monic,        // (x + q)^2
    square_binomial,              // (p x + q)^2
    trinomial_square_notable,     // (x^2 - (r + s) x + r s)^2 = (x - r)^2 (x - s)^2
    trinomial_square_none,        // (x^2 + a x + b)^2, a^2 < 4b
    notable,                      // (x - r)(x - s)
    notable_fourth,               // (x^2 - a^2)(x^2 - b^2)
    notable_sixth,                // (x^3 - 1)(x^3 - b^3)
    pure_monic,                   // x^2 - n, n not a square
    pure,                         // a x^2 - c, c / a not a square
    pure_common,                  // c x (x^2 - n), n not a square
    second_degree,                // (p x - q)(r x - s), pr > 1
    second_degree_radicals,       // a x^2 + b x + c, its discriminant positive and not a square
    second_degree_none,           // a x^2 + b x + c, its discriminant negative
    cube_monic,                   // (x + q)^3
    cube,                         // (p x + q)^3
    grouping_none,                // (p x + q)(x^2 + c), c > 0
    grouping_squares,             // (p x + q)(x^2 - d^2)
    grouping_radicals,            // (p x + q)(x^2 - n), n not a square
    ruffini_integers,             // (x - r)(x - s)(x - t)
    ruffini_fraction,             // (p x - q)(x - s)(x - t)
    ruffini_irreducible,          // (x - r)(x^2 + b x + c), its discriminant negative
    ruffini_quartic,              // (x - r)(x - s)(x - t)(x - u)
    completing_fourth,            // p^4 x^4 + 4 q^4 or 4 p^4 x^4 + q^4 (x^4 + 4, 4x^4 + 1)
    completing_trinomial,         // (x^2 + m)^2 - n^2 x^2, its factors without rational zeros
    binomial_cube,                // x^3 - c, c of either sign and not a cube
    binomial_fourth,              // x^4 - c, c not a square
    binomial_fifth,               // x^5 - c, c of either sign and not a fifth power
    binomial_sixth,               // x^6 - c, c neither a square nor a cube
    biquadratic_four,             // x^4 - 2h x^2 + c, 0 < c < h^2: t = h +- sqrt(h^2 - c), both positive
    biquadratic_two,              // x^4 + 2h x^2 - c, c > 0: one t positive, one negative
    trinomial_cubic,              // x^6 - 2h x^3 + c, 0 < c < h^2: t = h +- sqrt(h^2 - c), x = cbrt(t)
    complete_quartic,             // (x^2 + a x + b)(x^2 + c x + d), both without real zeros
};

struct shape {
    builder build;
    method group; // the method it teaches: the sheet's order, and how its exercises are spread
    std::array<method, 5> steps;
    std::size_t step_count;
    bool power; // a factor may come twice (x^2 gathered, the square and the cube of a binomial)
};

using m = method;
constexpr std::array<shape, 47> shapes = {{
    {builder::common_linear_monic, m::common_factor, {m::common_factor}, 1, false},
    {builder::common_linear, m::common_factor, {m::common_factor}, 1, false},
    {builder::common_square_linear, m::common_factor, {m::common_factor}, 1, true},
    {builder::common_difference_of_squares, m::common_factor, {m::common_factor, m::difference_of_squares}, 2, false},
    {builder::common_trinomial, m::common_factor, {m::common_factor, m::sum_product_trinomial}, 2, false},
    {builder::squares_monic, m::difference_of_squares, {m::difference_of_squares}, 1, false},
    {builder::squares, m::difference_of_squares, {m::difference_of_squares}, 1, false},
    {builder::squares_fourth,
     m::difference_of_squares,
     {m::difference_of_squares, m::difference_of_squares, m::sum_of_squares},
     3,
     false},
    {builder::squares_sixth,
     m::difference_of_squares,
     {m::difference_of_squares, m::difference_of_cubes, m::irreducible_quadratic, m::sum_of_cubes,
      m::irreducible_quadratic},
     5,
     false},
    {builder::sum_squares_common, m::sum_of_squares, {m::common_factor, m::sum_of_squares}, 2, false},
    {builder::sum_squares_notable,
     m::sum_of_squares,
     {m::sum_product_trinomial, m::difference_of_squares, m::sum_of_squares},
     3,
     false},
    {builder::sum_cubes_monic, m::sum_of_cubes, {m::sum_of_cubes, m::irreducible_quadratic}, 2, false},
    {builder::sum_cubes, m::sum_of_cubes, {m::sum_of_cubes, m::irreducible_quadratic}, 2, false},
    {builder::difference_cubes_monic,
     m::difference_of_cubes,
     {m::difference_of_cubes, m::irreducible_quadratic},
     2,
     false},
    {builder::difference_cubes, m::difference_of_cubes, {m::difference_of_cubes, m::irreducible_quadratic}, 2, false},
    {builder::square_binomial_monic, m::square_of_binomial, {m::square_of_binomial}, 1, true},
    {builder::square_binomial, m::square_of_binomial, {m::square_of_binomial}, 1, true},
    {builder::trinomial_square_notable,
     m::square_of_trinomial,
     {m::square_of_trinomial, m::sum_product_trinomial},
     2,
     true},
    {builder::trinomial_square_none,
     m::square_of_trinomial,
     {m::square_of_trinomial, m::irreducible_quadratic},
     2,
     true},
    {builder::notable, m::sum_product_trinomial, {m::sum_product_trinomial}, 1, false},
    {builder::notable_fourth,
     m::sum_product_trinomial,
     {m::sum_product_trinomial, m::difference_of_squares, m::difference_of_squares},
     3,
     false},
    {builder::notable_sixth,
     m::sum_product_trinomial,
     {m::sum_product_trinomial, m::difference_of_cubes, m::irreducible_quadratic, m::difference_of_cubes,
      m::irreducible_quadratic},
     5,
     false},
    {builder::pure_monic, m::pure_equation, {m::pure_equation}, 1, false},
    {builder::pure, m::pure_equation, {m::pure_equation}, 1, false},
    {builder::pure_common, m::pure_equation, {m::common_factor, m::pure_equation}, 2, false},
    {builder::second_degree, m::quadratic_trinomial, {m::quadratic_trinomial}, 1, false},
    {builder::second_degree_radicals, m::quadratic_trinomial, {m::irreducible_quadratic}, 1, false},
    {builder::second_degree_none, m::quadratic_trinomial, {m::irreducible_quadratic}, 1, false},
    {builder::cube_monic, m::cube_of_binomial, {m::cube_of_binomial}, 1, true},
    {builder::cube, m::cube_of_binomial, {m::cube_of_binomial}, 1, true},
    {builder::grouping_none, m::grouping, {m::grouping, m::sum_of_squares}, 2, false},
    {builder::grouping_squares, m::grouping, {m::grouping, m::difference_of_squares}, 2, false},
    {builder::grouping_radicals, m::grouping, {m::grouping, m::pure_equation}, 2, false},
    {builder::ruffini_integers, m::ruffini, {m::ruffini, m::sum_product_trinomial}, 2, false},
    {builder::ruffini_fraction, m::ruffini, {m::ruffini, m::quadratic_trinomial}, 2, false},
    {builder::ruffini_irreducible, m::ruffini, {m::ruffini, m::irreducible_quadratic}, 2, false},
    {builder::ruffini_quartic, m::ruffini, {m::ruffini, m::ruffini, m::sum_product_trinomial}, 3, false},
    {builder::completing_fourth,
     m::completing_square,
     {m::completing_square, m::irreducible_quadratic, m::irreducible_quadratic},
     3,
     false},
    {builder::completing_trinomial,
     m::completing_square,
     {m::completing_square, m::irreducible_quadratic, m::irreducible_quadratic},
     3,
     false},
    {builder::binomial_cube, m::binomial_equation, {m::binomial_equation}, 1, false},
    {builder::binomial_fourth, m::binomial_equation, {m::binomial_equation}, 1, false},
    {builder::binomial_fifth, m::binomial_equation, {m::binomial_equation}, 1, false},
    {builder::binomial_sixth, m::binomial_equation, {m::binomial_equation}, 1, false},
    {builder::biquadratic_four, m::biquadratic_equation, {m::biquadratic_equation}, 1, false},
    {builder::biquadratic_two, m::biquadratic_equation, {m::biquadratic_equation}, 1, false},
    {builder::trinomial_cubic, m::trinomial_equation, {m::trinomial_equation}, 1, false},
    {builder::complete_quartic, m::complete, {m::complete}, 1, false},
}};

std::int64_t nonzero_between(random_stream& r, std::int64_t low, std::int64_t high) {
    for (;;) {
        const std::int64_t v = random_between(r, low, high);
        if (v != 0) {
            return v;
        }
    }
}

std::optional<polynomial> times(const std::optional<polynomial>& a, const std::optional<polynomial>& b) {
    if (!a || !b) {
        return std::nullopt;
    }
    return product(*a, *b);
}

polynomial linear(std::int64_t a, std::int64_t b) {
    return binomial(a, 1, b);
}

polynomial monomial_of(std::int64_t c, std::int32_t power) {
    polynomial p;
    p.degree = power;
    p.coefficients[0] = c;
    return p;
}

bool coprime(std::int64_t a, std::int64_t b) {
    return std::gcd(a, b) == 1;
}

// One polynomial of the shape, with numbers drawn; none when the draw is not of the shape
// (numbers that share a factor, equal zeros): the caller draws again. Each number is drawn in
// a statement of its own, never two among the arguments of one call, whose order of
// evaluation the compilers choose: the same seed gives the same numbers with every compiler.
std::optional<polynomial> draw(builder b, random_stream& r) {
    switch (b) {
    case builder::common_linear_monic: {
        const std::int64_t c = nonzero_between(r, -9, 9);
        return product(monomial_of(random_between(r, 2, 9), 1), linear(1, c));
    }
    case builder::common_linear: {
        const std::int64_t a = random_between(r, 2, 6);
        const std::int64_t c = nonzero_between(r, -9, 9);
        if (!coprime(a, c)) {
            return std::nullopt;
        }
        return product(monomial_of(random_between(r, 2, 9), 1), linear(a, c));
    }
    case builder::common_square_linear: {
        const std::int64_t a = random_between(r, 1, 6);
        const std::int64_t c = nonzero_between(r, -9, 9);
        if (!coprime(a, c)) {
            return std::nullopt;
        }
        return product(monomial_of(random_between(r, 2, 9), 2), linear(a, c));
    }
    case builder::common_difference_of_squares: {
        const std::int64_t d = random_between(r, 1, 7);
        return product(monomial_of(random_between(r, 2, 6), 1), binomial(1, 2, -d * d));
    }
    case builder::common_trinomial: {
        const std::int64_t s = nonzero_between(r, -7, 7);
        const std::int64_t t = nonzero_between(r, -7, 7);
        if (s == t || s == -t) {
            return std::nullopt;
        }
        return times(product(monomial_of(random_between(r, 2, 5), 1), linear(1, -s)), linear(1, -t));
    }
    case builder::squares_monic: {
        const std::int64_t q = random_between(r, 1, 14);
        return binomial(1, 2, -q * q);
    }
    case builder::squares:
    case builder::squares_fourth: {
        const bool fourth = b == builder::squares_fourth;
        const std::int64_t p = random_between(r, fourth ? 1 : 2, fourth ? 3 : 6);
        const std::int64_t q = random_between(r, 1, fourth ? 3 : 14);
        if (!coprime(p, q) || (fourth && p == 1 && q == 1)) {
            return std::nullopt;
        }
        return fourth ? binomial(p * p * p * p, 4, -q * q * q * q) : binomial(p * p, 2, -q * q);
    }
    case builder::squares_sixth: {
        const std::int64_t p = random_between(r, 1, 2);
        const std::int64_t q = random_between(r, 1, 2);
        if (p == 2 && q == 2) {
            return std::nullopt;
        }
        return binomial(p * p * p * p * p * p, 6, -q * q * q * q * q * q);
    }
    case builder::sum_cubes_monic:
    case builder::difference_cubes_monic:
    case builder::sum_cubes:
    case builder::difference_cubes: {
        const bool monic = b == builder::sum_cubes_monic || b == builder::difference_cubes_monic;
        const bool sum = b == builder::sum_cubes_monic || b == builder::sum_cubes;
        const std::int64_t p = monic ? 1 : random_between(r, 2, 5);
        const std::int64_t q = random_between(r, 1, 5);
        if (!coprime(p, q)) {
            return std::nullopt;
        }
        return binomial(p * p * p, 3, sum ? q * q * q : -q * q * q);
    }
    case builder::square_binomial_monic:
    case builder::square_binomial:
    case builder::cube_monic:
    case builder::cube: {
        const bool monic = b == builder::square_binomial_monic || b == builder::cube_monic;
        const bool square = b == builder::square_binomial_monic || b == builder::square_binomial;
        const std::int64_t p = monic ? 1 : random_between(r, 2, square ? 6 : 5);
        const std::int64_t q = nonzero_between(r, square ? -14 : -5, square ? 14 : 5);
        if (!coprime(p, q)) {
            return std::nullopt;
        }
        const polynomial f = linear(p, q);
        return square ? product(f, f) : times(product(f, f), f);
    }
    case builder::notable: {
        const std::int64_t s = nonzero_between(r, -12, 12);
        const std::int64_t t = nonzero_between(r, -12, 12);
        if (s == t || s == -t) {
            return std::nullopt;
        }
        return product(linear(1, -s), linear(1, -t));
    }
    case builder::notable_fourth: {
        const std::int64_t s = random_between(r, 1, 6);
        const std::int64_t t = random_between(r, 1, 6);
        if (s >= t) {
            return std::nullopt;
        }
        return product(binomial(1, 2, -s * s), binomial(1, 2, -t * t));
    }
    case builder::notable_sixth: {
        const std::int64_t t = random_between(r, 2, 5);
        return product(binomial(1, 3, -1), binomial(1, 3, -t * t * t));
    }
    case builder::second_degree: {
        const std::int64_t p = random_between(r, 1, 6);
        const std::int64_t q = nonzero_between(r, -9, 9);
        const std::int64_t s = random_between(r, 2, 6);
        const std::int64_t t = nonzero_between(r, -9, 9);
        if (!coprime(p, q) || !coprime(s, t) || q * s == t * p) {
            return std::nullopt;
        }
        return product(linear(p, -q), linear(s, -t));
    }
    case builder::second_degree_radicals:
    case builder::second_degree_none: {
        polynomial p;
        p.degree = 2;
        p.coefficients[0] = random_between(r, 1, 3);
        p.coefficients[1] = random_between(r, -12, 12);
        p.coefficients[2] = nonzero_between(r, -15, 15);
        const std::int64_t d = p.coefficients[1] * p.coefficients[1] - 4 * p.coefficients[0] * p.coefficients[2];
        const bool radicals = b == builder::second_degree_radicals;
        if (radicals ? d <= 0 || whole_square_root(d) : d >= 0) {
            return std::nullopt;
        }
        return p;
    }
    case builder::grouping_none:
    case builder::grouping_squares:
    case builder::grouping_radicals: {
        const std::int64_t p = random_between(r, 1, 6);
        const std::int64_t q = nonzero_between(r, -9, 9);
        if (!coprime(p, q)) {
            return std::nullopt;
        }
        std::int64_t c = random_between(r, 1, 9);
        if (b == builder::grouping_squares) {
            c = -c * c;
        } else if (b == builder::grouping_radicals) {
            c = -random_between(r, 2, 15);
            if (whole_square_root(-c)) {
                return std::nullopt;
            }
        }
        return product(linear(p, q), binomial(1, 2, c));
    }
    case builder::ruffini_integers:
    case builder::ruffini_quartic: {
        const bool quartic = b == builder::ruffini_quartic;
        std::array<std::int64_t, 4> zeros{};
        std::optional<polynomial> p = monomial_of(1, 0);
        const std::size_t count = quartic ? 4 : 3;
        for (std::size_t i = 0; i < count; ++i) {
            zeros[i] = nonzero_between(r, quartic ? -4 : -6, quartic ? 4 : 6);
            for (std::size_t j = 0; j < i; ++j) {
                if (zeros[j] == zeros[i]) {
                    return std::nullopt;
                }
            }
            p = times(p, linear(1, -zeros[i]));
        }
        return p;
    }
    case builder::ruffini_fraction: {
        const std::int64_t p = random_between(r, 2, 4);
        const std::int64_t q = nonzero_between(r, -7, 7);
        const std::int64_t s = nonzero_between(r, -5, 5);
        const std::int64_t t = nonzero_between(r, -5, 5);
        if (!coprime(p, q) || s == t) {
            return std::nullopt;
        }
        return times(product(linear(p, -q), linear(1, -s)), linear(1, -t));
    }
    case builder::ruffini_irreducible: {
        const std::int64_t z = nonzero_between(r, -6, 6);
        const std::int64_t bq = random_between(r, -6, 6);
        const std::int64_t cq = random_between(r, 1, 12);
        if (bq * bq - 4 * cq >= 0) {
            return std::nullopt;
        }
        return product(linear(1, -z), trinomial(1, 1, bq, cq));
    }
    case builder::complete_quartic: {
        const std::int64_t a = random_between(r, -5, 5);
        const std::int64_t c = random_between(r, -5, 5);
        const std::int64_t bq = random_between(r, 1, 12);
        const std::int64_t dq = random_between(r, 1, 12);
        if (a * a - 4 * bq >= 0 || c * c - 4 * dq >= 0 || (a == c && bq == dq)) {
            return std::nullopt;
        }
        return product(trinomial(1, 1, a, bq), trinomial(1, 1, c, dq));
    }
    case builder::sum_squares_common: {
        const std::int64_t d = random_between(r, 1, 12);
        return product(monomial_of(random_between(r, 1, 6), 1), binomial(1, 2, d));
    }
    case builder::sum_squares_notable: {
        const std::int64_t a = random_between(r, 1, 5);
        const std::int64_t d = random_between(r, 1, 9);
        if (d == a * a) {
            return std::nullopt;
        }
        return product(binomial(1, 2, -a * a), binomial(1, 2, d));
    }
    case builder::trinomial_square_notable: {
        const std::int64_t s = nonzero_between(r, -4, 4);
        const std::int64_t t = nonzero_between(r, -4, 4);
        if (s >= t || s == -t) {
            return std::nullopt;
        }
        const polynomial f = trinomial(1, 1, -(s + t), s * t);
        return product(f, f);
    }
    case builder::trinomial_square_none: {
        const std::int64_t a = nonzero_between(r, -4, 4);
        const std::int64_t c = random_between(r, 1, 9);
        if (a * a - 4 * c >= 0) {
            return std::nullopt;
        }
        const polynomial f = trinomial(1, 1, a, c);
        return product(f, f);
    }
    case builder::pure_monic:
    case builder::pure: {
        const std::int64_t a = b == builder::pure ? random_between(r, 2, 6) : 1;
        const std::int64_t c = random_between(r, 2, 50);
        if (!coprime(a, c) || whole_square_root(a * c)) {
            return std::nullopt;
        }
        return binomial(a, 2, -c);
    }
    case builder::pure_common: {
        const std::int64_t n = random_between(r, 2, 20);
        if (whole_square_root(n)) {
            return std::nullopt;
        }
        return product(monomial_of(random_between(r, 1, 6), 1), binomial(1, 2, -n));
    }
    case builder::completing_fourth: {
        // p^4 x^4 + 4 q^4 = (p^2 x^2 + 2 q^2)^2 - (2 p q x)^2, and 4 p^4 x^4 + q^4 alike.
        const std::int64_t p = random_between(r, 1, 3);
        const std::int64_t q = random_between(r, 1, 3);
        const bool four_first = random_between(r, 0, 1) == 1;
        if (!coprime(p, q)) {
            return std::nullopt;
        }
        const std::int64_t p4 = p * p * p * p;
        const std::int64_t q4 = q * q * q * q;
        return four_first ? binomial(4 * p4, 4, q4) : binomial(p4, 4, 4 * q4);
    }
    case builder::completing_trinomial: {
        // x^4 + (2m - n^2) x^2 + m^2 = (x^2 + m)^2 - (n x)^2: x^4 + x^2 + 1, x^4 - 6x^2 + 1.
        const std::int64_t m = nonzero_between(r, -9, 9);
        const std::int64_t n = random_between(r, 1, 6);
        if (2 * m == n * n) {
            return std::nullopt; // a binomial: the shape before
        }
        return trinomial(1, 2, 2 * m - n * n, m * m);
    }
    case builder::binomial_cube:
    case builder::binomial_fifth: {
        const std::int32_t n = b == builder::binomial_cube ? 3 : 5;
        const std::int64_t c = nonzero_between(r, -60, 60);
        if (whole_root(static_cast<std::uint64_t>(c < 0 ? -c : c), n)) {
            return std::nullopt;
        }
        return binomial(1, n, -c);
    }
    case builder::binomial_fourth:
    case builder::binomial_sixth: {
        const std::int32_t n = b == builder::binomial_fourth ? 4 : 6;
        const std::int64_t c = random_between(r, 2, 80);
        if (whole_square_root(c) || whole_root(static_cast<std::uint64_t>(c), 3)) {
            return std::nullopt;
        }
        return binomial(1, n, -c);
    }
    case builder::biquadratic_four:
    case builder::biquadratic_two:
    case builder::trinomial_cubic: {
        // x^2k - 2h x^k + c: t = h +- sqrt(h^2 - c), h^2 - c positive and not a square; both t
        // positive but for the biquadratica's second shape, x^4 + 2x^2 - 2 (t = -1 +- sqrt(3)).
        const bool positive = b != builder::biquadratic_two;
        const std::int64_t h = positive ? random_between(r, 2, 6) : nonzero_between(r, -5, 5);
        const std::int64_t c = positive ? random_between(r, 1, 35) : -random_between(r, 1, 20);
        if (h * h - c <= 1 || h * h - c > 30 || whole_square_root(h * h - c) || (positive && c >= h * h)) {
            return std::nullopt;
        }
        return trinomial(1, b == builder::trinomial_cubic ? 3 : 2, -2 * h, c);
    }
    }
    return std::nullopt;
}

// What the versions of an exercise share beyond their steps: the degree, the number of terms,
// the content's sign and whether it is 1, and each factor's degree, multiplicity and kind of
// solutions, as sorted codes.
struct exercise_kind {
    std::int32_t degree = 0;
    std::size_t terms = 0;
    std::int32_t content = 0;
    std::array<std::int32_t, max_degree> factors{};
    std::size_t factor_count = 0;
    // The solutions of each form (a factor of degree 3 or more has as many as it has real zeros).
    std::array<std::size_t, 5> forms{};

    bool operator==(const exercise_kind&) const = default;
};

exercise_kind kind_of(const polynomial& p, const exercise_solution& solution) {
    exercise_kind kind;
    kind.degree = p.degree;
    kind.terms = term_count(p);
    const std::int64_t content = solution.plan.factorisation.content;
    kind.content = content == 1 ? 0 : content == -1 ? 1 : content > 0 ? 2 : 3;
    for (std::size_t i = 0; i < solution.solutions.factor_count; ++i) {
        const factor_entry& entry = solution.solutions.factors[i];
        const irreducible_factor& f = solution.plan.factorisation.factors[entry.factor];
        std::int32_t form = static_cast<std::int32_t>(entry.kind);
        if (entry.kind == factor_solutions::rational) {
            form = f.factor.leading() == 1 ? (f.factor.constant() == 0 ? 10 : 11) : 12;
        }
        kind.factors[kind.factor_count++] = (f.factor.degree * 32 + f.multiplicity) * 32 + form;
    }
    std::sort(kind.factors.begin(), kind.factors.begin() + static_cast<std::ptrdiff_t>(kind.factor_count));
    for (std::size_t k = 0; k < solution.solutions.solution_count; ++k) {
        const auto form = static_cast<std::size_t>(solution.solutions.solutions[k].form);
        if (form < kind.forms.size()) {
            ++kind.forms[form];
        }
    }
    return kind;
}

bool within_bounds(const polynomial& p) {
    // Degree 6 only for a binomial or a trinomial in x^3, which the products notable split.
    bool binomial_shape = term_count(p) <= 3;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        binomial_shape = binomial_shape && (p.coefficients[static_cast<std::size_t>(i)] == 0 || i % 3 == 0);
    }
    if (p.degree > (binomial_shape ? largest_binomial_degree : largest_exercise_degree)) {
        return false;
    }
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(i)];
        if (c > largest_exercise_coefficient || c < -largest_exercise_coefficient) {
            return false;
        }
    }
    return p.leading() > 0;
}

// The denominator a student writes under a solution: the fraction's, the surd's
// ((-b +- sqrt(d)) / 2a), the radical's once rationalised, the inner surd's of a nested root.
std::int64_t solution_denominator(const real_solutions& real, const real_solution& x) {
    switch (x.form) {
    case solution_form::rational:
        return x.exact.denominator;
    case solution_form::surd:
        return real.factors[x.factor].surd.denominator;
    case solution_form::radical:
        return x.root.denominator;
    case solution_form::nested:
        return x.nested.t.denominator;
    case solution_form::approximated:
        break;
    }
    return 1;
}

// The plan's solution has exactly the shape's steps, every factor irreducible, every solution
// exact with a small denominator, and no factor twice unless the shape is a power.
bool solution_fits(const exercise_solution& solution, const shape& s) {
    if (!solution.solved || solution.plan.step_count != s.step_count) {
        return false;
    }
    for (std::size_t i = 0; i < s.step_count; ++i) {
        if (solution.plan.steps[i].how != s.steps[i]) {
            return false;
        }
    }
    const irreducible_factorisation& f = solution.plan.factorisation;
    for (std::size_t i = 0; i < f.count; ++i) {
        if (f.factors[i].multiplicity > 1 && !s.power) {
            return false;
        }
    }
    for (std::size_t k = 0; k < solution.solutions.solution_count; ++k) {
        const real_solution& x = solution.solutions.solutions[k];
        if (x.form == solution_form::approximated ||
            solution_denominator(solution.solutions, x) > largest_solution_denominator) {
            return false;
        }
    }
    return true;
}

// Whether p is one of the exercises before `index`, in any version.
bool appears_in(const sheet& result, std::size_t index, const polynomial& p) {
    for (std::size_t v = 0; v < result.version_count; ++v) {
        for (std::size_t i = 0; i < index; ++i) {
            if (same_polynomial(result.versions[v][i].equation, p)) {
                return true;
            }
        }
    }
    return false;
}

// The attempts at one draw of one version, and at the first version of an exercise.
constexpr int draws_per_version = 300;
constexpr int first_versions = 12;

// Exercise `index` of every version, of shape `s`: false when no sheet of these numbers can be
// found for it.
bool make_exercise(std::size_t shape_index, std::size_t index, random_stream& r,
                   const polynomial_factoriser& factoriser, exercise_solution& work, sheet& result) {
    const shape& s = shapes[shape_index];
    for (int first = 0; first < first_versions; ++first) {
        exercise_kind wanted;
        std::size_t v = 0;
        for (; v < result.version_count; ++v) {
            bool found = false;
            for (int attempt = 0; attempt < draws_per_version && !found; ++attempt) {
                const std::optional<polynomial> p = draw(s.build, r);
                // Repeats are first looked for among the exercises before this one in every
                // version, then among this one's versions so far.
                if (!p || !within_bounds(*p) || appears_in(result, index, *p)) {
                    continue;
                }
                bool repeated = false;
                for (std::size_t w = 0; w < v; ++w) {
                    repeated = repeated || same_polynomial(result.versions[w][index].equation, *p);
                }
                if (repeated) {
                    continue;
                }
                solve_exercise(*p, factoriser, work);
                if (!solution_fits(work, s)) {
                    continue;
                }
                const exercise_kind kind = kind_of(*p, work);
                if (v > 0 && !(kind == wanted)) {
                    continue;
                }
                wanted = kind;
                sheet_exercise& e = result.versions[v][index];
                e.equation = *p;
                e.step_count = s.step_count;
                std::copy(s.steps.begin(), s.steps.begin() + static_cast<std::ptrdiff_t>(s.step_count),
                          e.steps.begin());
                e.shape = static_cast<std::uint16_t>(shape_index);
                found = true;
            }
            if (!found) {
                break;
            }
        }
        if (v == result.version_count) {
            return true;
        }
        for (std::size_t w = 0; w < v; ++w) {
            result.versions[w][index] = sheet_exercise{};
        }
    }
    return false;
}

} // namespace

void solve_exercise(const polynomial& p, const polynomial_factoriser& factoriser, exercise_solution& solution,
                    bool with_set) {
    explain_factorisation(p, factoriser, solution.plan);
    solution.solved = false;
    solution.set_found = false;
    if (solution.plan.complete) {
        // An exercise's numbers are a student's: the small capacity holds them (needs_room, were
        // it ever met, leaves the exercise unsolved, and the sheet draws another).
        solve_in_order(solution.plan.factorisation, solution.solutions);
        solution.solved = solution.solutions.status == solving::done;
    }
    if (with_set && solution.solved) {
        study_solved(solution.plan.factorisation, solution.solutions, comparison::equal, solution.set);
        solution.set_found = solution.set.status == study_status::done;
    }
}

// The groups left out of the textbook's mix: the fattorizzazione completa (its exercises need
// the factoriser, and no textbook method), the completamento del quadrato (an artifice a sheet
// asks for by name) and the somma di quadrati on its own (the note comes within the mix, in
// x^4 - 16 and in the raccoglimento parziale's (2x + 3)(x^2 + 4)).
constexpr method_set outside_the_mix =
    method_bit(method::complete) | method_bit(method::completing_square) | method_bit(method::sum_of_squares);

void make_sheet(const sheet_request& request, const polynomial_factoriser& factoriser, exercise_solution& work,
                sheet& result) {
    result.status = sheet_status::done;
    result.seed = request.seed;
    result.exercise_count = std::clamp<std::size_t>(request.exercise_count, 1, most_exercises);
    result.version_count = std::clamp<std::size_t>(request.version_count, 1, most_versions);
    random_stream r{request.seed};

    // The shapes the sheet may use, by the method they teach, in the textbook's order.
    std::array<std::uint8_t, shapes.size()> eligible{};
    std::size_t eligible_count = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const bool wanted = request.methods == 0 ? (method_bit(shapes[i].group) & outside_the_mix) == 0
                                                 : (method_bit(shapes[i].group) & request.methods) != 0;
        // The fattorizzazione completa and the equazione trinomia (an irreducible factor that
        // only the factoriser tells) need the factoriser.
        const bool needs_factoriser =
            shapes[i].group == method::complete || shapes[i].group == method::trinomial_equation;
        const bool can_solve = !needs_factoriser || factoriser.factor != nullptr || factoriser.open != nullptr;
        if (wanted && can_solve) {
            eligible[eligible_count++] = static_cast<std::uint8_t>(i);
        }
    }
    if (eligible_count == 0) {
        result.status = sheet_status::too_few;
        return;
    }
    // The groups (one per method taught) share the exercises as evenly as they can, the ones
    // left over going to groups drawn at random; within a group its shapes take turns, from
    // a place drawn at random.
    std::array<std::uint8_t, shapes.size()> group_start{};
    std::size_t group_count = 0;
    for (std::size_t i = 0; i < eligible_count; ++i) {
        if (i == 0 || shapes[eligible[i]].group != shapes[eligible[i - 1]].group) {
            group_start[group_count++] = static_cast<std::uint8_t>(i);
        }
    }
    std::array<std::size_t, shapes.size()> per_group{};
    for (std::size_t g = 0; g < group_count; ++g) {
        per_group[g] = result.exercise_count / group_count;
    }
    std::size_t left = result.exercise_count % group_count;
    while (left > 0) {
        const auto g = static_cast<std::size_t>(random_between(r, 0, static_cast<std::int64_t>(group_count) - 1));
        if (per_group[g] == result.exercise_count / group_count) {
            ++per_group[g];
            --left;
        }
    }
    std::size_t index = 0;
    for (std::size_t g = 0; g < group_count; ++g) {
        const std::size_t start = group_start[g];
        const std::size_t end = g + 1 < group_count ? group_start[g + 1] : eligible_count;
        const std::size_t size = end - start;
        const auto offset = static_cast<std::size_t>(random_between(r, 0, static_cast<std::int64_t>(size) - 1));
        // Each exercise of the group takes the next shape; a shape that cannot give one more
        // passes its turn to the next.
        std::size_t turn = 0;
        for (std::size_t k = 0; k < per_group[g]; ++k) {
            bool made = false;
            for (std::size_t tries = 0; tries < size && !made; ++tries) {
                const std::size_t pick = start + (offset + turn++) % size;
                made = make_exercise(eligible[pick], index, r, factoriser, work, result);
            }
            // A group out of exercises of its own (few numbers of its shapes, many versions)
            // hands its turn to the others, the first in order that can give one.
            for (std::size_t other = 0; other < eligible_count && !made; ++other) {
                made = make_exercise(eligible[(end + other) % eligible_count], index, r, factoriser, work, result);
            }
            if (!made) {
                result.status = sheet_status::too_few;
                return;
            }
            ++index;
        }
    }
    // From the easier to the harder: by the shape's place in the textbook's order, the same
    // in every version.
    std::array<std::uint8_t, most_exercises> order{};
    std::iota(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(result.exercise_count), 0);
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(result.exercise_count),
                     [&result](std::uint8_t a, std::uint8_t b) {
                         return result.versions[0][a].shape < result.versions[0][b].shape;
                     });
    for (std::size_t v = 0; v < result.version_count; ++v) {
        std::array<sheet_exercise, most_exercises> sorted{};
        for (std::size_t i = 0; i < result.exercise_count; ++i) {
            sorted[i] = result.versions[v][order[i]];
        }
        result.versions[v] = sorted;
    }
}

exercise_method_list methods_of(const sheet_exercise& exercise) {
    exercise_method_list list;
    for (std::size_t i = 0; i < exercise.step_count; ++i) {
        for (std::size_t n = 0; n < exercise_method_names.size(); ++n) {
            if ((exercise_method_names[n].methods & method_bit(exercise.steps[i])) == 0) {
                continue;
            }
            const auto name = static_cast<std::uint8_t>(n);
            if (std::find(list.names.begin(), list.names.begin() + static_cast<std::ptrdiff_t>(list.count), name) ==
                list.names.begin() + static_cast<std::ptrdiff_t>(list.count)) {
                list.names[list.count++] = name;
            }
        }
    }
    return list;
}

} // namespace scomponi
