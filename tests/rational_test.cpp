// The school method to the end: the rational zeros p/q after the integer candidates, and
// Ruffini's table of each division.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/exact.hpp"
#include "support/harness.hpp"
#include "support/transcript_check.hpp"
#include "support/typed_input.hpp"

namespace scomponi {
namespace {

using testing::after_echo;
using testing::final_heading;
using testing::run_with;
using testing::typed;
using testing::typed_polynomial;

using check::no_zero;
using check::running;
using check::zero_constant;
using check::zero_report;

const dialogue_settings rational{false, false, true, false};
const dialogue_settings ruffini{false, false, false, true};
const dialogue_settings both{false, false, true, true};

std::string listed(std::int64_t constant) {
    std::string text = "\n\nDIV(";
    text += std::to_string(constant);
    text += ") = {";
    for (const std::int64_t d : exact::divisors(constant)) {
        text += ' ';
        text += std::to_string(d);
        text += " -";
        text += std::to_string(d);
    }
    return text + " }";
}

struct school_case {
    const char* name;
    std::string input;
    dialogue_settings settings;
    std::string after_echo; // the whole text after the echo
};

class SchoolMethod : public ::testing::TestWithParam<school_case> {};

TEST_P(SchoolMethod, WritesEveryStepExactly) {
    const school_case& c = GetParam();
    const auto run = run_with(c.input, c.settings);
    EXPECT_EQ(after_echo(run.output), c.after_echo + "\n"); // the line feed of a run without the key wait
    const check::verdict verdict = check::check_transcript(run.output, true, {c.settings.rational, c.settings.ruffini});
    EXPECT_EQ(verdict.fault, "");
    EXPECT_EQ(run.status, c.after_echo.ends_with(" = 0") ? status_factored : status_not_factored);
}

std::string zeros_up_to(int degree) {
    std::vector<std::int64_t> typed_values = {degree, 1};
    typed_values.resize(static_cast<std::size_t>(degree) + 2, 0);
    return typed(typed_values);
}

// x^19: 17 passes of the zero 0, then x^2.
std::string seventeen_times_x() {
    std::string text;
    std::string found;
    for (int degree = 19; degree > 2; --degree) {
        found += "(x-0)";
        text += zero_constant + zero_report(0) + running + found + "(1x^" + std::to_string(degree - 1);
        for (int e = degree - 2; e >= 0; --e) {
            text += "+0x^" + std::to_string(e);
        }
        text += ") = 0";
    }
    return text + final_heading + found + "(x-0/2)(x-0/2) = 0";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SchoolMethod,
    ::testing::Values(
        // The textbook's 2x^3 - x^2 + 2x - 1: 1/2 among the fractions, and its table.
        school_case{"half_with_its_table", typed({3, 2, -1, 2, -1}), both,
                    listed(-1) + "\n\nDIV(-1)/DIV(2) = { 1/2 -1/2 }" + zero_report({1, 2}) +
                        "    | 2 -1 2 | -1\n"
                        "1/2 |    1 0 |  1\n"
                        "----+--------+---\n"
                        "    | 2  0 2 |  0\n" +
                        running + "(x-1/2)(2x^2+0x^1+2x^0) = 0" + final_heading +
                        "2(x-1/2)(x-(0 + 4i*1)/4)(x-(0 - 4i*1)/4) = 0"},
        school_case{"integer_zero_table", typed({3, 1, -6, 11, -6}), ruffini,
                    listed(-6) + zero_report(1) +
                        "  | 1 -6 11 | -6\n"
                        "1 |    1 -5 |  6\n"
                        "--+---------+---\n"
                        "  | 1 -5  6 |  0\n" +
                        running + "(x-1)(1x^2+-5x^1+6x^0) = 0" + final_heading + "(x-1)(x-3)(x-2) = 0"},
        school_case{"fractions_in_order_none_a_zero", typed({4, 4, 0, -3, -5, 6}), rational,
                    listed(6) + "\n\nDIV(6)/DIV(4) = { 1/2 -1/2 3/2 -3/2 1/4 -1/4 3/4 -3/4 }" + no_zero},
        // (2x-1)(3x-1)(x^2+1): 1/2, then 1/3 from a constant (-2) that divides no earlier one.
        school_case{"two_fractions_in_turn", typed({4, 6, -5, 7, -5, 1}), both,
                    listed(1) + "\n\nDIV(1)/DIV(6) = { 1/2 -1/2 1/3 -1/3 1/6 -1/6 }" + zero_report({1, 2}) +
                        "    | 6 -5  7 -5 |  1\n"
                        "1/2 |    3 -1  3 | -1\n"
                        "----+------------+---\n"
                        "    | 6 -2  6 -2 |  0\n" +
                        running + "(x-1/2)(6x^3+-2x^2+6x^1+-2x^0) = 0" + listed(-2) +
                        "\n\nDIV(-2)/DIV(6) = { 1/2 -1/2 1/3 -1/3 2/3 -2/3 1/6 -1/6 }" + zero_report({1, 3}) +
                        "    | 6 -2 6 | -2\n"
                        "1/3 |    2 0 |  2\n"
                        "----+--------+---\n"
                        "    | 6  0 6 |  0\n" +
                        running + "(x-1/2)(x-1/3)(6x^2+0x^1+6x^0) = 0" + final_heading +
                        "6(x-1/2)(x-1/3)(x-(0 + 12i*1)/12)(x-(0 - 12i*1)/12) = 0"},
        // (2x-1)^2 (x^2+1): the same zero twice.
        school_case{"double_fraction", typed({4, 4, -4, 5, -4, 1}), rational,
                    listed(1) + "\n\nDIV(1)/DIV(4) = { 1/2 -1/2 1/4 -1/4 }" + zero_report({1, 2}) + running +
                        "(x-1/2)(4x^3+-2x^2+4x^1+-2x^0) = 0" + listed(-2) +
                        "\n\nDIV(-2)/DIV(4) = { 1/2 -1/2 1/4 -1/4 }" + zero_report({1, 2}) + running +
                        "(x-1/2)(x-1/2)(4x^2+0x^1+4x^0) = 0" + final_heading +
                        "4(x-1/2)(x-1/2)(x-(0 + 8i*1)/8)(x-(0 - 8i*1)/8) = 0"},
        // (2x+1)(x^2+1): a negative zero keeps the double minus.
        school_case{"negative_fraction", typed({3, 2, 1, 2, 1}), both,
                    listed(1) + "\n\nDIV(1)/DIV(2) = { 1/2 -1/2 }" + zero_report({-1, 2}) +
                        "     | 2  1 2 |  1\n"
                        "-1/2 |   -1 0 | -1\n"
                        "-----+--------+---\n"
                        "     | 2  0 2 |  0\n" +
                        running + "(x--1/2)(2x^2+0x^1+2x^0) = 0" + final_heading +
                        "2(x--1/2)(x-(0 + 4i*1)/4)(x-(0 - 4i*1)/4) = 0"},
        // A leading coefficient of 1 or -1 has no fraction: the run is the plain one.
        school_case{"leading_one", typed({3, 1, 0, 1, 1}), rational, listed(1) + no_zero},
        school_case{"leading_minus_one", typed({3, -1, 0, 1, 1}), rational, listed(1) + no_zero},
        // A constant term of 0: no warning, and 0 is the zero, at every degree.
        school_case{"constant_zero_degree_1", typed({1, 2, 0}), rational, final_heading + "2(x-0/2) = 0"},
        school_case{"constant_zero_degree_2", typed({2, 1, -3, 0}), rational, final_heading + "(x-3)(x-0/2) = 0"},
        school_case{"constant_zero_degree_3", typed({3, 1, 0, -4, 0}), both,
                    zero_constant + zero_report(0) +
                        "  | 1 0 -4 | 0\n"
                        "0 |   0  0 | 0\n"
                        "--+--------+--\n"
                        "  | 1 0 -4 | 0\n" +
                        running + "(x-0)(1x^2+0x^1+-4x^0) = 0" + final_heading + "(x-0)(x-2)(x--2) = 0"},
        school_case{"constant_zero_degree_19", zeros_up_to(19), rational, seventeen_times_x()},
        // 2x^4 + (2^31 - 1)x^3 - 2^28 = (2x - 1)(x^3 + 2^30 x^2 + 2^29 x + 2^28): the quotient
        // passes 32 bits, and has no rational zero.
        school_case{"quotient_past_32_bits", typed({4, 2, 2147483647, 0, 0, -268435456}), rational,
                    listed(-268435456) + "\n\nDIV(-268435456)/DIV(2) = { 1/2 -1/2 }" + zero_report({1, 2}) + running +
                        "(x-1/2)(2x^3+2147483648x^2+1073741824x^1+536870912x^0) = 0" + listed(536870912) +
                        "\n\nDIV(536870912)/DIV(2) = { 1/2 -1/2 }" + no_zero},
        // -2^31 x^3 + x^2 - 2^31 x + 1 = (2^31 x - 1)(-x^2 - 1): the last of 62 fractions, then
        // a quadratic whose discriminant, -2^64, passes 64 bits.
        school_case{"leading_minus_2_to_31", typed({3, -2147483648LL, 1, -2147483648LL, 1}), rational,
                    [] {
                        std::string text = listed(1) + "\n\nDIV(1)/DIV(-2147483648) = {";
                        for (int e = 1; e <= 31; ++e) {
                            text += " 1/" + std::to_string(1LL << e) + " -1/" + std::to_string(1LL << e);
                        }
                        return text + " }" + zero_report({1, 2147483648LL}) + running +
                               "(x-1/2147483648)(-2147483648x^2+0x^1+-2147483648x^0) = 0" + check::beyond_64_bits;
                    }()},
        // 2^21 x^3 + c x^2 + 2^21 x + c with c = 3^4 5^4 7^4 11 (250 divisors): 10500 fractions,
        // too many to write, the zero -c/2^21 the last of them.
        school_case{"fractions_not_written", typed({3, 2097152, 1337056875, 2097152, 1337056875}), rational,
                    listed(1337056875) + "\n\nDIV(1337056875)/DIV(2097152): 10500 frazioni candidate, non elencate." +
                        zero_report({-1337056875, 2097152}) + running +
                        "(x--1337056875/2097152)(2097152x^2+0x^1+2097152x^0) = 0" + final_heading +
                        "2097152(x--1337056875/2097152)(x-(0 + 4194304i*1)/4194304)(x-(0 - 4194304i*1)/4194304) = 0"}),
    [](const ::testing::TestParamInfo<school_case>& info) { return std::string(info.param.name); });

TEST(SchoolMethod, TenThousandFractionsAreStillWrittenOut) {
    // 2^20 x^3 + c x^2 + 2^20 x + c, c = 3^4 5^4 7^4 11: 20 denominators, 250 numerators.
    const auto run = run_with(typed({3, 1048576, 1337056875, 1048576, 1337056875}), rational);
    const std::string head = "\n\nDIV(1337056875)/DIV(1048576) = {";
    const std::size_t at = run.output.find(head);
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = run.output.find(" }", at);
    const std::string list = run.output.substr(at + head.size(), end - at - head.size());
    EXPECT_EQ(std::count(list.begin(), list.end(), '/'), 10000);
    EXPECT_TRUE(list.ends_with(" 1337056875/1048576 -1337056875/1048576"));
    EXPECT_EQ(check::check_transcript(run.output, true, {true, false}).fault, "");
}

// The benchmark's worst searches (bench/worst_cases.hpp), with and without the tables: each
// transcript as the check by trial division and exact division finds it, the first zero of
// each list and "Nessuno zero trovato." only where no fraction is one.
TEST(SchoolMethod, TheWorstSearchesAsTrialAndExactDivisionFindThem) {
    const std::vector<std::pair<std::vector<std::int64_t>, std::int32_t>> cases = {
        {{2100384000, 1, 1, 2136781857}, status_not_factored},
        {{2095133040, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2113511400}, status_not_factored},
        {{43243200, 36756721, -475675200, -404323931, 1556755200, 1323241956, -1556755200, -1323241956},
         status_not_factored},
        {{2118785760, 2118223800, 2118785760, 2118223800}, status_not_factored}, // b^2 - 4ac past 64 bits
        {{1048576, 1337056875, 1048576, 1337056875}, status_factored},
    };
    for (const auto& [c, status] : cases) {
        for (const dialogue_settings& settings : {rational, both}) {
            const auto run = run_with(typed_polynomial(c), settings);
            EXPECT_EQ(check::check_transcript(run.output, true, {true, settings.ruffini}).fault, "") << c[0];
            EXPECT_EQ(run.status, status) << c[0];
        }
    }
}

// What a run with Ruffini's tables writes without them: each table is the four lines after
// a zero report.
std::string without_tables(std::string text) {
    const std::string report = "\nLo zero della funzione e': ";
    for (std::size_t at = text.find(report); at != std::string::npos; at = text.find(report, at + 1)) {
        std::size_t table = text.find('\n', at + report.size()) + 1;
        std::size_t end = table;
        for (int line = 0; line < 4; ++line) {
            end = text.find('\n', end) + 1;
        }
        text.erase(table, end - table);
    }
    return text;
}

bool has_fraction_zero(const std::string& output) {
    const std::string report = "\nLo zero della funzione e': ";
    for (std::size_t at = output.find(report); at != std::string::npos; at = output.find(report, at + 1)) {
        if (output.find('/', at) < output.find('\n', at + 1)) {
            return true;
        }
    }
    return false;
}

// Polynomials with rational zeros: products of (q x - p) and a small factor, some with
// large coefficients, some with the constant term 0; each run under every combination of
// the two options, checked by the transcript's own routes, and the options agree: the
// tables are the only difference that --ruffini makes.
TEST(PropertyTest, RationalZerosTablesAndFactorisationsAreExact) {
    std::mt19937_64 random(20);
    auto uniform = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    int endings[5] = {};
    int fraction_zeros = 0, runs = 0;
    while (runs < 3000) {
        std::vector<std::int64_t> p = {uniform(1, 9) * (uniform(0, 1) ? 1 : -1)};
        for (std::int64_t k = uniform(0, 3); k > 0; --k) {
            p.push_back(uniform(-9, 9));
        }
        for (std::int64_t k = uniform(1, 4); k > 0; --k) {
            const std::int64_t q = uniform(1, 6), n = uniform(-7, 7);
            std::vector<std::int64_t> product(p.size() + 1, 0);
            for (std::size_t i = 0; i < p.size(); ++i) {
                product[i] += q * p[i];
                product[i + 1] -= n * p[i];
            }
            p = product;
        }
        if (runs % 4 == 0) { // large coefficients
            const std::int64_t scale = uniform(1, std::numeric_limits<std::int32_t>::max() / 2000);
            for (auto& v : p) {
                v *= uniform(0, 1) ? scale : 1;
            }
        }
        bool typeable = p.size() <= 20 && p[0] != 0;
        for (const std::int64_t v : p) {
            typeable = typeable && v >= std::numeric_limits<std::int32_t>::min() &&
                       v <= std::numeric_limits<std::int32_t>::max();
        }
        if (!typeable) {
            continue;
        }
        const std::string input = typed_polynomial(p);
        std::string outputs[2][2];
        for (int r = 0; r < 2; ++r) {
            for (int t = 0; t < 2; ++t) {
                outputs[r][t] = run_with(input, dialogue_settings{false, false, r == 1, t == 1}).output;
                const check::verdict verdict = check::check_transcript(outputs[r][t], true, {r == 1, t == 1});
                ASSERT_EQ(verdict.fault, "")
                    << input << " rational " << r << " ruffini " << t << after_echo(outputs[r][t]);
                if (r == 1 && t == 0) {
                    ++endings[static_cast<int>(verdict.end)];
                }
            }
            ASSERT_EQ(without_tables(outputs[r][1]), outputs[r][0]) << input;
        }
        fraction_zeros += has_fraction_zero(outputs[1][0]);
        ++runs;
    }
    EXPECT_GT(endings[static_cast<int>(check::ending::report)], 1500);
    EXPECT_GT(endings[static_cast<int>(check::ending::no_zero)], 500);
    EXPECT_GT(fraction_zeros, 900);
}

} // namespace
} // namespace scomponi
