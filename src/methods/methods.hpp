// The textbook's methods of factoring, each a pure function that recognises a polynomial and
// returns its factors with what the step shows, as the data that the solution is written from:
// no text here.
//
// Every method but the raccoglimento totale takes what the plan hands it: a polynomial of degree
// 2 or more, primitive, with a positive leading coefficient and a constant term other than 0
// (the raccoglimento totale has taken out the content and the power of x). Each returns false,
// and leaves the step as it was, when it does not apply or does not split the polynomial
// (Ruffini's rule then keeps its search, which the fattorizzazione completa shows). The
// factors it returns have integer coefficients, are primitive with a positive leading
// coefficient, and their product is exactly the polynomial: by Gauss's lemma every factor of a
// primitive polynomial is primitive, and by Mignotte's bound (see `polynomial`) every factor of
// a polynomial with 32-bit coefficients has coefficients below 2^51, so they fit 64 bits; every
// product formed on the way is computed in 128 bits and checked.
//
// Choices where the textbook leaves it open:
// - A binomial is a x^n + c; the difference of squares needs n even, a and -c squares; the sum
//   and the difference of cubes n a multiple of 3, a and |c| cubes. x^6 - 1 is first a
//   difference of squares, (x^3 - 1)(x^3 + 1), as the order of the methods has it. A binomial
//   that is none of these (x^5 - 32, x^4 + 4) goes to Ruffini's rule.
// - A trinomial is a x^2k + b x^k + c (k >= 1): the quadrato di binomio, then for a = 1 the
//   trinomio notevole (integer zeros in t = x^k), then for a != 1 the trinomio di secondo grado
//   (rational zeros in t = x^k, by its discriminant): 4x^4 - 5x^2 + 1 through t = x^2 as
//   x^4 - 5x^2 + 4 is. A monic quadratic with integer zeros is thus a trinomio notevole, and a
//   quadratic that no method splits has no rational zero: it goes to the note on its
//   discriminant, never to Ruffini's rule. A trinomial of another shape (x^3 - 7x + 6) goes to
//   Ruffini's rule.
// - Four terms: the cubo di binomio (a x^3k + b x^2k + c x^k + d), then the raccoglimento
//   parziale of the first two terms and the last two (the other groupings of four terms split
//   nothing that this one does not: see split_by_grouping).
// - Ruffini's rule tries the candidates as --rational lists them: the integers, each divisor d
//   of the constant term then -d, then the fractions (see fraction_candidates).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "core/run_state.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "methods/stored_integer.hpp"
#include "rational/fractions.hpp"
#include "roots/radicals.hpp"

