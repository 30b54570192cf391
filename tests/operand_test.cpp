// The polynomial given on the command line: its notation as a student writes it, what was done
// to the equation, its errors and their messages, and the run it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "notation/notation.hpp"
#include "options/options.hpp"
#include "support/complete_check.hpp"
#include "support/harness.hpp"
#include "support/typed_input.hpp"

namespace scomponi {
namespace {

using coefficients = std::vector<std::int64_t>; // highest power first

struct good_case {
    const char* operand;
    coefficients expected;
};

// Copies only the first degree + 1 entries, highest power first, so a cubic gives four numbers.
// Comparing the result with an expected list therefore checks the degree as well as the values: a
// list with one leading zero too many is a mismatch.
coefficients read_back(const operand_polynomial& p) {
    return coefficients(p.coefficients.begin(), p.coefficients.begin() + p.degree + 1);
}

// What was done to the equation, as letters: F (all terms to the first side), E (products
// expanded), and M with the multiplier.
std::string steps_of(const operand_polynomial& p) {
    // The letters follow the order in which the transformations are stored, so a comparison checks
    // that order too. For "(x/2 - 1/3)^2 = 1/9" the result is "FEM12": terms moved, products
    // expanded, then multiplied by 12. The multiplier's digits come straight after the M, and the
    // random test below relies on nothing following them.
    std::string steps;
    for (std::size_t i = 0; i < p.transformation_count; ++i) {
        switch (p.transformations[i]) {
        case transformation::terms_to_first_side:
            steps += "F";
            break;
        case transformation::products_expanded:
            steps += "E";
            break;
        case transformation::multiplied_by_lcm:
            steps += 'M';
            steps.append(p.multiplier());
            break;
        }
    }
    return steps;
}

std::string described(const operand_polynomial& p) {
    // The buffer is handed to describe_operand_error along with the polynomial and is declared in
    // this scope, so it is still alive while the pieces are joined. The joined text is a string of
    // its own and does not depend on the buffer after the return.
    std::array<char, 64> numbers;
    const error_lines lines = describe_operand_error(p, numbers);
    std::string text;
    for (std::size_t i = 0; i < lines.count; ++i) {
        text += lines.pieces[i];
    }
    return text;
}

// Declared here because the first test calls it; the definition comes further down, next to its
// counterpart that types the answers.
std::string from_the_operand(const std::string& operand);

// The dialogue's echo of an equation: "1x^3+-6x^2+11x^1+-6 = 0".
std::string echo_of(const coefficients& c) {
    // Walks the list from the highest power down, the power being size - 1 - i. Zero coefficients
    // and ones are written out, and each term but the constant ends in "+" whatever the sign of
    // the next, which gives the "+-" pairs. For {1, 0, -1}: "1x^2+", "0x^1+", then "-1 = 0".
    std::string echo;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const std::size_t power = c.size() - 1 - i;
        echo += std::to_string(c[i]) + (power > 0 ? "x^" + std::to_string(power) + "+" : " = 0");
    }
    return echo;
}

// Every form alone and combined: the integer polynomial, the transformations, and the echo of
// the run that the operand makes (written out where shown, else that of the polynomial).
TEST(Operand, EveryNotationGivesTheIntegerPolynomial) {
    // A row that leaves the echo out gets "", which the loop takes as a request to build it with
    // echo_of. A worked row: "(x/2 - 1/3)^2 = 1/9" expands to x^2/4 - x/3 + 1/9, the 1/9 on the
    // right cancels the constant, and the denominators left, 4 and 3, have lcm 12, so the result
    // is {3, -4, 0}. Denominators are reduced first: "2x/4 + 6/4" is x/2 + 3/2 and needs only 2.
    const struct {
        const char* operand;
        coefficients expected;
        const char* steps;
        const char* echo = "";
    } table[] = {
        // Today's forms.
        {"2x^3 - x^2 + 2x - 1", {2, -1, 2, -1}, "", "2x^3+-1x^2+2x^1+-1 = 0"},
        {"x^4+4", {1, 0, 0, 0, 4}, ""},
        {"-x", {-1, 0}, ""},
        {"3*x^2", {3, 0, 0}, ""},
        {"3 * x ^ 2 + 1", {3, 0, 1}, ""},
        {"  x  ", {1, 0}, ""},
        {"X^2-1", {1, 0, -1}, ""},
        {"1x^3+-6x^2+11x^1+-6 = 0", {1, -6, 11, -6}, "", "1x^3+-6x^2+11x^1+-6 = 0"},
        {"1x^3+-6x^2+11x^1+-6", {1, -6, 11, -6}, ""},
        {"x^2=0", {1, 0, 0}, ""},
        {"4 + x^4", {1, 0, 0, 0, 4}, ""},
        {"x + x + x^2 - 3", {1, 2, -3}, ""},
        {"x^5 - x^5 + 2x", {2, 0}, ""},
        {"-x^19 + 1", {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, ""},
        {"+x", {1, 0}, ""},
        {"0x^2 + x", {1, 0}, ""},
        // Numbers are decimal whatever their leading zeros, exponents too.
        {"007x", {7, 0}, ""},
        {"010x + 010", {10, 10}, ""},
        {"x^02 - x^2 + x^0001", {1, 0}, ""},
        {"0000000000000000000000000000000000000000001x + 1", {1, 1}, ""}, // 42 zeros, then 1
        // A number raised: (-2)^2 is 4, (-2)^1 -2, (-2)^0 1.
        {"(-2)^2x+1", {4, 1}, "", "4x^1+1 = 0"},
        {"(-2)^1x+1", {-2, 1}, ""},
        {"(-2)^3x^2+(-1)^0x", {-8, 1, 0}, ""},
        // Powers above 19 whose terms are 0 or cancel, however large, on either side.
        {"0x^300 + x", {1, 0}, ""},
        {"x^300 + 2x - x^300", {2, 0}, ""},
        {"0x^99999999999999999999999999 + x^2", {1, 0, 0}, ""},
        {"5x^123456789012345678901234567890 - 5x^0123456789012345678901234567890 + x", {1, 0}, ""},
        {"x^300/2 + x = x^300/2", {1, 0}, "F"},
        // Both sides.
        {"x^3 = 6x^2 - 11x + 6", {1, -6, 11, -6}, "F", "1x^3+-6x^2+11x^1+-6 = 0"},
        {"3x^2 + 2x + 1 = x", {3, 1, 1}, "F", "3x^2+1x^1+1 = 0"},
        {"0 = x - 1", {-1, 1}, "F"},
        {"x = 1", {1, -1}, "F"},
        {"x^2 - 1 = 0", {1, 0, -1}, ""},
        // Products and powers, juxtaposed or with a sign, nested.
        {"(x - 1)(x + 2)^2", {1, 3, 0, -4}, "E", "1x^3+3x^2+0x^1+-4 = 0"},
        {"2(x - 3)^2", {2, -12, 18}, "E"},
        {"-(x + 1)(x - 1)", {-1, 0, 1}, "E"},
        {"x(x - 1)", {1, -1, 0}, "E"},
        {"((x - 1)^2)^2", {1, -4, 6, -4, 1}, "E"},
        {"(x+1)*(x-1)", {1, 0, -1}, "E"},
        {"(x+1)\u00b7(x-1)", {1, 0, -1}, "E"},
        {"(x+1)\u00d7(x-1)", {1, 0, -1}, "E"},
        {"x**2 - 1", {1, 0, -1}, ""},
        {"(x - 1)**3", {1, -3, 3, -1}, "E"},
        {"x*x*x - 2^3", {1, 0, 0, -8}, ""},
        {"2x^2 * 3x", {6, 0, 0, 0}, ""},
        {"(x)^2 + (2)(3)x", {1, 6, 0}, ""},
        {"(x - 1)^0 x", {1, 0}, ""},
        {"(x - 1)^1", {1, -1}, ""}, // nothing to expand
        {"(x+1)^19 - (x+1)^19 + x", {1, 0}, "E"},
        {"x^(2) - 1", {1, 0, -1}, ""},
        // The exercise book's brackets and braces, each closed by its own kind, and ':' for a
        // division by a number.
        {"[x - 1](x + 1)", {1, 0, -1}, "E"},
        {"{[(x + 1)^2 - 1] - x}", {1, 1, 0}, "E"},
        {"{x}^[2] - 1", {1, 0, -1}, ""},
        {"2[x - (x - 1)^2]", {-2, 6, -2}, "E"},
        {"x^2 : 2 - 2", {1, 0, -4}, "M2"},
        {"(x^2 - 1) : 3 = x : 3", {1, -1, -1}, "FM3"},
        // Unicode: superscripts, the minus sign and dashes, spaces.
        {"x\u00b2-1", {1, 0, -1}, "", "1x^2+0x^1+-1 = 0"},
        {"x\u00b9\u2079 \u2212 1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, ""},
        {"(x - 1)\u00b3", {1, -3, 3, -1}, "E"},
        {"x\u2074 \u2013 x\u2070", {1, 0, 0, 0, -1}, ""},
        {"x^2 \u2212 1", {1, 0, -1}, ""},
        {"x^2\u00a0\u2014\u20091\u202f=\u30000", {1, 0, -1}, ""},
        // The ASCII spaces, from a tab to a carriage return, anywhere (a line's end pasted in).
        {"x^2-1\r", {1, 0, -1}, ""},
        {"x^2-1\n", {1, 0, -1}, ""},
        {"\tx^2\v-\f1\r\n", {1, 0, -1}, ""},
        // Fractions and decimals: multiplied by the lcm of the reduced denominators.
        {"x^2 - 1/4", {4, 0, -1}, "M4", "4x^2+0x^1+-1 = 0"},
        {"x/2 + 1/3", {3, 2}, "M6"},
        {"(2x - 1)/3", {2, -1}, "M3"},
        {"0.5x^2 - 2", {1, 0, -4}, "M2"},
        {"0,5x^2 - 2", {1, 0, -4}, "M2"},
        {".25x - 1", {1, -4}, "M4"},
        {"x/4 - 2/4", {1, -2}, "M4"},
        {"2x/4 + 6/4", {1, 3}, "M2"},
        {"x^2/(1/2) - 1", {2, 0, -1}, ""},
        {"x / 2 / 3 - 1", {1, -6}, "M6"},
        {"1.50x - 0.75", {6, -3}, "M4"},
        // An equation with integer coefficients is taken as written.
        {"2x^2 - 8", {2, 0, -8}, ""},
        {"4x/2 - 8", {2, -8}, ""},
        // Everything together.
        {"x\u00b3/2 = (x \u2212 1)(x + 1)\u00b7x \u2212 0,5", {-1, 0, 2, 1}, "FEM2"},
        {"(x/2 - 1/3)^2 = 1/9", {3, -4, 0}, "FEM12"},
        // The 32-bit range, reached by a sum too.
        {"2147483647x - 2147483648", {2147483647, -2147483648LL}, ""},
        {"2147483647x + 2147483647 - 2147483647 - 2147483647 - 1", {2147483647, -2147483648LL}, ""},
        {"(x - 46340)(x + 46340)", {1, 0, -2147395600}, "E"},
    };
    // The checks are EXPECT and not ASSERT, so one failing row is reported with its operand and
    // the rows after it are still tried.
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        EXPECT_EQ(p.error, operand_error::none) << c.operand << ": " << described(p);
        EXPECT_EQ(read_back(p), c.expected) << c.operand;
        EXPECT_EQ(steps_of(p), c.steps) << c.operand;
        const std::string echo = *c.echo != '\0' ? c.echo : echo_of(c.expected);
        // This goes through the whole dialogue and not only the parser: the operand is turned into
        // answers, the dialogue runs on them, and the echo must appear in what it wrote. The
        // newline added to the searched text ties the match to the end of a line.
        EXPECT_NE(from_the_operand(c.operand).find(echo + "\n"), std::string::npos) << c.operand << " " << echo;
    }
}

// A product = 0 as written: its constant and its factors, in order, each with its exponent,
// and the products developed said only where a factor has some inside; anything else (a sum,
// a second side, a division, a product of monomials) is no product given.
TEST(Operand, AProductIsGivenFactorByFactor) {
    // The string for the factors joins the coefficients with commas, puts the exponent after "^"
    // and separates factors with a space: "3x^2(2x - 4)" gives "1,0^2 2,-4^1", with the 3 held
    // apart as the constant. Where the string is empty, the constant and the `inside` flag of the
    // row are not compared.
    const struct {
        const char* operand;
        std::int64_t constant;
        const char* factors; // "coefficients^exponent", highest power first; "" for none given
        const char* steps;
        bool inside = false; // products developed inside a factor
    } table[] = {
        {"(x^2 - 4)(x + 1)", 1, "1,0,-4^1 1,1^1", "E"},
        {"x(x - 1)(2x + 3)", 1, "1,0^1 1,-1^1 2,3^1", "E"},
        {"(x - 1)(x + 2)^2", 1, "1,-1^1 1,2^2", "E"},
        {"-(x + 1)(x - 1) = 0", -1, "1,1^1 1,-1^1", "E"},
        {"-2(x - 3)^2", -2, "1,-3^2", "E"},
        {"2(x^2 - 4)", 2, "1,0,-4^1", "E"},
        {"3x^2(2x - 4)", 3, "1,0^2 2,-4^1", "E"},
        {"[x - 1]{x + 1}\u00b3", 1, "1,-1^1 1,1^3", "E"},
        {"(x - 1)^0 (x + 1)(x - 2)", 1, "1,1^1 1,-2^1", "E"},
        {"((x - 1)^2 - 1)(x + 2)", 1, "1,-2,0^1 1,2^1", "E", true},
        {"(x - 1)^2", 1, "1,-1^2", "E"},
        {"(x - 1)(x + 1) = 3", 1, "", "FE"},
        {"(x - 1)(x + 1) + 1", 1, "", "E"},
        {"x + (x - 1)(x + 1)", 1, "", "E"},
        {"(x/2 - 1)(x + 1)", 1, "", "EM2"},
        {"(x - 1)(x + 1)/2", 1, "", "EM2"},
        {"(0,5x - 1)(x + 1)", 1, "", "EM2"},
        {"2x^2 * 3x", 1, "", ""},
        {"-(x^2 - 4)", 1, "", ""},
        {"x^300 - x^300 + (x - 1)(x + 1)", 1, "", "E"},
        {"(x - 1)(x + 1) + x^300 - x^300", 1, "", "E"},
    };
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        // An ASSERT, because the fields checked below describe a polynomial that was read; after a
        // parse error, comparing them would only add noise.
        ASSERT_EQ(p.error, operand_error::none) << c.operand << ": " << described(p);
        EXPECT_EQ(steps_of(p), c.steps) << c.operand;
        EXPECT_EQ(p.product_given, *c.factors != '\0') << c.operand;
        // The given factors, their constant and expanded_inside are looked at only when a product
        // was given. Rows without one have had their steps and the flag checked by now, and stop
        // here.
        if (!p.product_given) {
            continue;
        }
        EXPECT_EQ(p.expanded_inside, c.inside) << c.operand;
        EXPECT_EQ(p.given_constant, c.constant) << c.operand;
        std::string factors;
        // Multiplied back, the factors make the polynomial read.
        std::vector<int128> product = {p.given_constant};
        for (std::size_t i = 0; i < p.given_count; ++i) {
            const operand_factor& f = p.given[i];
            factors += factors.empty() ? "" : " ";
            // A factor keeps its coefficients highest power first, as the polynomial does, with
            // degree + 1 of them in use, hence the <= in the loop.
            for (std::int32_t k = 0; k <= f.degree; ++k) {
                factors += k > 0 ? "," : "";
                factors += std::to_string(f.coefficients[static_cast<std::size_t>(k)]);
            }
            factors += '^';
            factors += std::to_string(f.exponent);
            for (std::int32_t e = 0; e < f.exponent; ++e) {
                // Multiplies by the factor once for each unit of its exponent. For "3x^2(2x - 4)"
                // the product goes from {3} to {3, 0}, {3, 0, 0} and then, by {2, -4}, to {6, -12,
                // 0, 0}, which must equal the polynomial read. This catches a wrong constant or
                // exponent even if the row's expected text had the same mistake.
                product = check::times(
                    product, std::vector<std::int64_t>(f.coefficients.begin(), f.coefficients.begin() + f.degree + 1));
            }
        }
        EXPECT_EQ(factors, c.factors) << c.operand;
        const coefficients read = read_back(p);
        // The product is kept in 128-bit integers, so the 64-bit coefficients read back are
        // widened into a vector of the same type before the two can be compared.
        EXPECT_EQ(product, std::vector<int128>(read.begin(), read.end())) << c.operand;
    }
}

// A^2 - B^2 as written: A and B, and not a difference of squares where A - B or A + B is a
// constant, where a term has a number or another power, or where there is more.
TEST(Operand, ADifferenceOfSquaresIsGivenAsWritten) {
    // Rows that look alike differ in A - B and A + B. In "(x + 1)^2 - x^2" A - B is 1, and in "(x
    // + 1)^2 - (1 - x)^2" A + B is 2, so neither counts. In "(x^2 + x)^2 - (1 - x)^2" the two are
    // x^2 + 2x - 1 and x^2 + 1, both of degree 2, so it does.
    const struct {
        const char* operand;
        const char* squares; // "A B", highest power first; "" for none
    } table[] = {
        {"(x^2 - 1)^2 - (x + 1)^2", "1,0,-1 1,1"},
        {"(2x - 1)^2 - (x + 3)^2 = 0", "2,-1 1,3"},
        {"x^2 - (x^2 + 1)^2", "1,0 1,0,1"},
        {"[x - 1]\u00b2 - {2x}\u00b2", "1,-1 2,0"},
        {"(x + 1)^2 - x^2", ""},
        {"(x + 1)^2 - (1 - x)^2", ""},
        {"(x^2 + x)^2 - (1 - x)^2", "1,1,0 -1,1"},
        {"(x + 1)^2 - (-x + 1)^2 + 0", ""},
        {"(x + 1)^2 - 4(x - 1)^2", ""},
        {"(x + 1)^2 - (x - 1)^3", ""},
        {"x^2 - 1", ""},
        {"(x + 1)^2 - (x - 2)^2 = x", ""},
        {"(x^2 + 1)^2 + (x + 1)^2", ""},
    };
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        ASSERT_EQ(p.error, operand_error::none) << c.operand << ": " << described(p);
        EXPECT_EQ(p.squares_given, *c.squares != '\0') << c.operand;
        // A product and a difference of squares are both returned in the same `given` array, so
        // the two flags must exclude each other; with both set, a reader could not tell factors to
        // multiply from squares to subtract.
        EXPECT_FALSE(p.squares_given && p.product_given) << c.operand;
        if (!p.squares_given) {
            continue;
        }
        std::string squares;
        // The order matters: given[0] is A, the square that is kept, and given[1] is B, the one
        // subtracted. Each is stored unsquared with exponent 2, and B as it is once collected: "(1
        // - x)^2" comes back as "-1,1".
        for (std::size_t i = 0; i < 2; ++i) {
            squares += i > 0 ? " " : "";
            for (std::int32_t k = 0; k <= p.given[i].degree; ++k) {
                squares += k > 0 ? "," : "";
                squares += std::to_string(p.given[i].coefficients[static_cast<std::size_t>(k)]);
            }
            EXPECT_EQ(p.given[i].exponent, 2);
        }
        EXPECT_EQ(squares, c.squares) << c.operand;
    }
}

