// The solution of --explain and --json in the dialogue: where the prompts go, the key wait,
// the operand's answers, the way the input is handed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/allocation.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "methods/plan.hpp"
#include "rational/fractions.hpp"
#include "support/harness.hpp"
#include "writers/explanation.hpp"
#include "writers/report.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {
namespace {

using testing::prompts_for;
using testing::run_on;

// Fields other than these three keep their defaults. Explain stays on when json is asked for too,
// so the JSON test runs with both switches set.
dialogue_settings explaining(bool wait, bool json = false) {
    dialogue_settings settings;
    settings.wait_for_key = wait;
    settings.explain = true;
    settings.json = json;
    return settings;
}

// The whole solution for the answers 2, 1, 0, -1: the degree, then the coefficients from the
// highest power down. The step writes (x - 1)(x + 1), while the final factorisation puts x + 1
// first, so the zeros come out in increasing order, -1 before 1. Two tests compare against this
// text byte for byte, blank lines included.
const std::string difference_of_squares = "Equazione: x^2 - 1 = 0\n"
                                          "\n"
                                          "Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = x e B = 1:\n"
                                          "x^2 - 1 = (x - 1)(x + 1)\n"
                                          "\n"
                                          "Scomposizione: (x + 1)(x - 1) = 0\n"
                                          "\n"
                                          "Soluzioni (legge di annullamento del prodotto):\n"
                                          "x + 1 = 0: x = -1\n"
                                          "x - 1 = 0: x = 1\n"
                                          "\n"
                                          "Soluzioni reali in ordine crescente: x1 = -1, x2 = 1\n"
                                          "S = {-1; 1}\n";

// With the wait on, the key handed to run_on comes back as the status, so 27 stands where
// status_factored would be.
TEST(Explanation, ThePromptsThenTheWholeSolutionThenTheKey) {
    const auto run = run_on("2\n1\n0\n-1\n", 27, 0, explaining(true));
    EXPECT_EQ(run.output, prompts_for(2) + "\n\n" + difference_of_squares);
    EXPECT_EQ(run.status, 27);
    EXPECT_EQ(run.key_waits, 1);
    // Equal sizes mean that nothing was still to be written when the wait began: the reader has
    // the whole solution on screen before pressing a key.
    EXPECT_EQ(run.output_at_key_wait, run.output.size());
    // Without the key: the same text, status 0.
    const auto no_wait = run_on("2\n1\n0\n-1\n", 27, 0, explaining(false));
    EXPECT_EQ(no_wait.output, run.output);
    EXPECT_EQ(no_wait.status, status_factored);
    EXPECT_EQ(no_wait.key_waits, 0);
}

TEST(Explanation, TheOperandsAnswersAreNeitherPromptedNorEchoed) {
    testing::fake_terminal terminal;
    console con = terminal.make();
    memory_input memory{"2\n1\n0\n-1\n"};
    con.input = memory_source(memory);
    // Echo is switched on deliberately: the output must still begin at "Equazione", with neither
    // prompts nor answers before it.
    con.echo_answers = true;
    EXPECT_EQ(run_dialogue(con, explaining(false)), status_factored);
    EXPECT_EQ(terminal.output, difference_of_squares);
}

TEST(Explanation, TheJsonHasNoPromptWhateverTheWayTheInputComes) {
    // Raw literals leave escapes as they are, so the three bytes given by escapes and the closing
    // line end sit in ordinary literals between them. "fattore" counts from 0 in the list under
    // "scomposizione", not in the step's: the zero -1 has 0 because x + 1 comes first there,
    // though the step lists it second. Each single zero is written as an interval closed at both
    // ends, from the value to itself.
    const std::string expected =
        R"({"polinomio":["1","0","-1"],"passi":[{"metodo":"differenza di quadrati","da":["1","0","-1"],)"
        R"("fattori":[["1","-1"],["1","1"]],"A":{"coefficiente":"1","esponente":1},)"
        R"("B":{"coefficiente":"1","esponente":0}}],"scomposizione":{"costante":"1","fattori":)"
        R"([{"polinomio":["1","1"],"esponente":1},{"polinomio":["1","-1"],"esponente":1}],"completa":true},)"
        R"("soluzioni":[{"testo":"-1","valore":-1,"molteplicita":1,"esatta":true,"fattore":0,)"
        R"("parti":{"forma":"razionale","numeratore":"-1","denominatore":"1"}},)"
        R"({"testo":"1","valore":1,"molteplicita":1,"esatta":true,"fattore":1,)"
        R"("parti":{"forma":"razionale","numeratore":"1","denominatore":"1"}}],)"
        R"("relazione":"=","esclusi":[],"non_accettabili":[],)"
        R"("insieme":{"testo":"x = -1 )"
        "\xE2\x88\xA8"
        R"( x = 1","intervalli_testo":"S = {-1; 1}","intervalli":[)"
        R"({"da":{"testo":"-1","valore":-1,"esatta":true,)"
        R"("parti":{"forma":"razionale","numeratore":"-1","denominatore":"1"}},"da_compreso":true,)"
        R"("a":{"testo":"-1","valore":-1,"esatta":true,)"
        R"("parti":{"forma":"razionale","numeratore":"-1","denominatore":"1"}},"a_compreso":true},)"
        R"({"da":{"testo":"1","valore":1,"esatta":true,)"
        R"("parti":{"forma":"razionale","numeratore":"1","denominatore":"1"}},"da_compreso":true,)"
        R"("a":{"testo":"1","valore":1,"esatta":true,)"
        R"("parti":{"forma":"razionale","numeratore":"1","denominatore":"1"}},"a_compreso":true}]}})"
        "\n";
    // Spaces part the answers here, and no line end follows the last, so -1 has to be accepted
    // when the input simply ends. The output must be the same for each chunk.
    for (const std::size_t chunk : {0, 1, 3}) {
        const auto run = run_on("2 1 0 -1", 13, chunk, explaining(false, true));
        EXPECT_EQ(run.output, expected) << chunk;
        EXPECT_EQ(run.status, status_factored);
    }
    // A retried degree is read again in silence; a bad answer is the refusal object.
    EXPECT_EQ(run_on("25\n2\n1\n0\n-1\n", 13, 0, explaining(false, true)).output, expected);
    // The x stands where the second coefficient is due, after a good degree and leading
    // coefficient; the object then replaces the whole solution, with nothing written before it.
    const auto bad = run_on("2\n1\nx", 13, 0, explaining(false, true));
    EXPECT_EQ(bad.output, "{\"errore\":\"Valore non valido: era atteso un numero intero.\",\"posizione\":null}\n");
    EXPECT_EQ(bad.status, status_bad_input);
}

