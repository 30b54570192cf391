// The polynomial as a student writes it, on the command line: the equation read, expanded
// and brought to integer coefficients exactly, and what was done to it, as data. Nothing here
// writes: the messages and any account of the steps are the writers' (options/).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "letters/literal.hpp"
#include "letters/literal_known_factors.hpp"

namespace scomponi {

// Why an operand was refused. `position` is always the 1-based character (not byte) of the
// operand that the error concerns; the other fields are set where said.
enum class operand_error : unsigned char {
    none,
    empty,                 // no term at all
    unexpected,            // a character that nothing can have here
    missing_term,          // a term should follow `sign` ('+', '-', '=', '(')
    nothing_before_equals, // "= x": the first side is missing
    missing_factor,        // a factor should follow `sign` ('*', '/')
    missing_caret,         // "x2": `detail` holds the letter and the digits
    number_after,          // a number after a factor ("2 3", "(x-1)2")
    other_letter,          // a letter that is not x: `detail` holds it
    missing_exponent,      // "^" (or "**": `detail`) with nothing that can be an exponent after it
    negative_exponent,     // "x^-1"
    exponent_not_whole,    // "2^x", "x^1.5": an exponent must be a whole number
    power_of_power,        // "x^2^3": the parentheses are the writer's to place
    zero_to_the_zero,      // "0^0", "(x - x)^0": a power with no value
    missing_digits,        // "5." or "5,": digits must follow the decimal separator
    missing_parenthesis,   // no ')' for the '(' at `other_position` (`sign`: '(', '[' or '{')
    extra_parenthesis,     // a ')' that closes nothing (`detail`: it, ')', ']' or '}'; `sign`: its '(')
    wrong_parenthesis,     // "[x + 1)": `detail` closes the `sign` at `other_position`, of another kind
    too_deep,              // more than deepest_parentheses nested
    second_equals,         // a second '=': the first is at `other_position`
    divide_by_zero,        // "/0"
    divide_by_polynomial,  // "/x", "/(x+1)": only a number divides
    number_too_long,       // a number of more than exact_digits significant digits
    superscript_too_long,  // an exponent in superscripts of more than 18 significant digits
    exact_limit,           // a value on the way reaches exact_digits digits
    term_degree,           // a term (a product or a power) of degree above 19: `degree`, or -1 when
                           // it is not said
    too_many_high_powers,  // more than highest_powers_kept different powers of x above 19
    degree_zero,           // every coefficient is 0, or only the constant is not
    degree_too_high,       // a power above 19 has a coefficient other than 0: `degree`, or -1 and
                           // `detail` the exponent's digits when they are more than 18
    coefficient_range,     // a coefficient outside the signed 32-bit range: `degree` holds its power
    // A polynomial in letters:
    too_many_letters, // a letter past most_literal_letters different ones: `detail` holds it
    letter_degree,    // a letter (`detail`) raised past most_literal_degree: `degree`
    too_many_terms,   // more than most_literal_terms terms after expansion
    letters_equation, // an equation in two letters or more (the '=' at `position`)
};

// The limits of the exact arithmetic: a number or any value on the way has at most
// exact_digits digits (numerators and denominators alike); terms x^N with N above 19, which
// may cancel, are kept for up to highest_powers_kept different N; parentheses nest so deep.
constexpr std::size_t exact_digits = 38;
constexpr std::size_t highest_powers_kept = 64;
constexpr std::size_t deepest_parentheses = 64;

// What was done to the equation to make it the integer polynomial, in order.
enum class transformation : unsigned char {
    terms_to_first_side, // "A = B" became A - B = 0 (B not 0)
    products_expanded,   // a product or a power with a factor of two or more terms was developed
    multiplied_by_lcm,   // multiplied by `multiplier`, the lcm of the reduced coefficients' denominators
};

// A factor of the first side as written: integer coefficients, highest power first, degree
// 1 or more, raised to `exponent` (1 to 19).
struct operand_factor {
    std::int32_t degree = 0;
    std::array<std::int64_t, 20> coefficients{};
    std::int32_t exponent = 1;
};
constexpr std::size_t most_given_factors = 19; // their degrees add up to 19 at most

struct operand_polynomial {
    operand_error error = operand_error::none;
    std::size_t position = 0;
    std::size_t other_position = 0;
    char sign = 0;
    std::string_view detail;
    std::int64_t degree = 0;
    std::array<std::int32_t, 20> coefficients{}; // highest power first, degree + 1 entries

