// The textbook's methods and the plan that applies them: a table of the exercises of a
// textbook's chapter on factoring, each with the methods a teacher applies in order and the
// factors of the first step; then random products of textbook-shaped factors, every step
// multiplied back, the final factorisation against the factoriser's, every remainder of
// Ruffini's rule against a direct evaluation and every candidate tried against a listing of
// its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/big_integer.hpp"
#include "core/numbers.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "methods/methods.hpp"
#include "methods/plan.hpp"
#include "support/complete_check.hpp"
#include "support/exact.hpp"

namespace scomponi {
namespace {

using check::coefficients;

// Ruffini's rule with a room of its own for the candidates' lists.
bool split_by_ruffini(const polynomial& p, step& s) {
    // The candidates' lists live on the heap for the length of the call. The qualified name picks
    // the library's function with three parameters, declared directly in scomponi, not this
    // wrapper in the unnamed namespace.
    const auto fractions = std::make_unique<fraction_candidates>();
    return scomponi::split_by_ruffini(p, s, *fractions);
}

// The first coefficient is the leading one, so the size alone gives the degree: {1,0,-1} is x^2-1,
// of degree 2. Entries past the degree keep whatever the default polynomial holds, which is why
// the comparisons below go through coefficients_of instead of the whole array.
polynomial polynomial_of(const coefficients& c) {
    polynomial p;
    p.degree = static_cast<std::int32_t>(c.size()) - 1;
    std::copy(c.begin(), c.end(), p.coefficients.begin());
    return p;
}

// EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a function
// that returns one. A text the parser refuses is reported as a failure, and the test goes on with
// what the parser gave.
polynomial parsed(const std::string& text) {
    bool ok = true;
    const polynomial p = polynomial_of(check::parse_polynomial(text, ok));
    EXPECT_TRUE(ok) << text;
    return p;
}

coefficients coefficients_of(const polynomial& p) {
    return coefficients(p.coefficients.begin(), p.coefficients.begin() + p.degree + 1);
}

// "3x^2-x+1", as the parser of the tests reads it.
std::string text_of(const polynomial& p) {
    std::string text;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(i)];
        const std::int32_t power = p.degree - i;
        if (c == 0) {
            continue;
        }
        // A first term gets a sign only when it is negative; later ones get "+" or "-". Since the
        // sign is written here, magnitude is used for the digits. For {2,0,-1} the passes append
        // "2x^2", nothing, and "-1".
        text += c < 0 ? "-" : text.empty() ? "" : "+";
        if (magnitude(c) != 1 || power == 0) {
            text += std::to_string(magnitude(c));
        }
        if (power >= 1) {
            text += 'x';
        }
        if (power >= 2) {
            text += '^';
            text += std::to_string(power);
        }
    }
    return text;
}

// "(base)" or "(base)^exponent", appended piece by piece (GCC 12 warns falsely of a chain of
// string additions).
void append_factor(std::string& text, const polynomial& base, std::int32_t exponent) {
    text += '(';
    text += text_of(base);
    text += ')';
    if (exponent != 1) {
        text += '^';
        text += std::to_string(exponent);
    }
}

// "2(x)^2(3x-1)": the constant when it is not 1, then each factor.
std::string text_of(const factor_list& f) {
    // A constant of -1 leaves just its sign, giving "-(x-3)(x+3)" and not "-1(x-3)(x+3)"; the
    // expected texts in the tables are written to this rule.
    std::string text = f.constant == 1 ? "" : f.constant == -1 ? "-" : std::to_string(f.constant);
    for (std::size_t i = 0; i < f.count; ++i) {
        append_factor(text, f.entries[i].base, f.entries[i].exponent);
    }
    return text;
}

std::string text_of(const irreducible_factorisation& f) {
    // The empty list serves to write the content by the same rule as a step's constant. The
    // factors are appended straight from f instead of being copied into the list, so the number a
    // factor_list can hold does not matter here.
    factor_list list;
    list.constant = f.content;
    std::string text = text_of(list);
    for (std::size_t i = 0; i < f.count; ++i) {
        append_factor(text, f.factors[i].factor, f.factors[i].multiplicity);
    }
    return text;
}

// The product, multiplied out in 128 bits.
std::vector<int128> product_of(std::int64_t constant, const std::vector<std::pair<polynomial, std::int32_t>>& powers) {
    // The constant alone is the starting polynomial, of one coefficient, so with no factors the
    // result is just that. For 2(x)^2(3x-1) the product goes {2}, {2,0}, {2,0,0}, {6,-2,0,0}.
    std::vector<int128> product = {constant};
    for (const auto& [base, exponent] : powers) {
        for (std::int32_t e = 0; e < exponent; ++e) {
            product = check::times(product, coefficients_of(base));
        }
    }
    return product;
}

std::vector<int128> wide(const polynomial& p) {
    return std::vector<int128>(p.coefficients.begin(), p.coefficients.begin() + p.degree + 1);
}

std::vector<int128> product_of(const factor_list& f) {
    std::vector<std::pair<polynomial, std::int32_t>> powers;
    for (std::size_t i = 0; i < f.count; ++i) {
        powers.emplace_back(f.entries[i].base, f.entries[i].exponent);
    }
    return product_of(f.constant, powers);
}

std::vector<int128> product_of(const irreducible_factorisation& f) {
    std::vector<std::pair<polynomial, std::int32_t>> powers;
    for (std::size_t i = 0; i < f.count; ++i) {
        powers.emplace_back(f.factors[i].factor, f.factors[i].multiplicity);
    }
    return product_of(f.content, powers);
}

std::string text_of(const big_integer& v) {
    // The buffer is filled with zero characters and to_chars adds no terminator, so the text is
    // cut at the end it returns; returning the buffer whole would make the comparisons fail on the
    // trailing zeros.
    std::string buffer(300, '\0');
    const std::to_chars_result written = to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), written.ptr);
}

// The build's factoriser, opened once, as the program opens it.
const polynomial_factoriser& run_factoriser() {
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    return factoriser;
}

bool has_factoriser() {
    return run_factoriser().factor != nullptr;
}

// Each step's factors make exactly its polynomial; each factor primitive with a positive
// leading coefficient; each step's polynomial the one given or a factor of a step before.
void expect_steps_hold(const explanation& e) {
    // made holds the polynomials a step may start from: the equation at first, then also the bases
    // of the steps already checked. A step is looked up before its own bases are added, so the
    // order of the steps is checked as well: one that works on a factor not yet produced fails.
    std::vector<polynomial> made = {e.equation};
    if (e.product_given) { // the factors as given, and the equation their product
        std::vector<std::pair<polynomial, std::int32_t>> powers;
        for (std::size_t i = 0; i < e.given.count; ++i) {
            made.push_back(e.given.factors[i].base);
            powers.emplace_back(e.given.factors[i].base, e.given.factors[i].exponent);
        }
        EXPECT_EQ(product_of(e.given.constant, powers), wide(e.equation));
    }
    for (std::size_t i = 0; i < e.step_count; ++i) {
        const step& s = e.steps[i];
        SCOPED_TRACE(::testing::Message() << "step " << i << " of " << text_of(e.equation) << ": " << text_of(s.from));
        EXPECT_EQ(product_of(s.factors), wide(s.from));
        EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const polynomial& m) {
            return m.degree == s.from.degree && coefficients_of(m) == coefficients_of(s.from);
        }));
        for (std::size_t k = 0; k < s.factors.count; ++k) {
            const polynomial& base = s.factors.entries[k].base;
            EXPECT_GE(base.degree, 1);
            // A - B and A + B of a difference of squares as written come as they are.
            EXPECT_TRUE(s.as_written || base.leading() > 0);
            EXPECT_TRUE(s.as_written || content_of(base) == 1);
            made.push_back(base);
        }
        // For x^3-x the common factor is x, its content 1 and the constant 1; for -x^2+9 both are
        // -1. In any other method a constant different from 1 is an error, and common is not even
        // read there because && stops first.
        EXPECT_EQ(s.factors.constant != 1, s.how == method::common_factor && s.common.content != 1);
    }
    EXPECT_EQ(product_of(e.factorisation), wide(e.equation));
}

// name becomes the end of the test's name, so it has to be unique and made of letters, digits and
// underscores. An empty methods means that no step is expected, as for a monomial; first_factors
// is then "" and is not compared.
struct exercise {
    const char* name;
    const char* polynomial;
    std::vector<method> methods; // every step's, in order
    const char* first_factors;   // the first step's
    const char* factorisation;   // the final one
};

// GoogleTest finds this function by argument-dependent lookup and shows the polynomial in its
// messages; without it, it would print the struct's bytes.
void PrintTo(const exercise& x, std::ostream* out) {
    *out << x.polynomial;
}

