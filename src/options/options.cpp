#include "options/options.hpp"

#include <bit>
#include <charconv>

#ifndef SCOMPONI_VERSION
#error "SCOMPONI_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace scomponi {

namespace {

// Which of long_options `name` ("--" and at least one more character) names: itself, or the
// only one it starts; `candidates` gets every one it starts.
std::size_t find_option(std::string_view name, std::uint32_t& candidates) {
    candidates = 0;
    std::size_t found = long_options.size();
    for (std::size_t i = 0; i < long_options.size(); ++i) {
        if (long_options[i] == name) {
            candidates = 1u << i;
            return i;
        }
        if (long_options[i].starts_with(name)) {
            candidates |= 1u << i;
            found = i;
        }
    }
    return std::popcount(candidates) == 1 ? found : long_options.size();
}

} // namespace

command_line parse_command_line(int argc, const char* const* argv) {
    command_line line;
    auto refuse = [&line](line_error error, std::string_view argument) {
        line.action = command::refused;
        line.error = error;
        line.argument = argument;
        return line;
    };
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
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
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        std::uint32_t candidates = 0;
        const std::size_t option = name.size() > 2 ? find_option(name, candidates) : long_options.size();
        if (option == long_options.size()) {
            line.candidates = candidates;
            return refuse(std::popcount(candidates) > 1 ? line_error::ambiguous : line_error::unrecognised, argument);
        }
        if (equals != std::string_view::npos) {
            line.argument = long_options[option];
            return refuse(line_error::takes_no_value, long_options[option]);
        }
        const std::string_view full = long_options[option];
        if (full == "--help") {
            line.action = command::help;
            return line;
        }
        if (full == "--version") {
            line.action = command::version;
            return line;
        }
        line.rational = line.rational || full == "--rational";
        line.ruffini = line.ruffini || full == "--ruffini";
        line.complete = line.complete || full == "--complete";
        line.no_wait = line.no_wait || full == "--no-wait";
        line.explain = line.explain || full == "--explain";
        line.json = line.json || full == "--json";
    }
    line.explain = line.explain || line.json;
    line.no_wait = line.no_wait || line.json;
    return line;
}

error_lines describe_refusal(const command_line& line) {
    error_lines lines;
    auto add = [&lines](std::string_view piece) {
        lines.pieces[lines.count++] = piece;
    };
    switch (line.error) {
    case line_error::none:
        return lines;
    case line_error::unrecognised:
        add("scomponi: opzione non riconosciuta: '");
        add(line.argument);
        add("'\n");
        break;
    case line_error::ambiguous:
        add("scomponi: l'opzione '");
        add(line.argument);
        add("' e' ambigua; possibilita':");
        for (std::size_t i = 0; i < long_options.size(); ++i) {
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
        add("scomponi: operando in piu': '");
        add(line.argument);
        add("' (il polinomio e' un solo argomento: racchiuderlo fra virgolette)\n");
        break;
    }
    add(help_hint);
    return lines;
}

namespace {

// The operand's reader: one token at a time, spaces skipped before each.
struct operand_reader {
    std::string_view text;
    std::size_t pos = 0;

    void skip_spaces() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
            ++pos;
        }
    }
    bool at_end() {
        skip_spaces();
        return pos == text.size();
    }
    bool take(char c) {
        skip_spaces();
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool at_digit() {
        skip_spaces();
        return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
    }
    bool take_x() { return take('x') || take('X'); }
    // A decimal number, kept to at most `limit` (a larger one reads as limit + 1).
    std::int64_t number(std::int64_t limit) {
        skip_spaces();
        std::int64_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value > limit ? value : value * 10 + (text[pos] - '0');
            ++pos;
        }
        return value > limit ? limit + 1 : value;
    }
    std::size_t column() const { return pos + 1; }
};

constexpr std::int64_t int32_range = std::int64_t{1} << 31;

} // namespace

