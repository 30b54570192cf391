/*
 * Turns the program's arguments into a command_line and, when they or the polynomial are refused,
 * into an Italian message made of short text pieces; it also holds the help and version texts.
 * parse_command_line stops at the first bad argument and leaves in its result what
 * describe_refusal needs to explain it. describe_operand_error does the same for a polynomial that
 * could not be read. write_error_lines then sends the pieces out in order, escaping those marked
 * as typed by the user. Accented letters are single-byte escapes, so the texts are not UTF-8.
 */
#include "options/options.hpp"

#include <algorithm>
#include <bit>
#include <charconv>

#ifndef SCOMPONI_VERSION
#error "SCOMPONI_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace scomponi {

namespace {

// Which of long_options[first, last) `name` ("--" and at least one more character) names:
// itself, or the only one it starts; `candidates` gets every one it starts.
std::size_t find_option_among(std::string_view name, std::size_t first, std::size_t last, std::uint32_t& candidates) {
    // Reset on each call, so a second search in find_option starts clean. Option i is bit i of a
    // 32-bit set, which holds as long as long_options has no more than 32 entries.
    candidates = 0;
    std::size_t found = long_options.size();
    for (std::size_t i = first; i < last; ++i) {
        // An exact name wins over longer options that it also starts, as --version starts
        // --versioni. It replaces the bits gathered so far; otherwise such a name would count as
        // ambiguous whenever both were in the range.
        if (long_options[i] == name) {
            candidates = 1u << i;
            return i;
        }
        if (long_options[i].starts_with(name)) {
            candidates |= 1u << i;
            found = i;
        }
    }
    // long_options.size() means that no single option was found. The caller tells the two cases
    // apart by `candidates`: no bit for an unknown name, two or more for an ambiguous one.
    return std::popcount(candidates) == 1 ? found : long_options.size();
}

// The solver's options first: an abbreviation of one of them keeps its meaning; then the
// sheet's, when it starts none of the solver's.
std::size_t find_option(std::string_view name, std::uint32_t& candidates) {
    const std::size_t solver = find_option_among(name, 0, solver_option_count, candidates);
    // Tests the candidates and not the index: a name that starts two of the solver's options is
    // already ambiguous here, so the sheet's are not tried and the message lists the solver's
    // alone.
    if (candidates != 0) {
        return solver;
    }
    return find_option_among(name, solver_option_count, long_options.size(), candidates);
}

// A whole decimal number, digits only, that fits 64 bits.
bool read_decimal(std::string_view text, std::uint64_t& value) {
    // 18446744073709551615, the largest 64-bit value, has 20 digits, so a longer text is refused
    // before conversion, even one made long by leading zeros.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Twenty digits can still overflow: 18446744073709551616 passes the checks above and is
    // refused here by the error that from_chars returns.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// Changes just A to Z, whatever the locale; other bytes, accented letters included, come back as
// they are. Unlike std::tolower it has no trouble with a negative char.
char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes away spaces but not tabs. The result is a view into the same text, and a text of spaces
// alone becomes empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The set of the methods named in `list` (comma-separated, in either case, spaces around
// each name ignored); 0 with `unknown` the first name that is none of them.
method_set read_method_list(std::string_view list, std::string_view& unknown) {
    // Takes one name per turn up to the next comma and joins their sets, so a name given twice
    // changes nothing. At the last name `comma` is npos and substr takes all that is left.
    method_set set = 0;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = trimmed(list.substr(0, comma));
        method_set named = 0;
        for (const method_name_entry& entry : exercise_method_names) {
            // The sizes are compared first because this form of std::equal has no end for the
            // second range: with a longer `name` it would read past the end of entry.name.
            if (entry.name.size() == name.size() &&
                std::equal(name.begin(), name.end(), entry.name.begin(),
                           [](char a, char b) { return lower_ascii(a) == lower_ascii(b); })) {
                named = entry.methods;
            }
        }
        // An empty set doubles as the sign of failure, so one unknown name discards the sets
        // already joined. The caller relies on this when it tests line.methods against 0.
        if (named == 0) {
            unknown = name;
            return 0;
        }
        set |= named;
        // Must come before the prefix is removed: npos + 1 wraps to 0, so nothing would be removed
        // and the last name would be read for ever.
        if (comma == std::string_view::npos) {
            return set;
        }
        list.remove_prefix(comma + 1);
    }
}

} // namespace