using enum method;

class Exercise : public ::testing::TestWithParam<exercise> {};

TEST_P(Exercise, TheTeachersMethodsInOrder) {
    const exercise& x = GetParam();
    explanation e;
    explain_factorisation(parsed(x.polynomial), run_factoriser(), e);
    // The factoriser splits what no school method does, from degree 4 (a cubic without rational
    // zeros is irreducible).
    bool needs_factoriser = false;
    for (std::size_t i = 0; i < e.step_count; ++i) {
        needs_factoriser = needs_factoriser || (e.steps[i].how == method::complete && e.steps[i].from.degree > 3);
    }
    // The expected methods of such rows assume a working factoriser, so when none is built in they
    // cannot be compared; the test then requires the explanation to call itself incomplete, and
    // stops.
    if (needs_factoriser && !has_factoriser()) {
        // The factor is left whole, and the explanation says so.
        EXPECT_FALSE(e.complete);
        return;
    }
    // ASSERT, because the loop below indexes x.methods with the explanation's step numbers; a
    // longer explanation would read past the end of the vector.
    ASSERT_EQ(e.step_count, x.methods.size());
    for (std::size_t i = 0; i < e.step_count; ++i) {
        EXPECT_EQ(e.steps[i].how, x.methods[i]) << "step " << i;
    }
    if (e.step_count > 0) {
        EXPECT_EQ(text_of(e.steps[0].factors), x.first_factors);
    }
    // The texts are compared as they are, so the order of the factors counts here: (x-2)(x-3) in
    // place of (x-3)(x-2) fails. The random tests below sort the factors first.
    EXPECT_EQ(text_of(e.factorisation), x.factorisation);
    EXPECT_TRUE(e.complete);
    expect_steps_hold(e);
}

// The methods are listed depth first: all the steps of a factor come before those of the next. For
// x^6-1 the split into x^3-1 and x^3+1 is followed by the cubes and the quadratic of x^3-1, then
// by those of x^3+1. A factor raised to a power is split once and the exponents multiply:
// (x^2-1)^2 gives (x-1)^2(x+1)^2. Equal factors from different steps are joined: 2x^3+3x^2-1 gives
// x+1 twice, written (x+1)^2(2x-1).
INSTANTIATE_TEST_SUITE_P(
    Textbook, Exercise,
    ::testing::Values(
        // Raccoglimento totale: the gcd with the leading coefficient's sign, the lowest power of x.
        exercise{"common_factor", "6x^3-2x^2", {common_factor}, "2(x)^2(3x-1)", "2(x)^2(3x-1)"},
        exercise{"common_factor_negative", "-x^2+9", {common_factor, difference_of_squares}, "-(x^2-9)", "-(x-3)(x+3)"},
        exercise{
            "common_factor_then_squares", "3x^2-12", {common_factor, difference_of_squares}, "3(x^2-4)", "3(x-2)(x+2)"},
        exercise{
            "common_factor_and_x", "3x^3-3x", {common_factor, difference_of_squares}, "3(x)(x^2-1)", "3(x)(x-1)(x+1)"},
        exercise{
            "common_factor_constant_only", "2x^2-8", {common_factor, difference_of_squares}, "2(x^2-4)", "2(x-2)(x+2)"},
        exercise{
            "common_factor_x_only", "x^3-x", {common_factor, difference_of_squares}, "(x)(x^2-1)", "(x)(x-1)(x+1)"},
        // A monomial is its own factorisation: nothing to take out of it, no step.
        exercise{"monomial", "5x^3", {}, "", "5(x)^3"}, exercise{"power_of_x", "x^3", {}, "", "(x)^3"},
        exercise{"negative_monomial", "-2x^2", {}, "", "-2(x)^2"}, exercise{"x_alone", "x", {}, "", "(x)"},
        exercise{"linear_monomial", "-2x", {}, "", "-2(x)"},
        exercise{"linear", "2x+4", {common_factor}, "2(x+2)", "2(x+2)"},
        exercise{"linear_alone", "3x-2", {}, "", "(3x-2)"},
        // Two terms.
        exercise{"difference_of_squares", "4x^2-9", {difference_of_squares}, "(2x-3)(2x+3)", "(2x-3)(2x+3)"},
        exercise{"squares_twice",
                 "x^4-16",
                 {difference_of_squares, difference_of_squares, sum_of_squares},
                 "(x^2-4)(x^2+4)",
                 "(x-2)(x+2)(x^2+4)"},
        exercise{"x4_minus_1",
                 "x^4-1",
                 {difference_of_squares, difference_of_squares, sum_of_squares},
                 "(x^2-1)(x^2+1)",
                 "(x-1)(x+1)(x^2+1)"},
        exercise{
            "x6_minus_1",
            "x^6-1",
            {difference_of_squares, difference_of_cubes, irreducible_quadratic, sum_of_cubes, irreducible_quadratic},
            "(x^3-1)(x^3+1)",
            "(x-1)(x^2+x+1)(x+1)(x^2-x+1)"},
        exercise{
            "sum_of_cubes", "8x^3+27", {sum_of_cubes, irreducible_quadratic}, "(2x+3)(4x^2-6x+9)", "(2x+3)(4x^2-6x+9)"},
        exercise{"difference_of_cubes",
                 "27x^3-8",
                 {difference_of_cubes, irreducible_quadratic},
                 "(3x-2)(9x^2+6x+4)",
                 "(3x-2)(9x^2+6x+4)"},
        exercise{"x6_plus_1",
                 "x^6+1",
                 {sum_of_cubes, sum_of_squares, biquadratic_equation},
                 "(x^2+1)(x^4-x^2+1)",
                 "(x^2+1)(x^4-x^2+1)"},
        exercise{"binomial_by_ruffini",
                 "x^5-32",
                 {ruffini, complete},
                 "(x-2)(x^4+2x^3+4x^2+8x+16)",
                 "(x-2)(x^4+2x^3+4x^2+8x+16)"},
        exercise{"sum_of_squares", "x^2+4", {sum_of_squares}, "(x^2+4)", "(x^2+4)"},
        exercise{"not_a_square", "x^2-2", {pure_equation}, "(x^2-2)", "(x^2-2)"},
        // Three terms.
        exercise{"square_of_binomial", "x^2-6x+9", {square_of_binomial}, "(x-3)^2", "(x-3)^2"},
        exercise{"square_in_x2", "4x^4+12x^2+9", {square_of_binomial, sum_of_squares}, "(2x^2+3)^2", "(2x^2+3)^2"},
        exercise{"square_of_5x_minus_1", "25x^2-10x+1", {square_of_binomial}, "(5x-1)^2", "(5x-1)^2"},
        exercise{"sum_product", "x^2+7x+12", {sum_product_trinomial}, "(x+3)(x+4)", "(x+3)(x+4)"},
        exercise{"sum_product_negative", "x^2-5x+6", {sum_product_trinomial}, "(x-3)(x-2)", "(x-3)(x-2)"},
        exercise{"sum_product_in_x2",
                 "x^4-5x^2+4",
                 {sum_product_trinomial, difference_of_squares, difference_of_squares},
                 "(x^2-4)(x^2-1)",
                 "(x-2)(x+2)(x-1)(x+1)"},
        exercise{"quadratic_trinomial", "6x^2-x-2", {quadratic_trinomial}, "(2x+1)(3x-2)", "(2x+1)(3x-2)"},
        exercise{"quadratic_trinomial_in_x2",
                 "4x^4-5x^2+1",
                 {quadratic_trinomial, difference_of_squares, difference_of_squares},
                 "(4x^2-1)(x^2-1)",
                 "(2x-1)(2x+1)(x-1)(x+1)"},
        exercise{"no_rational_zeros", "2x^2+3x+5", {irreducible_quadratic}, "(2x^2+3x+5)", "(2x^2+3x+5)"},
        exercise{"x4_x2_1",
                 "x^4+x^2+1",
                 {completing_square, irreducible_quadratic, irreducible_quadratic},
                 "(x^2-x+1)(x^2+x+1)",
                 "(x^2-x+1)(x^2+x+1)"},
        // Four terms.
        exercise{"cube_of_binomial", "x^3-3x^2+3x-1", {cube_of_binomial}, "(x-1)^3", "(x-1)^3"},
        exercise{"cube_of_2x_plus_1", "8x^3+12x^2+6x+1", {cube_of_binomial}, "(2x+1)^3", "(2x+1)^3"},
        exercise{"grouping", "x^3+x^2+x+1", {grouping, sum_of_squares}, "(x+1)(x^2+1)", "(x+1)(x^2+1)"},
        exercise{"grouping_textbook", "2x^3-x^2+2x-1", {grouping, sum_of_squares}, "(2x-1)(x^2+1)", "(2x-1)(x^2+1)"},
        exercise{
            "grouping_minus", "x^3-2x^2-x+2", {grouping, difference_of_squares}, "(x-2)(x^2-1)", "(x-2)(x-1)(x+1)"},
        exercise{
            "grouping_gathers_4", "x^3-x^2-4x+4", {grouping, difference_of_squares}, "(x-1)(x^2-4)", "(x-1)(x-2)(x+2)"},
        exercise{"grouping_odd_pairs",
                 "x^4+3x^3+x+3",
                 {grouping, sum_of_cubes, irreducible_quadratic},
                 "(x+3)(x^3+1)",
                 "(x+3)(x+1)(x^2-x+1)"},
        // More of the chapter's exercises: powers that a later step splits, contents with x.
        exercise{"square_then_squares",
                 "x^4-2x^2+1",
                 {square_of_binomial, difference_of_squares},
                 "(x^2-1)^2",
                 "(x-1)^2(x+1)^2"},
        exercise{
            "square_of_sum_of_squares", "x^4+2x^2+1", {square_of_binomial, sum_of_squares}, "(x^2+1)^2", "(x^2+1)^2"},
        exercise{"fourth_powers",
                 "16x^4-81",
                 {difference_of_squares, difference_of_squares, sum_of_squares},
                 "(4x^2-9)(4x^2+9)",
                 "(2x-3)(2x+3)(4x^2+9)"},
        exercise{"cube_of_x_minus_2", "x^3-6x^2+12x-8", {cube_of_binomial}, "(x-2)^3", "(x-2)^3"},
        exercise{"grouping_then_cubes",
                 "x^4+2x^3-x-2",
                 {grouping, difference_of_cubes, irreducible_quadratic},
                 "(x+2)(x^3-1)",
                 "(x+2)(x-1)(x^2+x+1)"},
        exercise{"sum_product_in_x2_squares",
                 "x^4-10x^2+9",
                 {sum_product_trinomial, difference_of_squares, difference_of_squares},
                 "(x^2-9)(x^2-1)",
                 "(x-3)(x+3)(x-1)(x+1)"},
        exercise{
            "quadratic_trinomial_both_fractions", "12x^2-7x+1", {quadratic_trinomial}, "(4x-1)(3x-1)", "(4x-1)(3x-1)"},
        exercise{"quadratic_trinomial_negative", "2x^2+5x+2", {quadratic_trinomial}, "(x+2)(2x+1)", "(x+2)(2x+1)"},
        exercise{"common_factor_and_square",
                 "-2x^3+12x^2-18x",
                 {common_factor, square_of_binomial},
                 "-2(x)(x^2-6x+9)",
                 "-2(x)(x-3)^2"},
        // Ruffini's rule, and what follows it.
        exercise{"ruffini", "x^3-7x+6", {ruffini, sum_product_trinomial}, "(x-1)(x^2+x-6)", "(x-1)(x-2)(x+3)"},
        exercise{"ruffini_then_quadratic",
                 "2x^3-3x^2-11x+6",
                 {ruffini, quadratic_trinomial},
                 "(x+2)(2x^2-7x+3)",
                 "(x+2)(2x-1)(x-3)"},
        exercise{"ruffini_repeated", "2x^3+3x^2-1", {ruffini, quadratic_trinomial}, "(x+1)(2x^2+x-1)", "(x+1)^2(2x-1)"},
        exercise{
            "ruffini_fraction", "2x^3+x^2+x-1", {ruffini, irreducible_quadratic}, "(2x-1)(x^2+x+1)", "(2x-1)(x^2+x+1)"},
        exercise{"ruffini_fraction_and_content",
                 "4x^3+2x^2+2x-2",
                 {common_factor, ruffini, irreducible_quadratic},
                 "2(2x^3+x^2+x-1)",
                 "2(2x-1)(x^2+x+1)"},
        // Without rational zeros: the factoriser's irreducible factors.
        exercise{"sophie_germain",
                 "x^4+4",
                 {completing_square, irreducible_quadratic, irreducible_quadratic},
                 "(x^2-2x+2)(x^2+2x+2)",
                 "(x^2-2x+2)(x^2+2x+2)"},
        exercise{"irreducible_cubic", "x^3-2", {binomial_equation}, "(x^3-2)", "(x^3-2)"},
        exercise{"squared_quadratics",
                 "x^8+4x^6+6x^4+4x^2+1",
                 {square_of_trinomial, square_of_binomial, sum_of_squares},
                 "(x^4+2x^2+1)^2",
                 "(x^2+1)^4"},
        // The equations solved by a root, the squares completed and recognised.
        exercise{"binomial_odd", "2x^3-3", {binomial_equation}, "(2x^3-3)", "(2x^3-3)"},
        exercise{"binomial_even", "x^4-2", {binomial_equation}, "(x^4-2)", "(x^4-2)"},
        exercise{"trinomial_then_binomial",
                 "x^6-5x^3+4",
                 {sum_product_trinomial, binomial_equation, difference_of_cubes, irreducible_quadratic},
                 "(x^3-4)(x^3-1)",
                 "(x^3-4)(x-1)(x^2+x+1)"},
        exercise{"biquadratic", "x^4-4x^2+1", {biquadratic_equation}, "(x^4-4x^2+1)", "(x^4-4x^2+1)"},
        exercise{"completing_square_minus",
                 "x^4-6x^2+1",
                 {completing_square, irreducible_quadratic, irreducible_quadratic},
                 "(x^2-2x-1)(x^2+2x-1)",
                 "(x^2-2x-1)(x^2+2x-1)"},
        exercise{"square_of_trinomial",
                 "x^4+2x^3+3x^2+2x+1",
                 {square_of_trinomial, irreducible_quadratic},
                 "(x^2+x+1)^2",
                 "(x^2+x+1)^2"},
        exercise{"square_of_trinomial_minus",
                 "x^4+2x^3-x^2-2x+1",
                 {square_of_trinomial, irreducible_quadratic},
                 "(x^2+x-1)^2",
                 "(x^2+x-1)^2"}),
    [](const ::testing::TestParamInfo<exercise>& info) { return std::string(info.param.name); });

