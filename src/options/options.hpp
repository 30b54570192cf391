// The command line: GNU-style long options and one optional operand, the polynomial, read
// before the dialogue starts, and the texts that answer them. Without options or operand the
// program is the plain dialogue.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "notation/notation.hpp"
#include "verifica/verifica.hpp"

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
    needs_value,    // "--seme" last, without its value
    bad_exercises,  // --esercizi: not a number from 1 to most_exercises
    bad_versions,   // --versioni: not a number from 1 to most_versions
    bad_seed,       // --seme: not a whole number from 0 to 2^64 - 1
    bad_method,     // --metodi: `argument` is not the name of a method
    sheet_only,     // an option of the sheet without --verifica: `argument` names it
    sheet_operand,  // a polynomial with --verifica
    json_and_latex, // --json and --latex together
};

// The long options, in the order --help lists them and an ambiguity names them: the solver's,
// then the sheet's (--verifica and the options that take a value). An abbreviation is first
// read among the solver's, and among the sheet's only when it starts none of them: the sheet's
// options change nothing that an abbreviation meant before them ("--v" is --version, "--e"
// --explain).
constexpr std::array<std::string_view, 14> long_options = {
    "--rational", "--ruffini",  "--help",     "--complete", "--explain", "--json",     "--no-wait",
    "--version",  "--verifica", "--esercizi", "--metodi",   "--seme",    "--versioni", "--latex"};
constexpr std::size_t solver_option_count = 8;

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
    // The teacher's sheet (--verifica) and its options; `has_seed` tells a given seed.
    bool verifica = false;
    bool latex = false;
    std::size_t exercises = 8;
    std::size_t versions = 2;
    std::uint64_t seed = 0;
    bool has_seed = false;
    method_set methods = 0; // 0: the textbook's mix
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
// Pieces that come from the user (an argument's bytes) are marked in `from_user`, one bit
// each: write_error_lines writes them escaped.
struct error_lines {
    std::array<std::string_view, 48> pieces;
    std::size_t count = 0;
    std::uint64_t from_user = 0;
    static_assert(std::tuple_size_v<decltype(pieces)> <= 64, "one bit of from_user per piece");
};
error_lines describe_refusal(const command_line& line);

// Writes the lines through `write` (for standard error, write_standard_error_text: the texts
// are Latin-1, like the dialogue's), a piece or a part of one at a time. The user's bytes reach
// no terminal raw: each byte outside printable ASCII (a control character, an escape
// sequence's ESC, a byte of UTF-8) is written as "\x" and two hexadecimal digits.
void write_error_lines(const error_lines& lines, void (*write)(std::string_view));

// What --help prints (Latin-1, like every text here), then the lines that say whether
// this build has --complete.
std::string_view usage_text();
std::string_view usage_build_text(bool with_complete);
// What --version prints; `with_flint` adds the line on the libraries that --complete links.
std::string_view version_text(bool with_flint);

// The error of an operand as lines for standard error, like describe_refusal's: what is wrong,
// where, and what to write instead where that can be told.
error_lines describe_operand_error(const operand_polynomial& polynomial, std::array<char, 64>& numbers);

constexpr std::string_view help_hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
constexpr std::string_view write_error_prefix = "scomponi: errore di scrittura: ";
constexpr std::string_view read_error_prefix = "scomponi: errore di lettura: ";
constexpr std::string_view out_of_memory = "scomponi: memoria esaurita\n";

} // namespace scomponi