namespace scomponi {

enum class method : std::uint8_t {
    common_factor,         // raccoglimento totale
    difference_of_squares, // differenza di quadrati: A^2 - B^2 = (A - B)(A + B)
    sum_of_cubes,          // somma di cubi: A^3 + B^3 = (A + B)(A^2 - AB + B^2)
    difference_of_cubes,   // differenza di cubi: A^3 - B^3 = (A - B)(A^2 + AB + B^2)
    square_of_binomial,    // quadrato di binomio: A^2 + 2AB + B^2 = (A + B)^2
    sum_product_trinomial, // trinomio notevole: t^2 + s t + p = (t + m)(t + n), m + n = s, mn = p
    quadratic_trinomial,   // trinomio di secondo grado: a t^2 + b t + c by its discriminant
    cube_of_binomial,      // cubo di binomio: A^3 + 3A^2B + 3AB^2 + B^3 = (A + B)^3
    grouping,              // raccoglimento parziale
    ruffini,               // regola di Ruffini
    irreducible_quadratic, // a quadratic without rational zeros: irreducible over the integers
    complete,              // fattorizzazione completa, by the factoriser (FLINT)
    // The equations that an exercise book solves by a root, each a note on an irreducible
    // factor (its own factorisation), and the squares it completes or recognises:
    sum_of_squares,       // somma di quadrati: a x^2 + c, c > 0, does not factor and has no real zero
    pure_equation,        // equazione pura: a x^2 - c = 0, x^2 = c / a, x = ±√(c / a)
    binomial_equation,    // equazione binomia: a x^n + c = 0 (n >= 3), x^n = -c / a, x = ⁿ√(-c / a)
    biquadratic_equation, // equazione biquadratica: a x^4 + b x^2 + c = 0 through t = x^2
    trinomial_equation,   // equazione trinomia: a x^2n + b x^n + c = 0 through t = x^n, n >= 3
    completing_square,    // completamento del quadrato: A^2 + B^2 = (A + B)^2 - 2AB, a difference of squares
    square_of_trinomial,  // quadrato di trinomio: A^2 + B^2 + C^2 + 2AB + 2AC + 2BC = (A + B + C)^2
};

// N places for a T, of which only those made are written: a table whose unused places are
// never touched, so that a fresh process touches the pages of the entries in use and no
// others (each fresh page costs a page fault). The places past the table's count are not made
// and are not read.
template <typename T, std::size_t N> class slot_table {
public:
    slot_table() {} // no entry made
    // The entry at i, default-initialised (its members' initialisers, nothing more).
    T& make(std::size_t i) {
        std::uninitialized_default_construct_n(&slots_[i].made, 1);
        return slots_[i].made;
    }
    T& set(std::size_t i, const T& value) { return *std::construct_at(&slots_[i].made, value); }
    T& operator[](std::size_t i) { return slots_[i].made; }
    const T& operator[](std::size_t i) const { return slots_[i].made; }

private:
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    union slot {
        slot() {} // the entry is not made here
        T made;
    };
    std::array<slot, N> slots_;
};

// coefficient x^power.
struct monomial {
    std::int64_t coefficient = 0;
    std::int32_t power = 0;
};

// A factor of a step has degree 1 or more. Only the fattorizzazione completa returns more than
// three (of a factor without rational zeros, so of degree 2 or more each: at most 19 / 2).
constexpr std::size_t max_step_factors = max_degree / 2;

struct power_of_factor {
    polynomial base; // primitive, positive leading coefficient, degree 1 or more
    std::int32_t exponent = 1;
};

// constant times the product of the bases to their exponents.
struct factor_list {
    std::int64_t constant = 1; // other than 1 only in the raccoglimento totale
    std::size_t count = 0;
    slot_table<power_of_factor, max_step_factors> entries; // the first `count` made
};

// raccoglimento totale: p = content x^x_power rest.
struct common_factor_details {
    std::int64_t content = 1; // the gcd of the coefficients, with the sign of the leading one
    std::int32_t x_power = 0; // the lowest power of x
};

// The two monomials of a product notable: the difference of squares and of cubes are A^2 - B^2
// and A^3 - B^3, the sum of cubes A^3 + B^3, each with B > 0; the square and the cube of a
// binomial (A + B)^2 and (A + B)^3, with B of either sign ((x - 3)^2: B = -3). A = a x^k, a > 0;
// B is a constant (the polynomial's constant term is not 0).
struct binomial_terms {
    monomial a;
    monomial b;
};

// A trinomial a t^2 + b t + c in t = x^power (power 1: in x itself).
struct trinomial_details {
    std::int32_t power = 1;
    std::int64_t a = 0, b = 0, c = 0;
    stored_integer discriminant;     // b^2 - 4ac, exact (it can pass 64 bits)
    std::int64_t root = 0;           // its square root, when it is a square
    std::array<fraction, 2> zeros{}; // in t, reduced, denominators > 0: (-b - root) / 2a, then (-b + root) / 2a
    // The trinomio notevole's m and n: m + n = b, mn = c (the zeros negated).
    std::array<std::int64_t, 2> addends{};
    // The formula risolutiva of the trinomio di secondo grado and of the note on an
    // irreducible quadratic: for an even b the reduced one, with quarter = Δ/4 = (b/2)^2 - ac.
    bool reduced = false;
    stored_integer quarter;
    // The note's zeros for a positive discriminant, simplified as the solutions are:
    // (minus_b +- outside sqrt(radicand)) / denominator, radicand square-free and above 1,
    // the gcd of minus_b, outside and denominator taken out; outside 0 when they could not be
    // found (a discriminant past what the square part splits).
    std::int64_t minus_b = 0;
    std::int64_t outside = 0;
    int128 radicand = 0;
    std::int64_t denominator = 1;
};

// The equations solved by a root: x^power = value (the binomia and the pura), with its real
// solutions `root` (exact: false when they could not be made, and are then approximated);
// through t = x^power (the biquadratica and the trinomia) the trinomial's details give a, b,
// c, the formula and t's zeros (minus_b ± outside √radicand) / denominator, and t_signs the
// sign of each, the lesser first (its real solutions are ±ⁿ√t for an even power and t > 0,
// ⁿ√t for an odd one).
struct equation_details {
    std::int32_t power = 2;
    fraction value{1, 1};
    nth_root root{};
    bool exact = false;
    std::array<std::int32_t, 2> t_signs{};
};

// The completamento del quadrato of a x^4 + b x^2 + c with a = α^2 and c = γ^2 (γ of either
// sign): (α x^2 + γ)^2 - (δ x)^2, δ^2 = 2αγ - b > 0. The quadrato di trinomio: its three
// monomials, the highest power first, their sum squared is the polynomial.
struct square_details {
    std::int64_t alpha = 0, gamma = 0, delta = 0;
    std::array<monomial, 3> terms{};
};

// raccoglimento parziale: p = gathered[0] common + gathered[1] common = (gathered[0] +
// gathered[1]) common, each group gathered[g] common.
struct grouping_details {
    std::array<polynomial, 2> groups{}; // the first two terms of p, then the last two
    std::array<monomial, 2> gathered{}; // the factor gathered from each (the first positive)
    polynomial common;                  // the binomial left in both
};

// A remainder of Ruffini's rule, P(candidate), as a reduced fraction (denominator 1 for an
// integer candidate). It passes 64 bits for a large candidate: a constant of up to 2^34 raised
// to the 19th power.
struct remainder_value {
    stored_integer numerator;
    stored_integer denominator; // positive
};

struct tried_candidate {
    fraction candidate; // denominator 1 for the integers
    remainder_value remainder;
};

// The candidates listed, the first ones tried with their remainders, and the zero. The list
// itself, which can hold millions of fractions, is kept as the lists that make it: the divisors
// of the constant, and, for a list of fractions short enough to be written out, those of the
// leading coefficient with the primes that say which pairs are in lowest terms (see
// search_lists, where the plan keeps them).
constexpr std::size_t most_remainders_kept = 20;

// The longest list of fractions whose lists a search keeps: no writer writes out a longer one.
constexpr std::uint64_t longest_kept_fraction_list = 10000;

struct zero_search {
    std::int64_t constant = 0; // the integer candidates are its divisors, both signs
    std::int64_t leading = 0;  // the fractions' denominators are its divisors
    std::uint64_t integer_candidates = 0;
    std::uint64_t fraction_candidates = 0; // fraction_candidates::count
    std::uint64_t tried_count = 0;         // up to the zero; every candidate when none is a zero
    bool found = false;
    fraction zero{};
    // The first candidates tried, in order, with their remainders: min(tried_count, 20), the
    // first `kept` made.
    std::size_t kept = 0;
    slot_table<tried_candidate, most_remainders_kept> tried;
    // Where its lists are kept, when the plan keeps them (search_lists): from the word
    // `lists_at`, the `numerator_count` divisors of the constant (two words each when `wide`),
    // then, with `fractions_kept` (0 < fraction_candidates <= longest_kept_fraction_list), the
    // `denominator_count` divisors of the leading coefficient; from `primes_at` the sets of
    // primes of the former, then of the latter.
    std::size_t lists_at = 0;
    std::size_t numerator_count = 0;
    bool wide = false;
    std::size_t denominator_count = 0;
    bool fractions_kept = false;
    std::size_t primes_at = 0;
};

// Ruffini's table as --ruffini draws it: the dividend's coefficients a_k, the products
// m_k = zero b_(k-1) (from k = 1) and the sums b_k = a_k + m_k, the last of which is the
// remainder, 0; the others are the quotient's coefficients.
struct ruffini_table {
    fraction zero{};
    polynomial dividend;
    std::array<std::int64_t, max_degree + 1> products{}; // entries 1 to dividend.degree
    std::array<std::int64_t, max_degree + 1> sums{};     // entries 0 to dividend.degree
};

// One division of the check of the fattorizzazione completa: the dividend (the polynomial,
// then each quotient) divided by factors.entries[factor].base.
struct checking_division {
    std::size_t factor = 0;
    polynomial quotient;
    bool remainder_zero = false;
};

struct complete_details {
    factoring status = factoring::unavailable;
    bool irreducible = false; // done, and the polynomial is its only factor
    // p divided by each factor in turn, with its multiplicity, but the last: the last quotient
    // is the last factor. At most max_step_factors - 1 divisions (each factor of degree 2+),
    // the first `division_count` made.
    std::size_t division_count = 0;
    slot_table<checking_division, max_step_factors - 1> divisions;
};

// About 9 KB, of which a step writes what its method sets and its members' initialisers: the
// tables that most steps fill only in part (the factors, the divisions, the remainders) are
// written only as far as they are filled, and come after the rest.
struct step {
    method how = method::common_factor;
    // The differenza di quadrati of the equation as written, A^2 - B^2 with A and B the
    // explanation's given ones: its factors A - B and A + B as they come, maybe with a content.
    bool as_written = false;
    polynomial from; // "da": the polynomial that the step splits
    // What the step shows: the member of its method (the search also for the complete one,
    // whose polynomial has no rational zero among the candidates).
    common_factor_details common;
    binomial_terms binomial;     // the products notable
    trinomial_details trinomial; // square_of_binomial: its a, b, c; the trinomials; irreducible_quadratic
    grouping_details grouping;
    equation_details equation; // the equations solved by a root (with `trinomial` through t)
    square_details square;     // completing_square, square_of_trinomial
    ruffini_table table;       // ruffini
    factor_list factors;       // their product is exactly `from`; `from` alone when it is not split
    complete_details complete; // complete
    zero_search search;        // ruffini and complete
};

// The methods. Each fills `s` (how, from, factors and its details) and returns true when it
// splits p; the raccoglimento totale when something is taken out (the content is not 1 or x
// divides p) and something is left (p is not a monomial, c x^k, which is its own
// factorisation: 6x^3 - 2x^2 = 2x^2(3x - 1), but 3x^5 has no step).
bool collect_common_factor(const polynomial& p, step& s);
bool split_difference_of_squares(const polynomial& p, step& s);
bool split_sum_of_cubes(const polynomial& p, step& s);
bool split_difference_of_cubes(const polynomial& p, step& s);
bool split_square_of_binomial(const polynomial& p, step& s);
bool split_sum_product_trinomial(const polynomial& p, step& s);
bool split_quadratic_trinomial(const polynomial& p, step& s);
bool split_cube_of_binomial(const polynomial& p, step& s);
bool split_by_grouping(const polynomial& p, step& s);
// Ruffini's rule on p of degree 2 or more: true with the zero's factor (q x - p) and the rest
// when a candidate is a zero; false with the search in s.search (every candidate tried)
// otherwise. `fractions` is the room of the candidates' lists (some 50 KB, too large for the
// stack under the search's own tables), which the caller keeps with its other large tables.
bool split_by_ruffini(const polynomial& p, step& s, fraction_candidates& fractions);
// A quadratic without rational zeros: the step that says so, with its discriminant and its
// formula; a x^2 + c is the somma di quadrati (c > 0) or the equazione pura (c < 0).
void note_irreducible_quadratic(const polynomial& p, step& s);
// The completamento del quadrato of a x^4 + b x^2 + c (b may be 0): a, c squares and 2αγ - b
// a square for γ = √c or -√c, the first that is.
bool split_by_completing_square(const polynomial& p, step& s);
// The quadrato di trinomio: p the square of a polynomial of three terms (four to six terms).
bool split_square_of_trinomial(const polynomial& p, step& s);
// The equazione binomia of a x^n + c, n >= 3, when it is irreducible (Capelli's theorem:
// -c/a is no p-th power for a prime p dividing n, nor -4 times a fourth power when 4 divides
// n): the note with its real solutions.
bool note_binomial_equation(const polynomial& p, step& s);
// The equazione biquadratica of an irreducible a x^4 + b x^2 + c whose t = x^2 is irrational
// or not real (no school method splits it, and it is no completamento del quadrato), and the
// equazione trinomia of a x^2n + b x^n + c, n >= 3, that the fattorizzazione completa has
// found irreducible (`irreducible`): the note through t.
bool note_trinomial_equation(const polynomial& p, step& s, bool irreducible);
// The factoriser's irreducible factors of p, which has no rational zero (so each factor has
// degree 2 or more), with the divisions that check them; p alone when it is irreducible, when
// the run has no factoriser (an empty `factoriser`: status unavailable) or it ran out of memory,
// and when p has more factors than a step holds (which only a p with rational zeros can have).
// s.search is left as it is.
void split_completely(const polynomial& p, const polynomial_factoriser& factoriser, step& s);
// Whether p, without rational zeros, is irreducible by its degree alone: a quadratic or a
// cubic, whose factor would be of degree 1, a rational zero. split_completely then calls no
// factoriser: from degree 4 only a factoriser knows.
inline bool irreducible_by_degree(const polynomial& p) {
    return p.degree <= 3;
}

} // namespace scomponi
