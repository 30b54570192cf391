// The arithmetic of polynomials in several letters against a plain reference: the textbook's
// order compared letter by letter, like terms found by search, products term by term.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/exact.hpp"
#include "letters/literal.hpp"

namespace scomponi {
namespace {

// The order as the textbook states it: the higher total degree first, then the first letter
// with a different exponent, the higher first.
bool reference_before(const literal_term& a, const literal_term& b) {
    // Added as int because the total can pass what one exponent holds: six letters at 255 make
    // 1530.
    int da = 0;
    int db = 0;
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        da += a.exponents[k];
        db += b.exponents[k];
    }
    if (da != db) {
        return da > db;
    }
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        if (a.exponents[k] != b.exponents[k]) {
            return a.exponents[k] > b.exponents[k];
        }
    }
    // Equal exponents give false in both directions, as std::sort requires of its comparison.
    // Coefficients play no part in the order.
    return false;
}

// Like terms added by search, those that cancel dropped, the rest in the reference order.
std::vector<literal_term> normalised(const std::vector<literal_term>& terms) {
    std::vector<literal_term> out;
    for (const literal_term& t : terms) {
        auto same =
            std::find_if(out.begin(), out.end(), [&](const literal_term& u) { return u.exponents == t.exponents; });
        if (same == out.end()) {
            out.push_back(t);
        } else {
            same->coefficient += t.coefficient;
        }
    }
    // Zeros are removed only after all the terms are in, so a monomial that cancels midway can
    // still come back: 2, -2 and 3 leave 3.
    out.erase(std::remove_if(out.begin(), out.end(), [](const literal_term& t) { return t.coefficient == 0; }),
              out.end());
    std::sort(out.begin(), out.end(), reference_before);
    return out;
}

// Copies the terms just as given, neither sorting, merging nor checking the room. Callers must not
// pass more terms than a polynomial holds, and must normalise them first where the operation
// expects sorted terms.
literal_polynomial polynomial_of(const std::vector<literal_term>& terms) {
    literal_polynomial p;
    for (const literal_term& t : terms) {
        p.terms[p.count++] = t;
    }
    return p;
}

// A different count returns from this helper before the loop can index past expected, but the
// calling test goes on.
void expect_terms(const literal_polynomial& p, const std::vector<literal_term>& expected) {
    ASSERT_EQ(p.count, expected.size());
    for (std::size_t i = 0; i < p.count; ++i) {
        EXPECT_EQ(p.terms[i].coefficient, expected[i].coefficient) << i;
        EXPECT_EQ(p.terms[i].exponents, expected[i].exponents) << i;
    }
}

// A source of random terms that owns its generator. Each test makes one with a fixed seed, so its
// data do not depend on which tests ran before it.
class random_terms {
public:
    explicit random_terms(std::uint32_t seed) : rng_(seed) {}

    // Uniform from 0 to n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    literal_term term(int highest_exponent, int letters = 6) {
        literal_term t;
        // From -9 to 9 with 0 turned into 1, so no term starts out as zero.
        t.coefficient = below(19) - 9;
        if (t.coefficient == 0) {
            t.coefficient = 1;
        }
        // Letters from `letters` onwards keep exponent 0, which is how a test limits the number of
        // monomials.
        for (int k = 0; k < letters; ++k) {
            t.exponents[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(below(highest_exponent + 1));
        }
        return t;
    }

    // Up to `count` terms, their monomials distinct, in no order.
    std::vector<literal_term> distinct(std::size_t count, int highest_exponent, int letters = 6) {
        std::vector<literal_term> out;
        // The limit on tries ends the loop when the monomials run out. One letter with exponents
        // up to 3 has only 4 monomials, so a request for 12 stops after 240 tries with at most 4
        // terms. Callers therefore cannot count on the full number.
        for (std::size_t tries = 0; out.size() < count && tries < 20 * count; ++tries) {
            const literal_term t = term(highest_exponent, letters);
            if (std::none_of(out.begin(), out.end(),
                             [&](const literal_term& u) { return u.exponents == t.exponents; })) {
                out.push_back(t);
            }
        }
        return out;
    }

private:
    std::mt19937 rng_;
};