operand_polynomial parse_operand(std::string_view text) {
    operand_polynomial result;
    operand_reader in{text};
    auto fail = [&](operand_error error) {
        result.error = error;
        result.position = in.column();
        return result;
    };
    // The sum of each power's terms, exact: a coefficient or a sum past 2^40 in magnitude is
    // refused as it is read (no sum of such terms can come back within 32 bits but by
    // cancelling terms that are themselves out of range).
    std::array<std::int64_t, highest_power_read + 1> sums{};
    constexpr std::int64_t coefficient_limit = std::int64_t{1} << 40;
    bool first = true;
    if (in.at_end()) {
        return fail(operand_error::empty);
    }
    for (;;) {
        std::int64_t sign = 1;
        if (!first) {
            if (in.take('=')) {
                if (!in.take('0') || !in.at_end()) {
                    return fail(operand_error::not_equal_to_zero);
                }
                break;
            }
            if (in.take('+')) {
            } else if (in.take('-')) {
                sign = -1;
            } else {
                in.skip_spaces();
                return fail(operand_error::unexpected);
            }
        }
        // The term's own sign: "+-6" as the echo writes it, "-x" first.
        if (in.take('-')) {
            sign = -sign;
        } else {
            in.take('+');
        }
        first = false;
        std::int64_t coefficient = 1;
        const bool has_number = in.at_digit();
        if (has_number) {
            const std::size_t start = in.pos;
            coefficient = in.number(coefficient_limit);
            if (coefficient > coefficient_limit) {
                in.pos = start;
                result.degree = -1; // the power is not known yet: said as a coefficient alone
                return fail(operand_error::coefficient_range);
            }
        }
        const bool star = has_number && in.take('*');
        std::int64_t power = 0;
        if (in.take_x()) {
            power = 1;
            if (in.take('^')) {
                if (!in.at_digit()) {
                    return fail(operand_error::missing_exponent);
                }
                const std::size_t start = in.pos;
                power = in.number(highest_power_read);
                if (power > highest_power_read) {
                    in.pos = start;
                    result.degree = power;
                    return fail(operand_error::degree_too_high);
                }
            }
        } else if (star) {
            in.skip_spaces();
            return fail(operand_error::star_without_x);
        } else if (!has_number) {
            in.skip_spaces();
            return fail(in.pos == text.size() || text[in.pos] == '+' || text[in.pos] == '-' || text[in.pos] == '='
                            ? operand_error::missing_term
                            : operand_error::unexpected);
        }
        sums[static_cast<std::size_t>(power)] += sign * coefficient;
        if (sums[static_cast<std::size_t>(power)] > coefficient_limit ||
            sums[static_cast<std::size_t>(power)] < -coefficient_limit) {
            result.degree = power;
            return fail(operand_error::coefficient_range);
        }
        if (in.at_end()) {
            break;
        }
    }
    std::int64_t degree = highest_power_read;
    while (degree > 0 && sums[static_cast<std::size_t>(degree)] == 0) {
        --degree;
    }
    result.degree = degree;
    result.position = 0;
    if (degree == 0) {
        result.error = operand_error::degree_zero;
        return result;
    }
    if (degree > 19) {
        result.error = operand_error::degree_too_high;
        return result;
    }
    for (std::int64_t power = degree; power >= 0; --power) {
        const std::int64_t sum = sums[static_cast<std::size_t>(power)];
        if (sum < -int32_range || sum >= int32_range) {
            result.error = operand_error::coefficient_range;
            result.degree = power;
            return result;
        }
        result.coefficients[static_cast<std::size_t>(degree - power)] = static_cast<std::int32_t>(sum);
    }
    return result;
}

