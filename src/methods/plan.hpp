// The teacher's plan: the textbook's methods applied in order to each factor not yet
// irreducible, until every factor is, as the steps of the solution and its final
// factorisation over the integers.
//
// The order, for each factor:
// 1. the raccoglimento totale, once, on the whole polynomial (every factor that follows is
//    primitive, with a positive leading coefficient and a constant term other than 0); a
//    monomial, c x^k, has no step at all: its factorisation is itself;
// 2. a factor of degree 1 is irreducible, with no step;
// 3. by the number of its terms, the first method that splits it: two terms, the difference of
//    squares, then the sum and the difference of cubes, then the completamento del quadrato;
//    three, the quadrato di binomio, then the trinomio notevole, then the trinomio di secondo
//    grado, then the completamento del quadrato; four, the cubo di binomio, then the
//    raccoglimento parziale, then the quadrato di trinomio; five and six, the quadrato di
//    trinomio (see methods.hpp);
// 4. a quadratic that none splits has no rational zero: the note on its discriminant (the
//    somma di quadrati and the equazione pura for a x^2 + c); an irreducible binomial is an
//    equazione binomia, an irreducible a x^4 + b x^2 + c an equazione biquadratica: their notes;
// 5. otherwise Ruffini's rule, when a candidate is a zero;
// 6. otherwise (degree 3 or more, no rational zero) the fattorizzazione completa; a trinomial
//    a x^2n + b x^n + c that it finds irreducible is the equazione trinomia, its note.
// Each factor that a step makes goes through the same order (x^4 - 1: a difference of squares,
// then x^2 - 1 one more), the first of them first: the steps and the final factors come in the
// order in which a textbook writes them, left to right. A factor equal to one already found is
// counted as a power of it, and split once.
#pragma once

#include <cstddef>

#include "core/run_state.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "methods/methods.hpp"

namespace scomponi {

// The steps of a polynomial of degree 19 at most. The raccoglimento totale comes once. Every
// other step that splits a factor raises by one or more the number of the factors counted
// with their multiplicities, which starts at 1 and ends at 19 at most: 18 such steps. The notes
// that do not split (an irreducible quadratic, a factor that the complete factorisation leaves
// whole) come once for each distinct final factor of degree 2 or more: 9 at most. A product
// given factor by factor has a raccoglimento totale on some of its g factors in place of the
// one, and 19 - g splits at most; a difference of squares as written, its step and the
// raccoglimenti of its two factors, then 17 splits: one more.
constexpr std::size_t max_steps = 1 + 18 + 9 + 1;

// The steps of one solution, each made (its members' initialisers, then set by its method)
// when the plan comes to it and never before: the 250 KB of the table are not written whole,
// so that a fresh process touches the pages of the steps it makes and no others. Entries
// from `explanation::step_count` on are not made and are not read.
using step_table = slot_table<step, max_steps>;

// The searches of Ruffini's rule in one solution. Each is on a factor of degree 3 or more
// (a quadratic has its note, a linear factor nothing). One that finds a zero splits off a
// factor of degree 1, and leaves one of degree 2 or more; one that finds none is followed by
// the fattorizzazione completa, whose factors are final, of a factor of degree 3 or more. With
// L searches of the first kind and F of the second, the final factors' degrees, 19 at most,
// add up to L + 3F at least, and to L + 2 when F = 0: L + F <= 17.
constexpr std::size_t max_searches = max_degree - 2;

// The candidate lists of the searches of one solution, one after the other, as each search
// made them: the divisors of each constant, then of each leading coefficient whose fractions
// are kept (zero_search), each divisor in one 32-bit word, or in two (the high half first) for
// a constant past 2^32; and the sets of primes (fraction_candidates) of the divisors whose
// fractions are kept. A search keeps at most 3 max_divisors words and 2 max_divisors sets. Only
// the entries in use are written, so a fresh process touches the pages of the lists it keeps
// and no others.
struct search_lists {
    std::array<std::uint32_t, max_searches * 3 * max_divisors> words;
    std::array<std::uint16_t, max_searches * 2 * max_divisors> primes;
};

// The equation as the student wrote it when it is a product = 0: the constant times each
// factor to its exponent, in the order written; each factor of degree 1 or more, with integer
// coefficients (not necessarily primitive), their degrees with the exponents adding up to 19
// at most.
struct given_product {
    std::int64_t constant = 1;
    std::size_t count = 0;
    std::array<power_of_factor, max_degree> factors{};
    // Not a product but a difference of two squares A^2 - B^2 as written: A is factors[0].base,
    // B factors[1].base (the constant 1, the exponents 2).
    bool squares = false;
};

// About 950 KB (each step keeps its 20 remainders, its table and its checking divisions, and
// the searches their lists), of which a run touches what it uses: held where the caller keeps
// its large tables, as the dialogue keeps its candidate lists.
struct explanation {
    polynomial equation; // the polynomial given
    // Whether the equation was given as a product = 0, `given`: then each factor is factored
    // on its own (a raccoglimento totale on a factor whose coefficients have one), the
    // product never developed.
    bool product_given = false;
    given_product given;
    // Whether it was given as A^2 - B^2 (`given`, with `squares`): the first step is that
    // differenza di quadrati as written, (A - B)(A + B), then each of the two factored as a
    // product's factors are.
    bool squares_given = false;
    std::size_t step_count = 0;
    // False when a factor of degree 3 or more without rational zeros was left whole because
    // the build has no factoriser (or it ran out of memory): that factor is in
    // `factorisation` as it is, and the step of its fattorizzazione completa says why.
    bool complete = true;
    // Whether the plan keeps the searches' lists, which the text writes out (the JSON writes
    // only their counts): set by the caller.
    bool keep_lists = true;
    // The lists of every search, kept for the writers when asked: the words and the sets in use.
    std::size_t words_used = 0;
    std::size_t primes_used = 0;
    // The factorisation into irreducible factors over the integers: the content, then the
    // factors in the order the steps found them, each primitive with a positive leading
    // coefficient and its multiplicity. Up to order, what factor_over_integers gives.
    irreducible_factorisation factorisation;
    // The members above are set by every solution, on the first pages; the tables below are
    // written only as far as a solution fills them.
    step_table steps;
    // The room of Ruffini's candidate lists, made anew by each search (entry 0).
    slot_table<fraction_candidates, 1> fractions;
    search_lists lists;
};

// The solution of p (degree 1 to 19, leading coefficient not 0, coefficients of 32 bits, or
// any whose factors all have 64-bit coefficients) as the textbook writes it. `factoriser` is
// the run's, opened before it starts (open_polynomial_factoriser), or opened here through its
// `open` when a factor first needs it; an empty one leaves a factor that only it could split
// whole. With `given` (p is its product), each of its factors is factored on its own, in order.
void explain_factorisation(const polynomial& p, const polynomial_factoriser& factoriser, explanation& result,
                           const given_product* given = nullptr);

} // namespace scomponi
