// The command line: GNU-style long options and one optional operand, the polynomial, read
// before the dialogue starts, and the texts that answer them. Without options or operand the
// program is the plain dialogue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scomponi {

enum class command : unsigned char {
    dialogue, // run the dialogue with the settings below
    help,     // print usage_text() on standard output, status 0
    version,  // print version_text() on standard output, status 0
    refused,  // print the error below on standard error, status 2
};

// Why the command line was refused; `argument` is the argument concerned.
enum class line_error : unsigned char {
    none,
    unrecognised,   // no option has that name or starts so
    ambiguous,      // several options start so: `candidates` names them
    takes_no_value, // "--option=value": no option takes one
    extra_operand,  // a second operand
};

// The long options, in the order --help lists them and an ambiguity names them.
constexpr std::array<std::string_view, 8> long_options = {"--rational", "--ruffini", "--help",    "--complete",
                                                          "--explain",  "--json",    "--no-wait", "--version"};

struct command_line {
    command action = command::dialogue;
    bool no_wait = false;
    bool complete = false;
    bool rational = false;
    bool ruffini = false;
    // The textbook's solution; --json also sets it and no_wait. --rational, --ruffini and
    // --complete add nothing to it (their flags stay as given).
    bool explain = false;
    bool json = false;
    // The polynomial given as the operand; has_operand tells an empty one from none.
    std::string_view operand;
    bool has_operand = false;
    line_error error = line_error::none;
    std::string_view argument;
    // For an ambiguous abbreviation: which of long_options it starts (one bit each).
    std::uint32_t candidates = 0;
};

// Reads the arguments as getopt_long does with long options only and permutation: each
// option may be abbreviated to any prefix that no other option has, "--" ends the options,
// and any other argument (a negative number, "-x^2+1") is the operand. --help and --version
// act where they stand, so "--help --bogus" prints the usage and "--bogus --help" the error.
// Each option may be repeated.
command_line parse_command_line(int argc, const char* const* argv);

// The lines for standard error of a refused command line, as pieces written one after the
// other; the last piece ends in a line feed.
struct error_lines {
    std::array<std::string_view, 12> pieces;
    std::size_t count = 0;
};
error_lines describe_refusal(const command_line& line);

// What --help prints (Latin-1, like the dialogue's texts), then the lines that say whether
// this build has --complete.
std::string_view usage_text();
std::string_view usage_build_text(bool with_complete);
// What --version prints; `with_ntl` adds the line on the libraries that --complete links.
std::string_view version_text(bool with_ntl);

// The polynomial of the operand: "2x^3 - x^2 + 2x - 1", "x^4+4", "-x", "3*x^2", "7", the
// echo's "1x^3+-6x^2+11x^1+-6 = 0". Terms with an optional sign, an optional decimal
// coefficient, an optional "*" after it and x (or X) with an optional "^" and exponent, in any
// order, repeated powers added, spaces anywhere between the tokens, and " = 0" at the end or
// not. The degree is the highest power with a coefficient other than 0.
enum class operand_error : unsigned char {
    none,
    empty,             // no term at all
    unexpected,        // a character that no term or sign can have at `position`
    missing_term,      // a sign, or the end, where a term should be
    missing_exponent,  // "^" without a number after it
    star_without_x,    // "3*" not followed by x
    not_equal_to_zero, // "=" not followed by "0" and the end
    degree_zero,       // every coefficient is 0, or only the constant is not
    degree_too_high,   // a power above 19 has a coefficient other than 0: `degree` holds it
    coefficient_range, // a coefficient outside the signed 32-bit range: `degree` holds its power
};

// A power that large is refused as it is read.
constexpr std::int64_t highest_power_read = 255;

struct operand_polynomial {
    operand_error error = operand_error::none;
    std::size_t position = 0; // 1-based, of the character an error concerns
    std::int64_t degree = 0;
    std::array<std::int32_t, 20> coefficients{}; // highest power first, degree + 1 entries
};
operand_polynomial parse_operand(std::string_view text);

// The error of an operand as lines for standard error, like describe_refusal's.
error_lines describe_operand_error(const operand_polynomial& polynomial, std::array<char, 64>& numbers);

constexpr std::string_view help_hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
constexpr std::string_view write_error_prefix = "scomponi: errore di scrittura: ";
constexpr std::string_view read_error_prefix = "scomponi: errore di lettura: ";
constexpr std::string_view out_of_memory = "scomponi: memoria esaurita\n";

} // namespace scomponi