// What each step shows, on the textbook's examples.
TEST(Methods, WhatTheStepsShow) {
    // The same step is filled by call after call, so its fields are read right after the call they
    // belong to. ASSERT_TRUE guards those reads: if the method does not apply, what the step holds
    // may come from an earlier call.
    step s;
    ASSERT_TRUE(collect_common_factor(parsed("-6x^4+2x^3"), s));
    // The content takes the leading coefficient's sign, which leaves the other factor with a
    // positive one: -2x^3 * 3x = -6x^4 and -2x^3 * -1 = 2x^3.
    EXPECT_EQ(s.common.content, -2);
    EXPECT_EQ(s.common.x_power, 3);
    EXPECT_EQ(text_of(s.factors), "-2(x)^3(3x-1)");
    EXPECT_FALSE(collect_common_factor(parsed("3x^2+2"), s));
    EXPECT_FALSE(collect_common_factor(parsed("-6x^4"), s)); // nothing left to take it from

    ASSERT_TRUE(split_difference_of_squares(parsed("4x^6-9"), s));
    EXPECT_EQ(s.binomial.a.coefficient, 2);
    EXPECT_EQ(s.binomial.a.power, 3);
    EXPECT_EQ(s.binomial.b.coefficient, 3);
    EXPECT_EQ(s.binomial.b.power, 0);
    // Refused in turn for the plus sign, for the odd power of x and for a leading coefficient, 2,
    // that is no square.
    EXPECT_FALSE(split_difference_of_squares(parsed("4x^2+9"), s));
    EXPECT_FALSE(split_difference_of_squares(parsed("4x^3-9"), s));
    EXPECT_FALSE(split_difference_of_squares(parsed("2x^2-9"), s));
    EXPECT_FALSE(split_sum_of_cubes(parsed("8x^3-27"), s));
    ASSERT_TRUE(split_difference_of_cubes(parsed("8x^3-27"), s));
    EXPECT_EQ(text_of(s.factors), "(2x-3)(4x^2+6x+9)");

    // b carries the sign of the middle term: 2 * 2 * -3 = -12. With -11 in the middle both ends
    // are still squares but the double product does not match.
    ASSERT_TRUE(split_square_of_binomial(parsed("4x^4-12x^2+9"), s));
    EXPECT_EQ(s.binomial.a.coefficient, 2);
    EXPECT_EQ(s.binomial.a.power, 2);
    EXPECT_EQ(s.binomial.b.coefficient, -3);
    EXPECT_FALSE(split_square_of_binomial(parsed("4x^4-11x^2+9"), s));

    // Read as t^2 - 5t + 4 in t = x^2, hence power 2. The discriminant is 25 - 16 = 9 with root 3,
    // and the addends are -4 and -1; their sum and product are checked, not their order.
    ASSERT_TRUE(split_sum_product_trinomial(parsed("x^4-5x^2+4"), s));
    EXPECT_EQ(s.trinomial.power, 2);
    EXPECT_EQ(s.trinomial.a, 1);
    EXPECT_EQ(s.trinomial.b, -5);
    EXPECT_EQ(s.trinomial.c, 4);
    EXPECT_EQ(text_of(s.trinomial.discriminant.value()), "9");
    EXPECT_EQ(s.trinomial.root, 3);
    EXPECT_EQ(s.trinomial.addends[0] + s.trinomial.addends[1], -5);
    EXPECT_EQ(s.trinomial.addends[0] * s.trinomial.addends[1], 4);
    EXPECT_FALSE(split_sum_product_trinomial(parsed("6x^2-x-2"), s));
    EXPECT_FALSE(split_sum_product_trinomial(parsed("x^2+x+1"), s));

    // The discriminant is 1 + 48 = 49, so the zeros are (1 - 7)/12 = -1/2 and (1 + 7)/12 = 2/3,
    // reduced and with the smaller first.
    ASSERT_TRUE(split_quadratic_trinomial(parsed("6x^2-x-2"), s));
    EXPECT_EQ(text_of(s.trinomial.discriminant.value()), "49");
    EXPECT_EQ(s.trinomial.root, 7);
    EXPECT_EQ(s.trinomial.zeros[0].numerator, -1);
    EXPECT_EQ(s.trinomial.zeros[0].denominator, 2);
    EXPECT_EQ(s.trinomial.zeros[1].numerator, 2);
    EXPECT_EQ(s.trinomial.zeros[1].denominator, 3);
    EXPECT_FALSE(split_quadratic_trinomial(parsed("2x^2+3x+5"), s));

    // (2x^2 - 1)^3 has middle coefficients 3 * 4 * -1 = -12 and 3 * 2 * 1 = 6. The case after it
    // has 5 in place of 6, so that checking the two cubes alone would not refuse it.
    ASSERT_TRUE(split_cube_of_binomial(parsed("8x^6-12x^4+6x^2-1"), s));
    EXPECT_EQ(text_of(s.factors), "(2x^2-1)^3");
    EXPECT_FALSE(split_cube_of_binomial(parsed("8x^3-12x^2+5x-1"), s));

    ASSERT_TRUE(split_by_grouping(parsed("2x^3-x^2+2x-1"), s));
    EXPECT_EQ(text_of(s.grouping.groups[0]), "2x^3-x^2");
    EXPECT_EQ(text_of(s.grouping.groups[1]), "2x-1");
    EXPECT_EQ(s.grouping.gathered[0].coefficient, 1);
    EXPECT_EQ(s.grouping.gathered[0].power, 2);
    EXPECT_EQ(s.grouping.gathered[1].coefficient, 1);
    EXPECT_EQ(s.grouping.gathered[1].power, 0);
    EXPECT_EQ(text_of(s.grouping.common), "2x-1");
    // The second pair gives up -2, not 2: 3x^2(x - 2) - 2(x - 2). With 2 it would leave -x + 2 and
    // the two groups would share no equal factor.
    ASSERT_TRUE(split_by_grouping(parsed("3x^3-6x^2-2x+4"), s));
    EXPECT_EQ(s.grouping.gathered[0].coefficient, 3);
    EXPECT_EQ(s.grouping.gathered[1].coefficient, -2);
    EXPECT_EQ(text_of(s.factors), "(x-2)(3x^2-2)");
    EXPECT_FALSE(split_by_grouping(parsed("x^3+x^2+x+2"), s));

    // The function also picks the name of the step. x^2+1 has discriminant -4 and no real root;
    // x^2-2 has discriminant 8 and the two roots ±√2, written as count 2 and radicand 2.
    note_irreducible_quadratic(parsed("x^2+1"), s);
    EXPECT_EQ(s.how, method::sum_of_squares);
    EXPECT_EQ(text_of(s.trinomial.discriminant.value()), "-4");
    EXPECT_EQ(s.equation.root.count, 0);
    note_irreducible_quadratic(parsed("x^2-2"), s);
    EXPECT_EQ(s.how, method::pure_equation);
    EXPECT_EQ(text_of(s.trinomial.discriminant.value()), "8");
    EXPECT_EQ(s.equation.root.count, 2);
    EXPECT_EQ(s.equation.root.radicand, 2);
    // An even b allows the reduced formula: a quarter of the discriminant is (b/2)^2 - ac = 1 + 1
    // = 2. The four numbers compared below read as (1 ± 1√2) / 1.
    note_irreducible_quadratic(parsed("x^2-2x-1"), s);
    EXPECT_EQ(s.how, method::irreducible_quadratic);
    EXPECT_TRUE(s.trinomial.reduced);
    EXPECT_EQ(text_of(s.trinomial.quarter.value()), "2");
    EXPECT_EQ((std::vector<std::int64_t>{s.trinomial.minus_b, s.trinomial.outside,
                                         static_cast<std::int64_t>(s.trinomial.radicand), s.trinomial.denominator}),
              (std::vector<std::int64_t>{1, 1, 2, 1}));

    // The equations solved by a root: x^n = q and its real roots ± outside ⁿ√radicand / denominator.
    const struct {
        // Rows that do not apply leave the other fields at zero, and these are not compared. The
        // refused ones split by other means: x^6-27 and x^10-32 are a difference of cubes and of
        // fifth powers in x^2, while x^4+4 and x^4+64 become differences of squares, x^4+64 =
        // (x^2+8)^2 - (4x)^2.
        const char* polynomial;
        bool applies;
        fraction value;
        std::int32_t count;
        std::int64_t outside, radicand, denominator;
    } binomials[] = {
        {"x^3-2", true, {2, 1}, 1, 1, 2, 1},    {"x^4-2", true, {2, 1}, 2, 1, 2, 1},
        {"x^4+2", true, {-2, 1}, 0, 1, 1, 1},   {"2x^3-3", true, {3, 2}, 1, 1, 12, 2},
        {"x^3+16", true, {-16, 1}, 1, 2, 2, 1}, {"x^5-96", true, {96, 1}, 1, 2, 3, 1},
        {"x^6-27", false, {}, 0, 0, 0, 0},      {"x^4+4", false, {}, 0, 0, 0, 0},
        {"x^10-32", false, {}, 0, 0, 0, 0},     {"x^4+64", false, {}, 0, 0, 0, 0},
        {"x^6+2", true, {-2, 1}, 0, 1, 1, 1},
    };
    // 2x^3-3 shows the root's form: 3/2 = 12/8, so its cube root is ∛12/2, with outside 1,
    // radicand 12 and denominator 2. For x^5-96, 96 = 2^5 * 3 gives 2 outside and radicand 3. For
    // x^3+16 outside and radicand are both 2 and the minus sign is seen in value alone.
    for (const auto& b : binomials) {
        step e;
        EXPECT_EQ(note_binomial_equation(parsed(b.polynomial), e), b.applies) << b.polynomial;
        if (!b.applies) {
            continue;
        }
        EXPECT_EQ(e.how, method::binomial_equation);
        EXPECT_EQ(e.equation.value.numerator, b.value.numerator) << b.polynomial;
        EXPECT_EQ(e.equation.value.denominator, b.value.denominator) << b.polynomial;
        EXPECT_EQ(e.equation.root.count, b.count) << b.polynomial;
        if (b.count > 0) {
            EXPECT_EQ(e.equation.root.outside, b.outside) << b.polynomial;
            EXPECT_EQ(static_cast<std::int64_t>(e.equation.root.radicand), b.radicand) << b.polynomial;
            EXPECT_EQ(e.equation.root.denominator, b.denominator) << b.polynomial;
        }
    }
    // The biquadratica through t: t = 2 ± √3, both positive; none for the completamento's.
    ASSERT_TRUE(note_trinomial_equation(parsed("x^4-4x^2+1"), s, false));
    EXPECT_EQ(s.how, method::biquadratic_equation);
    EXPECT_EQ((std::vector<std::int64_t>{s.trinomial.minus_b, s.trinomial.outside,
                                         static_cast<std::int64_t>(s.trinomial.radicand), s.trinomial.denominator}),
              (std::vector<std::int64_t>{2, 1, 3, 1}));
    EXPECT_EQ(s.equation.t_signs, (std::array<std::int32_t, 2>{1, 1}));
    // Here t = 1 ± √2: the smaller value, about -0.41, is negative and gives no real x, the other
    // gives two. t_signs lists the smaller first.
    ASSERT_TRUE(note_trinomial_equation(parsed("x^4-2x^2-1"), s, false));
    EXPECT_EQ(s.equation.t_signs, (std::array<std::int32_t, 2>{-1, 1}));
    // The roots in t, 3 ± √8, are irrational, yet the polynomial splits: irrational t alone is not
    // enough to call the equation done. x^4+x^2+1 is refused for the same reason, though its t is
    // not even real.
    EXPECT_FALSE(note_trinomial_equation(parsed("x^4-6x^2+1"), s, false)); // (x^2 - 2x - 1)(x^2 + 2x - 1)
    EXPECT_FALSE(note_trinomial_equation(parsed("x^4+x^2+1"), s, false));
    EXPECT_FALSE(note_trinomial_equation(parsed("x^6-3x^3+1"), s, false)); // the factoriser's to say
    // The last argument decides here: with false the function leaves x^6-3x^3+1 undecided, with
    // true it accepts the polynomial as one that does not split.
    EXPECT_TRUE(note_trinomial_equation(parsed("x^6-3x^3+1"), s, true));
    EXPECT_EQ(s.how, method::trinomial_equation);
    // The completamento del quadrato: (α x^2k + γ)^2 - (δ x^k)^2.
    ASSERT_TRUE(split_by_completing_square(parsed("x^4+4"), s));
    EXPECT_EQ(text_of(s.factors), "(x^2-2x+2)(x^2+2x+2)");
    // γ may be negative: (x^2 + 1)^2 leaves 8x^2, which is no square, while (x^2 - 1)^2 leaves
    // (2x)^2. The x^4-4x^2+1 refused below leaves 6x^2 with one sign and 2x^2 with the other.
    ASSERT_TRUE(split_by_completing_square(parsed("x^4-6x^2+1"), s));
    EXPECT_EQ(s.square.gamma, -1);
    EXPECT_EQ(text_of(s.factors), "(x^2-2x-1)(x^2+2x-1)");
    ASSERT_TRUE(split_by_completing_square(parsed("4x^8+1"), s));
    EXPECT_EQ(text_of(s.factors), "(2x^4-2x^2+1)(2x^4+2x^2+1)");
    EXPECT_FALSE(split_by_completing_square(parsed("x^4+2"), s));
    EXPECT_FALSE(split_by_completing_square(parsed("x^4-4x^2+1"), s));
    // The quadrato di trinomio, of four to six terms.
    ASSERT_TRUE(split_square_of_trinomial(parsed("x^4+2x^3-x^2-2x+1"), s));
    EXPECT_EQ(text_of(s.factors), "(x^2+x-1)^2");
    ASSERT_TRUE(split_square_of_trinomial(parsed("x^6+2x^4+2x^3+x^2+2x+1"), s));
    EXPECT_EQ(text_of(s.factors), "(x^3+x+1)^2");
    ASSERT_TRUE(split_square_of_trinomial(parsed("x^4+4x^3+6x^2+4x+1"), s)); // (x + 1)^4, the square's square
    EXPECT_EQ(text_of(s.factors), "(x^2+2x+1)^2");
    EXPECT_FALSE(split_square_of_trinomial(parsed("x^4+2x^3+3x^2+2x+2"), s));
}

