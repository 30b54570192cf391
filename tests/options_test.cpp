/*
 * Checks how a command line becomes a structure and how a refused one is put into words. Each
 * table row is turned into an argv with the program's name in front and parsed. The result is then
 * compared field by field, or passed to describe_refusal and compared as text. That text is taken
 * in two ways: the raw pieces joined together, or the output of write_error_lines, which escapes
 * what the user typed. The last tests hold the usage and version texts against the option list and
 * the project's version string. The one mutable global is the string that the output callback
 * fills, so it has to be emptied before each use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/options.hpp"

namespace scomponi {
namespace {

// One row: the arguments and everything expected of the parsed line. The last two members have
// defaults, so rows that are accepted stop after the operand.
struct line_case {
    std::vector<const char*> arguments; // after the program's name
    command action;
    // The letters must stand in the order r, u, c, n, e, j, because flags_of builds them that way
    // and the comparison is on whole strings. On a refused row they are the flags read before the
    // error: "--no-wait --bogus --help" still leaves "n".
    std::string flags;   // r(ational) u(ffini) c(omplete) n(o-wait) e(xplain) j(son) set
    // nullptr and "" are different expectations: an empty argument is an operand that was given,
    // with no characters in it.
    const char* operand; // none: nullptr
    line_error error = line_error::none;
    // What the refusal is about, not always as typed: "--he=x" is reported under the full name
    // "--help", while the unrecognised "--x=1" keeps its value.
    std::string argument = "";
};

// Reduces the six booleans to one string in a fixed order, so neither the order nor the repetition
// of the arguments shows: "--complete --no-wait --complete" gives "cn". One comparison then also
// catches a flag set that should not be.
std::string flags_of(const command_line& line) {
    return std::string(line.rational ? "r" : "") + (line.ruffini ? "u" : "") + (line.complete ? "c" : "") +
           (line.no_wait ? "n" : "") + (line.explain ? "e" : "") + (line.json ? "j" : "");
}

// Joins the pieces as describe_refusal gives them, without the escaping that write_error_lines
// applies, so the expected texts here hold the user's argument unchanged.
std::string refusal_text(const command_line& line) {
    const error_lines lines = describe_refusal(line);
    std::string text;
    // Only the first count entries of pieces belong to the message.
    for (std::size_t i = 0; i < lines.count; ++i) {
        text += lines.pieces[i];
    }
    return text;
}

// A row to trace: in "x -- --complete", "x" becomes the operand, "--" ends the options, and
// "--complete" is then a second operand. The line is refused with "--complete" as its argument,
// while the operand stays "x" and no flag is set.
TEST(CommandLine, ReadsTheOptionsAndTheOperandAsGetoptLongDoes) {
    const line_case table[] = {
        {{}, command::dialogue, "", nullptr},
        {{"--no-wait"}, command::dialogue, "n", nullptr},
        {{"--complete", "--no-wait", "--complete"}, command::dialogue, "cn", nullptr},
        {{"--ruffini", "--rational"}, command::dialogue, "ru", nullptr},
        {{"--help"}, command::help, "", nullptr},
        {{"--version", "--help"}, command::version, "", nullptr},
        // --help acts where it stands: an error before it wins, one after it is never read.
        {{"--help", "--bogus"}, command::help, "", nullptr},
        {{"--no-wait", "--bogus", "--help"}, command::refused, "n", nullptr, line_error::unrecognised, "--bogus"},
        // Abbreviations: any prefix that only one option has; "--r" has two.
        {{"--comp", "--no", "--rat", "--ru"}, command::dialogue, "rucn", nullptr},
        {{"--h"}, command::help, "", nullptr},
        {{"--v"}, command::version, "", nullptr},
        {{"--r"}, command::refused, "", nullptr, line_error::ambiguous, "--r"},
        // --json is --explain and --no-wait too; --explain leaves the other flags as given.
        {{"--json"}, command::dialogue, "nej", nullptr},
        {{"--e", "--j"}, command::dialogue, "nej", nullptr},
        {{"--explain", "x^2-1"}, command::dialogue, "e", "x^2-1"},
        {{"--explain", "--complete", "--rational", "--ruffini"}, command::dialogue, "ruce", nullptr},
        {{"--json=1"}, command::refused, "", nullptr, line_error::takes_no_value, "--json"},
        {{"--complete=1"}, command::refused, "", nullptr, line_error::takes_no_value, "--complete"},
        {{"--he=x"}, command::refused, "", nullptr, line_error::takes_no_value, "--help"},
        {{"--x=1"}, command::refused, "", nullptr, line_error::unrecognised, "--x=1"},
        // The operand, anywhere among the options; what starts with one "-" is an operand too.
        {{"x^4+4", "--complete"}, command::dialogue, "c", "x^4+4"},
        {{"--no-wait", "-x^2+1"}, command::dialogue, "n", "-x^2+1"},
        {{"-7"}, command::dialogue, "", "-7"},
        {{"-h"}, command::dialogue, "", "-h"},
        {{""}, command::dialogue, "", ""},
        // "--" ends the options: what follows is the operand, "--help" too.
        {{"--no-wait", "--", "--help"}, command::dialogue, "n", "--help"},
        {{"--", "-x"}, command::dialogue, "", "-x"},
        {{"--"}, command::dialogue, "", nullptr},
        {{"x", "x"}, command::refused, "", "x", line_error::extra_operand, "x"},
        {{"x", "--", "--complete"}, command::refused, "", "x", line_error::extra_operand, "--complete"},
    };
    for (const auto& c : table) {
        // The parser gets the program's name first, as main would, and the count includes it. No
        // null pointer closes this array, so the count is the only mark of its end.
        std::vector<const char*> argv = {"scomponi"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const command_line line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        // The arguments joined by spaces, to tell which row failed.
        std::string shown;
        for (const char* a : c.arguments) {
            shown += std::string(a) + " ";
        }
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(flags_of(line), c.flags) << shown;
        // Needed beside the next check: a missing operand and an empty one both compare equal to
        // "" there, and only has_operand tells them apart.
        EXPECT_EQ(line.has_operand, c.operand != nullptr) << shown;
        EXPECT_EQ(std::string(line.operand), c.operand != nullptr ? c.operand : "") << shown;
        EXPECT_EQ(line.error, c.error) << shown;
        EXPECT_EQ(std::string(line.argument), c.argument) << shown;
    }
}

TEST(CommandLine, EachRefusalSaysWhatAndPointsToTheHelp) {
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    const struct {
        std::vector<const char*> arguments;
        // The accented letters are single Latin-1 bytes. A \x escape takes in every hexadecimal
        // digit after it, so a text where such a digit follows must be split into two literals.
        std::string text;
    } table[] = {
        {{"--bogus"}, "scomponi: opzione non riconosciuta: '--bogus'\n"},
        {{"--r"}, "scomponi: l'opzione '--r' \xE8 ambigua; possibilit\xE0: '--rational' '--ruffini'\n"},
        {{"--no-wait=yes"}, "scomponi: l'opzione '--no-wait' non accetta argomenti\n"},
        {{"x+1", "x-1"},
         "scomponi: operando in pi\xF9: 'x-1' (il polinomio \xE8 un solo argomento: racchiuderlo fra "
         "virgolette)\n"},
    };
    for (const auto& c : table) {
        std::vector<const char*> argv = {"scomponi"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The line that names the error comes first and the pointer to the help closes every
        // refusal, so the rows spell out only the first part.
        EXPECT_EQ(refusal_text(parse_command_line(static_cast<int>(argv.size()), argv.data())), c.text + hint);
    }
}

std::string escaped_output;
// Appends rather than assigns, so that a message delivered in several calls ends up whole and in
// order.
void collect(std::string_view piece) {
    escaped_output += piece;
}

// The user's bytes reach no terminal raw: what is outside printable ASCII is written "\xHH",
// the program's own texts as they are.
TEST(CommandLine, TheUsersBytesAreWrittenEscaped) {
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    const struct {
        std::vector<const char*> arguments;
        // A doubled backslash here stands for one written backslash: the byte 0x1b must come out
        // as the four characters \x1b. A backslash the user typed is not escaped itself, and "~"
        // and the space, the two ends of printable ASCII, stay as they are.
        std::string text;
    } table[] = {
        {{"--\x1b[31m"}, "scomponi: opzione non riconosciuta: '--\\x1b[31m'\n"},
        {{"--a\tb\x7f\x80\xff~ "}, "scomponi: opzione non riconosciuta: '--a\\x09b\\x7f\\x80\\xff~ '\n"},
        {{"--\xc3\xa8"}, "scomponi: opzione non riconosciuta: '--\\xc3\\xa8'\n"},
        {{"--\\"}, "scomponi: opzione non riconosciuta: '--\\'\n"},
        {{"x", "x\r\n"},
         "scomponi: operando in pi\xF9: 'x\\x0d\\x0a' (il polinomio \xE8 un solo argomento: racchiuderlo fra "
         "virgolette)\n"},
        {{"--\x01"}, "scomponi: opzione non riconosciuta: '--\\x01'\n"},
    };
    for (const auto& c : table) {
        std::vector<const char*> argv = {"scomponi"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // collect only adds to the string, so without this each row would be compared with the
        // text of the earlier ones too.
        escaped_output.clear();
        write_error_lines(describe_refusal(parse_command_line(static_cast<int>(argv.size()), argv.data())), collect);
        EXPECT_EQ(escaped_output, c.text + hint) << c.arguments.back();
    }
    // "--r" is ambiguous: the options it names are the program's, the argument the user's.
    std::vector<const char*> argv = {"scomponi", "--r"};
    const error_lines lines = describe_refusal(parse_command_line(2, argv.data()));
    EXPECT_EQ(lines.from_user, 2u);
}

// The sheet's options: their values, after "=" or as the next argument; the abbreviations
// that named the solver's options before them still do; a wrong value gets its own line.
TEST(CommandLine, TheSheetsOptions) {
    const struct {
        std::vector<const char*> arguments;
        command action;
        // 8 and 2 are the values when the options are not given, as the row with "--verifica"
        // alone shows. The refusals give the ranges: 1 to 40 exercises, 1 to 6 versions.
        std::size_t exercises, versions;
        // The whole 64-bit range is valid. The table takes 18446744073709551615 and refuses the
        // number after it, which would wrap round to 0 if overflow went unnoticed.
        std::uint64_t seed;
        // 0 when "--metodi" is absent. Names are separated by commas, with a space allowed after
        // one, and a capital first letter is accepted, but "Ruffini" alone is not a name. One name
        // can set two bits: "trinomio di secondo grado" stands for quadratic_trinomial and
        // irreducible_quadratic.
        method_set methods;
        bool json, latex;
        std::string refusal; // the first line of the refusal
    } table[] = {
        {{"--verifica"}, command::dialogue, 8, 2, 0, 0, false, false, ""},
        {{"--verifica", "--esercizi", "12", "--versioni=3", "--seme", "18446744073709551615"},
         command::dialogue,
         12,
         3,
         18446744073709551615u,
         0,
         false,
         false,
         ""},
        {{"--veri", "--es=40", "--s", "0", "--latex"}, command::dialogue, 40, 2, 0, 0, false, true, ""},
        {{"--verifica", "--metodi", "Regola di Ruffini, trinomio notevole", "--json"},
         command::dialogue,
         8,
         2,
         0,
         method_bit(method::ruffini) | method_bit(method::sum_product_trinomial),
         true,
         false,
         ""},
        {{"--verifica", "--metodi=trinomio di secondo grado"},
         command::dialogue,
         8,
         2,
         0,
         method_bit(method::quadratic_trinomial) | method_bit(method::irreducible_quadratic),
         false,
         false,
         ""},
        // "--v" and "--e" keep their meaning: --version, --explain.
        {{"--v", "--verifica"}, command::version, 8, 2, 0, 0, false, false, ""},
        {{"--verifica", "--esercizi", "0"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: numero di esercizi non valido: '0' (da 1 a 40)\n"},
        {{"--verifica", "--esercizi=41"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: numero di esercizi non valido: '41' (da 1 a 40)\n"},
        {{"--verifica", "--versioni", "7"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: numero di versioni non valido: '7' (da 1 a 6)\n"},
        {{"--verifica", "--seme", "-3"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: seme non valido: '-3' (un numero intero da 0 a 18446744073709551615)\n"},
        {{"--verifica", "--seme", "18446744073709551616"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: seme non valido: '18446744073709551616' (un numero intero da 0 a 18446744073709551615)\n"},
        {{"--verifica", "--seme"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: l'opzione '--seme' richiede un argomento\n"},
        {{"--verifica", "--metodi", "trinomio notevole,Ruffini"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: metodo sconosciuto: 'Ruffini'; i metodi sono: 'raccoglimento totale', 'differenza di "
         "quadrati', 'somma di cubi', 'differenza di cubi', 'quadrato di binomio', 'trinomio notevole', 'trinomio "
         "di secondo grado', 'cubo di binomio', 'raccoglimento parziale', 'regola di Ruffini', 'fattorizzazione "
         "completa'\n"},
        {{"--seme", "3"},
         command::refused,
         8,
         2,
         3,
         0,
         false,
         false,
         "scomponi: l'opzione '--seme' vale solo con --verifica\n"},
        {{"--verifica", "x^2-1"},
         command::refused,
         8,
         2,
         0,
         0,
         false,
         false,
         "scomponi: --verifica non prende un polinomio: 'x^2-1'\n"},
        {{"--verifica", "--json", "--latex"},
         command::refused,
         8,
         2,
         0,
         0,
         true,
         true,
         "scomponi: --json e --latex non vanno insieme: il foglio \xE8 in uno dei due formati\n"},
    };
    const std::string hint = "Per maggiori informazioni usare 'scomponi --help'.\n";
    for (const auto& c : table) {
        std::vector<const char*> argv = {"scomponi"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const command_line line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        const std::string shown = c.arguments.back();
        EXPECT_EQ(line.action, c.action) << shown;
        // A refused line is judged by its text alone. The numeric and flag columns of such a row
        // are not compared, since the loop moves on here.
        if (c.action == command::refused) {
            EXPECT_EQ(refusal_text(line), c.refusal + hint) << shown;
            continue;
        }
        // The version row is left out because "--v" acts where it stands, before "--verifica" is
        // reached.
        if (c.action == command::dialogue) {
            EXPECT_TRUE(line.verifica) << shown;
        }
        EXPECT_EQ(line.exercises, c.exercises) << shown;
        EXPECT_EQ(line.versions, c.versions) << shown;
        EXPECT_EQ(line.seed, c.seed) << shown;
        EXPECT_EQ(line.methods, c.methods) << shown;
        EXPECT_EQ(line.json, c.json) << shown;
        EXPECT_EQ(line.latex, c.latex) << shown;
    }
}

TEST(CommandLine, TheUsageNamesEveryOptionAndTheBuildsComplete) {
    // The loop runs over the parser's own list, so an option added there fails this test until the
    // usage text names it.
    for (const std::string_view option : long_options) {
        EXPECT_NE(usage_text().find(option), std::string_view::npos) << option;
    }
    EXPECT_NE(usage_build_text(true).find("comprende --complete"), std::string_view::npos);
    EXPECT_NE(usage_build_text(false).find("non comprende --complete"), std::string_view::npos);
}

TEST(CommandLine, TheVersionComesFromTheProject) {
    // SCOMPONI_VERSION must be a string literal, as the compiler joins it to its neighbours. The
    // newline makes the match exact: a version 1.2 would not pass for 1.20.
    EXPECT_TRUE(version_text(false).starts_with("scomponi " SCOMPONI_VERSION "\n"));
    // The text for a build with "--complete" has to begin with the whole of the plain one, so a
    // change to the common part must reach both.
    EXPECT_TRUE(version_text(true).starts_with(version_text(false)));
    // The libraries that --complete links, each with its licence.
    for (const char* library :
         {"FLINT (LGPL 2.1 o successiva)", "GMP (LGPL 3 o GPL 2 o successive)", "MPFR (LGPL 3 o successiva)"}) {
        EXPECT_NE(version_text(true).find(library), std::string_view::npos) << library;
        // The plain build's text must not name these libraries, so their mention belongs to what
        // the longer text adds.
        EXPECT_EQ(version_text(false).find(library), std::string_view::npos) << library;
    }
}

} // namespace
} // namespace scomponi