error_lines describe_operand_error(const operand_polynomial& polynomial, std::array<char, 64>& numbers) {
    error_lines lines;
    auto add = [&lines](std::string_view piece) {
        lines.pieces[lines.count++] = piece;
    };
    char* next = numbers.data();
    auto add_number = [&](std::int64_t value) {
        char* const start = next;
        next = std::to_chars(next, numbers.data() + numbers.size(), value).ptr;
        add(std::string_view(start, static_cast<std::size_t>(next - start)));
    };
    auto at_position = [&] {
        add(" alla posizione ");
        add_number(static_cast<std::int64_t>(polynomial.position));
        add("\n");
    };
    switch (polynomial.error) {
    case operand_error::none:
        return lines;
    case operand_error::empty:
        add("scomponi: polinomio non valido: nessun termine\n");
        break;
    case operand_error::unexpected:
        add("scomponi: polinomio non valido: carattere inatteso");
        at_position();
        break;
    case operand_error::missing_term:
        add("scomponi: polinomio non valido: manca un termine");
        at_position();
        break;
    case operand_error::missing_exponent:
        add("scomponi: polinomio non valido: manca l'esponente dopo '^'");
        at_position();
        break;
    case operand_error::star_without_x:
        add("scomponi: polinomio non valido: manca la x dopo '*'");
        at_position();
        break;
    case operand_error::not_equal_to_zero:
        add("scomponi: polinomio non valido: dopo '=' e' ammesso solo 0");
        at_position();
        break;
    case operand_error::degree_zero:
        add("scomponi: il polinomio ha grado 0: il grado deve essere da 1 a 19\n");
        break;
    case operand_error::degree_too_high:
        add("scomponi: il polinomio ha grado ");
        add_number(polynomial.degree);
        add(polynomial.degree > highest_power_read ? " o piu'" : "");
        add(": il grado deve essere da 1 a 19\n");
        break;
    case operand_error::coefficient_range:
        if (polynomial.degree < 0) {
            add("scomponi: un coefficiente supera l'intervallo degli interi a 32 bit con segno");
            at_position();
        } else {
            add("scomponi: il coefficiente della x^");
            add_number(polynomial.degree);
            add(" supera l'intervallo degli interi a 32 bit con segno\n");
        }
        break;
    }
    add(help_hint);
    return lines;
}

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
           "POLINOMIO: termini con segno, coefficiente intero facoltativo, '*' facoltativo e\n"
           "x con '^' ed esponente facoltativi, in qualunque ordine: 'x^4+4', '-x^3+3*x',\n"
           "'1x^3+-6x^2+11x^1+-6 = 0'. Un polinomio che inizia con '-' resta un operando.\n"
           "\n"
           "Stato di uscita: il codice del tasto premuto alla fine (255 senza terminale).\n"
           "Con --no-wait: 0 se il programma ha scritto una scomposizione, 1 se non ha potuto,\n"
           "2 per un input non valido o incompleto. Con --explain la scomposizione \xE8 quella in\n"
           "fattori irriducibili.\n"
           "In ogni caso 2 per un'opzione o un polinomio non validi o un errore di lettura o\n"
           "scrittura.\n"
           "\n";
}

std::string_view usage_build_text(bool with_complete) {
    return with_complete ? "Questa versione comprende --complete.\nManuale completo: man scomponi\n"
                         : "Questa versione non comprende --complete (compilata senza la libreria NTL).\n"
                           "Manuale completo: man scomponi\n";
}

std::string_view version_text(bool with_ntl) {
    if (with_ntl) {
        return "scomponi " SCOMPONI_VERSION "\n"
               "Licenza MIT: <https://opensource.org/licenses/MIT>.\n"
#if SCOMPONI_NTL_WITH_GMP
               "Con --complete usa NTL (LGPL 2.1 o successiva) e GMP (LGPL 3 o GPL 2 o successive).\n";
#else
               "Con --complete usa NTL (LGPL 2.1 o successiva).\n";
#endif
    }
    return "scomponi " SCOMPONI_VERSION "\n"
           "Licenza MIT: <https://opensource.org/licenses/MIT>.\n";
}

} // namespace scomponi