TEST(Methods, RuffiniTheRemaindersTheTableAndTheIntegerFactor) {
    step s;
    // 2x^3 + x^2 + x - 1: P(1) = 3, P(-1) = -3, then the fraction 1/2.
    ASSERT_TRUE(split_by_ruffini(parsed("2x^3+x^2+x-1"), s));
    const zero_search& z = s.search;
    EXPECT_EQ(z.integer_candidates, 2u);
    EXPECT_EQ(z.fraction_candidates, 2u);
    EXPECT_EQ(z.tried_count, 3u);
    ASSERT_EQ(z.kept, 3u);
    EXPECT_TRUE(z.found);
    EXPECT_EQ(z.zero.numerator, 1);
    EXPECT_EQ(z.zero.denominator, 2);
    EXPECT_EQ(text_of(z.tried[0].remainder.numerator.value()), "3");
    EXPECT_EQ(text_of(z.tried[1].remainder.numerator.value()), "-3");
    EXPECT_EQ(text_of(z.tried[2].remainder.numerator.value()), "0");
    // The division by x - 1/2 leaves 2x^2+2x+2, the sums without the last; its 2 moves into the
    // other factor, which makes 2x-1 and x^2+x+1 with integer coefficients.
    EXPECT_EQ(text_of(s.factors), "(2x-1)(x^2+x+1)");
    // The table as --ruffini draws it: 2 1 1 -1 / 1 1 1 / 2 2 2 0.
    EXPECT_EQ(coefficients_of(s.table.dividend), (coefficients{2, 1, 1, -1}));
    EXPECT_EQ(coefficients(s.table.products.begin() + 1, s.table.products.begin() + 4), (coefficients{1, 1, 1}));
    EXPECT_EQ(coefficients(s.table.sums.begin(), s.table.sums.begin() + 4), (coefficients{2, 2, 2, 0}));

    // No zero: every candidate tried, 1 2 4 with both signs, then 1/2 and -1/2. A fraction's
    // remainder reduced: 2x^3 - x - 4 at 1/2 is 1/4 - 1/2 - 4 = -17/4.
    EXPECT_FALSE(split_by_ruffini(parsed("2x^3-x-4"), s));
    EXPECT_FALSE(s.search.found);
    EXPECT_EQ(s.search.tried_count, 8u);
    EXPECT_EQ(s.search.kept, 8u);
    EXPECT_EQ(s.search.tried[6].candidate.numerator, 1);
    EXPECT_EQ(text_of(s.search.tried[6].remainder.numerator.value()), "-17");
    EXPECT_EQ(text_of(s.search.tried[6].remainder.denominator.value()), "4");

    // (x - 60)(x^2 + x + 1): the zero is the 23rd of 24 candidates; 20 remainders kept.
    ASSERT_TRUE(split_by_ruffini(parsed("x^3-59x^2-59x-60"), s));
    EXPECT_EQ(s.search.integer_candidates, 24u);
    EXPECT_EQ(s.search.tried_count, 23u);
    EXPECT_EQ(s.search.kept, 20u);
    EXPECT_EQ(s.search.tried[19].candidate.numerator, -20);
    EXPECT_EQ(s.search.zero.numerator, 60);
}

