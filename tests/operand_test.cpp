// The polynomial given on the command line: its notation, its errors, and the run it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "options/options.hpp"
#include "support/harness.hpp"
#include "support/typed_input.hpp"

namespace scomponi {
namespace {

using coefficients = std::vector<std::int64_t>; // highest power first

struct good_case {
    const char* operand;
    coefficients expected;
};

coefficients read_back(const operand_polynomial& p) {
    return coefficients(p.coefficients.begin(), p.coefficients.begin() + p.degree + 1);
}

TEST(Operand, EveryNotationGivesTheCoefficients) {
    const good_case table[] = {
        {"2x^3 - x^2 + 2x - 1", {2, -1, 2, -1}},
        {"x^4+4", {1, 0, 0, 0, 4}},
        {"-x", {-1, 0}},
        {"3*x^2", {3, 0, 0}},
        {"3 * x ^ 2 + 1", {3, 0, 1}},
        {"  x  ", {1, 0}},
        {"X^2-1", {1, 0, -1}},
        // The echo's own form, with and without " = 0".
        {"1x^3+-6x^2+11x^1+-6 = 0", {1, -6, 11, -6}},
        {"1x^3+-6x^2+11x^1+-6", {1, -6, 11, -6}},
        {"x^2=0", {1, 0, 0}},
        // Any order; repeated powers added; a power whose terms cancel is 0, and the degree is
        // the highest power left.
        {"4 + x^4", {1, 0, 0, 0, 4}},
        {"x + x + x^2 - 3", {1, 2, -3}},
        {"x^5 - x^5 + 2x", {2, 0}},
        {"x^200 - x^200 + x", {1, 0}},
        {"-x^19 + 1", {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        // The 32-bit range, reached by a sum too.
        {"2147483647x - 2147483648", {2147483647, -2147483648LL}},
        {"2147483647x + 2147483647 - 2147483647 - 2147483647 - 1", {2147483647, -2147483648LL}},
        {"+x", {1, 0}},
        {"0x^2 + x", {1, 0}},
        // Numbers are decimal whatever their leading zeros, exponents too.
        {"007x", {7, 0}},
        {"010x + 010", {10, 10}},
        {"x^02 - x^2 + x^0001", {1, 0}},
        // Powers above 19 whose terms are 0 or cancel, however large: the degree is that of
        // the powers left.
        {"0x^300 + x", {1, 0}},
        {"x^300 + 2x - x^300", {2, 0}},
        {"0x^99999999999999999999999999 + x^2", {1, 0, 0}},
        {"5x^123456789012345678901234567890 - 5x^0123456789012345678901234567890 + x", {1, 0}},
    };
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        EXPECT_EQ(p.error, operand_error::none) << c.operand;
        EXPECT_EQ(read_back(p), c.expected) << c.operand;
    }
}

std::string described(const operand_polynomial& p) {
    std::array<char, 64> numbers;
    const error_lines lines = describe_operand_error(p, numbers);
    std::string text;
    for (std::size_t i = 0; i < lines.count; ++i) {
        text += lines.pieces[i];
    }
    return text;
}

TEST(Operand, EachFaultHasItsMessageAndWhereItIs) {
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    const std::string bad = "scomponi: polinomio non valido: ";
    const struct {
        const char* operand;
        std::string message;
    } table[] = {
        {"", bad + "nessun termine\n"},
        {"   ", bad + "nessun termine\n"},
        {"x^2 +", bad + "manca un termine alla posizione 6\n"},
        {"x^2 - - - 1", bad + "manca un termine alla posizione 9\n"},
        {"2x^", bad + "manca l'esponente dopo '^' alla posizione 4\n"},
        {"2x^-1", bad + "manca l'esponente dopo '^' alla posizione 4\n"},
        {"3* + x", bad + "manca la x dopo '*' alla posizione 4\n"},
        {"x^2 y", bad + "carattere inatteso alla posizione 5\n"},
        {"x^2 + y", bad + "carattere inatteso alla posizione 7\n"},
        {"2x 3", bad + "carattere inatteso alla posizione 4\n"},
        {"x**2", bad + "carattere inatteso alla posizione 2\n"},
        {"x = 1", bad + "dopo '=' e' ammesso solo 0 alla posizione 5\n"},
        {"x = 0 + 1", bad + "dopo '=' e' ammesso solo 0 alla posizione 7\n"},
        {"7", "scomponi: il polinomio ha grado 0: il grado deve essere da 1 a 19\n"},
        {"x - x", "scomponi: il polinomio ha grado 0: il grado deve essere da 1 a 19\n"},
        {"x^20 + 1", "scomponi: il polinomio ha grado 20: il grado deve essere da 1 a 19\n"},
        {"x^99999999999", "scomponi: il polinomio ha grado 99999999999: il grado deve essere da 1 a 19\n"},
        {"x^300 + 0x^301 - x^299 + x^299", "scomponi: il polinomio ha grado 300: il grado deve essere da 1 a 19\n"},
        {"x^123456789012345678901", "scomponi: il polinomio ha un grado di 21 cifre: il grado deve essere da 1 a 19\n"},
        {"x^0000000000000000000000000000021", "scomponi: il polinomio ha grado 21: il grado deve essere da 1 a 19\n"},
    };
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        EXPECT_NE(p.error, operand_error::none) << c.operand;
        EXPECT_EQ(described(p), c.message + hint) << c.operand;
    }
}

// Each coefficient is judged once its terms are collected, exactly: the 32-bit range on both
// sides, terms past it that cancel, and the limits of the exact sums.
TEST(Operand, CoefficientsAreJudgedOnceCollected) {
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    const std::string range = " supera l'intervallo degli interi a 32 bit con segno\n";
    const std::string nines(38, '9');
    const struct {
        std::string operand;
        coefficients expected; // empty: refused with `message`
        std::string message = "";
    } table[] = {
        {"2147483647x - 2147483648", {2147483647, -2147483648LL}},
        {"-2147483648x^2 + 2147483647x", {-2147483648LL, 2147483647, 0}},
        {"2147483648x + 1", {}, "scomponi: il coefficiente della x^1" + range},
        {"x - 2147483649", {}, "scomponi: il coefficiente della x^0" + range},
        {"x - 2147483647 - 2", {}, "scomponi: il coefficiente della x^0" + range},
        {"-2147483649x^3 + x", {}, "scomponi: il coefficiente della x^3" + range},
        {"x + 1099511627776", {}, "scomponi: il coefficiente della x^0" + range},
        {"1099511627776x^2 - 1099511627776x^2 + x", {1, 0}},
        {"x^2 + 1099511627777 - 1099511627776", {1, 0, 1}},
        {"x^2 - 1099511627777x + 1099511627776x", {1, -1, 0}},
        {"x + 99999999999999999999", {}, "scomponi: il coefficiente della x^0" + range},
        // The highest power out of range is the one named.
        {"4294967296x^2 + 4294967296x + 4294967296", {}, "scomponi: il coefficiente della x^2" + range},
        // The exact sums: 38 digits a number, and a sum below 10^38.
        {"x + " + nines + " - " + nines, {1, 0}},
        {"x + " + nines + "0", {}, "scomponi: un numero ha piu' di 38 cifre alla posizione 5\n"},
        {"x + 000" + nines + " - " + nines, {1, 0}},
        {"x + " + nines + " + 1",
         {},
         "scomponi: la somma dei termini della x^0 supera le 38 cifre alla posizione 46\n"},
        {"x - " + nines + "x^40 - 1x^40",
         {},
         "scomponi: la somma dei termini della x^40 supera le 38 cifre alla posizione 50\n"},
        {"x - " + nines + "x^1234567890123456789 - x^1234567890123456789",
         {},
         "scomponi: la somma dei termini di una potenza oltre la x^19 supera le 38 cifre alla posizione 67\n"},
    };
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        if (c.expected.empty()) {
            EXPECT_EQ(described(p), c.message + hint) << c.operand;
        } else {
            EXPECT_EQ(p.error, operand_error::none) << c.operand << described(p);
            EXPECT_EQ(read_back(p), c.expected) << c.operand;
        }
    }
    // Powers above 19 are kept up to a limit of different ones, each summed.
    std::string many;
    for (int power = 20; power < 20 + static_cast<int>(highest_powers_kept); ++power) {
        many += "+x^" + std::to_string(power) + "-x^" + std::to_string(power);
    }
    EXPECT_EQ(read_back(parse_operand(many + "+x")), (coefficients{1, 0}));
    EXPECT_EQ(described(parse_operand(many + "+x^999 + x")),
              "scomponi: il polinomio ha piu' di 64 potenze diverse oltre la x^19 alla posizione " +
                  std::to_string(many.size() + 2) + "\n" + hint);
}

// What a person sees on a terminal who types the answers: each prompt, then the line typed.
std::string typed_on_a_terminal(const std::string& input) {
    testing::fake_terminal terminal;
    terminal.input = input;
    terminal.chunk = 0;
    terminal.echo_typed = true;
    console con = terminal.make();
    run_dialogue(con, {false, false, false, false});
    return terminal.output;
}

std::string from_the_operand(const std::string& operand) {
    const typed_answers answers = answers_for(parse_operand(operand));
    testing::fake_terminal terminal;
    memory_input memory{answers.view()};
    console con = terminal.make();
    con.input = memory_source(memory);
    con.echo_answers = true;
    run_dialogue(con, {false, false, false, false});
    return terminal.output;
}

// Random polynomials written in the notation's many ways (spaces, "*", terms out of order,
// a power split in two): the run from the operand is the transcript of typing the answers.
TEST(Operand, TheRunIsTheTranscriptOfTypingTheAnswers) {
    std::mt19937_64 random(21);
    auto uniform = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int run = 0; run < 2000; ++run) {
        coefficients p(static_cast<std::size_t>(uniform(2, 20)));
        for (auto& c : p) {
            c = uniform(0, 2) == 0 ? 0 : uniform(0, 1) ? uniform(-9, 9) : uniform(INT32_MIN, INT32_MAX);
        }
        if (p[0] == 0) {
            p[0] = uniform(1, 5);
        }
        std::vector<std::string> terms;
        for (std::size_t k = 0; k < p.size(); ++k) {
            const std::int64_t power = static_cast<std::int64_t>(p.size() - 1 - k);
            std::int64_t c = p[k];
            if (c == 0 && uniform(0, 3) != 0) {
                continue;
            }
            auto term = [&](std::int64_t value) {
                std::string t = value < 0 ? "-" : "+";
                const std::string digits = std::to_string(value < 0 ? -value : value);
                const bool implicit_one = (value == 1 || value == -1) && power > 0 && uniform(0, 1) == 0;
                t += implicit_one ? "" : digits + (power > 0 && uniform(0, 2) == 0 ? " * " : "");
                if (power > 0) {
                    t += uniform(0, 3) == 0 ? "X" : "x";
                    if (power > 1 || uniform(0, 1) == 0) {
                        t += (uniform(0, 1) ? " ^ " : "^") + std::to_string(power);
                    }
                }
                terms.push_back(t);
            };
            if (uniform(0, 4) == 0 && c > -1000000000 && c < 1000000000) { // the power in two terms
                const std::int64_t part = uniform(-9, 9);
                term(part);
                c -= part;
            }
            term(c);
        }
        std::shuffle(terms.begin(), terms.end(), random);
        std::string operand;
        for (const std::string& t : terms) {
            if (uniform(0, 1) != 0) { // spaces around the sign
                operand += ' ';
                operand += t[0];
                operand += ' ';
                operand += t.substr(1);
            } else {
                operand += t;
            }
        }
        if (uniform(0, 2) == 0) {
            operand += " = 0";
        }
        const operand_polynomial parsed = parse_operand(operand);
        ASSERT_EQ(parsed.error, operand_error::none) << operand;
        ASSERT_EQ(read_back(parsed), p) << operand;
        ASSERT_EQ(from_the_operand(operand), typed_on_a_terminal(testing::typed_polynomial(p))) << operand;
    }
}

} // namespace
} // namespace scomponi