// Goes through the arguments once, left to right, and returns at the first one it refuses. Rules
// that tie several options together wait for the end of the loop, so that the order in which they
// are typed does not matter.
command_line parse_command_line(int argc, const char* const* argv) {
    command_line line;
    // Returns a copy of `line` as filled so far, which is why `candidates` has to be stored before
    // the call for an ambiguous name.
    auto refuse = [&line](line_error error, std::string_view argument) {
        line.action = command::refused;
        line.error = error;
        line.argument = argument;
        return line;
    };
    bool options_ended = false;
    std::string_view sheet_option; // the last option of the sheet given, for --verifica's absence
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A single '-' does not make an option, so "-x^2 + 1" is read as the operand. After "--"
        // even an argument that begins with two dashes is one, and so is a second "--".
        if (options_ended || !argument.starts_with("--")) {
            if (line.has_operand) {
                return refuse(line_error::extra_operand, argument);
            }
            line.operand = argument;
            line.has_operand = true;
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // Splits at the first '=', so "--seme=5" gives the name "--seme". An equation such as "x^2
        // = 1" has already been taken as the operand above and is not split.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        std::uint32_t candidates = 0;
        // In "--=5" the name is just "--", which starts every option that begins with two dashes.
        // The length test makes it unrecognised, with no candidates, instead of ambiguous.
        const std::size_t option = name.size() > 2 ? find_option(name, candidates) : long_options.size();
        if (option == long_options.size()) {
            line.candidates = candidates;
            return refuse(std::popcount(candidates) > 1 ? line_error::ambiguous : line_error::unrecognised, argument);
        }
        const std::string_view full = long_options[option];
        const bool takes_value = full == "--esercizi" || full == "--metodi" || full == "--seme" || full == "--versioni";
        // From here on the full name is used, so an abbreviation behaves like the whole word:
        // "--js=1" is refused with "--json" in the message if --json is the option it stands for.
        if (equals != std::string_view::npos && !takes_value) {
            line.argument = long_options[option];
            return refuse(line_error::takes_no_value, long_options[option]);
        }
        // --help and --version answer at once: what comes before them must be valid, what comes
        // after is not looked at, and the checks below the loop are skipped. "--latex --help"
        // therefore gives the help even without --verifica.
        if (full == "--help") {
            line.action = command::help;
            return line;
        }
        if (full == "--version") {
            line.action = command::version;
            return line;
        }
        if (takes_value) {
            std::string_view value;
            // An empty value after '=' counts as given and is left to the checks below. Without
            // '=', the next argument is taken whatever it looks like: in "--seme --json" the seed
            // is "--json", refused as a bad seed. needs_value is for an option that ends the
            // command line.
            if (equals != std::string_view::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                return refuse(line_error::needs_value, full);
            }
            sheet_option = full;
            std::uint64_t number = 0;
            if (full == "--seme") {
                if (!read_decimal(value, number)) {
                    return refuse(line_error::bad_seed, value);
                }
                // 0 is a valid seed, so has_seed is what tells a given seed from none.
                line.seed = number;
                line.has_seed = true;
            } else if (full == "--metodi") {
                std::string_view unknown;
                line.methods = read_method_list(value, unknown);
                if (line.methods == 0) {
                    return refuse(line_error::bad_method, unknown);
                }
            } else {
                // What remains is --esercizi or --versioni. The limit is checked on the 64-bit
                // number before the cast to size_t, so a huge value cannot be narrowed into an
                // acceptable one; zero is refused too.
                const bool exercises = full == "--esercizi";
                const std::uint64_t most = exercises ? most_exercises : most_versions;
                if (!read_decimal(value, number) || number == 0 || number > most) {
                    return refuse(exercises ? line_error::bad_exercises : line_error::bad_versions, value);
                }
                (exercises ? line.exercises : line.versions) = static_cast<std::size_t>(number);
            }
            continue;
        }
        // --latex takes no value and so skips the branch above, but it belongs to the sheet and
        // has to be recorded here for the --verifica check.
        if (full == "--latex") {
            sheet_option = full;
        }
        // Each flag can be turned on but not off, so repeating an option is harmless.
        line.rational = line.rational || full == "--rational";
        line.ruffini = line.ruffini || full == "--ruffini";
        line.complete = line.complete || full == "--complete";
        line.no_wait = line.no_wait || full == "--no-wait";
        line.explain = line.explain || full == "--explain";
        line.json = line.json || full == "--json";
        line.verifica = line.verifica || full == "--verifica";
        line.latex = line.latex || full == "--latex";
    }
    // Checked after the loop because --verifica may come last: "--seme 5 --verifica" is valid,
    // while "--seme 5" alone is refused, naming --seme.
    if (!line.verifica && !sheet_option.empty()) {
        return refuse(line_error::sheet_only, sheet_option);
    }
    if (line.verifica && line.has_operand) {
        return refuse(line_error::sheet_operand, line.operand);
    }
    // A line that gets here with --latex also has --verifica, since the first check has refused
    // the others.
    if (line.json && line.latex) {
        return refuse(line_error::json_and_latex, "--latex");
    }
    // --json implies --explain and --no-wait. Setting them after the loop makes this hold wherever
    // --json was typed.
    line.explain = line.explain || line.json;
    line.no_wait = line.no_wait || line.json;
    return line;
}