// Outside the plan, a polynomial with more factors than a step holds is left whole.
TEST(Methods, CompleteFactorisationWithinTheStepsCapacity) {
    if (!has_factoriser()) {
        GTEST_SKIP() << "built without a factoriser";
    }
    step s;
    split_completely(parsed("x^10-1"), run_factoriser(), s); // (x-1)(x+1)(x^4+x^3+x^2+x+1)(x^4-x^3+x^2-x+1)
    EXPECT_EQ(s.factors.count, 4u);
    EXPECT_EQ(s.complete.division_count, 3u);
    // With multiplicity counted there would be nine divisions. The polynomial is instead its own
    // single factor and none is listed.
    split_completely(parsed("x^10-2x^9+x^8"), run_factoriser(), s); // (x)^8 (x-1)^2: ten factors
    EXPECT_EQ(text_of(s.factors), "(x^10-2x^9+x^8)");
    EXPECT_EQ(s.complete.division_count, 0u);
}

// A cubic without rational zeros is irreducible, a factor of it being linear: the step says so
// with no call of the factoriser, as the factoriser says it; from degree 4 the factoriser is
// called.
TEST(Methods, CubicWithoutRationalZerosIsIrreducibleWithNoCall) {
    // Static, because a lambda that captures nothing is needed to convert to the function pointer
    // in polynomial_factoriser, and it can still name a static variable.
    static int calls = 0;
    const polynomial_factoriser counting{[](const polynomial* p, irreducible_factorisation* result) {
        ++calls;
        return run_factoriser().factor != nullptr ? run_factoriser().factor(p, result) : factoring::unavailable;
    }};
    for (const char* cubic : {"x^3-2", "2x^3+3", "x^3+x+1", "2100384000x^3+x^2+x+2136781857"}) {
        SCOPED_TRACE(cubic);
        calls = 0;
        step s;
        split_completely(parsed(cubic), counting, s);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(s.complete.status, factoring::done);
        EXPECT_TRUE(s.complete.irreducible);
        factor_list alone;
        alone.entries.set(0, {parsed(cubic), 1});
        alone.count = 1;
        EXPECT_EQ(text_of(s.factors), text_of(alone));
        EXPECT_EQ(s.complete.division_count, 0u);
        if (has_factoriser()) {
            irreducible_factorisation found;
            ASSERT_EQ(run_factoriser().factor(&s.from, &found), factoring::done);
            ASSERT_EQ(found.count, 1u);
            EXPECT_EQ(text_of(found.factors[0].factor), text_of(parsed(cubic)));
        }
    }
    calls = 0;
    step s;
    split_completely(parsed("x^4+4"), counting, s);
    EXPECT_EQ(calls, 1);
}