TEST(Operand, EachFaultHasItsMessageAndWhereItIs) {
    // The hint closes each message, so it is added once at the comparison and not in the rows. The
    // accented letters expected in the messages are single Latin-1 bytes, such as \xE8, while the
    // operands are in UTF-8.
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    const std::string bad = "scomponi: polinomio non valido: ";
    const std::string degree = ": il grado deve essere da 1 a 19\n";
    const struct {
        const char* operand;
        std::string message;
    } table[] = {
        {"", bad + "nessun termine\n"},
        {"   ", bad + "nessun termine\n"},
        {"x^2 +", bad + "manca un termine dopo '+' alla posizione 6\n"},
        {"x^2 - - - 1", bad + "manca un termine dopo '-' alla posizione 9\n"},
        {"x^2 \u2212", bad + "manca un termine dopo '-' alla posizione 6\n"},
        {"x =", bad + "manca un termine dopo '=' alla posizione 4\n"},
        {"= x", bad + "manca il primo membro prima di '=' alla posizione 1\n"},
        {"x + ()", bad + "manca un termine dopo '(' alla posizione 6\n"},
        {"3* + x", bad + "manca un fattore dopo '*' alla posizione 4\n"},
        {"3\u00d7", bad + "manca un fattore dopo '*' alla posizione 3\n"},
        {"x/ + 1", bad + "manca un fattore dopo '/' alla posizione 4\n"},
        {"x2 - 1", bad + "manca '^' fra 'x' e '2' alla posizione 2: forse x^2?\n"},
        {"3X19 - 1", bad + "manca '^' fra 'X' e '19' alla posizione 3: forse X^19?\n"},
        {"2x 3", bad + "manca '^' fra 'x' e '3' alla posizione 4: forse x^3?\n"},
        {"(x - 1)2", bad + "manca un segno o '*' prima del numero alla posizione 8\n"},
        {"2 3", bad + "manca un segno o '*' prima del numero alla posizione 3\n"},
        {"y^2 - 1", bad + "la variabile \xE8 x, non 'y' alla posizione 1\n"},
        {"x^2 + 2t", bad + "la variabile \xE8 x, non 't' alla posizione 8\n"},
        {"x\u00b2 + a", bad + "la variabile \xE8 x, non 'a' alla posizione 6\n"},
        {"2x^", bad + "manca l'esponente dopo '^' alla posizione 4\n"},
        {"x^ + 1", bad + "manca l'esponente dopo '^' alla posizione 4\n"},
        {"x***2", bad + "manca l'esponente dopo '**' alla posizione 4\n"},
        {"x.5", bad + "manca un segno o '*' prima del numero alla posizione 2\n"},
        {"0^0x + 1", bad + "0^0 non \xE8 definito alla posizione 1\n"},
        {"x + (x - x)^0", bad + "0^0 non \xE8 definito alla posizione 5\n"},
        {"x^-1", bad + "esponente negativo alla posizione 3: solo potenze intere non negative\n"},
        {"x\u207b\u00b9 + 1", bad + "esponente negativo alla posizione 2: solo potenze intere non negative\n"},
        {"2^x", bad + "l'esponente non \xE8 un numero intero alla posizione 3: solo potenze intere non negative, come "
                      "x^2\n"},
        {"x^1.5", bad +
                      "l'esponente non \xE8 un numero intero alla posizione 4: solo potenze intere non negative, come "
                      "x^2\n"},
        {"x^2^3", bad + "potenza di una potenza alla posizione 4: usare le parentesi, come (x^2)^3\n"},
        {"x\u00b2^3", bad + "potenza di una potenza alla posizione 3: usare le parentesi, come (x^2)^3\n"},
        {"x + 5.", bad + "mancano le cifre dopo '.' alla posizione 6\n"},
        {"x + 5, 2", bad + "mancano le cifre dopo ',' alla posizione 6\n"},
        {"(x - 1", bad + "manca ')' alla posizione 7 per la '(' alla posizione 1\n"},
        {"((x - 1)(x + 1)", bad + "manca ')' alla posizione 16 per la '(' alla posizione 1\n"},
        {"[x - 1", bad + "manca ']' alla posizione 7 per la '[' alla posizione 1\n"},
        {"{[x - 1] + 1", bad + "manca '}' alla posizione 13 per la '{' alla posizione 1\n"},
        {"[x + 1)", bad + "')' alla posizione 7 non chiude la '[' alla posizione 1: ci vuole ']'\n"},
        {"{(x + 1}", bad + "'}' alla posizione 8 non chiude la '(' alla posizione 2: ci vuole ')'\n"},
        {"x^[2) - 1", bad + "')' alla posizione 5 non chiude la '[' alla posizione 3: ci vuole ']'\n"},
        {"x]", bad + "']' senza '[' alla posizione 2\n"},
        {"x + 1}", bad + "'}' senza '{' alla posizione 6\n"},
        {"x^2 : x", bad + "divisione per un polinomio alla posizione 7: si divide solo per un numero\n"},
        {"x^2 : 0", bad + "divisione per zero alla posizione 7\n"},
        {"x: + 1", bad + "manca un fattore dopo ':' alla posizione 4\n"},
        {"x^(1/2) - 1", bad + "l'esponente non \xE8 un numero intero alla posizione 5: solo potenze intere non "
                              "negative, come x^2\n"},
        {"x^(0.5) - 1", bad + "l'esponente non \xE8 un numero intero alla posizione 5: solo potenze intere non "
                              "negative, come x^2\n"},
        {"x^(2 + 1)", bad + "l'esponente non \xE8 un numero intero alla posizione 6: solo potenze intere non "
                            "negative, come x^2\n"},
        {"x^(2", bad + "manca ')' alla posizione 5 per la '(' alla posizione 3\n"},
        {"x)", bad + "')' senza '(' alla posizione 2\n"},
        {")x", bad + "')' senza '(' alla posizione 1\n"},
        {"x^2 - 1 = 0 = 0",
         bad + "un secondo '=' alla posizione 13: l'equazione ha gi\xE0 il suo '=' alla posizione 9\n"},
        {"x/0", bad + "divisione per zero alla posizione 3\n"},
        {"x/(1 - 1)", bad + "divisione per zero alla posizione 3\n"},
        {"1/x", bad + "divisione per un polinomio alla posizione 3: si divide solo per un numero\n"},
        {"x^2 y", bad + "la variabile \xE8 x, non 'y' alla posizione 5\n"},
        {"x # 1", bad + "carattere inatteso alla posizione 3\n"},
        {"x + \xff", bad + "carattere inatteso alla posizione 5\n"},
        {"x\xc3", bad + "carattere inatteso alla posizione 2\n"},
        {"\u00e8 + x", bad + "carattere inatteso alla posizione 1\n"},
        {"x^2 \u00e8", bad + "carattere inatteso alla posizione 5\n"},
        {"x\u00b2 \u00b2", bad + "potenza di una potenza alla posizione 4: usare le parentesi, come (x^2)^3\n"},
        {"7", "scomponi: il polinomio ha grado 0" + degree},
        {"x - x", "scomponi: il polinomio ha grado 0" + degree},
        {"x^2 = x^2 + 1", "scomponi: il polinomio ha grado 0" + degree},
        {"x^20 + 1", "scomponi: il polinomio ha grado 20" + degree},
        {"x^99999999999", "scomponi: il polinomio ha grado 99999999999" + degree},
        {"x^300 + 0x^301 - x^299 + x^299", "scomponi: il polinomio ha grado 300" + degree},
        {"x^123456789012345678901", "scomponi: il polinomio ha un grado di 21 cifre" + degree},
        {"x^0000000000000000000000000000021", "scomponi: il polinomio ha grado 21" + degree},
        {"x^300 = x^301", "scomponi: il polinomio ha grado 301" + degree},
        {"(x + 1)^20", "scomponi: un termine ha grado 20 alla posizione 1" + degree},
        {"x + (x^2 + 1)^10", "scomponi: un termine ha grado 20 alla posizione 5" + degree},
        {"x^10 * x^10", "scomponi: un termine ha grado 20 alla posizione 1" + degree},
        {"x + (x^2)^99999999999999999999", "scomponi: un termine ha grado maggiore di 19 alla posizione 5" + degree},
        {"x^300 * x", "scomponi: un termine ha grado maggiore di 19 alla posizione 1" + degree},
        {"x + (x^300)", "scomponi: un termine ha grado maggiore di 19 alla posizione 6" + degree},
        {"(x - 100000)^2", "scomponi: il coefficiente della x^0 supera l'intervallo degli interi a 32 bit con segno\n"},
        {"x/3000000000 + 1",
         "scomponi: il coefficiente della x^0 supera l'intervallo degli interi a 32 bit con segno\n"},
        {"2^200 + x", "scomponi: un calcolo esatto supera le 38 cifre alla posizione 1\n"},
        {"x + "
         "x\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078"
         "\u2079\u2070",
         "scomponi: un esponente in apice ha pi\xF9 di 18 cifre alla posizione 25\n"},
        {"x\u2070\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077"
         "\u2078 + 1",
         "scomponi: il polinomio ha grado 12345678912345678: il grado deve essere da 1 a 19\n"},
        {"(x - 1000000)^7", "scomponi: un calcolo esatto supera le 38 cifre alla posizione 1\n"},
    };
    for (const auto& c : table) {
        const operand_polynomial p = parse_operand(c.operand);
        EXPECT_NE(p.error, operand_error::none) << c.operand;
        // The whole text is compared, so wording, position and the closing hint must all match,
        // and nothing may be added before or after.
        EXPECT_EQ(described(p), c.message + hint) << c.operand;
    }
    // Parentheses nest up to a limit, which is said.
    const std::string deep = std::string(deepest_parentheses, '(') + "x" + std::string(deepest_parentheses, ')');
    // Nesting exactly as deep as the limit is still read, and gives plain x. The expected list
    // stands in parentheses because the preprocessor would otherwise split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(read_back(parse_operand(deep)), (coefficients{1, 0}));
    // One more pair goes past the limit, and the position named is that of the 65th '(', the first
    // that is too deep.
    EXPECT_EQ(described(parse_operand("(" + deep + ")")),
              bad + "pi\xF9 di 64 parentesi una dentro l'altra alla posizione 65\n" + hint);
    // A hundred thousand opening brackets give the same message at the same position: the limit is
    // reported before the missing ')' is, and the length of the input beyond the 65th makes no
    // difference.
    EXPECT_EQ(described(parse_operand(std::string(100000, '('))),
              bad + "pi\xF9 di 64 parentesi una dentro l'altra alla posizione 65\n" + hint);
}

