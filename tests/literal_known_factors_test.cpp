// The fast paths of the plan in several letters against the slow ones they stand for: Ruffini's
// candidates read modulo a prime against their exact substitution, his quotient by the table
// against the division term by term, the fattorizzazione completa through the typed factors
// against the factoriser on the whole polynomial, and the reader's sums term by term against
// their terms collected at once.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "letters/literal.hpp"
#include "letters/literal_known_factors.hpp"
#include "letters/literal_modular.hpp"
#include "letters/literal_plan.hpp"
#include "letters/literal_synthetic.hpp"
#include "notation/notation.hpp"

namespace scomponi {
namespace {

// Exponents go by position and the places left out are zero, so term(2, {1, 1}) is 2ab and term(q,
// {}) is the constant q.
literal_term term(int128 c, std::array<std::uint8_t, most_literal_letters> e) {
    literal_term t;
    t.coefficient = c;
    t.exponents = e;
    return t;
}

// Sets the coefficient and one exponent only; the other letters rely on a fresh literal_term
// having zero exponents.
literal_term letter(std::size_t k, int128 c = 1) {
    literal_term t;
    t.coefficient = c;
    t.exponents[k] = 1;
    return t;
}

// The terms may be written in any order, since they are added first and sorted after. A term that
// cannot be added marks the test as failed but does not stop it.
literal_polynomial of(std::initializer_list<literal_term> terms) {
    literal_polynomial p;
    for (const literal_term& t : terms) {
        EXPECT_TRUE(add_term(p, t));
    }
    sort_terms(p);
    return p;
}

// A factor of a textbook's shape in `letters` letters: a binomial, a sum of letters, a sum of
// squares, ab + cd + q, a trinomial, a difference of squares.
literal_polynomial shaped(std::mt19937& rng, std::size_t letters) {
    auto pick = [&rng](int n) {
        return static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng));
    };
    const std::size_t u = pick(static_cast<int>(letters));
    // Drawn from one value fewer and stepped past u, so v always differs from u with a single
    // draw: with 3 letters and u = 1, the draws 0 and 1 become 0 and 2. This needs at least two
    // letters, as pick(0) would have no range to draw from.
    std::size_t v = pick(static_cast<int>(letters) - 1);
    v = v >= u ? v + 1 : v;
    // Unlike v, w may coincide with u or v; the shapes that use it have to deal with that
    // themselves.
    const std::size_t w = pick(static_cast<int>(letters));
    const int128 q = std::array<int128, 6>{1, -1, 2, -2, 3, -5}[pick(6)];
    literal_term uu = letter(u), vv = letter(v), uv;
    uu.exponents[u] = 2;
    vv.exponents[v] = 2;
    term_product(letter(u), letter(v), uv);
    // Built before the shape is chosen, so its draws are taken from rng whatever the switch picks.
    // Moving it into its case would change all the products that follow for a given seed.
    literal_polynomial all;
    for (std::size_t k = 0; k < letters; ++k) {
        add_term(all, pick(3) == 0 ? letter(k, 2) : letter(k));
    }
    sort_terms(all);
    switch (pick(7)) {
    case 0:
        return of({letter(u, 1 + static_cast<int>(pick(3))), letter(v, q)});
    case 1:
        return all;
    case 2:
        return of({uu, vv});
    case 3: {
        literal_term wv;
        term_product(letter(w), letter(v), wv);
        // With w equal to u the second product would be uv again, and with w equal to v it would
        // be a square; both fall back to uv + q.
        return w == u || w == v ? of({uv, term(q, {})}) : of({uv, wv, term(q, {})});
    }
    case 4:
        return of({uu, uv, vv});
    case 5:
        // u^2 - v^2 splits into (u - v)(u + v), so a typed factor is not always irreducible and
        // the code under test has to split it further.
        return of({uu, term(-1, vv.exponents)});
    default:
        return of({letter(u), letter(w == u ? v : w, q), term(q, {})});
    }
}

// One product in two forms: p multiplied out, typed as the list of its factors with their
// exponents. The numeric constant p starts from is not in typed, so the two agree only up to a
// number.
struct random_product {
    literal_polynomial p;
    literal_typed_factors typed;
};