// coefficients, highest power first, times (q x - n).
std::vector<std::int64_t> times_linear(const std::vector<std::int64_t>& p, std::int64_t q, std::int64_t n) {
    // A linear factor raises the degree by one, hence one more coefficient, all starting at 0
    // because neighbouring terms add into the same place.
    std::vector<std::int64_t> product(p.size() + 1, 0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The term q x keeps the index, since the list starts from the highest power, and -n moves
        // one place on. {1, 1} times (2x - 3) gives 2, then -3 + 2 = -1, then -3: 2x^2 - x - 3.
        product[i] += q * p[i];
        product[i + 1] -= n * p[i];
    }
    return product;
}

// The candidate lists of every search that --explain writes come from the lists the plan kept:
// the same text as the lists made again from the search's constant and leading coefficient,
// as --rational makes them. The worst searches (15 of them in one solution, 10,000 fractions
// written out, 162,816 and 276,096 counted), fractions of several denominators in one solution,
// a constant past 2^32, and products of random linear factors and a cubic without rational
// zeros.
TEST(Explanation, TheCandidateListsWrittenAreThoseMadeAgain) {
    std::vector<std::vector<std::int64_t>> cases = {
        {1,         -2,       -139,     278,       7320,     -14640,    -183878,    367756,    2268929,  -4537858,
         -12432927, 24865854, 18159478, -36318956, 43583744, -87167488, -102205728, 204411456, 50803200, -101606400},
        {7, -28, -98,     392,       343,        -1372,     -252,      1008,        0,          0,
         0, 0,   9699690, -38798760, -135795660, 543182640, 475284810, -1901139240, -349188840, 1396755360},
        {1048576, 1338105451, 1338105451, 1337056875},
        {1048576, 1337056875, 1048576, 1337056875},
        {2100384000, 1, 1, 2136781857},
        {2095133040, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2113511400},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2095133040},
        {43243200, 36756721, -475675200, -404323931, 1556755200, 1323241956, -1556755200, -1323241956},
        {1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225},
        // A factor's constant past 2^32, with the most divisors of all (2304), without and with
        // fractions.
        {1, 0, 1, 6983776800},
        {7, 0, 1, 6983776800},
    };
    // A fixed seed with plain remainders gives the same cases on every platform, which the
    // library's distributions would not promise.
    std::mt19937_64 random(20260104);
    for (int k = 0; k < 60; ++k) {
        std::vector<std::int64_t> p = {2, 0, 3 + static_cast<std::int64_t>(random() % 5), 7}; // no rational zero
        const std::size_t linear = 1 + random() % 6;
        for (std::size_t i = 0; i < linear; ++i) {
            // q runs from 1 to 6, so the leading coefficient stays nonzero and the degree rises
            // each time, to 9 at most. n runs from -9 to 9, and 0 gives a zero constant.
            // Magnitudes stay within 16 * 15^6 = 182,250,000, far from overflow.
            p = times_linear(p, 1 + static_cast<std::int64_t>(random() % 6),
                             static_cast<std::int64_t>(random() % 19) - 9);
        }
        cases.push_back(p);
    }
    const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    // These three are made once and reused, so every case after the first starts with storage that
    // earlier ones have written.
    const auto e = allocate<explanation>();
    const auto kept = allocate<candidate_lists>();
    const auto again = allocate<candidate_lists>();
    ASSERT_TRUE(e != nullptr && kept != nullptr && again != nullptr);
    std::size_t searches = 0;
    std::size_t most_in_one = 0;
    bool written_out = false;
    bool counted = false;
    bool wide = false;
    for (const std::vector<std::int64_t>& c : cases) {
        polynomial p;
        p.degree = static_cast<std::int32_t>(c.size()) - 1;
        // The check has to come before the copy, which writes degree + 1 coefficients into the
        // polynomial's own array.
        if (p.degree > 19) {
            continue;
        }
        std::copy(c.begin(), c.end(), p.coefficients.begin());
        explain_factorisation(p, factoriser, *e);
        std::size_t in_this = 0;
        for (std::size_t i = 0; i < e->step_count; ++i) {
            const step& s = e->steps[i];
            // The other methods' steps are passed over before their search is read.
            if (s.how != method::ruffini && s.how != method::complete) {
                continue;
            }
            const zero_search& z = s.search;
            // The divisors go straight into the structure that list_fractions completes, so it
            // reads its first argument from within its own result and this order matters. For
            // constant 6 and leading coefficient 4, the numerators 1, 2, 3, 6 give 1/2, 3/2, 1/4,
            // 3/4 and their opposites: a count of 8.
            list_divisors(z.constant, again->fractions.numerators);
            list_fractions(again->fractions.numerators, z.leading, again->fractions);
            ASSERT_EQ(again->fractions.count, z.fraction_candidates);
            testing::fake_terminal made_again;
            console again_console = made_again.make();
            write_candidate_lists(again_console, z.constant, z.leading, *again, z.fraction_candidates > 0);
            // Each console is flushed before its terminal's output is compared, or text still held
            // back would be missing.
            flush_output(again_console);
            testing::fake_terminal from_kept;
            console kept_console = from_kept.make();
            // The second writer gets lists of its own, so it cannot pass by finding those just
            // made in again.
            write_kept_candidate_lists(kept_console, z, *e, *kept);
            flush_output(kept_console);
            ASSERT_EQ(from_kept.output, made_again.output) << i << " " << c.size();
            ++searches;
            ++in_this;
            wide = wide || (z.constant > 4294967295 && z.fractions_kept);
            // One search can set written_out or counted but not both: the first needs "non
            // elencate" to be absent, the second needs it in the text.
            written_out =
                written_out || (z.fraction_candidates > 0 && from_kept.output.find("/DIV(") != std::string::npos &&
                                from_kept.output.find("non elencate") == std::string::npos);
            counted = counted || from_kept.output.find("frazioni candidate, non elencate") != std::string::npos;
        }
        most_in_one = std::max(most_in_one, in_this);
    }
    // These bounds keep the test from passing with little or nothing compared: if the filter let
    // no step through, the loop would end without a failure. The flags likewise require that
    // fractions written out, fractions merely counted and a constant of 2^32 or more with its
    // fractions kept have each turned up.
    EXPECT_GE(searches, 60U);
    EXPECT_GE(most_in_one, 15U); // the seventeen zeros of degree 19: two of them by the school methods
    EXPECT_TRUE(written_out);
    EXPECT_TRUE(counted);
    EXPECT_TRUE(wide);
}

} // namespace
} // namespace scomponi