// The largest remainders: a constant and a leading coefficient near 2^31 at degree 19.
// A factoriser left unopened is opened by the plan only when a factor needs it, and then once.
int opened_count = 0;
// Stands in for the real opening: it hands over the factoriser already opened for the other tests
// and counts how often the plan asks.
polynomial_factoriser counted_opening() {
    ++opened_count;
    return run_factoriser();
}

TEST(Plan, TheFactoriserOpenedOnlyWhenAFactorNeedsIt) {
    const polynomial_factoriser unopened{nullptr, counted_opening};
    // None needs it, nor the cubics of x^6 - 5x^3 + 6 = (x^3 - 2)(x^3 - 3), nor the binomials
    // and the completamento del quadrato; x^4 + x^3 + x^2 + x + 1 does, and x^6 - 3x^3 + 1 (an
    // equazione trinomia once the factoriser finds it irreducible).
    for (const auto& [text, opens] :
         {std::pair{"x^4-5x^2+4", 0}, std::pair{"x^3-2x^2+x-2", 0}, std::pair{"x^4+4", 0}, std::pair{"x^6-5x^3+6", 0},
          std::pair{"x^8+5x^4+6", 0}, std::pair{"x^4+x^3+x^2+x+1", 1}, std::pair{"x^6-3x^3+1", 1}}) {
        opened_count = 0;
        explanation e;
        explain_factorisation(parsed(text), unopened, e);
        EXPECT_EQ(opened_count, opens) << text;
        // The same polynomial explained with a factoriser opened beforehand: opening late must
        // change neither the factors nor whether the explanation is complete.
        explanation eager;
        explain_factorisation(parsed(text), run_factoriser(), eager);
        EXPECT_EQ(e.complete, eager.complete) << text;
        EXPECT_EQ(text_of(e.factorisation), text_of(eager.factorisation)) << text;
    }
}

TEST(Methods, RemaindersPast64Bits) {
    polynomial p;
    p.degree = 19;
    // The polynomial is 2147483629x^19 + x - 2147483647; index 18 is the coefficient of x, since
    // index i belongs to the power 19 - i.
    p.coefficients[0] = 2147483629;
    p.coefficients[18] = 1;
    p.coefficients[19] = -2147483647;
    step s;
    EXPECT_FALSE(split_by_ruffini(p, s));
    // 1, -1, 2147483647 and its negation, then 1/2147483629, its negation and
    // 2147483647/2147483629 and its negation.
    ASSERT_EQ(s.search.kept, 8u);
    // P(2147483647) = 2147483629 * 2147483647^19 + 2147483647 - 2147483647.
    big_integer expected(2147483629);
    for (int i = 0; i < 19; ++i) {
        expected = expected * 2147483647;
    }
    EXPECT_TRUE(s.search.tried[2].remainder.numerator.fits);
    EXPECT_EQ(s.search.tried[2].remainder.numerator.value(), expected);
    EXPECT_EQ(s.search.tried[2].remainder.denominator.value(), big_integer(1));
    // At p/q: (q p^19 + p q^18 - p q^19) / q^19 = (p^19 + p q^17 - p q^18) / q^18, reduced as
    // q is prime and does not divide p.
    const std::int64_t n = 2147483647;
    const std::int64_t q = 2147483629;
    big_integer p19(1), q17(1);
    for (int i = 0; i < 19; ++i) {
        p19 = p19 * n;
    }
    for (int i = 0; i < 17; ++i) {
        q17 = q17 * q;
    }
    const remainder_value& r = s.search.tried[6].remainder;
    EXPECT_EQ(s.search.tried[6].candidate.numerator, n);
    EXPECT_EQ(s.search.tried[6].candidate.denominator, q);
    // One q has cancelled already, so the denominator is q^18 and not q^19; a remainder that was
    // not reduced fails here even though its value is right.
    EXPECT_EQ(r.numerator.value(), p19 + q17 * n - q17 * q * n);
    EXPECT_EQ(r.denominator.value(), q17 * q);
}

// The candidates in --rational's order, listed by trial division: the divisors of the constant,
// each d then -d, then the fractions.
std::vector<fraction> listed_candidates(const polynomial& p) {
    // For 2x^3-x-4 the list is 1, -1, 2, -2, 4, -4, 1/2, -1/2. The order matters as much as the
    // content, because expect_search_holds compares it with the search position by position.
    std::vector<fraction> list;
    for (const std::int64_t d : exact::divisors(p.constant())) {
        list.push_back({d, 1});
        list.push_back({-d, 1});
    }
    exact::for_each_fraction(p.constant(), p.leading(), [&](std::int64_t n, std::int64_t q) {
        list.push_back({n, q});
        return true;
    });
    return list;
}

// n/q is a zero exactly when the division leaves no remainder, which is when divided returns a
// value. This avoids the remainders that the search computed itself and that are under test.
bool is_zero_of(const polynomial& p, fraction c) {
    return exact::divided(coefficients_of(p), c.numerator, c.denominator).has_value();
}

// The search against the listing, and each remainder against q^d P(n/q) summed term by term,
// its powers made one by one: N/D with N q^d = D sum, D > 0 dividing q^d, gcd(N, D) = 1.
void expect_search_holds(const polynomial& p, const zero_search& z) {
    const std::vector<fraction> list = listed_candidates(p);
    const auto zero_at = std::find_if(list.begin(), list.end(), [&](fraction c) { return is_zero_of(p, c); });
    EXPECT_EQ(z.found, zero_at != list.end());
    EXPECT_EQ(z.integer_candidates, 2 * exact::divisors(p.constant()).size());
    EXPECT_EQ(z.integer_candidates + z.fraction_candidates, list.size());
    // When no zero exists, zero_at is the end and the difference is the whole list; when one does,
    // its own trial adds 1. For 2x^3+x^2+x-1 the zero is at index 2, so 3 were tried.
    EXPECT_EQ(z.tried_count, static_cast<std::uint64_t>(zero_at - list.begin()) + (z.found ? 1 : 0));
    if (z.found) {
        EXPECT_EQ(z.zero.numerator, zero_at->numerator);
        EXPECT_EQ(z.zero.denominator, zero_at->denominator);
    }
    EXPECT_EQ(z.kept, std::min<std::uint64_t>(z.tried_count, most_remainders_kept));
    const auto d = static_cast<std::size_t>(p.degree);
    for (std::size_t i = 0; i < z.kept; ++i) {
        const fraction c = z.tried[i].candidate;
        EXPECT_EQ(c.numerator, list[i].numerator);
        EXPECT_EQ(c.denominator, list[i].denominator);
        // The term of coefficient k gets d - k factors n and k factors q, which clears the
        // denominators. For 2x^3-x-4 at 1/2: 2 + 0 - 4 - 32 = -34, against q^3 = 8, so P = -34/8 =
        // -17/4.
        big_integer sum(0);
        for (std::size_t k = 0; k <= d; ++k) {
            big_integer term(p.coefficients[k]);
            for (std::size_t j = 0; j < d - k; ++j) {
                term = term * c.numerator;
            }
            for (std::size_t j = 0; j < k; ++j) {
                term = term * c.denominator;
            }
            sum = sum + term;
        }
        big_integer q_power(1);
        for (std::size_t j = 0; j < d; ++j) {
            q_power = q_power * c.denominator;
        }
        const remainder_value& r = z.tried[i].remainder;
        ASSERT_TRUE(r.numerator.fits && r.denominator.fits);
        const big_integer numerator = r.numerator.value();
        const big_integer denominator = r.denominator.value();
        EXPECT_GT(denominator.sign(), 0);
        // Cross-multiplied to stay in integers: in the same example -17 * 8 = 4 * -34.
        EXPECT_EQ(numerator * q_power, denominator * sum);
        EXPECT_TRUE(divide_exactly(q_power, denominator).has_value());
        // gcd(0, D) is D, so a zero remainder needs its own expected value.
        EXPECT_EQ(gcd(numerator, denominator), big_integer(numerator.is_zero() ? denominator : big_integer(1)));
        // A remainder of zero ends the search, so it can be only the last one tried; when that
        // lies past the kept ones, none of these is zero.
        EXPECT_EQ(numerator.is_zero(), z.found && i + 1 == z.tried_count);
    }
}