// Multiplies two to four shaped factors, about one in four of them squared. It returns false when
// a power, a product or the typed list fails, or when p ends outside 2 to most_literal_terms
// terms; out is then half built, and the callers skip the round.
bool make_product(std::mt19937& rng, std::size_t letters, random_product& out) {
    out.p = literal_constant(std::array<int128, 4>{1, 2, -3, 6}[rng() % 4]);
    out.typed = literal_typed_factors{};
    const int factors = 2 + static_cast<int>(rng() % 3);
    for (int i = 0; i < factors; ++i) {
        const literal_polynomial f = shaped(rng, letters);
        const std::int32_t e = rng() % 4 == 0 ? 2 : 1;
        literal_polynomial power;
        // The order matters: a factor is recorded in typed only once its power has been multiplied
        // into p. The product is written over its own operand.
        if (!literal_power(f, e, power) || !literal_multiply(out.p, power, out.p) ||
            !add_typed_factor(out.typed, f, e)) {
            return false;
        }
    }
    return out.p.count >= 2 && out.p.count <= most_literal_terms;
}

// p at letter = value, exactly: each term's power of the letter replaced.
bool substituted(const literal_polynomial& p, std::size_t k, const literal_term& value, literal_polynomial& out) {
    // out is cleared before p is read, so the two must be different objects.
    out = literal_polynomial{};
    for (std::size_t i = 0; i < p.count; ++i) {
        literal_term t = p.terms[i];
        // The exponent is saved before it is cleared, as it counts the multiplications below. For
        // a = 2b^2, the term 3a^2b becomes 3b, then 6b^3, then 12b^5.
        const std::uint8_t e = t.exponents[k];
        t.exponents[k] = 0;
        for (std::uint8_t j = 0; j < e; ++j) {
            if (!term_product(t, value, t)) {
                return false;
            }
        }
        // Terms that cancel have to vanish here, because the caller takes a count of 0 as proof
        // that the value is zero. The result is left unsorted.
        if (!add_term(out, t)) {
            return false;
        }
    }
    return true;
}

TEST(LiteralModular, AValueNotZeroOnlyWhenTheSubstitutionIsNot) {
    std::mt19937 rng(20270104);
    std::size_t zeros = 0, others = 0;
    for (int round = 0; round < 300; ++round) {
        const std::size_t letters = 2 + static_cast<std::size_t>(round % 5);
        random_product r;
        if (!make_product(rng, letters, r)) {
            continue;
        }
        // A zero made on purpose in half of the rounds: (letter - zero) times the product.
        const std::size_t k = rng() % letters;
        // The candidate uses the letter after k, cyclically, so with two letters or more it never
        // contains the letter it replaces. With k = 0 it may be -3b^2, or a plain number when the
        // exponent drawn is 0.
        literal_term zero = term(std::array<int128, 4>{1, -1, 2, -3}[rng() % 4], {});
        zero.exponents[(k + 1) % letters] = static_cast<std::uint8_t>(rng() % 3);
        literal_polynomial p = r.p;
        if (round % 2 == 0) {
            literal_term minus = zero;
            minus.coefficient = -minus.coefficient;
            if (!literal_multiply(p, of({letter(k), minus}), p)) {
                continue;
            }
        }
        if (round % 5 == 4) { // powers past the tables of the points' powers
            literal_term high = term(1, {});
            // Exponents from 20 to 29 are added in two letters. Multiplying by a monomial keeps
            // the planted zero a zero.
            high.exponents[k] = static_cast<std::uint8_t>(20 + rng() % 10);
            high.exponents[(k + 1) % letters] = static_cast<std::uint8_t>(20 + rng() % 10);
            if (!literal_times_term(p, high, p)) {
                continue;
            }
        }
        modular_substitution reading(p, k);
        // The same read from the terms at every point, each divided by the letter's.
        const modular_terms read(p);
        modular_substitution from_whole(p, read, k);
        // The planted zero comes first, then three fixed guesses. In odd rounds nothing was
        // planted, so even the first is usually not a zero.
        for (const literal_term& candidate : {zero, letter((k + 1) % letters, -1), term(1, {}), term(-2, {})}) {
            literal_polynomial exact;
            // When the exact substitution overflows there is nothing to compare with, and only
            // this candidate is dropped.
            if (!substituted(p, k, candidate, exact)) {
                continue;
            }
            const bool is_zero = exact.count == 0;
            // Stricter than the method's name: a value that is zero modulo the prime but not
            // exactly would also fail here, so the test asks for agreement in both directions.
            EXPECT_EQ(reading.certainly_not_zero(candidate), !is_zero) << round;
            EXPECT_EQ(from_whole.certainly_not_zero(candidate), !is_zero) << round;
            (is_zero ? zeros : others) += 1;
        }
    }
    // Rounds and candidates can be skipped without a failure, so these floors make sure both
    // answers were really met often enough.
    EXPECT_GT(zeros, 100U);
    EXPECT_GT(others, 300U);
}