    std::array<transformation, 3> transformations{};
    std::size_t transformation_count = 0;
    std::array<char, exact_digits + 1> multiplier_digits{}; // the lcm, decimal, for multiplied_by_lcm
    std::size_t multiplier_size = 0;
    std::string_view multiplier() const { return {multiplier_digits.data(), multiplier_size}; }

    // An equation "product = 0" as the student wrote it: a first side of one term, a product
    // of numbers and of factors with integer coefficients of which at least one sum is
    // multiplied or raised (so that the products would be developed), and no second side
    // other than 0. The polynomial is then given_constant times the given factors to their
    // exponents, in the order written (a factor written twice comes twice); `expanded_inside`
    // when a factor has products of its own developed ("((x - 1)^2 - 1)(x + 2)").
    bool product_given = false;
    bool expanded_inside = false;
    // An equation "A^2 - B^2 = 0" as written, A and B sums with integer coefficients (at least
    // one of two terms or more): given[0] is A, given[1] B, each with the exponent 2;
    // `expanded_inside` as for a product.
    bool squares_given = false;
    std::int64_t given_constant = 1;
    std::size_t given_count = 0;
    std::array<operand_factor, most_given_factors> given{};
};

// Reads the operand: an equation "A = B" or a polynomial A (meaning A = 0), each side a sum
// of terms with signs; a term a product of factors, juxtaposed ("2x", "(x-1)(x+2)") or with
// '*', '·', '×', divided by numbers with '/', '÷' or ':' ("x/2", "(2x-1)/3", "x^2 : 2"); a factor
// a number (decimal, with '.' or the Italian ',' for its decimals: "0,5"), x (or X) or a sum in
// parentheses, ( ), [ ] or { }, each closed by its own kind ("{[(x + 1)^2 - 1] - x}"), raised to
// a whole power with '^', "**" or superscript digits ("x²", "(x-1)³"). Unicode in UTF-8
// whatever the locale: the minus sign U+2212 and the dashes U+2012-U+2014 for '-', Unicode
// spaces as spaces. Numbers are decimal whatever their leading zeros ("010" is ten, the echo's
// "0x^2" is 0 times x^2). Everything is exact: the equation is brought to its first side,
// expanded, its terms collected and multiplied by the least common multiple of the reduced
// coefficients' denominators (an equation with integer coefficients is taken as written), and
// then its degree must be 1 to 19 and each coefficient fit a signed 32-bit integer. Terms
// x^N with N above 19 may cancel ("x^300 - x^300 + x" has degree 1); any other product or
// power above degree 19 is refused where it is read.
operand_polynomial parse_operand(std::string_view text);

// The answers a person would type for the polynomial: the degree, then each coefficient
// from the highest power down, one a line.
struct typed_answers {
    std::array<char, 21 * 12> bytes; // past `size` not set
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};
typed_answers answers_for(const operand_polynomial& polynomial);

// The operand as a polynomial in letters (read when parse_operand finds a letter that is not
// x): the same notation, with any Latin letter a variable (upper and lower case different,
// X as x) and monomials juxtaposed ("3a^2b", "2ab(a - b)"). Expanded and collected exactly;
// the letters that are left, in alphabetical order. Without '=' or with "= 0" it is the
// polynomial to factor; `equation` when the second side is not 0. The coefficients are
// integers over `denominator` (reduced: `polynomial` is the operand times it).
struct literal_operand {
    operand_error error = operand_error::none;
    std::size_t position = 0;
    std::size_t other_position = 0; // as operand_polynomial's
    char sign = 0;
    std::string_view detail;
    std::int64_t degree = 0;
    literal_letters letters;
    bool equation = false;
    std::size_t equals_position = 0; // 1-based character of the '=', when there is one
    bool expanded = false;
    int128 denominator = 1;
    literal_polynomial polynomial;
    // The factors as typed, when the polynomial is one product of them ("(a + b)^2 (a - c)", a
    // number or a monomial aside), in `letters`; none otherwise.
    literal_typed_factors typed;
    // The one letter of the text, when it has only one (the equation in that letter); 0 otherwise.
    char only_letter = 0;
    bool out_of_memory = false; // no memory for the reader's tables: the rest means nothing
};
void parse_literal_operand(std::string_view text, literal_operand& result);

} // namespace scomponi
