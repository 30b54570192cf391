// An equation or an inequality with polynomial denominators, read into its forma normale; and
// the sign study of its factors: the rows and the solution set, checked against the sign of
// each row's polynomial at a rational point of each interval.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "notation/relation.hpp"
#include "roots/factor_order.hpp"
#include "signs/signs.hpp"

namespace scomponi {
namespace {

using coefficients = std::vector<std::int64_t>; // highest power first

coefficients read_back(const relation_polynomial& p) {
    return coefficients(p.coefficients.begin(), p.coefficients.begin() + p.degree + 1);
}

struct normal_form_case {
    const char* operand;
    relation_kind relation;
    coefficients numerator;
    coefficients denominator; // {1} when there is none
};

class NormalForm : public testing::TestWithParam<normal_form_case> {};

TEST_P(NormalForm, OverTheLcmOfTheDenominators) {
    const normal_form_case& c = GetParam();
    const operand_relation r = parse_relation(c.operand);
    ASSERT_EQ(r.error, relation_error::none) << c.operand;
    EXPECT_EQ(r.relation, c.relation) << c.operand;
    EXPECT_EQ(read_back(r.numerator), c.numerator) << c.operand;
    EXPECT_EQ(read_back(r.denominator), c.denominator) << c.operand;
    EXPECT_EQ(r.has_denominator, c.denominator.size() > 1) << c.operand;
}

INSTANTIATE_TEST_SUITE_P(
    Relation, NormalForm,
    testing::Values(
        normal_form_case{"(x - 3)/(x + 1) >= 0", relation_kind::greater_equal, {1, -3}, {1, 1}},
        // The lcm, not the product: x^2 - 4 is a multiple of both others.
        normal_form_case{"x/(x - 2) + 1/(x + 2) = 8/(x^2 - 4)", relation_kind::equal, {1, 3, -10}, {1, 0, -4}},
        normal_form_case{"(x + 2)/(x - 1) > 2", relation_kind::greater, {-1, 4}, {1, -1}},
        normal_form_case{"1/(x - 2)^2 - 1/(x - 2) \xE2\x89\xA4 0", relation_kind::less_equal, {-1, 3}, {1, -4, 4}},
        // Nothing cancels: the zeros of D are those of the denominators as written.
        normal_form_case{"(x^2 - 1)/(x - 1) = 0", relation_kind::equal, {1, 0, -1}, {1, -1}},
        normal_form_case{"x =< 1/2", relation_kind::less_equal, {2, -1}, {1}},
        normal_form_case{"x => -x^2", relation_kind::greater_equal, {1, 1, 0}, {1}},
        // A denominator led by a negative coefficient: N and D both change sign.
        normal_form_case{"1/(1 - x) < 0", relation_kind::less, {-1}, {1, -1}},
        normal_form_case{"0,5x < [x/(x + 1)]", relation_kind::less, {1, -1, 0}, {2, 2}},
        normal_form_case{"x^2 = x^2 + 1", relation_kind::equal, {-1}, {1}}));

struct refusal_case {
    const char* operand;
    relation_error error;
    std::size_t position;
};

class RelationRefusal : public testing::TestWithParam<refusal_case> {};

TEST_P(RelationRefusal, OneErrorWithItsPosition) {
    const refusal_case& c = GetParam();
    const operand_relation r = parse_relation(c.operand);
    EXPECT_EQ(r.error, c.error) << c.operand;
    const std::size_t position = r.error == relation_error::operand ? r.side_error.position : r.position;
    EXPECT_EQ(position, c.position) << c.operand;
}

INSTANTIATE_TEST_SUITE_P(Relation, RelationRefusal,
                         testing::Values(refusal_case{"x < 1 < 2", relation_error::second_relation, 7},
                                         refusal_case{"x \xE2\x89\xA5= 2", relation_error::second_relation, 4},
                                         refusal_case{"< 2", relation_error::nothing_before, 1},
                                         refusal_case{"x + 1 >", relation_error::nothing_after, 7},
                                         refusal_case{"1/(x - x) > 0", relation_error::zero_denominator, 3},
                                         refusal_case{"x/(2x - 2x + 0) = 1", relation_error::zero_denominator, 3},
                                         refusal_case{"x > y", relation_error::operand, 5},
                                         refusal_case{"(x + 1/(x - 1) > 0", relation_error::operand, 16},
                                         // Malformed UTF-8 is no relation sign: an overlong '<',
                                         // a surrogate, a code past U+10FFFF, each at its first byte.
                                         refusal_case{"x^2 - 1 \xE0\x80\xBC 0", relation_error::operand, 9},
                                         refusal_case{"x < 0 \xED\xA0\x80", relation_error::operand, 7},
                                         refusal_case{"x \xF4\x90\x80\x80 1", relation_error::operand, 3}));

TEST(Relation, TheDegreeOfTheFormaNormaleIsAtMost19) {
    const operand_relation r = parse_relation("x^19 * x/(x + 1) > 0");
    EXPECT_EQ(r.error, relation_error::degree_too_high);
    EXPECT_EQ(r.degree, 20);
    EXPECT_FALSE(r.in_denominator);
    const operand_relation fine = parse_relation("x^19/(x^19 + 1) > 0");
    EXPECT_EQ(fine.error, relation_error::none);
}

// ---- The sign study, on factorisations made by hand.

irreducible_factor factor_of(const coefficients& c, std::int32_t multiplicity) {
    irreducible_factor f;
    f.factor.degree = static_cast<std::int32_t>(c.size()) - 1;
    for (std::size_t i = 0; i < c.size(); ++i) {
        f.factor.coefficients[i] = c[i];
    }
    f.multiplicity = multiplicity;
    return f;
}

irreducible_factorisation factorisation_of(std::int64_t content,
                                           const std::vector<std::pair<coefficients, std::int32_t>>& factors) {
    irreducible_factorisation f;
    f.content = content;
    for (const auto& [c, k] : factors) {
        f.factors[f.count++] = factor_of(c, k);
    }
    return f;
}

// The sign of p at a / b (b > 0), exactly: of the sum of c_i a^(n - i) b^i, by Horner's rule
// (small degrees and coefficients).
int sign_at(const polynomial& p, std::int64_t a, std::int64_t b) {
    std::int64_t value = 0;
    std::int64_t b_power = 1;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        value = value * a + p.coefficients[static_cast<std::size_t>(i)] * b_power;
        b_power *= b;
    }
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

TEST(SignStudy, EachRowIsTheSignOfItsFactorAtARationalPointOfEachInterval) {
    // -(x - 2)^2 (x^2 - 2) (x^2 + 1) / ((x - 2)(3x + 1)) >= 0: a zero of N and D at 2 is one
    // point.
    sign_study study;
    study_signs(factorisation_of(-1, {{{1, -2}, 2}, {{1, 0, -2}, 1}, {{1, 0, 1}, 1}}), false,
                factorisation_of(1, {{{1, -2}, 1}, {{3, 1}, 1}}), comparison::greater_equal, study, nullptr);
    ASSERT_EQ(study.status, study_status::done);
    // -√2, -1/3, √2, 2.
    ASSERT_EQ(study.point_count, 4u);
    const std::vector<std::pair<std::int64_t, std::int64_t>> inside = {{-2, 1}, {-1, 1}, {0, 1}, {3, 2}, {3, 1}};
    for (std::size_t r = 0; r < study.row_count; ++r) {
        const sign_row& row = study.rows[r];
        for (std::size_t j = 0; j < inside.size(); ++j) {
            int s = sign_at(row.factor, inside[j].first, inside[j].second);
            s = row.exponent % 2 == 0 ? s * s : s;
            EXPECT_EQ(row.signs[2 * j], s > 0 ? '+' : '-') << r << " " << j;
        }
    }
    EXPECT_EQ(std::string(study.product.data(), 9), "-0+n-0+n-");
    // -√2 <= x < -1/3 or √2 <= x < 2: 2 is excluded, a zero of D.
    ASSERT_EQ(study.interval_count, 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(study.intervals[i].from_infinite || study.intervals[i].to_infinite);
        EXPECT_EQ(study.intervals[i].from, 2 * i);
        EXPECT_TRUE(study.intervals[i].from_included);
        EXPECT_EQ(study.intervals[i].to, 2 * i + 1);
        EXPECT_FALSE(study.intervals[i].to_included);
    }
    EXPECT_TRUE(study.zero_of_numerator[3] && study.zero_of_denominator[3]);
}

TEST(SignStudy, FactorsOfNAndDPastDegree19TogetherMergedInOrder) {
    // (x^10 - 2)(x - 1) / ((x^10 - 3)(2x + 1)) < 0: the tenth roots of 2 and 3, 1 and -1/2.
    sign_study study;
    study_signs(factorisation_of(1, {{{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2}, 1}, {{1, -1}, 1}}), false,
                factorisation_of(1, {{{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -3}, 1}, {{2, 1}, 1}}), comparison::less, study,
                nullptr);
    ASSERT_EQ(study.status, study_status::done);
    ASSERT_EQ(study.point_count, 6u);
    const double tenth = 1.0 / 10;
    const std::vector<double> expected = {-std::pow(3.0, tenth), -std::pow(2.0, tenth), -0.5, 1,
                                          std::pow(2.0, tenth),  std::pow(3.0, tenth)};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(study.solutions.solutions[i].value, expected[i], 1e-9) << i;
    }
    EXPECT_EQ(std::string(study.product.data(), 13), "+n-0+n-0+0-n+");
}

// The study of an equation's own solutions, from them (study_solved), against the study that
// solves the factorisation again (study_signs): the same points, rows, product and solution.
TEST(SignStudy, FromTheSolutionsFoundAsFromTheFactorisation) {
    const std::vector<irreducible_factorisation> cases = {
        factorisation_of(1, {{{1, -2}, 1}, {{1, 3}, 2}}),
        factorisation_of(-3, {{{2, -1}, 1}, {{1, 0, -2}, 1}, {{1, 0, 1}, 3}}),
        factorisation_of(1, {{{1, 0, 0, -2}, 1}, {{1, 1, -1}, 2}, {{3, 1}, 1}}),
        factorisation_of(2, {{{1, 0, -10, 0, 1}, 1}}),
        factorisation_of(1, {{{1, 0, 1}, 1}}),
    };
    for (const comparison relation : {comparison::equal, comparison::less, comparison::greater_equal}) {
        for (irreducible_factorisation f : cases) {
            const auto solutions = std::make_unique<real_solutions>();
            solve_in_order(f, *solutions);
            ASSERT_EQ(solutions->status, solving::done);
            const auto fast = std::make_unique<sign_study>();
            const auto reference = std::make_unique<sign_study>();
            const irreducible_factorisation none;
            study_solved(f, *solutions, relation, *fast);
            study_signs(f, false, none, relation, *reference, nullptr);
            ASSERT_EQ(fast->status, reference->status);
            ASSERT_EQ(fast->point_count, reference->point_count);
            for (std::size_t i = 0; i < fast->point_count; ++i) {
                EXPECT_EQ(fast->solutions.solutions[i].value, reference->solutions.solutions[i].value);
                EXPECT_EQ(fast->solutions.solutions[i].factor, reference->solutions.solutions[i].factor);
            }
            ASSERT_EQ(fast->row_count, reference->row_count);
            for (std::size_t r = 0; r < fast->row_count; ++r) {
                EXPECT_EQ(fast->rows[r].signs, reference->rows[r].signs);
                EXPECT_EQ(fast->rows[r].exponent, reference->rows[r].exponent);
            }
            EXPECT_EQ(fast->product, reference->product);
            ASSERT_EQ(fast->interval_count, reference->interval_count);
            for (std::size_t i = 0; i < fast->interval_count; ++i) {
                const set_interval& a = fast->intervals[i];
                const set_interval& b = reference->intervals[i];
                EXPECT_EQ(std::tie(a.from_infinite, a.from, a.from_included, a.to_infinite, a.to, a.to_included),
                          std::tie(b.from_infinite, b.from, b.from_included, b.to_infinite, b.to, b.to_included));
            }
        }
    }
}

} // namespace
} // namespace scomponi