TEST(Literal, SortingFollowsTheTextbooksOrder) {
    random_terms r(1);
    for (int round = 0; round < 300; ++round) {
        // Few terms and many, small exponents and exponents whose degree passes 255.
        const std::size_t count = static_cast<std::size_t>(r.below(round % 3 == 0 ? 17 : 201));
        // The monomials are distinct, so the order leaves no ties and the two sorts must agree
        // term for term.
        const std::vector<literal_term> terms = r.distinct(count, round % 4 == 0 ? 255 : 5);
        literal_polynomial p = polynomial_of(terms);
        sort_terms(p);
        std::vector<literal_term> expected = terms;
        std::sort(expected.begin(), expected.end(), reference_before);
        expect_terms(p, expected);
        // Neighbours are checked both ways, so literal_before must be strict as well as agree with
        // the sorted order.
        for (std::size_t i = 1; i < p.count; ++i) {
            EXPECT_TRUE(literal_before(p.terms[i - 1], p.terms[i]));
            EXPECT_FALSE(literal_before(p.terms[i], p.terms[i - 1]));
        }
    }
}

TEST(Literal, CollectingAddsLikeTermsAndDropsThoseThatCancel) {
    random_terms r(2);
    for (int round = 0; round < 200; ++round) {
        std::vector<literal_term> terms;
        for (int i = r.below(200); i > 0; --i) {
            // Exponents up to 2 in three letters allow 27 monomials for as many as 199 terms.
            terms.push_back(r.term(2, 3)); // few monomials: many like terms, some cancelling
        }
        literal_polynomial p = polynomial_of(terms);
        ASSERT_TRUE(collect_like_terms(p));
        expect_terms(p, normalised(terms));
    }
}

// A sum typed term by term: each term added in its place as literal_add adds a polynomial of
// one term, with the same limits (past 200 terms, a coefficient past 10^38), p unchanged when
// it fails; few monomials in a long run, so that terms cancel and make room again.
TEST(Literal, AddingInOrderAsAddingOneTermAtATime) {
    random_terms r(5);
    std::size_t full = 0, overflowed = 0;
    for (int round = 0; round < 300; ++round) {
        // The sizes are mixed to reach both limits. Exponents up to 3 give 1024 monomials with
        // five letters and 4096 with six, enough to fill 200 terms. Exponents up to 1 go with one
        // or four letters, hence 2 or 16 monomials, where large coefficients keep meeting and
        // overflow.
        const int letters = 1 + round % 6;
        const int highest = round % 3 == 0 ? 1 : 3;
        literal_polynomial fast, reference;
        for (int i = 200 + r.below(200); i > 0; --i) {
            literal_term t = r.term(highest, letters);
            if (r.below(40) == 0) {
                // Two such coefficients of the same sign on one monomial pass the limit, while
                // opposite signs leave a difference of at most 2.
                t.coefficient = (r.below(2) == 0 ? 1 : -1) * (exact::limit - 1 - r.below(3)); // near 10^38
            }
            literal_polynomial one;
            one.terms[0] = t;
            one.count = 1;
            literal_polynomial added;
            const bool by_add = literal_add(reference, one, 1, added);
            // Kept so that a refused term can be shown to have left the polynomial untouched.
            const literal_polynomial before = fast;
            ASSERT_EQ(add_term_in_order(fast, t), by_add) << round;
            // The reference moves on only when the addition succeeded, so both sides skip the same
            // refused terms and stay equal for the next one.
            if (by_add) {
                reference = added;
                expect_terms(fast, std::vector<literal_term>(reference.terms.begin(),
                                                             reference.terms.begin() +
                                                                 static_cast<std::ptrdiff_t>(reference.count)));
            } else {
                // A refusal while the reference holds the most terms is counted as full, any other
                // as an overflow.
                EXPECT_TRUE(literal_equal(fast, before)) << round;
                (reference.count == most_literal_terms ? full : overflowed) += 1;
            }
        }
    }
    EXPECT_GT(full, 10U);
    EXPECT_GT(overflowed, 10U);
}

