#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "irreducible/irreducible_factors.hpp"
#include "methods/polynomial_arithmetic.hpp"
#include "verifica/verifica.hpp"

namespace scomponi {
namespace {

std::string text_of(const polynomial& p) {
    std::string text = "[";
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        text += std::to_string(p.coefficients[static_cast<std::size_t>(i)]) + (i < p.degree ? " " : "]");
    }
    return text;
}

// The factorisation multiplied back, factor by factor: an independent check of the plan.
polynomial multiplied_back(const irreducible_factorisation& f) {
    polynomial p;
    p.coefficients[0] = f.content;
    for (std::size_t i = 0; i < f.count; ++i) {
        for (std::int32_t k = 0; k < f.factors[i].multiplicity; ++k) {
            p = product(p, f.factors[i].factor).value();
        }
    }
    return p;
}

polynomial_factoriser run_factoriser() {
    return open_polynomial_factoriser().factoriser;
}

// splitmix64's published first outputs for the seed 0 (and 1234567): the same numbers on every
// platform.
TEST(Verifica, TheGeneratorIsSplitmix64) {
    random_stream zero{0};
    EXPECT_EQ(next_random(zero), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(next_random(zero), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(next_random(zero), 0x06C45D188009454Fu);
    random_stream other{1234567};
    EXPECT_EQ(next_random(other), 6457827717110365317u);
    EXPECT_EQ(next_random(other), 3203168211198807973u);
    random_stream r{42};
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t v = random_between(r, -3, 5);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 5);
    }
}

struct sheet_check {
    std::unique_ptr<exercise_solution> work = std::make_unique<exercise_solution>();
    std::unique_ptr<exercise_solution> check = std::make_unique<exercise_solution>();
    std::unique_ptr<sheet> made = std::make_unique<sheet>();
    std::unique_ptr<sheet> again = std::make_unique<sheet>();
};

// The sheet of `request` holds its promises: every exercise is solved by the plan with exactly
// its steps, and its factorisation multiplies back to it; the versions of exercise i have the
// same steps, degree, number of terms and number of solutions of each form, and other numbers;
// the bounds hold; no polynomial repeats; no factor comes twice but in a power's shape; the same
// seed gives the same sheet. False when the sheet could not be made.
bool check_sheet(const sheet_request& request, const polynomial_factoriser& factoriser, sheet_check& c) {
    make_sheet(request, factoriser, *c.work, *c.made);
    const sheet& s = *c.made;
    if (s.status != sheet_status::done) {
        return false;
    }
    EXPECT_EQ(s.exercise_count, request.exercise_count);
    EXPECT_EQ(s.version_count, request.version_count);
    std::size_t previous_shape = 0;
    for (std::size_t i = 0; i < s.exercise_count; ++i) {
        EXPECT_GE(s.versions[0][i].shape, previous_shape) << "from the easier to the harder";
        previous_shape = s.versions[0][i].shape;
        std::array<std::size_t, 5> first_forms{};
        for (std::size_t v = 0; v < s.version_count; ++v) {
            const sheet_exercise& e = s.versions[v][i];
            const polynomial& p = e.equation;
            const std::string where = "seed " + std::to_string(request.seed) + " " + text_of(p);
            solve_exercise(p, factoriser, *c.check);
            const explanation& plan = c.check->plan;
            EXPECT_TRUE(c.check->solved) << where;
            if (!c.check->solved) {
                return true;
            }
            EXPECT_TRUE(same_polynomial(multiplied_back(plan.factorisation), p)) << where;
            EXPECT_EQ(plan.step_count, e.step_count) << where;
            bool power_shape = false;
            bool uses_asked = request.methods == 0;
            for (std::size_t k = 0; k < plan.step_count && k < e.step_count; ++k) {
                EXPECT_EQ(plan.steps[k].how, e.steps[k]) << where;
                const method how = plan.steps[k].how;
                power_shape = power_shape || how == method::square_of_binomial || how == method::cube_of_binomial ||
                              how == method::square_of_trinomial || how == method::common_factor;
                uses_asked = uses_asked || (request.methods & method_bit(how)) != 0;
            }
            EXPECT_TRUE(uses_asked) << where;
            if (request.methods == 0) {
                EXPECT_NE(plan.steps[0].how, method::complete) << where;
                EXPECT_NE(plan.steps[0].how, method::completing_square) << where;
            }
            // The bounds.
            // Degree 5 at most, but for a binomial or trinomial in x^3 (x^6 - 1, x^6 - 2,
            // x^6 - 4x^3 + 1).
            bool in_x_cubed = term_count(p) <= 3;
            for (std::int32_t k = 0; k <= p.degree; ++k) {
                in_x_cubed = in_x_cubed && (p.coefficients[static_cast<std::size_t>(k)] == 0 || k % 3 == 0);
            }
            EXPECT_LE(p.degree, in_x_cubed ? 6 : 5) << where;
            EXPECT_GT(p.leading(), 0) << where;
            for (std::int32_t k = 0; k <= p.degree; ++k) {
                EXPECT_LE(std::abs(p.coefficients[static_cast<std::size_t>(k)]), 200) << where;
            }
            std::array<std::size_t, 5> forms{};
            for (std::size_t k = 0; k < c.check->solutions.solution_count; ++k) {
                const real_solution& x = c.check->solutions.solutions[k];
                ++forms[static_cast<std::size_t>(x.form)];
                EXPECT_NE(x.form, solution_form::approximated) << where;
                // The denominator under each exact solution: a fraction's, a surd's, a
                // rationalised radical's, the inner surd's of a nested root.
                const std::int64_t denominator = x.form == solution_form::rational ? x.exact.denominator
                                                 : x.form == solution_form::surd
                                                     ? c.check->solutions.factors[x.factor].surd.denominator
                                                 : x.form == solution_form::radical ? x.root.denominator
                                                                                    : x.nested.t.denominator;
                EXPECT_LE(denominator, 6) << where;
            }
            if (v == 0) {
                first_forms = forms;
            }
            EXPECT_EQ(forms, first_forms) << where << ": the same kind of solutions in every version";
            for (std::size_t k = 0; k < plan.factorisation.count; ++k) {
                if (plan.factorisation.factors[k].multiplicity > 1) {
                    EXPECT_TRUE(power_shape) << where << ": two factors share a zero";
                }
            }
            // The same shape as fila A, other numbers, and no repeat in the whole sheet.
            const sheet_exercise& first = s.versions[0][i];
            EXPECT_EQ(e.shape, first.shape) << where;
            EXPECT_EQ(p.degree, first.equation.degree) << where;
            EXPECT_EQ(term_count(p), term_count(first.equation)) << where;
            for (std::size_t w = 0; w < s.version_count; ++w) {
                for (std::size_t j = 0; j < s.exercise_count; ++j) {
                    if (w != v || j != i) {
                        EXPECT_FALSE(same_polynomial(s.versions[w][j].equation, p)) << where;
                    }
                }
            }
        }
    }
    make_sheet(request, factoriser, *c.work, *c.again);
    for (std::size_t v = 0; v < s.version_count; ++v) {
        for (std::size_t i = 0; i < s.exercise_count; ++i) {
            EXPECT_TRUE(same_polynomial(c.again->versions[v][i].equation, s.versions[v][i].equation));
        }
    }
    return true;
}

// Over many seeds, counts and lists of methods, every sheet holds its promises.
TEST(Verifica, EverySheetHoldsItsPromises) {
    sheet_check c;
    const polynomial_factoriser factoriser = run_factoriser();
    random_stream choice{2027};
    int sheets = 0;
    for (std::uint64_t seed = 1; seed <= 160; ++seed) {
        sheet_request request;
        request.seed = seed * 7919;
        request.exercise_count = static_cast<std::size_t>(random_between(choice, 1, 40));
        request.version_count = static_cast<std::size_t>(random_between(choice, 1, 4));
        if (seed % 3 == 0) {
            const auto& entry = exercise_method_names[static_cast<std::size_t>(
                random_between(choice, 0, static_cast<std::int64_t>(exercise_method_names.size()) - 1))];
            const auto& other = exercise_method_names[static_cast<std::size_t>(
                random_between(choice, 0, static_cast<std::int64_t>(exercise_method_names.size()) - 1))];
            request.methods = entry.methods | other.methods;
        }
        if (check_sheet(request, factoriser, c)) {
            ++sheets;
        } else {
            // Only a narrow choice of methods runs out of exercises.
            EXPECT_NE(request.methods, 0u) << seed;
        }
    }
    EXPECT_GT(sheets, 120);
}

// The exercise book's equations and its ways of completing squares, each asked for alone: a
// sheet of 8 exercises in 3 versions for each seed, every exercise with a step of that method.
TEST(Verifica, TheExerciseBooksOwnWaysAlone) {
    sheet_check c;
    const polynomial_factoriser factoriser = run_factoriser();
    for (const method how :
         {method::sum_of_squares, method::square_of_trinomial, method::pure_equation, method::completing_square,
          method::binomial_equation, method::biquadratic_equation, method::trinomial_equation}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            sheet_request request;
            request.seed = seed * 104729 + static_cast<std::uint64_t>(how);
            request.exercise_count = 8;
            request.version_count = 3;
            request.methods = method_bit(how);
            if (how == method::trinomial_equation && !has_polynomial_factoriser()) {
                // Only the factoriser finds its sextic irreducible.
                EXPECT_FALSE(check_sheet(request, factoriser, c)) << seed;
                continue;
            }
            ASSERT_TRUE(check_sheet(request, factoriser, c)) << static_cast<int>(how) << " seed " << seed;
            for (std::size_t i = 0; i < 8; ++i) {
                const sheet_exercise& e = c.made->versions[0][i];
                EXPECT_NE(std::find(e.steps.begin(), e.steps.begin() + static_cast<std::ptrdiff_t>(e.step_count), how),
                          e.steps.begin() + static_cast<std::ptrdiff_t>(e.step_count))
                    << static_cast<int>(how) << " " << text_of(e.equation);
            }
        }
    }
}