// Builds the message for line.error. With no error the result has no pieces at all, not even the
// hint about the help; any other message ends with that hint. An option's full name is added as
// plain text, what the user typed through add_argument.
error_lines describe_refusal(const command_line& line) {
    error_lines lines;
    auto add = [&lines](std::string_view piece) {
        lines.pieces[lines.count++] = piece;
    };
    auto add_argument = [&lines, &line] {
        // Bit n of from_user marks piece n, so it is set from `count` before the piece is stored.
        // For an unrecognised option the typed text is piece 1 and from_user becomes 2. A marked
        // piece needs an index below 64.
        lines.from_user |= std::uint64_t{1} << lines.count;
        lines.pieces[lines.count++] = line.argument;
    };
    switch (line.error) {
    case line_error::none:
        return lines;
    case line_error::unrecognised:
        add("scomponi: opzione non riconosciuta: '");
        add_argument();
        add("'\n");
        break;
    case line_error::ambiguous:
        add("scomponi: l'opzione '");
        add_argument();
        add("' \xE8 ambigua; possibilit\xE0:");
        for (std::size_t i = 0; i < long_options.size(); ++i) {
            // An option takes three pieces, and the newline and the help hint need two more. Five
            // pieces from `count` on end at index count + 4, which must still be inside the array;
            // options that would not leave that room are left out of the list.
            if ((line.candidates & (1u << i)) != 0 && lines.count + 4 < lines.pieces.size()) {
                add(" '");
                add(long_options[i]);
                add("'");
            }
        }
        add("\n");
        break;
    case line_error::takes_no_value:
        add("scomponi: l'opzione '");
        add(line.argument);
        add("' non accetta argomenti\n");
        break;
    case line_error::extra_operand:
        add("scomponi: operando in pi\xF9: '");
        add_argument();
        add("' (il polinomio \xE8 un solo argomento: racchiuderlo fra virgolette)\n");
        break;
    case line_error::needs_value:
        add("scomponi: l'opzione '");
        add(line.argument);
        add("' richiede un argomento\n");
        break;
    // The limits in this message and the next are plain text, as they are in usage_text: a change
    // to most_exercises or most_versions has to be made in these places too.
    case line_error::bad_exercises:
        add("scomponi: numero di esercizi non valido: '");
        add_argument();
        add("' (da 1 a 40)\n");
        break;
    case line_error::bad_versions:
        add("scomponi: numero di versioni non valido: '");
        add_argument();
        add("' (da 1 a 6)\n");
        break;
    case line_error::bad_seed:
        add("scomponi: seme non valido: '");
        add_argument();
        add("' (un numero intero da 0 a 18446744073709551615)\n");
        break;
    case line_error::bad_method:
        add("scomponi: metodo sconosciuto: '");
        add_argument();
        add("'; i metodi sono:");
        // With n methods the message takes 3n + 5 pieces: three before the list, three for each
        // method, then the newline and the hint. A new method needs three more places in `pieces`.
        for (std::size_t i = 0; i < exercise_method_names.size(); ++i) {
            add(i == 0 ? " '" : ", '");
            add(exercise_method_names[i].name);
            add("'");
        }
        add("\n");
        break;
    case line_error::sheet_only:
        add("scomponi: l'opzione '");
        add(line.argument);
        add("' vale solo con --verifica\n");
        break;
    case line_error::sheet_operand:
        add("scomponi: --verifica non prende un polinomio: '");
        add_argument();
        add("'\n");
        break;
    case line_error::json_and_latex:
        add("scomponi: --json e --latex non vanno insieme: il foglio \xE8 in uno dei due formati\n");
        break;
    }
    add(help_hint);
    return lines;
}