// Checks what expect_steps_hold leaves out: the numbers a step shows beside its factors. Methods
// without a case of their own pass through default with nothing compared here.
void expect_details_hold(const step& s) {
    const polynomial& p = s.from;
    switch (s.how) {
    case method::ruffini: {
        expect_search_holds(p, s.search);
        const ruffini_table& t = s.table;
        const auto n = static_cast<std::size_t>(p.degree);
        EXPECT_EQ(t.sums[0], p.coefficients[0]);
        for (std::size_t k = 1; k <= n; ++k) {
            // The rule products[k] = sums[k-1] * n / q, multiplied out so that no division can
            // round: for the zero 1/2 and a sum of 2, 2 * 1 = 1 * 2. Two 64-bit numbers multiplied
            // in 128 bits cannot overflow.
            EXPECT_EQ(static_cast<int128>(t.sums[k - 1]) * t.zero.numerator,
                      static_cast<int128>(t.products[k]) * t.zero.denominator);
            EXPECT_EQ(t.sums[k], p.coefficients[k] + t.products[k]);
        }
        EXPECT_EQ(t.sums[n], 0);
        // The factor for a zero n/q is qx - n, and it comes first among the step's factors.
        EXPECT_EQ(coefficients_of(s.factors.entries[0].base), (coefficients{t.zero.denominator, -t.zero.numerator}));
        break;
    }
    case method::complete: {
        expect_search_holds(p, s.search);
        // A rational zero would have led to ruffini, so this method appears only when the whole
        // list of candidates failed.
        EXPECT_FALSE(s.search.found);
        const complete_details& c = s.complete;
        if (c.status != factoring::done) {
            EXPECT_EQ(s.factors.count, 1u);
            break;
        }
        EXPECT_EQ(c.irreducible, s.factors.count == 1 && s.factors.entries[0].exponent == 1);
        std::int32_t total = 0;
        for (std::size_t i = 0; i < s.factors.count; ++i) {
            total += s.factors.entries[i].exponent;
        }
        // Factors are counted with their exponents: A^2 B makes three and needs two divisions.
        ASSERT_EQ(c.division_count, static_cast<std::size_t>(total - 1));
        // Each quotient becomes the next dividend. Quotient times divisor must give the dividend
        // back, and what is left after the last division must be the last factor, which is listed
        // without a division of its own.
        polynomial dividend = p;
        for (std::size_t i = 0; i < c.division_count; ++i) {
            const checking_division& d = c.divisions[i];
            EXPECT_TRUE(d.remainder_zero);
            EXPECT_EQ(product_of(1, {{d.quotient, 1}, {s.factors.entries[d.factor].base, 1}}), wide(dividend));
            dividend = d.quotient;
        }
        if (c.division_count > 0) {
            EXPECT_EQ(coefficients_of(dividend), coefficients_of(s.factors.entries[s.factors.count - 1].base));
        }
        break;
    }
    case method::sum_product_trinomial:
    case method::quadratic_trinomial:
    case method::irreducible_quadratic: {
        const trinomial_details& t = s.trinomial;
        // Taken in big_integer because 4ac alone can reach 2^64 with 32-bit coefficients.
        EXPECT_EQ(t.discriminant.value(), big_integer(t.b) * t.b - big_integer(t.a) * 4 * t.c);
        if (s.how != method::irreducible_quadratic) {
            EXPECT_EQ(static_cast<int128>(t.root) * t.root,
                      static_cast<int128>(t.b) * t.b - static_cast<int128>(t.a) * 4 * t.c);
        } else {
            EXPECT_EQ(s.factors.count, 1u);
        }
        break;
    }
    default:
        break;
    }
}

// The final factorisation is the factoriser's, up to the order of the factors.
void expect_factoriser_agrees(const explanation& e) {
    if (!has_factoriser()) {
        return;
    }
    EXPECT_TRUE(e.complete);
    irreducible_factorisation expected;
    // The factoriser is handed the primitive part alone, so the content is put in beforehand from
    // the equation.
    expected.content = content_of(e.equation);
    const polynomial primitive = primitive_part(e.equation);
    ASSERT_EQ(run_factoriser().factor(&primitive, &expected), factoring::done);
    irreducible_factorisation found = e.factorisation;
    // The plan lists the factors in the order its steps found them; both lists are put in one
    // order before their texts are compared.
    order_factors(found);
    order_factors(expected);
    EXPECT_EQ(text_of(found), text_of(expected));
}

// Random products of the shapes a textbook's exercises are made of, each with a random content
// and power of x, every step and the final factorisation checked.
TEST(Plan, RandomTextbookProducts) {
    // A fixed seed repeats the same rounds from run to run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20261225);
    auto pick = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    // Zero is kept out because as a constant term it would bring in a factor x that the shape does
    // not show, and as the constant in front it would make the product vanish.
    auto nonzero = [&](std::int64_t bound) {
        const std::int64_t v = pick(1, bound);
        return pick(0, 1) == 0 ? v : -v;
    };
    // Shapes that need particular coefficients: among them x^4+4 and x^4+x^2+1 for completing the
    // square, (x^2+x+1)^2 for the square of a trinomial, x^4-4x^2+1 for the biquadratic and
    // x^6-3x^3+1 for the trinomial equation. The check at the end that each method was used
    // depends on such rows.
    const std::vector<coefficients> fixed = {
        {1, 0, 0, 0, 4},    {1, 0, 1, 0, 1},  {1, 0, 0, -2},          {1, 0, -1, 0, 1},
        {1, 0, 0, 0, 0, 1}, {1, 1, 1},        {1, 0, 0, 0, 0, 0, -8}, {2, 0, 0, 3},
        {1, 2, 3, 2, 1},    {1, 0, -4, 0, 1}, {1, 0, 0, -3, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 1},
        {1, 1, 1, 1, 1}};
    std::size_t methods_seen = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<int128> product = {nonzero(4)};
        // A third of them given as the product = 0 that they are, factor by factor, a factor
        // sometimes with a content of its own.
        const bool as_given = pick(0, 2) == 0;
        // Filled alongside product in every round, but handed to the plan only when as_given is
        // true; the two are kept in step so that multiplying given out yields product.
        given_product given;
        given.constant = static_cast<std::int64_t>(product[0]);
        auto give = [&](const coefficients& f, std::int32_t exponent) {
            if (given.count < given.factors.size()) {
                given.factors[given.count++] = {polynomial_of(f), exponent};
            }
        };
        const std::int64_t x_power = pick(0, 6) == 0 ? pick(1, 3) : 0;
        for (std::int64_t i = 0; i < x_power; ++i) {
            product = check::times(product, {1, 0});
        }
        if (x_power > 0) {
            give({1, 0}, static_cast<std::int32_t>(x_power));
        }
        const std::int64_t count = pick(1, 5);
        for (std::int64_t i = 0; i < count; ++i) {
            coefficients f;
            switch (pick(0, 6)) {
            case 0: // a x + b, or its square
            case 1: {
                const std::int64_t a = pick(1, 6);
                std::int64_t b = nonzero(12);
                const std::int64_t g = std::gcd(a, b);
                f = {a / g, b / g};
                break;
            }
            case 2: // a^2 x^2k - b^2, a x^2k + c
                f = coefficients(static_cast<std::size_t>(2 * pick(1, 2) + 1), 0);
                f.front() = pick(1, 3);
                // The ratio of the ends is minus the product of two draws; when the draws agree it
                // is a difference of squares once the gcd is taken out: 2x^2 - 18, with both 3,
                // becomes x^2 - 9.
                f.back() = pick(0, 1) == 0 ? -f.front() * pick(1, 5) * pick(1, 5) : pick(1, 9);
                break;
            case 3: // x^2 + b x + c
                f = {1, nonzero(9), nonzero(20)};
                break;
            case 4: // a x^3 +- c
                f = {pick(1, 2), 0, 0, nonzero(27)};
                break;
            case 5: // a x^2 + b x + c
                f = {pick(2, 6), nonzero(9), nonzero(9)};
                break;
            default:
                f = fixed[static_cast<std::size_t>(pick(0, static_cast<std::int64_t>(fixed.size()) - 1))];
                break;
            }
            const std::int64_t g = check::gcd_of(f);
            const std::int64_t content = pick(0, 5) == 0 ? -pick(1, 3) : 1;
            for (std::int64_t& c : f) {
                // Divided first, so the division is exact, then given the content: with gcd 2 and
                // content -3, {2,0,-18} becomes {-3,0,27}.
                c = c / g * content;
            }
            product = check::times(product, f);
            std::int32_t exponent = 1;
            // About one factor in six is raised to the second or third power. The exponent follows
            // the multiplications, so that given and product stay the same polynomial.
            for (std::int64_t more = pick(0, 5) == 0 ? pick(1, 2) : 0; more > 0; --more) {
                product = check::times(product, f);
                ++exponent;
            }
            give(f, exponent);
        }
        // More than 20 coefficients means a degree above 19. Rounds outside that, or with a
        // coefficient outside 32 bits, are left out before the conversion to 64 bits, so fewer
        // than 3000 polynomials may be checked.
        if (product.size() > 20 ||
            std::any_of(product.begin(), product.end(), [](int128 c) { return c > INT32_MAX || c < INT32_MIN; })) {
            continue;
        }
        coefficients typed;
        for (const int128 c : product) {
            typed.push_back(static_cast<std::int64_t>(c));
        }
        if (typed.size() < 2) {
            continue;
        }
        SCOPED_TRACE(text_of(polynomial_of(typed)));
        explanation e;
        explain_factorisation(polynomial_of(typed), run_factoriser(), e, as_given ? &given : nullptr);
        EXPECT_EQ(e.product_given, as_given);
        expect_steps_hold(e);
        bool all_done = true;
        for (std::size_t i = 0; i < e.step_count; ++i) {
            expect_details_hold(e.steps[i]);
            // The explanation must call itself complete exactly when no step of method complete
            // ended without a result.
            all_done =
                all_done && (e.steps[i].how != method::complete || e.steps[i].complete.status == factoring::done);
            methods_seen |= std::size_t{1} << static_cast<unsigned>(e.steps[i].how);
        }
        EXPECT_EQ(e.complete, all_done);
        expect_factoriser_agrees(e);
    }
    // All bits up to square_of_trinomial must be set: for a last value of 3 the mask would be (1
    // << 4) - 1 = 15. A method with a higher value, once added and used, would set a bit outside
    // the mask and make this fail until the mask is raised.
    EXPECT_EQ(methods_seen, (std::size_t{1} << (static_cast<unsigned>(method::square_of_trinomial) + 1)) - 1)
        << "every method applied";
}

