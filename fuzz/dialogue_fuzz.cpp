// A whole dialogue in-process on arbitrary typed bytes, with the keyboard faked, under every
// combination of the options that shape the text (--rational, --ruffini, --complete), and the
// solution of --explain and --json. Checks
// what must hold for every input: the run ends, the key wait comes last, the output is the
// same for the same input, it is made only of the program's own texts and integers, and a
// run that reaches the final report ends with " = 0" (the others end with a message of their
// own: no zero, a leading coefficient of 0, a discriminant past 64 bits, a failed read).
// Then the mathematics of the run, by routes of the check's own (support/transcript_check.hpp
// and support/complete_check.hpp): the zeros, the candidate lists and fractions, Ruffini's
// tables, every factorisation multiplied back, the endings. Tables are bounds-checked by the
// build (_GLIBCXX_ASSERTIONS with AddressSanitizer and UndefinedBehaviorSanitizer).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "irreducible/irreducible_factors.hpp"
#include "options/options.hpp"
#include "support/complete_check.hpp"
#include "support/harness.hpp"
#include "support/transcript_check.hpp"

namespace {

// Every literal piece the program writes, longest first where one starts another.
constexpr std::string_view pieces[] = {
    "Inserire il grado dell'equazione che si desidera scomporre: ",
    "\nIl grado inserito non \xE8 valido. Reinserire il grado!",
    "\n(0 < grado < 20): ",
    "Inserire il coefficente della x^",
    "\nL'equazione inserita non \xE8 valida. Raccogliere e riprovare.",
    "\nInput terminato: l'equazione \xE8 incompleta.",
    "\nValore non valido: era atteso un numero intero.",
    "\nL'equazione non \xE8 di grado ",
    ": il termine di grado massimo \xE8 nullo.",
    "\n\n\nScomposizione finale non calcolabile: il discriminante supera l'intervallo degli interi a 64 bit.",
    "\nIl risultato finale e': ",
    "\nLo zero della funzione e': ",
    "La scomposizione allo stato corrente e':\n",
    "\n\n\nLa scomposizione finale e':\n",
    "\nNessuno zero trovato.",
    "\n\nDIV(0): il termine noto e' nullo, quindi x = 0 e' uno zero.",
    "\n\nDIV(",
    ") = {",
    ")/DIV(",
    " frazioni candidate, non elencate.",
    " = 0",
    " }",
    " + ",
    " - ",
    "(x-",
    "sqrt",
    "i*",
    "x^",
    ": ",
    "\n",
    "(",
    ")",
    "+",
    "/",
    " ",
    "|",
    "-",
};

// A decimal integer.
std::size_t number_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const std::size_t digits_start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
    }
    return i == digits_start ? 0 : i;
}

bool made_of_own_texts(std::string_view text) {
    while (!text.empty()) {
        std::size_t used = number_length(text);
        for (const std::string_view piece : pieces) {
            if (used == 0 && text.substr(0, piece.size()) == piece) {
                used = piece.size();
            }
        }
        if (used == 0) {
            return false;
        }
        text.remove_prefix(used);
    }
    return true;
}

// One run under the options: its checks, and its output.
std::string checked_run(std::string_view input, bool rational, bool ruffini) {
    const scomponi::dialogue_settings settings{true, false, rational, ruffini};
    const auto first = scomponi::testing::run_on(input, 13, 0, settings);
    const auto again = scomponi::testing::run_on(input, 13, 7, settings);
    if (first.output != again.output || first.status != 13 || first.key_waits != 1 ||
        first.output_at_key_wait != first.output.size() || !made_of_own_texts(first.output)) {
        std::abort();
    }
    const bool reported = first.output.find("\n\n\nLa scomposizione finale e':\n") != std::string::npos;
    if (reported && !first.output.ends_with(" = 0")) {
        std::abort();
    }
    const bool ends_with_own_message = reported || first.output.ends_with("\nNessuno zero trovato.") ||
                                       first.output.ends_with(": il termine di grado massimo \xE8 nullo.") ||
                                       first.output.ends_with("interi a 64 bit.") ||
                                       first.output.ends_with("l'equazione \xE8 incompleta.") ||
                                       first.output.ends_with("era atteso un numero intero.");
    if (!ends_with_own_message) {
        std::abort();
    }
    const scomponi::check::verdict verdict =
        scomponi::check::check_transcript(first.output, false, {rational, ruffini});
    if (!verdict.fault.empty()) {
        std::fprintf(stderr, "wrong mathematics: %s\n", verdict.fault.c_str());
        std::abort();
    }
    return first.output;
}