// `write` is a plain function pointer and may be called several times for one piece, so it must
// not add a separator or a newline of its own.
void write_error_lines(const error_lines& lines, void (*write)(std::string_view)) {
    constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < lines.count; ++i) {
        std::string_view piece = lines.pieces[i];
        // The program's own text goes out unchanged: its newlines and accented bytes would
        // otherwise be printed as escapes.
        if ((lines.from_user & (std::uint64_t{1} << i)) == 0) {
            write(piece);
            continue;
        }
        while (!piece.empty()) {
            std::size_t printable = 0;
            // Accented bytes stop the run whether char is signed or not: as negative values they
            // are below ' ', as values from 128 up they are above '~'.
            while (printable < piece.size() && piece[printable] >= ' ' && piece[printable] <= '~') {
                ++printable;
            }
            if (printable > 0) {
                write(piece.substr(0, printable));
                piece.remove_prefix(printable);
                continue;
            }
            // Made unsigned before the shift, so that both halves are indexes from 0 to 15 even
            // where char is signed. Byte 0xE8 gives 14 and 8, written as \xe8; a typed newline
            // becomes \x0a. The four characters have no terminator, hence the explicit length.
            const auto byte = static_cast<unsigned char>(piece[0]);
            const char escaped[4] = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
            write(std::string_view(escaped, 4));
            piece.remove_prefix(1);
        }
    }
}

namespace {

// The parenthesis that closes `open`: ')' for '(' (or none named), ']' for '[', '}' for '{'.
char closing_parenthesis(char open) {
    return open == '[' ? ']' : open == '{' ? '}' : ')';
}

} // namespace