// Each coefficient is judged once its terms are collected, exactly: the 32-bit range on both
// sides, terms past it that cancel, and the limits of the exact sums.
TEST(Operand, CoefficientsAreJudgedOnceCollected) {
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    const std::string range = " supera l'intervallo degli interi a 32 bit con segno\n";
    // The largest number of 38 digits, 10^38 - 1. It is accepted as a term and may cancel, but
    // adding 1 to it reaches 10^38 and is refused. The position is that of the term that crosses
    // the limit: in "x + " + nines + " + 1" the nines fill 5 to 42 and the 1 stands at 46. Leading
    // zeros are not counted among the 38 digits.
    const std::string nines(38, '9');
    // The rows hold two different limits apart. A collected coefficient outside 32 bits is refused
    // by the power it belongs to, with no position, and may be passed on the way: "x^2 +
    // 1099511627777 - 1099511627776" is x^2 + 1. A sum that reaches 10^38 is refused at once, even
    // on a power above 19 that later terms might have cancelled.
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
        {"x + " + nines + "0", {}, "scomponi: un numero ha pi\xF9 di 38 cifre alla posizione 5\n"},
        {"x + 000" + nines + " - " + nines, {1, 0}},
        {"x + " + nines + " + 1", {}, "scomponi: un calcolo esatto supera le 38 cifre alla posizione 46\n"},
        {"x - " + nines + "x^40 - 1x^40", {}, "scomponi: un calcolo esatto supera le 38 cifre alla posizione 50\n"},
        {"x - " + nines + "x^1234567890123456789 - x^1234567890123456789",
         {},
         "scomponi: un calcolo esatto supera le 38 cifre alla posizione 67\n"},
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
    // Adds and takes away each power from 20 up, as many different ones as the limit allows. The
    // sums are all zero, yet each power still holds its place, which is why one more is refused
    // below.
    for (int power = 20; power < 20 + static_cast<int>(highest_powers_kept); ++power) {
        many += "+x^" + std::to_string(power) + "-x^" + std::to_string(power);
    }
    // With the limit exactly filled the operand is still read: the high powers cancel and only the
    // x at the end is left.
    EXPECT_EQ(read_back(parse_operand(many + "+x")), (coefficients{1, 0}));
    // The extra power begins with a '+' at many.size() + 1, so its x is at many.size() + 2. The
    // size in bytes can serve as a count of characters because this text is plain ASCII.
    EXPECT_EQ(described(parse_operand(many + "+x^999 + x")),
              "scomponi: il polinomio ha pi\xF9 di 64 potenze diverse oltre la x^19 alla posizione " +
                  std::to_string(many.size() + 2) + "\n" + hint);
}