TEST(LiteralSynthetic, TheTableGivesTheQuotientOfTheDivisionTermByTerm) {
    std::mt19937 rng(20270106);
    std::size_t agreed = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        const std::size_t letters = 2 + static_cast<std::size_t>(round % 5);
        random_product r;
        if (!make_product(rng, letters, r)) {
            continue;
        }
        const std::size_t k = rng() % letters;
        literal_term zero = term(std::array<int128, 5>{1, -1, 2, -3, 7}[rng() % 5], {});
        zero.exponents[(k + 1) % letters] = static_cast<std::uint8_t>(rng() % 3);
        literal_term minus = zero;
        minus.coefficient = -minus.coefficient;
        const literal_polynomial divisor = of({letter(k), minus});
        literal_polynomial p = r.p;
        // In two rounds out of three p is made divisible by letter - zero. In the others the
        // multiplication is not reached and p stays as drawn, so both routes may refuse.
        if (round % 3 != 0 && !literal_multiply(p, divisor, p)) {
            continue;
        }
        literal_polynomial fast, slow;
        const bool by_table = synthetic_quotient(p, k, zero, fast);
        const bool by_terms = literal_divide(p, divisor, slow);
        // The check is one-sided. When the table gives a quotient, the division must give the same
        // one and multiplying back must restore p. When the table refuses although the division
        // succeeds, that is only counted.
        if (by_table) {
            ASSERT_TRUE(by_terms) << round;
            EXPECT_TRUE(literal_equal(fast, slow)) << round;
            literal_polynomial back;
            ASSERT_TRUE(literal_multiply(divisor, fast, back)) << round;
            EXPECT_TRUE(literal_equal(back, p)) << round;
            ++agreed;
        } else {
            refused += by_terms ? 1 : 0;
        }
    }
    EXPECT_GT(agreed, 150U);
    EXPECT_LT(refused, 10U); // only past its bounds
}

bool same(const literal_polynomial& a, const literal_polynomial& b) {
    return literal_equal(a, b);
}

TEST(LiteralKnownFactors, TheTypedFactorsGiveWhatTheFactoriserGives) {
    // The factoriser may be absent from a build; the comparison has no reference then, so the test
    // is skipped and does not fail.
    const literal_factoriser flint = built_in_literal_factoriser();
    if (flint == nullptr) {
        GTEST_SKIP() << "no factoriser in several letters in this build";
    }
    std::mt19937 rng(20270105);
    std::size_t compared = 0, divided = 0;
    for (int round = 0; round < 200; ++round) {
        const std::size_t letters = 2 + static_cast<std::size_t>(round % 5);
        random_product r;
        if (!make_product(rng, letters, r)) {
            continue;
        }
        // As the plan hands it on: primitive, no monomial factor, its first coefficient positive.
        const literal_term m = common_monomial(r.p);
        literal_polynomial q;
        // Dividing each term by the same monomial keeps their order, so q needs no sorting.
        for (std::size_t i = 0; i < r.p.count; ++i) {
            q.terms[q.count++] = term_quotient(r.p.terms[i], m);
        }
        // The whole product, and its quotient by its first typed factor: by the product as typed,
        // then by division.
        literal_polynomial part;
        literal_polynomial first;
        // The terms of the typed factors lie in one shared array, each factor being a run given by
        // start and count; this copies the first run into a polynomial of its own.
        for (std::size_t i = 0; i < r.typed.factors[0].count; ++i) {
            add_term(first, r.typed.terms[r.typed.factors[0].start + i]);
        }
        sort_terms(first);
        const bool divides = literal_divide(q, first, part) && part.count >= 2;
        // If the first factor does not divide q, or leaves a single term, q is simply taken twice.
        for (const literal_polynomial* given : {&q, divides ? &part : &q}) {
            literal_polynomial g = *given;
            const literal_term gm = common_monomial(g);
            // The quotient may have a common monomial of its own, so g is normalised again before
            // it is factored.
            for (std::size_t i = 0; i < g.count; ++i) {
                g.terms[i] = term_quotient(g.terms[i], gm);
            }
            std::array<literal_polynomial, most_literal_step_factors> ours, theirs;
            std::array<std::int32_t, most_literal_step_factors> our_exponents{}, their_exponents{};
            int128 our_content = 0, their_content = 0;
            std::size_t our_count = 0, their_count = 0;
            // For the quotient, r.typed still lists the factor already divided out, so the typed
            // factors may divide g fewer times than their exponents say. The result must be right
            // all the same.
            const bool known = factor_by_typed_factors(g, letters, r.typed, flint, our_content, ours.data(),
                                                       our_exponents.data(), our_count);
            const bool whole = flint(g, letters, their_content, theirs.data(), their_exponents.data(), their_count) ==
                               literal_factoring::done;
            ASSERT_TRUE(whole) << round;
            ASSERT_TRUE(known) << round;
            EXPECT_EQ(our_content, their_content) << round;
            ASSERT_EQ(our_count, their_count) << round;
            for (std::size_t i = 0; i < our_count; ++i) {
                // Compared index by index, so both routes must give the factors in the same order
                // and with the same signs, not just the same set.
                EXPECT_TRUE(same(ours[i], theirs[i])) << round << " factor " << i;
                EXPECT_EQ(our_exponents[i], their_exponents[i]) << round << " factor " << i;
            }
        }
        divided += divides ? 1 : 0;
        // And the whole plan: the same steps, the same factorisation.
        static literal_solution with, without;
        // The two calls differ only in the typed factors, given or null. Both results are static
        // and reused from round to round, so the comparison relies on explain_literal starting
        // them afresh.
        explain_literal(r.p, literal_letters{letters, {'a', 'b', 'c', 'd', 'e', 'f'}}, flint, &r.typed, with);
        explain_literal(r.p, literal_letters{letters, {'a', 'b', 'c', 'd', 'e', 'f'}}, flint, nullptr, without);
        // These counts are asserted, not merely expected, because the loops below index both
        // solutions by the counts of the first.
        ASSERT_EQ(with.step_count, without.step_count) << round;
        ASSERT_EQ(with.pool_used, without.pool_used) << round;
        for (std::size_t i = 0; i < with.pool_used; ++i) {
            EXPECT_EQ(with.pool[i].coefficient, without.pool[i].coefficient) << round;
            EXPECT_EQ(with.pool[i].exponents, without.pool[i].exponents) << round;
        }
        for (std::size_t s = 0; s < with.step_count; ++s) {
            EXPECT_EQ(with.steps[s].how, without.steps[s].how) << round;
            EXPECT_EQ(with.steps[s].constant, without.steps[s].constant) << round;
            EXPECT_EQ(with.steps[s].done, without.steps[s].done) << round;
        }
        ASSERT_EQ(with.factor_count, without.factor_count) << round;
        for (std::size_t f = 0; f < with.factor_count; ++f) {
            EXPECT_EQ(with.factors[f].exponent, without.factors[f].exponent) << round;
        }
        EXPECT_EQ(with.outcome, without.outcome) << round;
        ++compared;
    }
    EXPECT_GT(compared, 150U);
    EXPECT_GT(divided, 100U);
}

