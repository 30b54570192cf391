/*
 * Runs the whole dialogue on typed text and compares what it writes byte for byte with the
 * expected Italian text: prompts, refused degrees, the echo of the equation and the closing
 * messages. What is typed does not appear in the output, so prompts follow one another directly.
 * Each run also records how often a key was awaited, how much had been written by then and the
 * final status. Texts are compared in Latin-1, one byte for each accented letter.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/harness.hpp"
#include "support/typed_input.hpp"

namespace scomponi {
namespace {

using testing::prompts_for;
using testing::run_on;
using testing::typed;

const std::string degree_prompt = "Inserire il grado dell'equazione che si desidera scomporre: ";
// A hex escape in C++ takes in every hex digit that follows it, so the space after E8 is what ends
// it here.
const std::string retry = "\nIl grado inserito non \xE8 valido. Reinserire il grado!\n(0 < grado < 20): ";
const std::string warning = "\nL'equazione inserita non \xE8 valida. Raccogliere e riprovare.";
const std::string ended = "\nInput terminato: l'equazione \xE8 incompleta.";
const std::string invalid = "\nValore non valido: era atteso un numero intero.";

std::string coefficient_prompt(int exponent) {
    return "Inserire il coefficente della x^" + std::to_string(exponent) + ": ";
}

// 0, -5 and 20 are each refused with one retry message, and 19, the highest degree allowed, is
// accepted.
TEST(Dialogue, RefusedDegreesAreAskedAgainThenTheCoefficientsFromTheHighestPower) {
    std::string input = "0\n-5\n20\n19\n";
    for (int i = 0; i < 19; ++i) {
        input += "0\n";
    }
    input += "1\n"; // x^0 coefficient: 1, so no warning
    const auto run = run_on(input);
    std::string expected = degree_prompt + retry + retry + retry;
    for (int e = 19; e >= 0; --e) {
        expected += coefficient_prompt(e);
    }
    expected += "\n\n";
    // Terms with a zero coefficient are echoed too, and the constant comes last without a power of
    // x.
    for (int e = 19; e >= 1; --e) {
        expected += "0x^" + std::to_string(e) + "+";
    }
    expected += "1 = 0\n";
    // The zero search of degree 19 follows; the dialogue part is checked here.
    ASSERT_GE(run.output.size(), expected.size());
    EXPECT_EQ(run.output.substr(0, expected.size()), expected);
}

TEST(Dialogue, EchoesTheEquationAsTyped) {
    struct echo_case {
        std::string input;
        std::string echo;
    };
    // The echo joins terms with "+" and leaves each number its own sign, hence "+-6". The warning
    // comes when the constant term is 0. In the last row 4294967297 is 2^32 + 1 and wraps to 1,
    // and -010 is octal, so -8.
    const echo_case table[] = {
        {typed({3, 1, -6, 11, -6}), "\n\n1x^3+-6x^2+11x^1+-6 = 0\n"},
        {typed({2, 1, -3, 2}), "\n\n1x^2+-3x^1+2 = 0\n"},
        {"1\n2\n-4\n", "\n\n2x^1+-4 = 0\n"},
        // The warning and the echo share a line.
        {typed({3, 1, 0, -4, 0}), "\n\n" + warning + "1x^3+0x^2+-4x^1+0 = 0\n"},
        {typed({2, 1, -3, 0}), "\n\n" + warning + "1x^2+-3x^1+0 = 0\n"},
        // Numbers past 32 bits wrap without comment; prefixes pick the base.
        {"2\n4294967297\n0x10\n-010\n", "\n\n1x^2+16x^1+-8 = 0\n"},
    };
    for (const auto& c : table) {
        const auto run = run_on(c.input);
        // The first character of the input is taken as the degree, so a row here must begin with a
        // single digit.
        const std::string prefix = prompts_for(c.input[0] - '0');
        // This has to stop the test on a mismatch: with an output shorter than the prompts, the
        // substr below would throw.
        ASSERT_EQ(run.output.substr(0, prefix.size()), prefix) << c.input;
        EXPECT_EQ(run.output.substr(prefix.size(), c.echo.size()), c.echo) << c.input;
    }
}

TEST(Dialogue, SeveralAnswersOnOneLineAnswerTheNextPrompts) {
    const auto one_line = run_on("3 1 -6 11 -6\n");
    const auto one_per_line = run_on(typed({3, 1, -6, 11, -6}));
    EXPECT_EQ(one_line.output, one_per_line.output);
    // Two runs could be equal and both wrong, so one is also held against the known prompts: they
    // are all written even when the answers are already there.
    EXPECT_EQ(one_line.output.substr(0, prompts_for(3).size()), prompts_for(3));
}

TEST(Dialogue, AReadWithoutAValueEndsTheRunWithOneMessageThenTheKeyWait) {
    struct bad_case {
        const char* input;
        std::string output;
    };
    // The prompts show which read failed. "0x" fails as the x^1 coefficient itself, while "3.5"
    // gives 3 to x^1 and fails at the point only after the prompt for x^0.
    const bad_case table[] = {
        {"", degree_prompt + ended},
        {"   \n", degree_prompt + ended},
        {"abc\n", degree_prompt + invalid},
        {"0\n", degree_prompt + retry + ended},
        {"25\nx\n", degree_prompt + retry + invalid},
        {"2\n1\n", degree_prompt + coefficient_prompt(2) + coefficient_prompt(1) + ended},
        {"2\n1 -\n", degree_prompt + coefficient_prompt(2) + coefficient_prompt(1) + invalid},
        {"2\n1\n0x\n", degree_prompt + coefficient_prompt(2) + coefficient_prompt(1) + invalid},
        {"2\n1\n3.5\n",
         degree_prompt + coefficient_prompt(2) + coefficient_prompt(1) + coefficient_prompt(0) + invalid},
    };
    for (const auto& c : table) {
        // The key code 97 comes back as the status even after bad input, so in this mode the
        // status does not tell that the input was bad.
        const auto run = run_on(c.input, 97);
        EXPECT_EQ(run.output, c.output) << '"' << c.input << '"';
        EXPECT_EQ(run.key_waits, 1);
        EXPECT_EQ(run.output_at_key_wait, c.output.size()) << "something was written after the key wait";
        EXPECT_EQ(run.status, 97);
    }
}

TEST(Dialogue, ALeadingCoefficientOfZeroIsNoEquationOfTheTypedDegree) {
    struct leading_zero_case {
        std::string input;
        std::string after_prompts;
    };
    // In the last row both coefficients are 0, so the warning about the constant term comes before
    // the echo and the message about the degree after it.
    const leading_zero_case table[] = {
        {typed({3, 0, 1, -3, 2}), "\n\n0x^3+1x^2+-3x^1+2 = 0\n\nL'equazione non \xE8 di grado 3: il termine di grado "
                                  "massimo \xE8 nullo."},
        {typed({2, 0, 2, 4}),
         "\n\n0x^2+2x^1+4 = 0\n\nL'equazione non \xE8 di grado 2: il termine di grado massimo \xE8 "
         "nullo."},
        {typed({1, 0, 0}), "\n\n" + warning +
                               "0x^1+0 = 0\n\nL'equazione non \xE8 di grado 1: il termine di grado "
                               "massimo \xE8 nullo."},
    };
    for (const auto& c : table) {
        const auto run = run_on(c.input, 27);
        const std::string prompts = prompts_for(c.input[0] - '0');
        // The whole output is compared, so nothing of a search for zeros may follow the message.
        EXPECT_EQ(run.output, prompts + c.after_prompts) << c.input;
        EXPECT_EQ(run.key_waits, 1);
        EXPECT_EQ(run.output_at_key_wait, run.output.size());
        EXPECT_EQ(run.status, 27);
    }
}

TEST(Dialogue, TheKeyCodeIsTheResult) {
    // 0, -1 and 255 must come back unchanged: the code is neither cut to a byte nor read as
    // success or failure.
    for (const std::int32_t key : {13, 27, 0, -1, 255}) {
        const auto run = run_on(typed({2, 1, -3, 2}), key);
        EXPECT_EQ(run.status, key);
        EXPECT_EQ(run.key_waits, 1);
    }
}

} // namespace
} // namespace scomponi