// Random integer polynomials written in random equivalent notations (products of their factors
// with powers, expanded terms in any order, both sides, the whole divided by a number,
// superscripts, Unicode signs and spaces) read back as the same equation, up to the smallest
// integer multiple: P written as P/k is P/gcd(k, content of P), multiplied by the rest of k.
// A power of x is read without the products that raise any other base: the same polynomial as
// x written that many times over, and as (x) raised.
TEST(Operand, PowersOfXAreTheProductsOfXs) {
    // Covers each degree that is accepted, 1 to 19. The expected list has e + 1 entries, all zero
    // but the ends, which makes x^e - 2; the constant other than zero shows a power that lands in
    // the wrong place.
    for (int e = 1; e <= 19; ++e) {
        coefficients expected(static_cast<std::size_t>(e) + 1);
        expected.front() = 1;
        expected.back() = -2;
        std::string product = "x";
        // The text already holds one x, so the loop starts at 1 and adds e - 1 more; for e = 1 it
        // stays "x".
        for (int i = 1; i < e; ++i) {
            product += "*x";
        }
        const std::string power = std::to_string(e);
        // The last form reaches the same power through two like terms, 3x^e - 2x^e, so it also
        // exercises the collecting of terms after the powers are read.
        for (const std::string& text : {"x^" + power + " - 2", "(x)^" + power + " - 2", product + " - 2",
                                        "3x^" + power + " - 2x^" + power + " - 2"}) {
            EXPECT_EQ(read_back(parse_operand(text)), expected) << text;
        }
    }
}