// Builds the message for polynomial.error in the same way as describe_refusal. Numbers and quoted
// characters are written into `numbers`, and some pieces point into `polynomial`, so both must
// stay alive and unchanged until the lines have been written.
error_lines describe_operand_error(const operand_polynomial& polynomial, std::array<char, 64>& numbers) {
    error_lines lines;
    auto add = [&lines](std::string_view piece) {
        lines.pieces[lines.count++] = piece;
    };
    // One cursor serves all the numbers and quoted characters, moving forward so that earlier
    // pieces are not overwritten. The fullest message, wrong_parenthesis, has three quoted
    // characters and two numbers: at most 3 * 3 + 2 * 20 = 49 of the 64 places. Nothing below
    // checks for the end, so a longer message needs this sum done again.
    char* next = numbers.data();
    auto add_number = [&](std::int64_t value) {
        char* const start = next;
        next = std::to_chars(next, numbers.data() + numbers.size(), value).ptr;
        add(std::string_view(start, static_cast<std::size_t>(next - start)));
    };
    // The sign or the letter of the message, quoted, from the ASCII ones the reader names.
    auto add_quoted = [&](char c) {
        char* const start = next;
        *next++ = '\'';
        *next++ = c;
        *next++ = '\'';
        add(std::string_view(start, 3));
    };
    // 0 means that no position was given, and the error's main position is used. Messages with two
    // places pass other_position for the second.
    auto at_position = [&](std::size_t position = 0) {
        add(" alla posizione ");
        add_number(static_cast<std::int64_t>(position != 0 ? position : polynomial.position));
    };
    auto invalid = [&](std::string_view what) {
        add("scomponi: polinomio non valido: ");
        add(what);
    };
    switch (polynomial.error) {
    case operand_error::none:
        return lines;
    case operand_error::empty:
        invalid("nessun termine");
        break;
    case operand_error::unexpected:
        invalid("carattere inatteso");
        at_position();
        break;
    case operand_error::missing_term:
        invalid("manca un termine dopo ");
        add_quoted(polynomial.sign);
        at_position();
        break;
    case operand_error::nothing_before_equals:
        invalid("manca il primo membro prima di '='");
        at_position();
        break;
    case operand_error::missing_factor:
        invalid("manca un fattore dopo ");
        add_quoted(polynomial.sign);
        at_position();
        break;
    case operand_error::missing_caret:
        invalid("manca '^' fra ");
        add_quoted(polynomial.sign);
        add(" e '");
        add(polynomial.detail.substr(0, 20));
        add(polynomial.detail.size() > 20 ? "...'" : "'");
        at_position();
        // The suggestion appears when `detail` was shown whole. With sign 'x' and detail "2" the
        // message ends with "forse x^2?"; past 20 characters the text is cut with dots and nothing
        // is suggested.
        if (polynomial.detail.size() <= 20) {
            add(": forse ");
            add(std::string_view(&polynomial.sign, 1));
            add("^");
            add(polynomial.detail);
            add("?");
        }
        break;
    case operand_error::number_after:
        invalid("manca un segno o '*' prima del numero");
        at_position();
        break;
    case operand_error::other_letter:
        invalid("la variabile \xE8 x, non ");
        add_quoted(polynomial.detail.empty() ? '?' : polynomial.detail[0]);
        at_position();
        break;
    case operand_error::missing_exponent:
        invalid("manca l'esponente dopo '");
        add(polynomial.detail.empty() ? std::string_view("^") : polynomial.detail);
        add("'");
        at_position();
        break;
    case operand_error::zero_to_the_zero:
        invalid("0^0 non \xE8 definito");
        at_position();
        break;
    case operand_error::negative_exponent:
        invalid("esponente negativo");
        at_position();
        add(": solo potenze intere non negative");
        break;
    case operand_error::exponent_not_whole:
        invalid("l'esponente non \xE8 un numero intero");
        at_position();
        add(": solo potenze intere non negative, come x^2");
        break;
    case operand_error::power_of_power:
        invalid("potenza di una potenza");
        at_position();
        add(": usare le parentesi, come (x^2)^3");
        break;
    case operand_error::missing_digits:
        invalid("mancano le cifre dopo ");
        add_quoted(polynomial.sign);
        at_position();
        break;
    // Names two places: where the closing parenthesis is missing, then where the open one stands.
    // For a '[' the missing one is ']', worked out from the sign.
    case operand_error::missing_parenthesis:
        add("scomponi: polinomio non valido: manca ");
        add_quoted(closing_parenthesis(polynomial.sign));
        at_position();
        add(" per la ");
        add_quoted(polynomial.sign);
        at_position(polynomial.other_position);
        break;
    case operand_error::extra_parenthesis:
        add("scomponi: polinomio non valido: ");
        add_quoted(polynomial.detail.empty() ? ')' : polynomial.detail[0]);
        add(" senza ");
        add_quoted(polynomial.sign == 0 ? '(' : polynomial.sign);
        at_position();
        break;
    // `detail` begins with the parenthesis found and `sign` is the open one. With detail "]", sign
    // '(' and positions 7 and 1, it says that ']' at 7 does not close the '(' at 1 and that ')' is
    // needed.
    case operand_error::wrong_parenthesis:
        add("scomponi: polinomio non valido: ");
        add_quoted(polynomial.detail[0]);
        at_position();
        add(" non chiude la ");
        add_quoted(polynomial.sign);
        at_position(polynomial.other_position);
        add(": ci vuole ");
        add_quoted(closing_parenthesis(polynomial.sign));
        break;
    case operand_error::too_deep:
        invalid("pi\xF9 di 64 parentesi una dentro l'altra");
        at_position();
        break;
    case operand_error::second_equals:
        invalid("un secondo '='");
        at_position();
        add(": l'equazione ha gi\xE0 il suo '='");
        at_position(polynomial.other_position);
        break;
    case operand_error::divide_by_zero:
        invalid("divisione per zero");
        at_position();
        break;
    case operand_error::divide_by_polynomial:
        invalid("divisione per un polinomio");
        at_position();
        add(": si divide solo per un numero");
        break;
    case operand_error::number_too_long:
        add("scomponi: un numero ha pi\xF9 di 38 cifre");
        at_position();
        break;
    case operand_error::superscript_too_long:
        add("scomponi: un esponente in apice ha pi\xF9 di 18 cifre");
        at_position();
        break;
    case operand_error::exact_limit:
        add("scomponi: un calcolo esatto supera le 38 cifre");
        at_position();
        break;
    case operand_error::term_degree:
        add("scomponi: un termine ha grado ");
        // A negative degree means there is no exact number to print, so the message says just that
        // it is greater than 19.
        if (polynomial.degree >= 0) {
            add_number(polynomial.degree);
        } else {
            add("maggiore di 19");
        }
        at_position();
        add(": il grado deve essere da 1 a 19");
        break;
    case operand_error::too_many_high_powers:
        add("scomponi: il polinomio ha pi\xF9 di 64 potenze diverse oltre la x^19");
        at_position();
        break;
    case operand_error::degree_zero:
        add("scomponi: il polinomio ha grado 0: il grado deve essere da 1 a 19");
        break;
    case operand_error::degree_too_high:
        add("scomponi: il polinomio ha ");
        // Three ways to state the degree: the number itself when `degree` holds it; otherwise the
        // digits in `detail`, up to 20 of them; beyond that, how many digits there are, so 25
        // digits give "un grado di 25 cifre".
        if (polynomial.degree >= 0) {
            add("grado ");
            add_number(polynomial.degree);
        } else if (polynomial.detail.size() <= 20) {
            add("grado ");
            add(polynomial.detail);
        } else {
            add("un grado di ");
            add_number(static_cast<std::int64_t>(polynomial.detail.size()));
            add(" cifre");
        }
        add(": il grado deve essere da 1 a 19");
        break;
    case operand_error::coefficient_range:
        add("scomponi: il coefficiente della x^");
        add_number(polynomial.degree);
        add(" supera l'intervallo degli interi a 32 bit con segno");
        break;
    case operand_error::too_many_letters:
        add("scomponi: troppe lettere: ");
        add_quoted(polynomial.detail.empty() ? '?' : polynomial.detail[0]);
        at_position();
        add(" \xE8 la settima, al massimo 6");
        break;
    case operand_error::letter_degree:
        add("scomponi: la lettera ");
        add_quoted(polynomial.detail.empty() ? '?' : polynomial.detail[0]);
        add(" ha grado ");
        add_number(polynomial.degree);
        at_position();
        add(": in ogni lettera il grado \xE8 al massimo 19");
        break;
    case operand_error::too_many_terms:
        add("scomponi: sviluppato, il polinomio ha pi\xF9 di 200 termini");
        at_position();
        break;
    case operand_error::letters_equation:
        add("scomponi: un'equazione in pi\xF9 lettere");
        at_position();
        add(": la scomposizione si scrive senza '=' (o con '= 0')");
        break;
    }
    add("\n");
    add(help_hint);
    return lines;
}

