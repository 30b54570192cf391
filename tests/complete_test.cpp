// The complete factorisation over the integers that follows the dialogue's own ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.hpp"
#include "irreducible/factoriser_module.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "support/complete_check.hpp"
#include "support/harness.hpp"
#include "support/typed_input.hpp"

namespace scomponi {
namespace {

using testing::run_on;
using testing::run_with;
using testing::typed_polynomial;

using check::coefficients;
using check::heading;
using check::times;
using check::written_factors;

const dialogue_settings complete{false, true};

// A run with --complete and the build's factoriser, opened once, as the program opens it.
testing::transcript run_complete(std::string_view input, const dialogue_settings& settings = complete) {
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    return run_with(input, settings, factoriser);
}

struct known_case {
    const char* name;
    coefficients typed;
    const char* factors;
};

// The tests below skip without a factoriser: this one sees that the build has the one it was
// configured with (a module that the tests cannot find would skip them all).
TEST(Factoriser, TheOneTheBuildWasConfiguredWith) {
    EXPECT_EQ(has_polynomial_factoriser(), std::string_view(SCOMPONI_FACTORISER) != "none");
    EXPECT_EQ(polynomial_factoriser_is_module(), std::string_view(SCOMPONI_FACTORISER) == "module");
}

TEST(FactoriserModule, BesideTheProgramThenInItsLibraryFolder) {
    const auto paths = factoriser_module_paths("/usr/bin/scomponi", "../lib/x86_64-linux-gnu/scomponi");
    EXPECT_TRUE(paths[0].fits && paths[1].fits);
    EXPECT_STREQ(paths[0].text.data(), "/usr/bin/scomponi-flint.so");
    EXPECT_EQ(paths[0].size, std::string_view("/usr/bin/scomponi-flint.so").size());
    EXPECT_STREQ(paths[1].text.data(), "/usr/bin/../lib/x86_64-linux-gnu/scomponi/scomponi-flint.so");

    EXPECT_STREQ(factoriser_module_paths("/scomponi", "x")[0].text.data(), "/scomponi-flint.so");
    EXPECT_STREQ(factoriser_module_paths("scomponi", "x")[1].text.data(), "./x/scomponi-flint.so");

    // A path that would not fit, with its NUL, is not tried; one that just fits is.
    const std::string long_folder(4096 - std::string_view("/scomponi-flint.so").size() - 1, 'a');
    const auto fitting = factoriser_module_paths(long_folder + "/scomponi", "x");
    EXPECT_TRUE(fitting[0].fits);
    EXPECT_EQ(fitting[0].size, 4095u);
    EXPECT_FALSE(fitting[1].fits);
    EXPECT_FALSE(factoriser_module_paths(long_folder + "a/scomponi", "x")[0].fits);
}

// The places looked in, or, without the program's own path (no /proc), that its folder could
// not be found: never "cercato in  e in ".
TEST(FactoriserModule, AMissingModuleSaysWhereItWasLookedFor) {
    EXPECT_EQ(missing_module_message("/usr/bin/scomponi", "../lib/scomponi").view(),
              "scomponi-flint.so non si trova (cercato in /usr/bin/scomponi-flint.so e in "
              "/usr/bin/../lib/scomponi/scomponi-flint.so)");
    EXPECT_EQ(missing_module_message("", "../lib/scomponi").view(),
              "scomponi-flint.so non si trova: la cartella del programma, dove cercarlo, non e' stata trovata "
              "(/proc/self/exe non si legge)");
}

class CompleteFactorisation : public ::testing::TestWithParam<known_case> {};

TEST_P(CompleteFactorisation, WritesTheKnownFactors) {
    if (!has_polynomial_factoriser()) {
        GTEST_SKIP() << "built without a factoriser";
    }
    const known_case& c = GetParam();
    const auto run = run_complete(typed_polynomial(c.typed));
    EXPECT_EQ(written_factors(run.output), c.factors);
    EXPECT_EQ(run.status, status_factored);
    EXPECT_EQ(run.key_waits, 0);
}

coefficients with_zeros(coefficients front, int zeros, std::int64_t last) {
    front.insert(front.end(), static_cast<std::size_t>(zeros), 0);
    front.push_back(last);
    return front;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompleteFactorisation,
    ::testing::Values(
        // No integer zero, then the library splits what is left.
        known_case{"sum_of_fourth_powers", {1, 0, 0, 0, 4}, "(x^2-2x+2)(x^2+2x+2)"},
        known_case{"rational_zero", {2, -1, 2, -1}, "(2x-1)(x^2+1)"},
        known_case{"no_rational_zero", {1, 0, 0, -2}, "(x^3-2)"},
        known_case{"constant_zero", {1, 0, -1, 0}, "(x-1)(x)(x+1)"},
        known_case{"power_of_x", {3, 0, 0, 0, 0}, "3(x)^4"},
        known_case{"x_to_the_19", with_zeros({-1}, 18, 0), "-(x)^19"},
        known_case{"x12_minus_1", with_zeros({1}, 11, -1), "(x-1)(x+1)(x^2-x+1)(x^2+1)(x^2+x+1)(x^4-x^2+1)"},
        known_case{"x19_minus_1", with_zeros({1}, 18, -1),
                   "(x-1)(x^18+x^17+x^16+x^15+x^14+x^13+x^12+x^11+x^10+x^9+x^8+x^7+x^6+x^5+x^4+x^3+x^2+x+1)"},
        known_case{"swinnerton_dyer_16",
                   {1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225},
                   "(x^16-136x^14+6476x^12-141912x^10+1513334x^8-7453176x^6+13950764x^4-5596840x^2+46225)"},
        // (x^4+x+1)(x^4-3x^3+3) with a content of -5.
        known_case{"quartics_and_content", {-5, 15, 0, -5, -5, 15, 0, -15, -15}, "-5(x^4-3x^3+3)(x^4+x+1)"},
        // The dialogue finds the zeros; the quadratic left splits or not.
        known_case{"repeated_factors", {1, 1, -5, -1, 8, -4}, "(x-1)^3(x+2)^2"},
        known_case{"content_and_sign", {2, -4, -2, 4}, "2(x-2)(x-1)(x+1)"},
        known_case{"minus_one", {-1, 0, 1}, "-(x-1)(x+1)"}, known_case{"square", {1, 2, 1}, "(x+1)^2"},
        known_case{"rational_pair", {6, -5, 1}, "(2x-1)(3x-1)"}, known_case{"zero_numerator", {1, -3, 0}, "(x-3)(x)"},
        known_case{"irreducible_quadratic", {2, 2, 2}, "2(x^2+x+1)"}, known_case{"linear", {4, 6}, "2(2x+3)"},
        known_case{"linear_negative", {-3, 0}, "-3(x)"},
        // Coefficients near 2^31: the 64-bit refusal, and a content of -2^31.
        known_case{"past_64_bits", {2147483647, 1, 2147483647}, "(2147483647x^2+x+2147483647)"},
        known_case{"lowest_content", {-2147483648, 0, -2147483648}, "-2147483648(x^2+1)"},
        known_case{"quotient_past_32_bits", {1, 2147483647, -1, -2147483647}, "(x-1)(x+1)(x+2147483647)"},
        known_case{"large_constant", {1, 0, 0, -2147483647}, "(x^3-2147483647)"}),
    [](const ::testing::TestParamInfo<known_case>& info) { return std::string(info.param.name); });

TEST(CompleteFactorisation, AfterRationalZerosTheSameFactors) {
    if (!has_polynomial_factoriser()) {
        GTEST_SKIP() << "built without a factoriser";
    }
    const dialogue_settings school{false, true, true, false};
    // The zero 1/2 leaves 2x^2 + 2, then 4x^2 + 4 (content 4, of which the denominator 2 is the
    // factor 2x - 1's); two zeros 1/2 leave 4x^2 + 4; the zero 0 leaves x^2 - x.
    for (const auto& [typed, factors] : {std::pair{coefficients{2, -1, 2, -1}, "(2x-1)(x^2+1)"},
                                         std::pair{coefficients{4, -2, 4, -2}, "2(2x-1)(x^2+1)"},
                                         std::pair{coefficients{4, -4, 5, -4, 1}, "(2x-1)^2(x^2+1)"},
                                         std::pair{coefficients{-6, 5, -7, 5, -1}, "-(2x-1)(3x-1)(x^2+1)"},
                                         std::pair{coefficients{1, -1, 0, 0}, "(x-1)(x)^2"}}) {
        const auto run = run_complete(typed_polynomial(typed), school);
        EXPECT_EQ(written_factors(run.output), factors);
        EXPECT_NE(run.output.find("Lo zero della funzione"), std::string::npos) << "no zero found";
        EXPECT_EQ(run.status, status_factored);
    }
}

TEST(CompleteFactorisation, NothingAfterABadInputOrALeadingZero) {
    for (const std::string input : {"2\n1\nabc\n", "3\n1\n", "3\n0\n1\n-3\n2\n"}) {
        const auto plain = run_with(input, {false, false});
        const auto run = run_complete(input);
        EXPECT_EQ(run.output, plain.output) << input;
        EXPECT_EQ(run.status, plain.status) << input;
    }
}

// A factoriser that gives no factorisation (none opened, or one that gives up) ends the run as
// a failure, with what the dialogue wrote delivered: never as the dialogue's own ending. What
// needs no factoriser is still factored.
TEST(CompleteFactorisation, AFactoriserThatGivesNoneIsAFailure) {
    const polynomial_factoriser giving_up{[](const polynomial*, irreducible_factorisation*) {
        return factoring::unavailable;
    }};
    for (const polynomial_factoriser factoriser : {polynomial_factoriser{}, giving_up}) {
        for (const auto& [typed, failed] :
             {std::pair{coefficients{1, 0, 0, 0, 4}, true}, std::pair{coefficients{2147483647, 1, 2147483647}, true},
              std::pair{coefficients{2, -1, 2, -1}, false}}) {
            const std::string input = typed_polynomial(typed);
            testing::fake_terminal terminal;
            terminal.input = input;
            console con = terminal.make();
            const std::int32_t status = run_dialogue(con, {false, true, true, false}, factoriser);
            const std::string plain = run_with(input, {false, false, true, false}).output;
            SCOPED_TRACE(input);
            if (failed) {
                EXPECT_EQ(terminal.output + "\n", plain);
                EXPECT_EQ(status, status_failed);
                EXPECT_EQ(con.failure, io_failure::incomplete);
            } else {
                EXPECT_EQ(written_factors(terminal.output), "(2x-1)(x^2+1)");
                EXPECT_EQ(status, status_factored);
                EXPECT_EQ(con.failure, io_failure::none);
            }
        }
    }
}

TEST(NoWait, TheStatusTellsHowTheRunEnded) {
    struct status_case {
        std::string input;
        std::int32_t plain;
        std::int32_t with_complete; // when the build has the factoriser
    };
    const status_case table[] = {
        {typed_polynomial({1, -6, 11, -6}), status_factored, status_factored},
        {typed_polynomial({1, 0, 0, 0, 4}), status_not_factored, status_factored},
        {typed_polynomial({2147483647, 1, 2147483647}), status_not_factored, status_factored},
        {typed_polynomial({0, 1, -3, 2}), status_not_factored, status_not_factored},
        {"2\n1\nabc\n", status_bad_input, status_bad_input},
        {"2\n1\n", status_bad_input, status_bad_input},
    };
    for (const auto& c : table) {
        const auto plain = run_with(c.input, {false, false});
        EXPECT_EQ(plain.status, c.plain) << c.input;
        EXPECT_EQ(plain.key_waits, 0);
        // The same text, and a line feed that ends it.
        EXPECT_EQ(plain.output, run_on(c.input).output + "\n") << c.input;
        if (has_polynomial_factoriser()) {
            EXPECT_EQ(run_complete(c.input).status, c.with_complete) << c.input;
        }
    }
}

// Random polynomials that the factoriser has work on: products of small random factors,
// with repeats, powers of x and contents, kept to 32-bit coefficients.
coefficients random_polynomial(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> pieces(1, 6), small_degree(1, 4), coefficient(-9, 9), content(-6, 6);
    for (;;) {
        const int outside = content(rng);
        std::vector<int128> product = {outside == 0 ? 1 : outside};
        for (int k = pieces(rng); k > 0; --k) {
            coefficients factor(static_cast<std::size_t>(small_degree(rng)) + 1);
            for (auto& c : factor) {
                c = coefficient(rng);
            }
            factor[0] = factor[0] == 0 ? 1 : factor[0];
            for (int repeat = rng() % 4 == 0 ? 2 : 1; repeat > 0; --repeat) {
                product = times(product, factor);
            }
        }
        if (product.size() < 2 || product.size() > 20) {
            continue;
        }
        coefficients p;
        bool fits = true;
        for (const int128 c : product) {
            fits = fits && c >= INT32_MIN && c <= INT32_MAX;
            p.push_back(static_cast<std::int64_t>(c));
        }
        if (fits) {
            return p;
        }
    }
}

TEST(CompleteFactorisation, MultipliesBackToTheTypedPolynomialInPrimitiveOrderedDistinctFactors) {
    if (!has_polynomial_factoriser()) {
        GTEST_SKIP() << "built without a factoriser";
    }
    std::mt19937_64 rng(2026);
    int library_runs = 0;
    for (int run_index = 0; run_index < 3000; ++run_index) {
        const coefficients typed = random_polynomial(rng);
        const std::string input = typed_polynomial(typed);
        const auto plain = run_with(input, {false, false});
        const auto run = run_complete(input);
        SCOPED_TRACE(input);
        ASSERT_TRUE(run.output.starts_with(plain.output)) << "the option changed the dialogue's own text";
        ASSERT_FALSE(written_factors(run.output).empty()) << run.output;
        library_runs += plain.output.find("Nessuno zero trovato.") != std::string::npos;
        EXPECT_EQ(check::complete_fault(run.output, typed), "") << written_factors(run.output);
        // After rational zeros too, whose denominators the content leaves out.
        const auto school = run_complete(input, {false, true, true, true});
        ASSERT_TRUE(school.output.starts_with(run_with(input, {false, false, true, true}).output));
        EXPECT_EQ(check::complete_fault(school.output, typed), "") << written_factors(school.output);
    }
    EXPECT_GT(library_runs, 1000); // most runs reach the factoriser
}

} // namespace
} // namespace scomponi