// The same run with --complete: the same text, then the complete factorisation of the typed
// polynomial where the run ended in a way that has one.
void check_complete(std::string_view input, bool rational, bool ruffini, const std::string& without) {
    static const scomponi::polynomial_factoriser factoriser = scomponi::open_polynomial_factoriser().factoriser;
    const auto run = scomponi::testing::run_on(input, 13, 0, {true, true, rational, ruffini}, factoriser);
    if (!run.output.starts_with(without) || run.key_waits != 1) {
        std::abort();
    }
    const scomponi::check::echo typed = scomponi::check::echoed_polynomial(without);
    const bool has_one = typed.readable && typed.polynomial[0] != 0 &&
                         (without.ends_with(" = 0") || without.ends_with("\nNessuno zero trovato.") ||
                          without.ends_with("interi a 64 bit."));
    if (!has_one) {
        if (run.output != without) {
            std::abort();
        }
        return;
    }
    const std::string fault = scomponi::check::complete_fault(run.output, typed.polynomial);
    if (!fault.empty()) {
        std::fprintf(stderr, "wrong complete factorisation: %s\n", fault.c_str());
        std::abort();
    }
}

} // namespace

// Writes no control character but line feeds (the user's bytes escaped; the program's own
// Latin-1 letters are past 0xA0), and ends in a line feed.
std::string written_lines;
void collect(std::string_view piece) {
    written_lines += piece;
}
bool printable_lines(const scomponi::error_lines& lines) {
    written_lines.clear();
    scomponi::write_error_lines(lines, collect);
    for (const char c : written_lines) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < ' ' && byte != '\n') || (byte >= 0x7F && byte < 0xA0)) {
            return false;
        }
    }
    return lines.count > 0 && written_lines.ends_with('\n');
}

// A polynomial read from the operand, written again in the other notations a student uses,
// reads back as the same equation, up to the smallest integer multiple: its terms with
// superscripts, the minus sign and non-breaking spaces; its negative terms on the second side;
// divided by 2; its coefficients as decimals with the comma (divided by 10).
void check_notations(const scomponi::operand_polynomial& p) {
    auto power = [](std::int64_t k, bool superscripts) {
        if (!superscripts) {
            return "x^" + std::to_string(k);
        }
        const char* digits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
        std::string text = "x";
        for (const char d : std::to_string(k)) {
            text += digits[d - '0'];
        }
        return text;
    };
    std::int64_t content = 0;
    for (std::int64_t i = 0; i <= p.degree; ++i) {
        content = std::gcd(content, static_cast<std::int64_t>(p.coefficients[static_cast<std::size_t>(i)]));
    }
    std::string unicode;
    std::string left;
    std::string right;
    std::string halved;
    std::string decimals;
    for (std::int64_t i = 0; i <= p.degree; ++i) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(i)];
        const std::int64_t k = p.degree - i;
        const std::string magnitude = std::to_string(c < 0 ? -c : c);
        const std::string x = k == 0 ? "" : power(k, true);
        unicode += (c < 0 ? "\u2212" : "+") + std::string("\u00a0") + magnitude + x + " ";
        (c < 0 ? right : left) += "+" + magnitude + (k == 0 ? "" : "*" + power(k, false));
        halved += std::to_string(c) + (k == 0 ? "" : "x**" + std::to_string(k)) + "+";
        decimals += (c < 0 ? "-" : "+") + (magnitude.size() > 1 ? magnitude.substr(0, magnitude.size() - 1) : "0") +
                    "," + magnitude.back() + x;
    }
    const std::int64_t by2 = std::gcd(content, std::int64_t{2});
    const std::int64_t by10 = std::gcd(content, std::int64_t{10});
    const struct {
        std::string operand;
        std::int64_t divisor;
    } forms[] = {
        {unicode, 1},
        {(left.empty() ? "0" : left) + " = " + (right.empty() ? "0" : right), 1},
        {"(" + halved + "0)/2", by2},
        {decimals, by10},
    };
    for (const auto& form : forms) {
        const scomponi::operand_polynomial again = scomponi::parse_operand(form.operand);
        if (again.error != scomponi::operand_error::none || again.degree != p.degree) {
            std::fprintf(stderr, "not read back: %s\n", form.operand.c_str());
            std::abort();
        }
        for (std::int64_t i = 0; i <= p.degree; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            if (static_cast<std::int64_t>(again.coefficients[at]) * form.divisor != p.coefficients[at]) {
                std::fprintf(stderr, "read back otherwise: %s\n", form.operand.c_str());
                std::abort();
            }
        }
    }
}