TEST(Operand, EquivalentNotationsReadBackTheSameEquation) {
    // The seed is fixed, so a given build draws the same cases at each run. The distributions and
    // the shuffle may differ between standard libraries, so the operand printed with a failure is
    // the reliable way to repeat a case, not its number.
    std::mt19937_64 random(7919);
    auto uniform = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    // Each entry is equally likely, so repeating one in the list raises its share: space() below
    // gives no space at all in two draws out of seven.
    auto pick = [&](std::initializer_list<const char*> choices) {
        return std::string(choices.begin()[uniform(0, static_cast<std::int64_t>(choices.size()) - 1)]);
    };
    auto space = [&] {
        return pick({"", "", " ", " ", "\u00a0", "\u2009", "  "});
    };
    auto minus = [&] {
        return pick({"-", "-", "\u2212", "\u2013"});
    };
    // An empty string means juxtaposition. It is used only before an x or an opening parenthesis,
    // where two numbers cannot run together; before a digit it would change the meaning or be
    // refused, as "2 3" is.
    auto times = [&] {
        return pick({"", "", "*", "\u00b7", "\u00d7"});
    };
    auto superscript = [](std::int64_t n) {
        const char* digits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
        std::string text;
        for (const char d : std::to_string(n)) {
            text += digits[d - '0'];
        }
        return text;
    };
    // Three spellings of one exponent: superscript digits, which follow the base directly, or "^"
    // or "**" with an optional space before the number.
    auto power = [&](std::int64_t n) {
        const std::int64_t how = uniform(0, 2);
        return how == 0 ? superscript(n) : (how == 1 ? "^" : "**") + space() + std::to_string(n);
    };
    // Coefficients lowest power first.
    auto multiply = [](const coefficients& a, const coefficients& b) {
        coefficients product(a.size() + b.size() - 1);
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (std::size_t j = 0; j < b.size(); ++j) {
                product[i + j] += a[i] * b[j];
            }
        }
        return product;
    };
    // The terms of a polynomial in any order, each with its sign.
    auto expanded = [&](const coefficients& p) {
        std::vector<std::string> terms;
        for (std::size_t k = 0; k < p.size(); ++k) {
            if (p[k] == 0) {
                continue;
            }
            // The sign is written apart from the magnitude so that each term carries its own, "+"
            // included. That lets the terms be shuffled freely: whichever comes first, the text is
            // still a sum, since a leading sign is accepted.
            const std::int64_t m = p[k] < 0 ? -p[k] : p[k];
            std::string term = (p[k] < 0 ? minus() : "+") + space();
            // A 1 may be left out only before an x; a constant keeps its digit, or there would be
            // nothing after the sign. In the same way the exponent may be omitted below only when
            // it is 1.
            term += m == 1 && k > 0 && uniform(0, 1) == 0 ? "" : std::to_string(m) + (k > 0 ? times() : "");
            if (k > 0) {
                term += uniform(0, 3) == 0 ? "X" : "x";
                term += k == 1 && uniform(0, 1) == 0 ? "" : power(static_cast<std::int64_t>(k));
            }
            terms.push_back(term);
        }
        std::shuffle(terms.begin(), terms.end(), random);
        std::string text;
        for (const std::string& term : terms) {
            text += space() + term + space();
        }
        // A polynomial with no terms is written as "0", since an empty text on a side of the
        // equation would be refused as a missing term. This happens when every coefficient of Q is
        // drawn as zero.
        return text.empty() ? "0" : text;
    };
    for (int run = 0; run < 3000; ++run) {
        // P = c (x - r1)^m1 (x - r2)^m2 ... (x^2 + a x + b)?
        const std::int64_t c = uniform(0, 1) ? uniform(1, 5) : -uniform(1, 5);
        coefficients p = {c};
        std::string product = c == 1 ? "" : c == -1 ? minus() : (c < 0 ? minus() : "") + std::to_string(c < 0 ? -c : c);
        std::int64_t degree = 0;
        bool nothing_before = c == 1 || c == -1; // no number before the first factor
        // Supplies the sign before a factor. With c = 1 or -1 no number is written, and a '*' at
        // the start or after a minus would have no factor before it, so the first call then gives
        // nothing. The flag is cleared by that call, and later factors may get a sign or be
        // juxtaposed.
        auto join = [&] {
            const std::string sign = nothing_before ? "" : times();
            nothing_before = false;
            return sign;
        };
        // Stops once the degree reaches 8. The last factor added can bring it from 7 to at most
        // 13, a quadratic cubed adding 6, so the result stays under the limit of 19.
        for (std::int64_t factors = uniform(1, 4); factors > 0 && degree < 8; --factors) {
            const std::int64_t r = uniform(-6, 6);
            const std::int64_t m = uniform(1, 3);
            coefficients factor = {-r, 1};
            // The factor is x - r, so the sign written is opposite to that of r: 3 gives "(x-3)",
            // -2 gives "(x+2)", and 0 gives a bare x with no parentheses.
            std::string written =
                r == 0 ? "x"
                       : "(x" + space() + (r > 0 ? minus() : "+") + space() + std::to_string(r > 0 ? r : -r) + ")";
            if (uniform(0, 4) == 0) { // an irreducible quadratic
                // With the constant from 1 to 5 and the middle coefficient from -1 to 1, the
                // discriminant is at most 1 - 4 = -3, so there are no real roots. The text may
                // hold "+ -1x", a sign after a sign, which the parser reads.
                factor = {uniform(1, 5), uniform(-1, 1), 1};
                written =
                    "(x" + power(2) + " + " + std::to_string(factor[1]) + "x + " + std::to_string(factor[0]) + ")";
            }
            for (std::int64_t i = 0; i < m; ++i) {
                p = multiply(p, factor);
            }
            degree += static_cast<std::int64_t>(factor.size() - 1) * m;
            // The polynomial p has been multiplied m times by now; only the spelling is chosen
            // here, a power or the factor repeated. A bare x is put in parentheses before its
            // power. The test on the size is needed because r may be 0 when a quadratic, which has
            // its own parentheses, took the place of x.
            if (m > 1 && uniform(0, 1) == 0) {
                product += join() + (r == 0 && factor.size() == 2 ? "(" + written + ")" : written) + power(m);
            } else {
                for (std::int64_t i = 0; i < m; ++i) {
                    product += join() + written;
                }
            }
        }
        // Q, on both sides of the equation, or nothing.
        coefficients q(p.size());
        const bool both_sides = uniform(0, 2) == 0;
        for (auto& v : q) {
            v = both_sides && uniform(0, 1) ? uniform(-9, 9) : 0;
        }
        std::string left = uniform(0, 1) ? product : expanded(p);
        std::string right;
        if (both_sides) {
            // The terms of Q begin with their own sign, so this makes "+ -3x" or "+ +3x". One sign
            // after another is accepted; a third is not, as "x^2 - - - 1" shows among the faults.
            // Q is spelled anew for the right side, so the two copies usually differ in order and
            // notation.
            left += " + " + expanded(q);
            right = expanded(q);
        }
        const std::int64_t k = uniform(0, 2) == 0 ? uniform(2, 12) : 1;
        if (k > 1) {
            const std::string open = pick({"(", "[", "{"});
            const std::string close = open == "(" ? ")" : open == "[" ? "]" : "}";
            // The whole side is bracketed before the division, so that k divides each term and not
            // just the last. The other side is divided by the same k, which keeps the equation
            // equivalent to P/k = 0.
            left = open + left + close + pick({"/", ":"}) + std::to_string(k);
            right = right.empty() ? "" : "(" + right + ")" + pick({"/", "\u00f7", " : "}) + std::to_string(k);
        }
        std::string operand = left;
        bool second_side = !right.empty();
        if (second_side) {
            operand += " = " + right;
        } else if (uniform(0, 3) == 0) {
            operand += " = 0";
        }
        // If Q came out all zero the right side reads as "0", perhaps over k. Nothing is then
        // moved across, and no F is expected, just as for a plain "= 0".
        bool q_zero = true;
        for (const auto v : q) {
            q_zero = q_zero && v == 0;
        }
        second_side = second_side && !q_zero;
        // The expected integer polynomial, highest power first.
        std::int64_t content = 0;
        for (const auto v : p) {
            content = std::gcd(content, v);
        }
        // P/k has k/g as the lcm of its reduced denominators. For P = 6x + 12 and k = 4 the
        // content is 6 and g is 2: P/4 is 3x/2 + 3, which times 2 gives 3x + 6. So the expected
        // polynomial is P/g and the multiplier k/g.
        const std::int64_t g = std::gcd(content, k);
        // P was built from the constant up, while the parser gives the highest power first, hence
        // the reversed copy.
        coefficients expected(p.rbegin(), p.rend());
        for (auto& v : expected) {
            v /= g;
        }
        const operand_polynomial parsed = parse_operand(operand);
        ASSERT_EQ(parsed.error, operand_error::none) << operand << ": " << described(parsed);
        ASSERT_EQ(read_back(parsed), expected) << operand;
        const std::string steps = steps_of(parsed);
        EXPECT_EQ(steps.starts_with("F"), second_side) << operand;
        const std::size_t m = steps.find('M');
        // No M in the steps means a multiplier of 1, the case where g equals k. Otherwise what
        // follows the M is the multiplier alone, since it is the last step listed.
        EXPECT_EQ(m == std::string::npos ? std::string("1") : steps.substr(m + 1), std::to_string(k / g)) << operand;
    }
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
    // The answers are kept in a local because the memory input holds a view of them, and must live
    // until the dialogue has run.
    const typed_answers answers = answers_for(parse_operand(operand));
    testing::fake_terminal terminal;
    memory_input memory{answers.view()};
    console con = terminal.make();
    // The console is made from the same kind of terminal, then its input is replaced by the
    // answers in memory. Nobody types here, so the terminal has no typed lines to show;
    // echo_answers makes the console write them, and without it the transcript would have the
    // prompts alone.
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
        // From 2 to 20 coefficients, so a degree from 1 to 19, the whole range accepted. Unlike
        // the test above, this list is highest power first from the start and needs no reversal.
        coefficients p(static_cast<std::size_t>(uniform(2, 20)));
        for (auto& c : p) {
            // A third of the values are zero, and the others are half small and half from the full
            // 32-bit range, so gaps, ones and the extremes of the range can all occur.
            c = uniform(0, 2) == 0 ? 0 : uniform(0, 1) ? uniform(-9, 9) : uniform(INT32_MIN, INT32_MAX);
        }
        // A zero in front would lower the degree, and the polynomial read back would then be
        // shorter than p.
        if (p[0] == 0) {
            p[0] = uniform(1, 5);
        }
        std::vector<std::string> terms;
        for (std::size_t k = 0; k < p.size(); ++k) {
            const std::int64_t power = static_cast<std::int64_t>(p.size() - 1 - k);
            std::int64_t c = p[k];
            // Most zero terms are left out, but about one in four is written, as 0x^3, which must
            // not change the result.
            if (c == 0 && uniform(0, 3) != 0) {
                continue;
            }
            // Appends one term with its sign in front, which the joining loop below counts on. The
            // value is 64 bits wide, so the magnitude of -2147483648 can be taken without
            // overflow. A 1 is dropped only where an x follows.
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
            // Writes the coefficient as two terms of the same power that must be collected again:
            // 7 with a part of -3 gives -3 and +10. The bounds keep the second term well within 32
            // bits.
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
            // The first character of a term is its sign, so it can be set apart with spaces on
            // both sides without touching the rest.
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
        // Reached only if the coefficients agree, so a failure here lies in the run and not in the
        // reading. The typed answers are made from p, not from the operand, and the two outputs
        // must be equal from the first character to the last.
        ASSERT_EQ(from_the_operand(operand), typed_on_a_terminal(testing::typed_polynomial(p))) << operand;
    }
}

} // namespace
} // namespace scomponi