// The textbook's mix of 40 exercises has the equations of degree higher than two (binomie,
// biquadratiche, and the trinomie where the factoriser is), the equazione pura and the
// quadrato di trinomio, and no completamento del quadrato, an artifice a sheet asks for by
// name.
TEST(Verifica, TheMixHasTheEquationsOfHigherDegree) {
    sheet_check c;
    const polynomial_factoriser factoriser = run_factoriser();
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        sheet_request request;
        request.seed = seed;
        request.exercise_count = 40;
        request.version_count = 2;
        ASSERT_TRUE(check_sheet(request, factoriser, c)) << seed;
        method_set used = 0;
        for (std::size_t i = 0; i < 40; ++i) {
            const sheet_exercise& e = c.made->versions[1][i];
            for (std::size_t k = 0; k < e.step_count; ++k) {
                used |= method_bit(e.steps[k]);
            }
        }
        for (const method how : {method::binomial_equation, method::biquadratic_equation, method::trinomial_equation,
                                 method::pure_equation, method::square_of_trinomial}) {
            const bool can = how != method::trinomial_equation || has_polynomial_factoriser();
            EXPECT_EQ((used & method_bit(how)) != 0, can) << seed << " " << static_cast<int>(how);
        }
        EXPECT_EQ(used & (method_bit(method::completing_square) | method_bit(method::complete)), 0u) << seed;
    }
}

