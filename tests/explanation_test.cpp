// The solution of --explain and --json in the dialogue: where the prompts go, the key wait,
// the operand's answers, the way the input is handed out.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"

namespace scomponi {
namespace {

using testing::prompts_for;
using testing::run_on;

dialogue_settings explaining(bool wait, bool json = false) {
    dialogue_settings settings;
    settings.wait_for_key = wait;
    settings.explain = true;
    settings.json = json;
    return settings;
}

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

TEST(Explanation, ThePromptsThenTheWholeSolutionThenTheKey) {
    const auto run = run_on("2\n1\n0\n-1\n", 27, 0, explaining(true));
    EXPECT_EQ(run.output, prompts_for(2) + "\n\n" + difference_of_squares);
    EXPECT_EQ(run.status, 27);
    EXPECT_EQ(run.key_waits, 1);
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
    con.echo_answers = true;
    EXPECT_EQ(run_dialogue(con, explaining(false)), status_factored);
    EXPECT_EQ(terminal.output, difference_of_squares);
}

TEST(Explanation, TheJsonHasNoPromptWhateverTheWayTheInputComes) {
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
    for (const std::size_t chunk : {0, 1, 3}) {
        const auto run = run_on("2 1 0 -1", 13, chunk, explaining(false, true));
        EXPECT_EQ(run.output, expected) << chunk;
        EXPECT_EQ(run.status, status_factored);
    }
    // A retried degree is read again in silence; a bad answer is the refusal object.
    EXPECT_EQ(run_on("25\n2\n1\n0\n-1\n", 13, 0, explaining(false, true)).output, expected);
    const auto bad = run_on("2\n1\nx", 13, 0, explaining(false, true));
    EXPECT_EQ(bad.output, "{\"errore\":\"Valore non valido: era atteso un numero intero.\",\"posizione\":null}\n");
    EXPECT_EQ(bad.status, status_bad_input);
}

} // namespace
} // namespace scomponi