// The worst inputs of the benchmark: every step and remainder, and the factoriser's factors.
TEST(Plan, WorstCases) {
    // The last row is (1048576x + 1337056875)(x^2 + 1), as its coefficients repeat in pairs. The
    // rows take the same three checks as the random products.
    const std::vector<coefficients> cases = {
        // (x-1)^2 (x+1)^2 (x-2)^2 (x+2)(x-3)(x+3)...(x-7)(x+7)(x^2+2): degree 19, 17 zeros.
        {1,         -2,       -139,     278,       7320,     -14640,    -183878,    367756,    2268929,  -4537858,
         -12432927, 24865854, 18159478, -36318956, 43583744, -87167488, -102205728, 204411456, 50803200, -101606400},
        {1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225},
        {2118785760, 1, 1, 2118223800},
        {1945944000, 1, 1, 1784742960},
        {1048576, 1337056875, 1048576, 1337056875},
    };
    for (const coefficients& c : cases) {
        SCOPED_TRACE(text_of(polynomial_of(c)));
        explanation e;
        explain_factorisation(polynomial_of(c), run_factoriser(), e);
        expect_steps_hold(e);
        for (std::size_t i = 0; i < e.step_count; ++i) {
            expect_details_hold(e.steps[i]);
        }
        expect_factoriser_agrees(e);
    }
}

// Any typed polynomial: sparse random coefficients of the whole 32-bit range, times a few
// small factors so that the methods and the search have something to find.
TEST(Plan, RandomTypedPolynomials) {
    std::mt19937_64 random(1225);
    auto pick = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const std::vector<coefficients> small = {{1, -1}, {2, 1}, {1, 0, 1}, {1, 0, -1}, {3, -2}, {1, 1}};
    for (int round = 0; round < 400; ++round) {
        const std::int64_t degree = pick(0, 12);
        // The bound is a power of two from 2 to 2^31, so small and large coefficients both occur;
        // with 2^31 the draw covers exactly the 32-bit range, its lowest value included.
        const std::int64_t bound = std::int64_t{1} << pick(1, 31);
        coefficients c(static_cast<std::size_t>(degree) + 1, 0);
        for (std::int64_t& v : c) {
            v = pick(0, 2) == 0 ? 0 : pick(-bound, bound - 1);
        }
        // A zero in front would contradict the degree that polynomial_of takes from the size.
        c.front() = c.front() == 0 ? 1 : c.front();
        std::vector<int128> product(c.begin(), c.end());
        for (std::int64_t k = pick(0, 3); k > 0; --k) {
            product = check::times(product, small[static_cast<std::size_t>(pick(0, 5))]);
        }
        if (product.size() < 2 || product.size() > 20 ||
            std::any_of(product.begin(), product.end(), [](int128 v) { return v > INT32_MAX || v < INT32_MIN; })) {
            continue;
        }
        coefficients typed(product.begin(), product.end());
        SCOPED_TRACE(text_of(polynomial_of(typed)));
        explanation e;
        explain_factorisation(polynomial_of(typed), run_factoriser(), e);
        expect_steps_hold(e);
        for (std::size_t i = 0; i < e.step_count; ++i) {
            expect_details_hold(e.steps[i]);
        }
        expect_factoriser_agrees(e);
    }
    // The extremes of the range.
    for (const coefficients& typed :
         {coefficients{INT32_MIN, 0, INT32_MIN}, coefficients{INT32_MAX, 1, INT32_MAX},
          coefficients{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
          coefficients{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, INT32_MIN}}) {
        // The first is -2^31(x^2 + 1), whose content has a magnitude one past the largest 32-bit
        // integer; the third is (x + 1) times a quadratic; the last is x^19 - 2^31, at the highest
        // degree used here.
        SCOPED_TRACE(text_of(polynomial_of(typed)));
        explanation e;
        explain_factorisation(polynomial_of(typed), run_factoriser(), e);
        expect_steps_hold(e);
        for (std::size_t i = 0; i < e.step_count; ++i) {
            expect_details_hold(e.steps[i]);
        }
        expect_factoriser_agrees(e);
    }
}

// A^2 - B^2 as written: its differenza di quadrati first, (A - B)(A + B) as they come, then each
// factored as a product's factor; with A - B or A + B a constant, the polynomial as it is.
TEST(Plan, ADifferenceOfSquaresAsWritten) {
    const struct {
        // A - B and A + B are expected as they stand: for x and x^2+1 the first is -x^2+x-1, with
        // a negative leading coefficient, which expect_steps_hold lets through because the step is
        // marked as_written. For x+1 and x, A - B = 1.
        const char* a;
        const char* b;
        const char* first_factors; // "" when A - B or A + B is a constant
    } table[] = {
        {"x^2-1", "x+1", "(x^2-x-2)(x^2+x)"},
        {"2x-1", "x+3", "(x-4)(3x+2)"},
        {"x", "x^2+1", "(-x^2+x-1)(x^2+x+1)"},
        {"x^3+x", "2x^2+2", "(x^3-2x^2+x-2)(x^3+2x^2+x+2)"},
        {"x+1", "x", ""},
    };
    for (const auto& c : table) {
        given_product given;
        // squares changes the meaning of the entries: two, each with exponent 2, stand for a
        // difference and not for a product.
        given.squares = true;
        given.count = 2;
        given.factors[0] = {parsed(c.a), 2};
        given.factors[1] = {parsed(c.b), 2};
        std::vector<std::pair<polynomial, std::int32_t>> powers = {{given.factors[0].base, 2}};
        const std::vector<int128> a2 = product_of(1, powers);
        powers = {{given.factors[1].base, 2}};
        const std::vector<int128> b2 = product_of(1, powers);
        coefficients p(std::max(a2.size(), b2.size()), 0);
        for (std::size_t i = 0; i < a2.size(); ++i) {
            // Both squares are lined up at their constant terms, the last entries. For x^2-1 and
            // x+1 they have 5 and 3 coefficients, so the shorter starts at index 2.
            p[p.size() - a2.size() + i] += static_cast<std::int64_t>(a2[i]);
        }
        for (std::size_t i = 0; i < b2.size(); ++i) {
            p[p.size() - b2.size() + i] -= static_cast<std::int64_t>(b2[i]);
        }
        // The leading terms may cancel: (x+1)^2 - x^2 is {0,2,1}, and the zero has to go before
        // polynomial_of reads the degree from the size.
        while (p.size() > 1 && p.front() == 0) {
            p.erase(p.begin());
        }
        explanation e;
        explain_factorisation(polynomial_of(p), run_factoriser(), e, &given);
        SCOPED_TRACE(c.a);
        EXPECT_EQ(e.squares_given, *c.first_factors != '\0');
        EXPECT_FALSE(e.product_given);
        if (e.squares_given) {
            ASSERT_GE(e.step_count, 1u);
            EXPECT_TRUE(e.steps[0].as_written);
            EXPECT_EQ(e.steps[0].how, method::difference_of_squares);
            EXPECT_EQ(text_of(e.steps[0].factors), c.first_factors);
        }
        expect_steps_hold(e);
        expect_factoriser_agrees(e);
    }
}

} // namespace
} // namespace scomponi
