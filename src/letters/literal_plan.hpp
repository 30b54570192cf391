// The teacher's plan for a polynomial in several letters: the textbook's methods, with
// monomials for A and B, applied in order to each factor not yet irreducible, as the steps of
// the solution and its final factorisation. The order, for each factor:
// 1. the raccoglimento totale, once, on the whole polynomial: the gcd of the coefficients with
//    the sign of the first term, and each letter at its lowest power;
// 2. by the number of terms: two, the differenza di quadrati, the somma and the differenza di
//    cubi, the completamento del quadrato; three, the quadrato di binomio, the trinomio notevole
//    and the trinomio di secondo grado (a P^2 + b P Q + c Q^2, P and Q monomials: in P with Q as
//    the parameter), the completamento del quadrato; four, the cubo di binomio, the
//    raccoglimento parziale (two groups of two, then a group of three that is a square and one
//    term that is one: a square minus a square); six, the quadrato di trinomio, then the
//    raccoglimento parziale (three groups of two, two of three, then two groups of three that
//    are a square minus a square);
// 3. Ruffini's rule in one letter, the others as parameters: the candidates are plus and minus
//    a divisor of the constant term's coefficient times a monomial that divides it;
// 4. otherwise the factor is irreducible when its degree shows it (of degree 1 in a letter
//    whose coefficient is a monomial; a P^2 + b P Q + c Q^2 in a letter P with Q free of it and
//    b^2 - 4ac no square), or left to the fattorizzazione completa.
// Every factor is primitive with a positive first coefficient. Nothing here writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "letters/literal.hpp"
#include "methods/methods.hpp"

namespace scomponi {

// The terms of every polynomial of a solution, kept once in its pool.
constexpr std::size_t literal_pool_terms = 8192;
constexpr std::size_t most_literal_steps = 48;
constexpr std::size_t most_literal_step_factors = 8;
constexpr std::size_t most_literal_factors = 32;

struct literal_span {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
};

struct literal_factor_power {
    literal_span base;
    std::int32_t exponent = 1;
};

struct literal_step {
    method how = method::common_factor;
    literal_span from; // "da"
    // The raccoglimento totale: the monomial taken out. The products notable: A and B (B with
    // its sign for the squares and cubes of binomials), the completamento's D (A^2 + 2AC + C^2 -
    // D^2, with C in `b`); the quadrato di trinomio's three.
    literal_term monomial;
    literal_term a, b, c;
    // The trinomials a P^2 + b P Q + c Q^2: P in `a`, Q in `b` (coefficient 1); the sum and the
    // product of the trinomio notevole, m and n; Δ and its root for the secondo grado.
    int128 ta = 0, tb = 0, tc = 0;
    literal_term sum, product, m, n;
    int128 discriminant = 0, root = 0;
    // The raccoglimento parziale: the groups, each with the monomial gathered from it, and the
    // polynomial left in all; three_and_one: groups[0] is the square of `common` and groups[1]
    // the term, a square minus a square.
    bool three_and_one = false;
    // Two groups of three, each a square: groups[0] = common^2, groups[1] = -(second)^2.
    bool three_and_three = false;
    literal_span second;
    std::size_t group_count = 0;
    std::array<literal_span, 3> groups{};
    std::array<literal_term, 3> gathered{};
    literal_span common;
    // Ruffini's rule: the letter, the zero (a monomial), the candidates tried, the quotient, and
    // its table in that letter: the dividend's coefficients from the highest power (polynomials
    // in the other letters), the products zero times the sum before (from the second) and the
    // sums, the last of which is the remainder, 0.
    std::size_t letter = 0;
    literal_term zero;
    std::uint32_t tried = 0;
    literal_span quotient;
    std::size_t table_size = 0; // the degree in the letter, plus 1
    std::array<literal_span, most_literal_degree + 1> coefficients{};
    std::array<literal_span, most_literal_degree + 1> products{};
    std::array<literal_span, most_literal_degree + 1> sums{};
    // The factors, their product exactly `from` times `constant`'s reciprocal: `from` =
    // constant * factors.
    int128 constant = 1;
    std::size_t factor_count = 0;
    std::array<literal_factor_power, most_literal_step_factors> factors{};
    // complete: whether the factoriser was there (false: the factor left whole).
    bool done = true;
};

enum class literal_outcome : unsigned char {
    factored,   // every factor irreducible
    incomplete, // a factor left whole: no school method splits it and no factoriser does
    limit,      // a product on the way past the limits: the factors so far, the rest whole
};

// About 330 KB, of which a run writes the steps it makes and the terms it keeps, and no
// more: the tables are not initialised, so that a fresh process touches only the pages it
// uses. Held where the caller keeps its large tables.
struct literal_solution {
    literal_solution() {}
    literal_letters letters;
    literal_span polynomial;
    std::size_t step_count = 0;
    union {
        std::array<literal_step, most_literal_steps> steps; // the first step_count made
    };
    // The factorisation: the monomial (coefficient and letters), then the factors.
    literal_term monomial;
    std::size_t factor_count = 0;
    std::array<literal_factor_power, most_literal_factors> factors{};
    literal_outcome outcome = literal_outcome::factored;
    std::size_t pool_used = 0;
    union {
        std::array<literal_term, literal_pool_terms> pool; // the first pool_used written
    };

    const literal_term* terms(literal_span s) const { return &pool[s.start]; }
};

literal_polynomial literal_of(const literal_solution& s, literal_span span);

// The complete factorisation of a primitive factor that no school method splits, by the
// factoriser, when the build has one: p = content times its factors to their exponents (at
// most most_literal_step_factors), and done; left_whole when it gives none; out_of_memory
// when it ran out of memory, which ends the solution ("memoria esaurita").
enum class literal_factoring : std::uint8_t { done, left_whole, out_of_memory };
using literal_factoriser = literal_factoring (*)(const literal_polynomial& p, std::size_t letters, int128& content,
                                                 literal_polynomial* factors, std::int32_t* exponents,
                                                 std::size_t& count);
// The build's factoriser in several letters (FLINT's, when it is built into the program), or
// null.
literal_factoriser built_in_literal_factoriser();

// The solution of p (two terms or more, or a monomial, in `letters`); false when there is no
// memory for the planner's tables or the factoriser ran out of it.
bool explain_literal(const literal_polynomial& p, const literal_letters& letters, literal_factoriser factoriser,
                     literal_solution& result);
// The same, with the factors the operand typed (literal_known_factors.hpp), when p is their
// product: the fattorizzazione completa through them where they give it, the same factors.
struct literal_typed_factors;
bool explain_literal(const literal_polynomial& p, const literal_letters& letters, literal_factoriser factoriser,
                     const literal_typed_factors* typed, literal_solution& result);

} // namespace scomponi