// The methods by name: each of --explain's names, "trinomio di secondo grado" for both the
// trinomial that splits and the note on one that does not.
TEST(Verifica, MethodsByTheirNames) {
    EXPECT_EQ(method_set_named("regola di Ruffini"), method_bit(method::ruffini));
    EXPECT_EQ(method_set_named("trinomio di secondo grado"),
              method_bit(method::quadratic_trinomial) | method_bit(method::irreducible_quadratic));
    EXPECT_EQ(method_set_named("Ruffini"), 0u);
    method_set all = 0;
    for (const method_name_entry& entry : exercise_method_names) {
        EXPECT_EQ(all & entry.methods, 0u) << entry.name;
        all |= entry.methods;
    }
    EXPECT_EQ(all, (method_bit(method::square_of_trinomial) << 1) - 1); // every method has one name
}

// The sheet of one method only: every exercise is of that method, and a method with too few
// exercises for the sheet says so rather than repeating one.
TEST(Verifica, OneMethodAndItsLimit) {
    sheet_check c;
    const polynomial_factoriser factoriser = run_factoriser();
    sheet_request request;
    request.seed = 11;
    request.exercise_count = 6;
    request.methods = method_bit(method::ruffini);
    make_sheet(request, factoriser, *c.work, *c.made);
    ASSERT_EQ(c.made->status, sheet_status::done);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c.made->versions[0][i].steps[0], method::ruffini);
    }
    request.exercise_count = 40;
    request.version_count = 6;
    request.methods = method_bit(method::cube_of_binomial); // some 30 cubes within the bounds
    make_sheet(request, factoriser, *c.work, *c.made);
    EXPECT_EQ(c.made->status, sheet_status::too_few);
}

} // namespace
} // namespace scomponi