// The same bytes as a polynomial on the command line: read or refused with a message, and when
// read, a polynomial the dialogue takes (degree 1 to 19, its leading coefficient not 0) that
// reads back the same from the notation of its own echo; then the whole dialogue on the
// answers made from it, as the program makes them: the transcript of typing those answers,
// and right in its mathematics.
void check_operand(std::string_view input) {
    const scomponi::operand_polynomial p = scomponi::parse_operand(input);
    std::array<char, 64> numbers;
    if (p.error != scomponi::operand_error::none) {
        if (!printable_lines(scomponi::describe_operand_error(p, numbers)) || p.position > input.size() + 1) {
            std::abort();
        }
        return;
    }
    // The transformations in their order, each once, the multiplier with them.
    bool multiplied = false;
    for (std::size_t i = 0; i < p.transformation_count; ++i) {
        if (i > 0 && p.transformations[i] <= p.transformations[i - 1]) {
            std::abort();
        }
        multiplied = multiplied || p.transformations[i] == scomponi::transformation::multiplied_by_lcm;
    }
    if (multiplied != (p.multiplier_size > 0) || (multiplied && (p.multiplier() == "1" || p.multiplier()[0] == '0'))) {
        std::abort();
    }
    if (p.degree < 1 || p.degree > 19 || p.coefficients[0] == 0) {
        std::abort();
    }
    std::string echo;
    for (std::int64_t i = 0; i <= p.degree; ++i) {
        echo += std::to_string(p.coefficients[static_cast<std::size_t>(i)]);
        echo += i < p.degree ? "x^" + std::to_string(p.degree - i) + "+" : " = 0";
    }
    const scomponi::operand_polynomial again = scomponi::parse_operand(echo);
    if (again.error != scomponi::operand_error::none || again.degree != p.degree ||
        again.coefficients != p.coefficients) {
        std::abort();
    }
    check_notations(p);
    const scomponi::typed_answers answers = scomponi::answers_for(p);
    const scomponi::dialogue_settings settings{true, false, false, false};
    scomponi::testing::fake_terminal from_operand;
    scomponi::memory_input memory{answers.view()};
    scomponi::console con = from_operand.make();
    con.input = scomponi::memory_source(memory);
    con.echo_answers = true;
    scomponi::run_dialogue(con, settings);
    scomponi::testing::fake_terminal typed;
    typed.input = std::string(answers.view());
    typed.chunk = 0;
    typed.echo_typed = true;
    scomponi::console typed_con = typed.make();
    scomponi::run_dialogue(typed_con, settings);
    if (from_operand.output != typed.output || from_operand.key_waits != 1) {
        std::abort();
    }
    checked_run(answers.view(), false, false);
}

// The same bytes as a command line, split into arguments at each line feed: read as getopt_long
// would, and a refusal written with every byte of the user's printable.
void check_command_line(std::string_view input) {
    std::string copy(input);
    std::vector<const char*> argv = {"scomponi"};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= copy.size(); ++i) {
        if (i == copy.size() || copy[i] == '\n' || copy[i] == '\0') {
            if (i < copy.size()) {
                copy[i] = '\0';
            }
            argv.push_back(copy.c_str() + start);
            start = i + 1;
        }
    }
    const scomponi::command_line line = scomponi::parse_command_line(static_cast<int>(argv.size()), argv.data());
    if ((line.action == scomponi::command::refused) != (line.error != scomponi::line_error::none)) {
        std::abort();
    }
    if (line.action == scomponi::command::refused && !printable_lines(scomponi::describe_refusal(line))) {
        std::abort();
    }
    if (line.action == scomponi::command::dialogue && line.has_operand) {
        check_operand(line.operand);
    }
}

// The solution of --explain and of --json on the typed bytes, with the build's factoriser: the
// same text for any way the input is handed out, every line ended, the JSON one object on one
// line, the status one of the three.
void check_explanation(std::string_view input) {
    static const scomponi::polynomial_factoriser factoriser = scomponi::open_polynomial_factoriser().factoriser;
    scomponi::dialogue_settings settings;
    settings.wait_for_key = false;
    settings.explain = true;
    const auto text = scomponi::testing::run_on(input, 13, 0, settings, factoriser);
    const auto again = scomponi::testing::run_on(input, 13, 7, settings, factoriser);
    if (text.output != again.output || text.status != again.status || text.status < 0 || text.status > 2 ||
        text.key_waits != 0 || (!text.output.empty() && !text.output.ends_with("\n"))) {
        std::abort();
    }
    settings.json = true;
    const auto json = scomponi::testing::run_on(input, 13, 7, settings, factoriser);
    if (json.status != text.status || !json.output.starts_with("{") || !json.output.ends_with("}\n") ||
        json.output.find('\n') != json.output.size() - 1) {
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_operand(input);
    check_command_line(input);
    check_explanation(input);
    for (const bool rational : {false, true}) {
        for (const bool ruffini : {false, true}) {
            const std::string output = checked_run(input, rational, ruffini);
            if (scomponi::has_polynomial_factoriser()) {
                check_complete(input, rational, ruffini, output);
            }
        }
    }
    return 0;
}
