// The factorisation in several letters on lines of standard input, for the test that checks it
// against SymPy (tests/binary_several_letters_test.py):
//   LETTERS COEFFICIENT EXPONENTS... [COEFFICIENT EXPONENTS...]
//     (the terms, each with one exponent per letter, in the order the function takes them)
// writes "status done|unavailable|out_of_memory", then "content C" and one line per factor:
// "factor MULTIPLICITY COEFFICIENT EXPONENTS...", its terms in their order. With --reference,
// by the route it shortens (FLINT's fmpz_mpoly_factor on the whole polynomial).
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "irreducible/several_letters.hpp"

namespace {

using namespace scomponi;

std::string decimal(int128 v) {
    const bool negative = v < 0;
    uint128 m = negative ? 0 - static_cast<uint128>(v) : static_cast<uint128>(v);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    return negative ? "-" + digits : digits;
}

void write_terms(const letter_polynomial& p) {
    for (std::size_t k = 0; k < p.count; ++k) {
        std::cout << ' ' << decimal(p.terms[k].coefficient);
        for (std::size_t i = 0; i < p.letters; ++i) {
            std::cout << ' ' << static_cast<int>(p.terms[k].exponents[i]);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool reference = argc > 1 && std::string_view(argv[1]) == "--reference";
    static letter_polynomial p;
    static letter_factorisation result;
    for (std::string text; std::getline(std::cin, text);) {
        std::istringstream line(text);
        p = letter_polynomial{};
        line >> p.letters;
        for (std::string digits; line >> digits;) {
            letter_term& term = p.terms[p.count++];
            // A decimal of up to 38 digits, with its sign.
            int128 coefficient = 0;
            for (const char c : digits) {
                if (c != '-') {
                    coefficient = coefficient * 10 + (c - '0');
                }
            }
            term.coefficient = digits[0] == '-' ? -coefficient : coefficient;
            for (std::size_t i = 0; i < p.letters; ++i) {
                int exponent = 0;
                line >> exponent;
                term.exponents[i] = static_cast<std::uint8_t>(exponent);
            }
        }
        const factoring status = reference ? factor_in_several_letters_by_fmpz_mpoly_factor(p, result)
                                           : factor_in_several_letters(p, result);
        std::cout << "status "
                  << (status == factoring::done          ? "done"
                      : status == factoring::unavailable ? "unavailable"
                                                         : "out_of_memory")
                  << '\n';
        if (status == factoring::done) {
            std::cout << "content " << decimal(result.content) << '\n';
            for (std::size_t k = 0; k < result.count; ++k) {
                std::cout << "factor " << result.factors[k].multiplicity;
                write_terms(result.factors[k].factor);
                std::cout << '\n';
            }
        }
        std::cout << "end" << std::endl;
    }
    return 0;
}