// One string literal, so the view stays valid for the whole run. The lines that depend on the
// build are kept apart in usage_build_text. When editing, remember that a \x escape takes in every
// hexadecimal digit after it: an accented letter followed directly by a to f or by a digit needs
// the literal closed and reopened between them.
std::string_view usage_text() {
    return "Uso: scomponi [OPZIONE]... [POLINOMIO]\n"
           "Scompone passo per passo un'equazione polinomiale a coefficienti interi.\n"
           "Senza POLINOMIO chiede il grado (da 1 a 19) e i coefficienti dalla potenza pi\xF9\n"
           "alta al termine noto; con POLINOMIO (per esempio '2x^3 - x^2 + 2x - 1') li prende\n"
           "da l\xEC. Cerca gli zeri interi fra i divisori del termine noto, divide il polinomio\n"
           "per (x - zero) con la regola di Ruffini e scrive la scomposizione finale; poi\n"
           "attende un tasto.\n"
           "\n"
           "      --rational  cerca anche gli zeri razionali p/q (p divisore del termine noto,\n"
           "                  q del coefficiente direttivo) quando nessun intero lo \xE8, e\n"
           "                  raccoglie x quando il termine noto \xE8 nullo\n"
           "      --ruffini   disegna la tabella di Ruffini di ogni divisione\n"
           "      --complete  scrive anche la scomposizione in fattori irriducibili sugli interi\n"
           "      --explain   scrive la soluzione come un quaderno di esercizi: i metodi in\n"
           "                  ordine (raccoglimento, prodotti notevoli, trinomi, Ruffini...),\n"
           "                  la scomposizione in fattori irriducibili e le soluzioni reali\n"
           "      --json      la stessa soluzione come un oggetto JSON, senza domande; implica\n"
           "                  --no-wait\n"
           "      --no-wait   non attende il tasto finale (per script e pipe)\n"
           "      --help      mostra questo aiuto ed esce\n"
           "      --version   mostra la versione ed esce\n"
           "Le opzioni si possono abbreviare (--comp); -- termina le opzioni.\n"
           "\n"
           "Uso: scomponi --verifica [--esercizi N] [--metodi LISTA] [--seme S]\n"
           "                         [--versioni V] [--explain] [--json | --latex]\n"
           "Scrive una verifica: V versioni (fila A, fila B...; 2 se non indicato) di N\n"
           "esercizi (da 1 a 40, 8 se non indicato), con la stessa forma e numeri diversi,\n"
           "poi le soluzioni di ogni versione (con --explain per esteso).\n"
           "      --verifica  scrive la verifica invece di scomporre un polinomio\n"
           "      --esercizi  il numero di esercizi di ogni versione\n"
           "      --metodi    i metodi, separati da virgole: raccoglimento totale,\n"
           "                  differenza di quadrati, somma di cubi, differenza di cubi,\n"
           "                  quadrato di binomio, trinomio notevole, trinomio di secondo\n"
           "                  grado, cubo di binomio, raccoglimento parziale, regola di\n"
           "                  Ruffini, fattorizzazione completa\n"
           "      --seme      il seme (un numero): lo stesso seme d\xE0 la stessa verifica;\n"
           "                  senza, \xE8 estratto a caso e scritto sul foglio\n"
           "      --versioni  il numero di versioni (da 1 a 6)\n"
           "      --latex     la verifica come documento LaTeX (per pdflatex)\n"
           "Con --json la verifica \xE8 un oggetto JSON.\n"
           "\n"
           "POLINOMIO: l'equazione come si scrive, con i due membri o senza '= 0': 'x^4+4',\n"
           "'x^3 = 6x^2 - 11x + 6', '(x - 1)(x + 2)^2', '2(x - 3)\xB2', 'x^2 - 1/4'.\n"
           "I numeri sono decimali (anche 0,5); con frazioni o decimali l'equazione si\n"
           "moltiplica per il minimo comune multiplo dei denominatori. Un polinomio che\n"
           "inizia con '-' resta un operando.\n"
           "\n"
           "Stato di uscita: il codice del tasto premuto alla fine (255 senza terminale).\n"
           "Con --no-wait: 0 se il programma ha scritto una scomposizione, 1 se non ha potuto,\n"
           "2 per un input non valido o incompleto. Con --explain la scomposizione \xE8 quella in\n"
           "fattori irriducibili.\n"
           "In ogni caso 2 per un'opzione o un polinomio non validi o un errore di lettura o\n"
           "scrittura.\n"
           "\n";
}