// A dividend near the terms a polynomial holds: the rest gathers more monomials than that on
// the way, and makes room from those that cancelled.
TEST(Literal, ALongDivisionPastTheTermsHeld) {
    random_terms r(3);
    int long_ones = 0;
    for (int round = 0; round < 200 && long_ones < 20; ++round) {
        // 40 to 59 terms times up to 4 give at most 236 products, around the 200 a polynomial
        // holds. Products that do not fit, or that end with fewer than 160 terms, are passed over.
        const literal_polynomial q =
            polynomial_of(normalised(r.distinct(40 + static_cast<std::size_t>(r.below(20)), 4)));
        const literal_polynomial b = polynomial_of(normalised(r.distinct(4, 2)));
        literal_polynomial product;
        if (!literal_multiply(q, b, product) || product.count < 160) {
            continue;
        }
        ++long_ones;
        literal_polynomial quotient;
        ASSERT_TRUE(literal_divide(product, b, quotient));
        EXPECT_TRUE(literal_equal(quotient, q));
    }
    // The loop may also end by running out of rounds, so this makes sure all 20 long divisions
    // took place.
    EXPECT_EQ(long_ones, 20);
    // (x^14 - y^14)(z^14 - w^14) / ((x - y)(z - w)): four terms, a quotient of 196, and on the
    // way more monomials than that, nearly all cancelled.
    auto monomial = [](int coefficient, int x, int y, int z, int w) {
        literal_term t;
        t.coefficient = coefficient;
        // The letters are laid out as w, x, y, z, so w decides first between terms of equal
        // degree.
        t.exponents = {static_cast<std::uint8_t>(w),
                       static_cast<std::uint8_t>(x),
                       static_cast<std::uint8_t>(y),
                       static_cast<std::uint8_t>(z),
                       0,
                       0};
        return t;
    };
    const literal_polynomial a = polynomial_of(normalised({monomial(1, 14, 0, 14, 0), monomial(-1, 14, 0, 0, 14),
                                                           monomial(-1, 0, 14, 14, 0), monomial(1, 0, 14, 0, 14)}));
    const literal_polynomial b = polynomial_of(normalised(
        {monomial(1, 1, 0, 1, 0), monomial(-1, 1, 0, 0, 1), monomial(-1, 0, 1, 1, 0), monomial(1, 0, 1, 0, 1)}));
    std::vector<literal_term> expected;
    // (x^14 - y^14)/(x - y) is the sum of x^i y^(13-i) for i from 0 to 13, and likewise for z and
    // w; their product is 14 * 14 = 196 terms, each with coefficient 1.
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 14; ++j) {
            expected.push_back(monomial(1, i, 13 - i, j, 13 - j));
        }
    }
    literal_polynomial quotient;
    ASSERT_TRUE(literal_divide(a, b, quotient));
    expect_terms(quotient, normalised(expected));
}

TEST(Literal, ProductsAndQuotientsAsTermByTerm) {
    random_terms r(4);
    for (int round = 0; round < 300; ++round) {
        const int letters = 1 + r.below(6);
        // A monomial factor now and then: its product is taken term by term.
        std::vector<literal_term> a = normalised(r.distinct(1 + static_cast<std::size_t>(r.below(12)), 3, letters));
        // At most 12 terms times 8 give 96 products, so the result always has room and a failed
        // multiplication is a real error.
        std::vector<literal_term> b =
            normalised(r.distinct(round % 3 == 0 ? 1 : 1 + static_cast<std::size_t>(r.below(8)), 3, letters));
        std::vector<literal_term> expected;
        for (const literal_term& x : a) {
            for (const literal_term& y : b) {
                literal_term t;
                t.coefficient = x.coefficient * y.coefficient;
                for (std::size_t k = 0; k < most_literal_letters; ++k) {
                    t.exponents[k] = static_cast<std::uint8_t>(x.exponents[k] + y.exponents[k]);
                }
                expected.push_back(t);
            }
        }
        expected = normalised(expected);
        literal_polynomial product;
        ASSERT_TRUE(literal_multiply(polynomial_of(a), polynomial_of(b), product));
        expect_terms(product, expected);
        literal_polynomial in_place = polynomial_of(a);
        // The result is written over the first operand, so literal_multiply must not lose terms it
        // still has to read.
        ASSERT_TRUE(literal_multiply(in_place, polynomial_of(b), in_place));
        expect_terms(in_place, expected);
        if (b.size() == 1) {
            literal_polynomial times;
            ASSERT_TRUE(literal_times_term(polynomial_of(a), b[0], times));
            expect_terms(times, expected);
            // Given out of order, the product is sorted all the same.
            std::vector<literal_term> reversed(a.rbegin(), a.rend());
            ASSERT_TRUE(literal_times_term(polynomial_of(reversed), b[0], times));
            expect_terms(times, expected);
        }
        // The product divided by either factor gives the other; plus 1, it does not divide.
        literal_polynomial quotient;
        ASSERT_TRUE(literal_divide(product, polynomial_of(b), quotient));
        expect_terms(quotient, a);
        literal_polynomial same = product;
        // Here the quotient replaces the dividend, which must work as well.
        ASSERT_TRUE(literal_divide(same, polynomial_of(a), same));
        expect_terms(same, b);
        literal_polynomial one_more;
        literal_term one;
        one.coefficient = 1;
        ASSERT_TRUE(literal_add(product, literal_of_term(one), 1, one_more));
        // If b divided both the product and the product plus 1, it would divide 1. That rules out
        // a b with letters in it, but not a constant such as 1 or -1, so constants are left out.
        if (literal_total_degree(polynomial_of(b)) > 0) {
            EXPECT_FALSE(literal_divide(one_more, polynomial_of(b), quotient));
        }
    }
}