TEST(LiteralKnownFactors, CertificatesOnlyOnIrreducibles) {
    const literal_term a2 = term(1, {2}), b2 = term(1, {0, 2}), c2 = term(1, {0, 0, 2});
    const literal_term ab = term(1, {1, 1});
    struct row {
        literal_polynomial p;
        std::size_t letters;
        // False means only that no certificate is expected, not that the polynomial factors: a^2 +
        // ab + b^2 has discriminant 1 - 4 = -3 and no factors with rational coefficients.
        bool certified;
    };
    const std::array<row, 7> rows{{
        {of({letter(0), letter(1, -1)}), 2, true},               // a - b
        {of({ab, term(1, {0, 0, 1, 1}), term(1, {})}), 4, true}, // ab + cd + 1
        {of({a2, b2, c2}), 3, true},                             // a^2 + b^2 + c^2
        {of({a2, b2, term(-1, {})}), 2, true},                   // a^2 + b^2 - 1
        {of({a2, term(-1, {0, 2})}), 2, false},                  // a^2 - b^2
        {of({a2, term(2, {1, 1}), b2}), 2, false},               // (a + b)^2
        {of({a2, ab, b2}), 2, false},                            // rank 2 over C
    }};
    const literal_factoriser flint = built_in_literal_factoriser();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(certainly_irreducible(rows[i].p, rows[i].letters), rows[i].certified) << i;
        // A certificate is checked against the factoriser too, when there is one: a single factor
        // with exponent 1. Rows without a certificate prove nothing either way and are not sent.
        if (flint != nullptr && rows[i].certified) {
            std::array<literal_polynomial, most_literal_step_factors> found;
            std::array<std::int32_t, most_literal_step_factors> exponents{};
            int128 content = 0;
            std::size_t count = 0;
            ASSERT_EQ(flint(rows[i].p, rows[i].letters, content, found.data(), exponents.data(), count),
                      literal_factoring::done);
            EXPECT_EQ(count, 1U) << i;
            EXPECT_EQ(exponents[0], 1) << i;
        }
    }
}