// `module` counts only without --complete: true says that its module cannot be found or used,
// false that the program was built without FLINT.
std::string_view usage_build_text(bool with_complete, bool module) {
    if (with_complete) {
        return "Questa versione comprende --complete.\nManuale completo: man scomponi\n";
    }
    return module ? "Questa versione non comprende --complete: il suo modulo non si trova o non si pu\xF2\n"
                    "usare (scomponi --complete ne dice il motivo).\n"
                    "Manuale completo: man scomponi\n"
                  : "Questa versione non comprende --complete (compilata senza la libreria FLINT).\n"
                    "Manuale completo: man scomponi\n";
}

// SCOMPONI_VERSION is joined to the texts around it by the compiler, so it must be defined as a
// quoted string and not as a bare number. The licences of FLINT, GMP and MPFR are listed just when
// with_flint is true.
std::string_view version_text(bool with_flint) {
    if (with_flint) {
        return "scomponi " SCOMPONI_VERSION "\n"
               "Licenza MIT: <https://opensource.org/licenses/MIT>.\n"
               "Con --complete usa FLINT (LGPL 2.1 o successiva), GMP (LGPL 3 o GPL 2 o successive)\n"
               "e MPFR (LGPL 3 o successiva).\n";
    }
    return "scomponi " SCOMPONI_VERSION "\n"
           "Licenza MIT: <https://opensource.org/licenses/MIT>.\n";
}

} // namespace scomponi