TEST(Literal, PowersAsRepeatedProducts) {
    random_terms r(5);
    for (int round = 0; round < 50; ++round) {
        const literal_polynomial a =
            polynomial_of(normalised(r.distinct(1 + static_cast<std::size_t>(r.below(4)), 2, 3)));
        // Starts at 1, so the first pass checks that the power 0 is 1.
        literal_polynomial expected = literal_constant(1);
        for (int e = 0; e <= 4; ++e) {
            literal_polynomial power;
            ASSERT_TRUE(literal_power(a, e, power));
            EXPECT_TRUE(literal_equal(power, expected)) << e;
            literal_polynomial in_place = a;
            ASSERT_TRUE(literal_power(in_place, e, in_place));
            EXPECT_TRUE(literal_equal(in_place, expected)) << e;
            // Prepares the power for the next pass. The last pass still computes the fifth power,
            // which fits: four terms give at most 56 monomials.
            ASSERT_TRUE(literal_multiply(expected, a, expected));
        }
    }
}

TEST(Literal, TermProductsStopAtAnExponentOf255) {
    // The values meet on both sides of the bound: 200 + 55 and 127 + 128 make 255 and are
    // accepted, 200 + 56 and 128 + 128 make 256 and are refused.
    for (const int x : {0, 1, 100, 127, 128, 200, 254, 255}) {
        for (const int y : {0, 1, 55, 56, 127, 128, 255}) {
            for (std::size_t k = 0; k < most_literal_letters; ++k) {
                literal_term a, b, out;
                a.coefficient = 3;
                b.coefficient = -5;
                a.exponents[k] = static_cast<std::uint8_t>(x);
                b.exponents[k] = static_cast<std::uint8_t>(y);
                // The two letters after k carry small exponents, so a sum that spilled over into
                // another letter would show.
                a.exponents[(k + 1) % most_literal_letters] = 7;
                b.exponents[(k + 2) % most_literal_letters] = 9;
                ASSERT_EQ(term_product(a, b, out), x + y <= 255) << x << " " << y << " " << k;
                if (x + y <= 255) {
                    EXPECT_EQ(out.coefficient, -15);
                    for (std::size_t j = 0; j < most_literal_letters; ++j) {
                        EXPECT_EQ(out.exponents[j], a.exponents[j] + b.exponents[j]);
                    }
                }
            }
        }
    }
    // Coefficients past 64 bits, up to the limit of 10^38 and past it.
    literal_term big, small, out;
    big.coefficient = exact::ten_to(30);
    small.coefficient = -exact::ten_to(7) * 9;
    // 10^30 times -9 * 10^7 is -9 * 10^37, still within the limit; the next product is exactly
    // 10^38 and is already refused.
    ASSERT_TRUE(term_product(big, small, out));
    EXPECT_EQ(out.coefficient, -exact::ten_to(37) * 9);
    small.coefficient = exact::ten_to(8);
    EXPECT_FALSE(term_product(big, small, out));
}

TEST(Literal, GcdOfCoefficients) {
    std::mt19937_64 rng(6);
    const std::vector<int128> edges = {0,
                                       1,
                                       -1,
                                       INT64_MAX,
                                       INT64_MIN,
                                       int128{INT64_MAX} + 1,
                                       int128{INT64_MIN} - 1,
                                       exact::ten_to(37),
                                       -exact::ten_to(20) * 3};
    for (int round = 0; round < 2000; ++round) {
        // The first 81 rounds take all ordered pairs of the 9 edge values, a from round / 9 and b
        // from round % 9: round 40 pairs INT64_MIN with itself, round 0 takes 0 with 0. Adding an
        // edge value means changing both the 81 and the 9. Later, each fifth a is multiplied by 7
        // and can pass 64 bits.
        const int128 a = round < 81 ? edges[static_cast<std::size_t>(round / 9)]
                                    : static_cast<int128>(static_cast<std::int64_t>(rng())) * (round % 5 == 0 ? 7 : 1);
        // Shifting by 0 to 59 bits varies the size of b, from full 64-bit values down to a few
        // bits. The shift is unsigned, so b can be negative only when it is 0.
        const int128 b = round < 81 ? edges[static_cast<std::size_t>(round % 9)]
                                    : static_cast<int128>(static_cast<std::int64_t>(rng() >> (round % 60)));
        EXPECT_TRUE(literal_gcd(a, b) == exact::gcd(a, b)) << round;
    }
}

} // namespace
} // namespace scomponi
