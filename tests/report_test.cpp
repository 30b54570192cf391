/*
 * Runs the program on typed polynomials and compares what it writes after the echo of its input.
 * Two tables give expected texts: one spells out each extraction pass in full, the other only the
 * factors after the final heading. A separate test calls the divisor list and candidate text
 * functions directly, along chains of divisions, and another covers discriminants that do not fit
 * in 64 bits. The last test generates ten thousand polynomials and hands each transcript to a
 * checker that recomputes its claims in exact integers, then requires that the different ways a
 * run can end all came up often enough.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/primes.hpp"
#include "support/exact.hpp"
#include "support/harness.hpp"
#include "support/transcript_check.hpp"
#include "support/typed_input.hpp"
#include "writers/report.hpp"

namespace scomponi {
namespace {

using testing::after_echo;
using testing::final_heading;
using testing::run_on;
using testing::typed;

using check::beyond_64_bits;
using check::running;
using check::zero_report;
const std::string& none = check::no_zero;

// The list display of a constant's candidates.
std::string listed(std::int64_t constant, const std::vector<std::int64_t>& divisors) {
    // Each divisor is followed at once by its opposite, so constant 2 with divisors 1 and 2 gives
    // "DIV(2) = { 1 -1 2 -2 }". An empty list gives "{ }", the form the constant_zero case
    // expects.
    std::string text = "\n\nDIV(";
    text += std::to_string(constant);
    text += ") = {";
    for (const std::int64_t d : divisors) {
        text += ' ';
        text += std::to_string(d);
        text += ' ';
        text += std::to_string(-d);
    }
    text += " }";
    return text;
}

// The heading keeps the sign of the constant, so -6 and 6 give different texts and a case must
// pass the constant exactly as that pass has it.
std::string listed(std::int64_t constant) {
    return listed(constant, exact::divisors(constant));
}

struct extraction_case {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and use only letters, digits and underscores.
    const char* name;
    // The degree comes first, then the coefficients from the highest power down: {3, 1, -6, 11,
    // -6} is x^3 - 6x^2 + 11x - 6.
    std::string input;
    std::string after_echo; // the whole text of the extraction, and the report if one follows
};

class Extraction : public ::testing::TestWithParam<extraction_case> {};

TEST_P(Extraction, WritesEveryPassExactly) {
    // The 32 handed to run_on must come back as the status checked at the end.
    const auto run = run_on(GetParam().input, 32);
    EXPECT_EQ(after_echo(run.output), GetParam().after_echo);
    EXPECT_EQ(run.key_waits, 1);
    // The output already had its full length when the key wait began, so nothing may be written
    // after it.
    EXPECT_EQ(run.output_at_key_wait, run.output.size());
    EXPECT_EQ(run.status, 32);
}

// An expected text chains one block per pass: candidates of the current constant, zero found,
// product so far. In zero_minus_one, x^4 + 3x^3 + 3x^2 + 3x + 2 vanishes at -1 and leaves x^3 +
// 2x^2 + x + 2; that vanishes at -2 and leaves x^2 + 1. A quotient of degree 2 gets no candidate
// list but goes straight to the final heading. A pass without a zero ends the text with none, and
// no heading follows, even if earlier passes found zeros.
INSTANTIATE_TEST_SUITE_P(
    Table, Extraction,
    ::testing::Values(
        extraction_case{"cubic", typed({3, 1, -6, 11, -6}),
                        listed(-6) + zero_report(1) + running + "(x-1)(1x^2+-5x^1+6x^0) = 0" + final_heading +
                            "(x-1)(x-3)(x-2) = 0"},
        extraction_case{"no_zero", typed({3, 1, 0, 1, 1}), listed(1) + none},
        extraction_case{"zero_minus_one", typed({4, 1, 3, 3, 3, 2}),
                        listed(2) + zero_report(-1) + running + "(x--1)(1x^3+2x^2+1x^1+2x^0) = 0" + listed(2) +
                            zero_report(-2) + running + "(x--1)(x--2)(1x^2+0x^1+1x^0) = 0" + final_heading +
                            "(x--1)(x--2)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        extraction_case{"first_in_list_order_wins", typed({3, 1, -1, -1, 1}),
                        listed(1) + zero_report(1) + running + "(x-1)(1x^2+0x^1+-1x^0) = 0" + final_heading +
                            "(x-1)(x-1)(x--1) = 0"},
        extraction_case{"negative_zero_double_minus", typed({3, 2, -3, -3, 2}),
                        listed(2) + zero_report(-1) + running + "(x--1)(2x^2+-5x^1+2x^0) = 0" + final_heading +
                            "2(x--1)(x-2)(x-1/2) = 0"},
        extraction_case{"three_passes", typed({5, 1, -2, 0, 0, -1, 2}),
                        listed(2) + zero_report(1) + running + "(x-1)(1x^4+-1x^3+-1x^2+-1x^1+-2x^0) = 0" + listed(-2) +
                            zero_report(-1) + running + "(x-1)(x--1)(1x^3+-2x^2+1x^1+-2x^0) = 0" + listed(-2) +
                            zero_report(2) + running + "(x-1)(x--1)(x-2)(1x^2+0x^1+1x^0) = 0" + final_heading +
                            "(x-1)(x--1)(x-2)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        extraction_case{"second_pass_without_zero", typed({4, 1, -1, 1, 0, -1}),
                        listed(-1) + zero_report(1) + running + "(x-1)(1x^3+0x^2+1x^1+1x^0) = 0" + listed(1) + none},
        extraction_case{"constant_zero", typed({3, 1, 0, -4, 0}), "\n\nDIV(0) = { }" + none},
        extraction_case{"more_than_50_divisors", typed({3, 1, -5040, 1, -5040}),
                        listed(-5040) + zero_report(5040) + running + "(x-5040)(1x^2+0x^1+1x^0) = 0" + final_heading +
                            "(x-5040)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
        extraction_case{"terms_past_64_bits",
                        typed({19, 1, -10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -10}),
                        listed(-10) + zero_report(10) + running +
                            "(x-10)(1x^18+0x^17+0x^16+0x^15+0x^14+0x^13+0x^12+0x^11+0x^10+0x^9+0x^8+0x^7+0x^6+0x^5+"
                            "0x^4+0x^3+0x^2+0x^1+1x^0) = 0" +
                            listed(1) + none},
        // The true value at 1 is 2^32: not a zero, whatever 32-bit arithmetic would say.
        extraction_case{"exact_zero_not_modulo_2_to_32", typed({3, 2147483647, 2147483647, 1, 1}),
                        listed(1) + zero_report(-1) + running + "(x--1)(2147483647x^2+0x^1+1x^0) = 0" + final_heading +
                            "2147483647(x--1)(x-(2(0 + i*sqrt2147483647))/4294967294)(x-(2(0 - "
                            "i*sqrt2147483647))/4294967294) = 0"},
        extraction_case{"quotient_past_32_bits", typed({3, 1, 2147483647, -1, -2147483647}),
                        listed(-2147483647) + zero_report(1) + running + "(x-1)(1x^2+2147483648x^1+2147483647x^0) = 0" +
                            final_heading + "(x-1)(x--1)(x--2147483647) = 0"},
        // 2^31 has every power of two as divisor, 2^31 itself included; none is a zero here.
        extraction_case{"lowest_constant", typed({3, 1, 1, 1, -2147483648LL}), listed(-2147483648LL) + none},
        extraction_case{"constant_2_to_31_after_a_division", typed({4, 1, -1, 1, 2147483647, -2147483648LL}),
                        listed(-2147483648LL) + zero_report(1) + running + "(x-1)(1x^3+0x^2+1x^1+2147483648x^0) = 0" +
                            listed(2147483648LL) + none},
        extraction_case{"roots_of_a_million_and_more_as_integers", typed({3, 1, -1234567, 1, -1234567}),
                        listed(-1234567) + zero_report(1234567) + running + "(x-1234567)(1x^2+0x^1+1x^0) = 0" +
                            final_heading + "(x-1234567)(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"}),
    [](const ::testing::TestParamInfo<extraction_case>& info) { return std::string(info.param.name); });

// For inputs whose interest lies in the last factors: the passes before the heading are not
// compared, so a case of degree 3 need not spell them out.
struct report_case {
    const char* name;
    std::string input;
    std::string report; // after the heading
};

class FinalReport : public ::testing::TestWithParam<report_case> {};

TEST_P(FinalReport, LeadingCoefficientZerosAndTheLastFactors) {
    const auto run = run_on(GetParam().input);
    const std::string after = after_echo(run.output);
    const std::size_t heading = after.find(final_heading);
    // This must stop the test: npos plus the heading's length would wrap round to a small offset,
    // and the comparison below would read the wrong text.
    ASSERT_NE(heading, std::string::npos) << after;
    EXPECT_EQ(after.substr(heading + final_heading.size()), GetParam().report);
    EXPECT_EQ(run.output_at_key_wait, run.output.size()) << "the key wait came before the end of the report";
}

// A last quadratic gives the zero with +sqrt first, then the one with -sqrt. Whole zeros are
// written as integers; other fractions are reduced but keep a negative denominator, as in -x^2 +
// 1, where 2/-2 becomes 1/-1, and a zero numerator stays as 0/2. With a root left, the common
// factor is taken out but not cancelled: x^2 + 50000x + 1 has discriminant 2499999996 = 4 *
// 624999999, hence 2(-25000 + sqrt624999999) over 2. The leading coefficient is written in front
// unless it is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, FinalReport,
    ::testing::Values(report_case{"zero_one", typed({3, 1, -6, 11, -6}), "(x-1)(x-3)(x-2) = 0"},
                      report_case{"zero_minus_one", typed({3, 1, 0, -7, -6}), "(x--1)(x-3)(x--2) = 0"},
                      report_case{"leading_two", typed({2, 2, -6, 4}), "2(x-2)(x-1) = 0"},
                      report_case{"leading_one_not_written", typed({2, 1, -3, 2}), "(x-2)(x-1) = 0"},
                      report_case{"leading_minus_one", typed({2, -1, 0, 1}), "-1(x-1/-1)(x--1/-1) = 0"},
                      report_case{"complex_whole_root", typed({2, 1, 0, 1}), "(x-(0 + 2i*1)/2)(x-(0 - 2i*1)/2) = 0"},
                      report_case{"discriminant_zero", typed({2, 1, -2, 1}), "(x-1)(x-1) = 0"},
                      report_case{"numerator_zero_not_reduced", typed({2, 1, -3, 0}), "(x-3)(x-0/2) = 0"},
                      // b*b past 32 bits: exact, no wrapping to 0 or to a negative discriminant.
                      report_case{"square_of_65536", typed({2, 1, 65536, 0}), "(x-0/2)(x--65536) = 0"},
                      report_case{"square_past_2_to_31", typed({2, 1, 46341, 0}), "(x-0/2)(x--46341) = 0"},
                      report_case{"real_zeros_past_32_bits", typed({2, 1, 50000, 1}),
                                  "(x-(2(-25000 + sqrt624999999))/2)(x-(2(-25000 - sqrt624999999))/2) = 0"},
                      report_case{"discriminant_minus_2_to_31", typed({2, 1, 0, 536870912}),
                                  "(x-(2(0 + 16384i*sqrt2))/2)(x-(2(0 - 16384i*sqrt2))/2) = 0"},
                      report_case{"prime_discriminant_near_2_to_31", typed({2, 1, 1, -536870907}),
                                  "(x-(-1 + sqrt2147483629)/2)(x-(-1 - sqrt2147483629)/2) = 0"},
                      report_case{"prime_discriminant_near_2_to_63", typed({2, -536870912, 2147483647, 2147483636}),
                                  "-536870912(x-(-2147483647 + sqrt9223372006790004737)/-1073741824)(x-(-2147483647 - "
                                  "sqrt9223372006790004737)/-1073741824) = 0"},
                      report_case{"two_large_primes_discriminant", typed({2, -536870912, 2147483647, 2147483520}),
                                  "-536870912(x-(-2147483647 + sqrt9223371757681901569)/-1073741824)(x-(-2147483647 - "
                                  "sqrt9223371757681901569)/-1073741824) = 0"},
                      report_case{"degree_one", typed({1, 2, -4}), "2(x-2) = 0"},
                      report_case{"degree_one_leading_one", typed({1, 1, -3}), "(x-3) = 0"},
                      report_case{"degree_one_fraction", typed({1, 3, 1}), "3(x--1/3) = 0"},
                      report_case{"degree_one_negative_leading", typed({1, -1, 1}), "-1(x--1/-1) = 0"},
                      report_case{"degree_one_constant_zero", typed({1, 6, 0}), "6(x-0/6) = 0"},
                      report_case{"degree_one_zero_2_to_31", typed({1, 1, -2147483648LL}), "(x-2147483648) = 0"},
                      report_case{"degree_one_lowest_leading_reduced", typed({1, -2147483648LL, 2}),
                                  "-2147483648(x--1/-1073741824) = 0"}),
    [](const ::testing::TestParamInfo<report_case>& info) { return std::string(info.param.name); });

// A later pass's candidate text is kept from the one before, as the dialogue does it over a
// chain of zeros: at every step it is the text made afresh for the quotient's constant.
TEST(CandidateText, KeptFromTheListBeforeItIsTheTextMadeAfresh) {
    std::mt19937 random(9);
    // Holds nothing until divide_divisor_list fills it, and is written again at each step of a
    // chain.
    std::array<std::uint16_t, max_divisors> kept_from;
    // 2147483647 is prime, so its chain is a single step down to 1, while 2147483648 is 2^31 and
    // can take up to 31 steps.
    for (const std::int64_t typed_constant : {2095133040LL, 1396755360LL, 2147483648LL, 720720LL, 12LL, 2147483647LL}) {
        for (int chain = 0; chain < 20; ++chain) {
            std::int64_t m = typed_constant;
            divisor_list list = list_divisors(m);
            candidate_text text;
            make_candidate_text(list, text);
            // A list of one divisor means m has come down to 1. Until then count - 1 is at least
            // 1, so the modulus below is not zero, and skipping index 0 makes each q at least 2,
            // so the chain ends.
            while (list.count > 1) {
                const std::int64_t q = list.divisors[1 + random() % (list.count - 1)]; // a zero other than 1
                // Each divisor of m / q also divides m, so the new list is picked out of the old
                // one: 12 divided by 3 keeps 1, 2 and 4 of 1, 2, 3, 4, 6 and 12. The list must be
                // divided before the text is narrowed, which needs both kept_from and the new
                // count.
                divide_divisor_list(list, q, kept_from);
                narrow_candidate_text(text, kept_from, list.count);
                m /= q;
                candidate_text fresh;
                make_candidate_text(list_divisors(m), fresh);
                ASSERT_EQ(std::string_view(text.bytes.data(), text.size),
                          std::string_view(fresh.bytes.data(), fresh.size))
                    << typed_constant << " down to " << m;
                // The starts hold one entry more than there are divisors, hence the + 1. Entries
                // past that are not compared, since they may be left over from the longer list
                // before.
                ASSERT_TRUE(
                    std::equal(text.starts.begin(), text.starts.begin() + list.count + 1, fresh.starts.begin()));
            }
        }
    }
}

// The discriminants are -2^64, 1 - 4(2^31 - 1)^2 and 2^62 - 2^64, each below -2^63. The input that
// must still fit uses 1518500249, the largest integer whose square is below 2^61, so four times
// that square stays below 2^63.
TEST(FinalReport, TheDiscriminantPast64BitsHasItsOwnMessage) {
    for (const auto& input : {typed({2, -2147483648LL, 0, -2147483648LL}), typed({2, 2147483647, 1, 2147483647}),
                              typed({2, -2147483648LL, -2147483648LL, -2147483648LL})}) {
        // The message must be the whole text after the echo, with no heading or factor before it.
        const auto run = run_on(input);
        EXPECT_EQ(after_echo(run.output), beyond_64_bits) << input;
        EXPECT_EQ(run.key_waits, 1);
    }
    // The largest that fits: -4ac = 2^62 + 2^62 - ... just below 2^63.
    EXPECT_NE(after_echo(run_on(typed({2, 1518500249, 0, -1518500249})).output), beyond_64_bits);
}

// --- The property test: every claim of a run checked in exact integers. ---

using check::ending;

// Runs the typed polynomial and checks every claim of the run against exact arithmetic of
// the test's own; returns how the run ended.
ending check_run(const std::vector<std::int64_t>& typed_polynomial) {
    // The vector holds coefficients only, highest power first, without the degree that the lists
    // given to typed start with.
    const std::string input = testing::typed_polynomial(typed_polynomial);
    const std::string output = run_on(input).output;
    const check::verdict verdict = check::check_transcript(output, true);
    // An empty fault means that the checker found nothing wrong. This is an EXPECT because
    // googletest's ASSERT macros need a function returning void; the caller looks for the failure
    // itself.
    EXPECT_EQ(verdict.fault, "") << input << after_echo(output);
    return verdict.end;
}

// Accepts coefficients in the signed 32-bit range, both ends included, with a leading one that is
// not zero. The vector must not be empty, as its first element is read.
bool typeable(const std::vector<std::int64_t>& p) {
    for (const std::int64_t v : p) {
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
    }
    return p[0] != 0;
}

TEST(PropertyTest, EveryZeroQuotientAndFactorOfARunIsExact) {
    // The seed is fixed, but the standard leaves the method of uniform_int_distribution to the
    // library, so another library may draw other polynomials. The counts required at the end are
    // therefore lower bounds, not exact numbers.
    std::mt19937_64 random(23);
    auto uniform = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // A 32-bit value of a random size.
    auto any = [&] {
        // The shift spreads the values over all sizes instead of leaving nearly all of them close
        // to 32 bits: a shift of 31 leaves only 0 or -1.
        return uniform(lowest, highest) >> uniform(0, 31);
    };
    // Indexed by the value of ending, so each enumerator must stay below 5.
    int endings[5] = {};
    int runs = 0;
    // Only accepted polynomials are counted. A rejected one leaves runs as it was, so the same
    // case draws again and each of the five gets exactly 2000 runs.
    while (runs < 10000) {
        std::vector<std::int64_t> p;
        switch (runs % 5) {
        case 0: // small zeros times a small quadratic
            p = {uniform(-9, 9), uniform(-9, 9), uniform(-9, 9)};
            for (std::int64_t r = uniform(0, 4); r > 0; --r) {
                p = exact::times_linear(p, uniform(-4, 4));
            }
            break;
        case 1: { // zeros 1 or -1 planted among large coefficients: quotients past 32 bits
            p.resize(static_cast<std::size_t>(uniform(4, 8)));
            for (auto& v : p) {
                v = any();
            }
            const std::int64_t zero = uniform(0, 1) == 0 ? 1 : -1;
            std::int64_t value = 0, power = 1;
            // Starts at the coefficient of x and sums all terms but the constant at the chosen
            // zero; the constant then cancels the sum. With 2, 3, 4 and zero -1 the value goes -4,
            // -1, -3, so the constant becomes 3, and -2 + 3 - 4 + 3 = 0. At most seven 32-bit
            // terms are added, far from the limits of 64 bits, but the constant may leave 32 bits
            // and be rejected below.
            for (std::size_t k = p.size() - 1; k-- > 0;) {
                power *= zero;
                value += p[k] * power;
            }
            p.back() = -value;
            break;
        }
        case 2: { // one large zero
            p = {uniform(-3, 3), uniform(-9, 9), uniform(-9, 9)};
            // Keeps the product with one linear factor within 32 bits: for 1, 2, 3 the bound is
            // 2147483647 / 7 = 306783378, and no new coefficient can exceed the zero times the sum
            // of the absolute values. The + 1 also avoids a division by zero when all three are 0.
            // The optional second factor is not covered by the bound, so typeable may still reject
            // the result.
            const std::int64_t bound = highest / (std::abs(p[0]) + std::abs(p[1]) + std::abs(p[2]) + 1);
            p = exact::times_linear(p, uniform(-bound, bound));
            if (uniform(0, 1) == 0) {
                p = exact::times_linear(p, uniform(-2, 2));
            }
            break;
        }
        case 3: // a typed quadratic: discriminants far past 32 bits, some past 64
            p = {any(), any(), any()};
            if (uniform(0, 1) == 0) {
                // Drawing the outer coefficients over the full range, without the shift, makes 4ac
                // large enough to pass 64 bits in a fair share of the runs.
                p = {uniform(lowest, highest), any(), uniform(lowest, highest)};
            }
            break;
        default: // any polynomial, mostly without an integer zero
            // Two to twenty coefficients, that is degrees 1 to 19.
            p.resize(static_cast<std::size_t>(uniform(2, 20)));
            for (auto& v : p) {
                v = uniform(0, 3) == 0 ? uniform(-5, 5) : any();
            }
            break;
        }
        // The generators above do not avoid a zero leading coefficient or one past 32 bits; such
        // draws are dropped here.
        if (!typeable(p)) {
            continue;
        }
        const ending end = check_run(p);
        // A failed EXPECT in check_run does not stop this loop, so it ends here at the first
        // faulty run instead of reporting thousands.
        if (::testing::Test::HasFailure()) {
            return;
        }
        ++endings[static_cast<int>(end)];
        ++runs;
    }
    // Each ending occurs often enough for the test to say something about it.
    EXPECT_GT(endings[static_cast<int>(ending::report)], 4000);
    // Without these minimums, a change to the generators could leave one ending almost untested
    // while the test still passed.
    EXPECT_GT(endings[static_cast<int>(ending::no_zero)], 1000);
    EXPECT_GT(endings[static_cast<int>(ending::beyond_64_bits)], 100);
}

} // namespace
} // namespace scomponi