TEST(LiteralKnownFactors, TheReaderHandsOnTheTypedProduct) {
    struct row {
        const char* text;
        // How many typed factors the reader should keep, a power counting once: (a + b + c)^4 is
        // one. Numbers and monomials do not count, so 2ab(a - b) gives one. A sum at the top level
        // gives none, even when it only adds 0.
        std::size_t factors;
    };
    const std::array<row, 7> rows{{
        {"(a + b + c)^4", 1},
        {"-3(a^2 + b^2)(a - b)^2 (ab + c)", 3},
        {"2ab(a - b)", 1},
        {"(b - a)/2 * (c + a)", 2},
        {"(a + b)^2 + c", 0},
        {"(a + b)(a - b) = 0", 2},
        {"(a + b)(a - b) + 0", 0},
    }};
    static literal_operand read;
    for (const row& r : rows) {
        parse_literal_operand(r.text, read);
        ASSERT_EQ(read.error, operand_error::none) << r.text;
        ASSERT_EQ(read.typed.count, r.factors) << r.text;
        // Their product divides the polynomial, with nothing left but a monomial.
        literal_polynomial rest = read.polynomial;
        for (std::size_t f = 0; f < read.typed.count; ++f) {
            literal_polynomial base;
            for (std::size_t i = 0; i < read.typed.factors[f].count; ++i) {
                add_term(base, read.typed.terms[read.typed.factors[f].start + i]);
            }
            sort_terms(base);
            // Each base is divided out as many times as its exponent says, so (a - b)^2 takes two
            // divisions; too high an exponent would make one of them fail.
            for (std::int32_t e = 0; e < read.typed.factors[f].exponent; ++e) {
                literal_polynomial quotient;
                ASSERT_TRUE(literal_divide(rest, base, quotient)) << r.text;
                rest = quotient;
            }
        }
        if (r.factors > 0) {
            EXPECT_EQ(rest.count, 1U) << r.text;
        }
    }
}

TEST(LiteralReader, ALongSumIsItsTermsCollected) {
    std::mt19937 rng(20270107);
    static literal_operand read;
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        std::string text;
        literal_polynomial expected;
        // Up to 180 terms over 3^4 = 81 possible monomials, so long sums are bound to hold like
        // terms, while the collected sum never has more than 81.
        const int terms = 1 + static_cast<int>(rng() % 180);
        for (int i = 0; i < terms; ++i) {
            literal_term t;
            t.coefficient = static_cast<int>(rng() % 7) - 3;
            if (t.coefficient == 0) {
                t.coefficient = 5;
            }
            // The sign is written as the separator and the coefficient by its size, so -3a^2b
            // followed by 5 reads "-3a^2b + 5". The first term gets a sign only when it is
            // negative.
            text += i == 0 ? (t.coefficient < 0 ? "-" : "") : (t.coefficient < 0 ? " - " : " + ");
            // std::to_string has no overload for 128-bit integers, hence the cast; the
            // coefficients are at most 5 in size.
            text += std::to_string(static_cast<long long>(t.coefficient < 0 ? -t.coefficient : t.coefficient));
            for (std::size_t k = 0; k < 4; ++k) {
                t.exponents[k] = static_cast<std::uint8_t>(rng() % 3);
                if (t.exponents[k] > 0) {
                    text += static_cast<char>('a' + k);
                    text += t.exponents[k] > 1 ? "^2" : "";
                }
            }
            ASSERT_TRUE(add_term(expected, t));
        }
        sort_terms(expected);
        parse_literal_operand(text, read);
        if (read.error != operand_error::none) {
            continue; // fewer than two letters left, or none
        }
        // The reader's letters are those left, in order: the expected terms through them.
        literal_polynomial renamed;
        for (std::size_t i = 0; i < expected.count; ++i) {
            literal_term t = expected.terms[i];
            literal_term u;
            u.coefficient = t.coefficient;
            // If b has cancelled and a, c are left, the exponents {2, 0, 1, 0} become {2, 1}.
            // Nothing is lost, since a letter that is gone has exponent 0 in the remaining terms.
            for (std::size_t j = 0; j < read.letters.count; ++j) {
                u.exponents[j] = t.exponents[static_cast<std::size_t>(read.letters.names[j] - 'a')];
            }
            add_term(renamed, u);
        }
        sort_terms(renamed);
        // Over the gcd of the coefficients with the denominator 1: the polynomial as collected.
        EXPECT_EQ(read.denominator, 1) << text;
        EXPECT_TRUE(literal_equal(read.polynomial, renamed)) << text;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

} // namespace
} // namespace scomponi
