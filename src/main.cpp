#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "console/seed_source.hpp"
#include "console/standard_console.hpp"
#include "core/allocation.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/relation_dialogue.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "notation/relation.hpp"
#include "options/options.hpp"
#include "options/relation_messages.hpp"
#include "verifica/verifica.hpp"
#include "writers/literal_explanation.hpp"
#include "writers/sheet_writers.hpp"

namespace {

using namespace scomponi;

// A console that could not be read or written ends the run with the system's reason on
// standard error and status 2.
int finish(const console& con, int status) {
    switch (con.failure) {
    case io_failure::none:
        return status;
    case io_failure::out_of_memory:
        write_standard_error(out_of_memory);
        return status_failed;
    case io_failure::incomplete:
        write_standard_error(complete_failed);
        return status_failed;
    case io_failure::reading:
    case io_failure::writing:
        break;
    }
    write_standard_error(con.failure == io_failure::writing ? write_error_prefix : read_error_prefix);
    write_standard_error(describe_system_error(con.failure_code).view());
    write_standard_error("\n");
    return status_failed;
}

int print(std::string_view text, std::string_view more = {}) {
    console con = make_standard_console();
    write_text(con, text);
    write_text(con, more);
    flush_output(con);
    return finish(con, 0);
}

int refuse(const error_lines& lines) {
    write_error_lines(lines, write_standard_error_text);
    return 2;
}

// A refused operand under --json: the message on standard error, and on standard output as
// the object {"errore": ..., "posizione": ...}, without "scomponi: " and the hint of --help;
// the user's bytes in it escaped as on standard error.
[[gnu::noinline]] int refuse_as_json(const error_lines& lines, std::size_t position) {
    std::array<char, 2048> message;
    std::size_t size = 0;
    auto append = [&](char c) {
        if (size < message.size()) {
            message[size++] = c;
        }
    };
    constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i + 1 < lines.count; ++i) { // the last piece is the hint
        const bool from_user = (lines.from_user & (std::uint64_t{1} << i)) != 0;
        for (const char c : lines.pieces[i]) {
            if (from_user && (c < ' ' || c > '~')) {
                const auto byte = static_cast<unsigned char>(c);
                for (const char e : {'\\', 'x', hex[byte >> 4], hex[byte & 15]}) {
                    append(e);
                }
            } else {
                append(c);
            }
        }
    }
    std::string_view text(message.data(), size);
    constexpr std::string_view prefix = "scomponi: ";
    if (text.starts_with(prefix)) {
        text.remove_prefix(prefix.size());
    }
    while (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    console con = make_standard_console();
    write_json_refusal(con, text, position);
    flush_output(con);
    refuse(lines);
    return finish(con, 2);
}

// What the operand's reader did to the equation, as the explanation says it.
equation_changes changes_of(const operand_polynomial& polynomial) {
    equation_changes changes;
    for (std::size_t i = 0; i < polynomial.transformation_count; ++i) {
        switch (polynomial.transformations[i]) {
        case transformation::terms_to_first_side:
            changes.changes[changes.count++] = equation_change::terms_to_first_side;
            break;
        case transformation::products_expanded:
            // A product = 0 and A^2 - B^2 are factored as given: only the products inside a
            // factor are developed.
            if (!(polynomial.product_given || polynomial.squares_given) || polynomial.expanded_inside) {
                changes.changes[changes.count++] = equation_change::products_expanded;
            }
            break;
        case transformation::multiplied_by_lcm:
            changes.changes[changes.count++] = equation_change::multiplied_by_lcm;
            break;
        }
    }
    changes.multiplier = polynomial.multiplier();
    return changes;
}

// The equation given as a product = 0, as the explanation factors it.
void given_product_of(const operand_polynomial& polynomial, given_product& given) {
    given.constant = polynomial.given_constant;
    given.count = polynomial.given_count;
    for (std::size_t i = 0; i < polynomial.given_count; ++i) {
        const operand_factor& f = polynomial.given[i];
        power_of_factor& to = given.factors[i];
        to.base.degree = f.degree;
        std::copy(f.coefficients.begin(), f.coefficients.end(), to.base.coefficients.begin());
        to.exponent = f.exponent;
    }
}

// For the explanation, which leaves whole a factor that only the factoriser splits: a module
// that cannot be used is said on standard error, with its reason (a build without any says so
// in the explanation itself).
void say_unusable_module(const factoriser_availability& factoriser) {
    constexpr std::string_view complete_prefix = "scomponi: --complete non disponibile: ";
    if (factoriser.usable || !polynomial_factoriser_is_module()) {
        return;
    }
    std::string_view problem = factoriser.problem();
    if (problem.starts_with(complete_prefix)) {
        problem.remove_prefix(complete_prefix.size());
    }
    write_standard_error("scomponi: fattorizzazione completa non disponibile: ");
    write_standard_error(problem);
}

// The factoriser opened when the explanation first needs it; empty when it cannot be, which
// is said, as when it is opened before the dialogue.
polynomial_factoriser opened_factoriser() {
    const factoriser_availability factoriser = open_polynomial_factoriser();
    say_unusable_module(factoriser);
    return factoriser.factoriser;
}

// The forma normale as the driver takes it.
polynomial polynomial_of(const relation_polynomial& p) {
    polynomial out;
    out.degree = p.degree < 0 ? 0 : p.degree;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        out.coefficients[static_cast<std::size_t>(i)] = p.coefficients[static_cast<std::size_t>(i)];
    }
    return out;
}

relation_request request_of(const operand_relation& r) {
    relation_request request;
    switch (r.relation) {
    case relation_kind::equal:
        request.relation = comparison::equal;
        break;
    case relation_kind::less:
        request.relation = comparison::less;
        break;
    case relation_kind::greater:
        request.relation = comparison::greater;
        break;
    case relation_kind::less_equal:
        request.relation = comparison::less_equal;
        break;
    case relation_kind::greater_equal:
        request.relation = comparison::greater_equal;
        break;
    }
    request.numerator = polynomial_of(r.numerator);
    request.denominator = polynomial_of(r.denominator);
    request.has_denominator = r.has_denominator;
    request.second_side = r.second_side;
    return request;
}

#if defined(__SANITIZE_ADDRESS__)
#define SCOMPONI_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCOMPONI_LEAK_CHECK_AT_EXIT 1
#endif
#endif

// The end of a dialogue, its output delivered (the console writes through the system, never
// through stdio): the process ends without the destructors of static tables, which free only
// memory, which a fresh process would take tens of microseconds to walk (the factoriser's
// tables among them). The page runs main again and again in one instance, and AddressSanitizer looks
// for leaks at exit: there main returns.
int end_of_run(int status) {
#if defined(__EMSCRIPTEN__) || defined(SCOMPONI_LEAK_CHECK_AT_EXIT)
    return status;
#else
    std::_Exit(status);
#endif
}

// What the dialogue takes of the operand: the answers it types, what was done to it, and the
// product or the squares as written, for the few operands that are one (off the stack).
struct operand_answers {
    int ended = -1; // the status of a run that the reading ends (a refusal, a polynomial in letters), or -1
    typed_answers answers{};
    equation_changes changes{}; // its multiplier set by the caller, to the digits here
    std::array<char, exact_digits + 1> multiplier_digits{};
    std::size_t multiplier_size = 0;
    allocated<given_product> given;
    bool with_relation = false; // then the relation and the denominators read:
    relation_request request;
    char unknown = 'x'; // the letter of an equation in one letter
};

int refuse_letters(const command_line& line, const literal_operand& operand);
int factor_in_letters(const command_line& line, const literal_operand& operand);
bool renamed_to_x(std::string_view text, char letter, std::array<char, 4096>& buffer, std::string_view& renamed);

// The operand read, or refused with its message. Never inlined into main: the reading's tables
// then leave the stack before the dialogue's deepest calls come under main's frame.
[[gnu::noinline]] operand_answers read_operand(const command_line& line) {
    operand_answers result;
    operand_polynomial polynomial;
    if (line.has_operand) {
        // An inequality, a fraction with x in a denominator, or (solved) an equation that
        // reduces to a constant: read with its relation and denominators.
        result.with_relation = has_inequality(line.operand);
        if (!result.with_relation) {
            polynomial = parse_operand(line.operand);
            if (polynomial.error == operand_error::other_letter) {
                literal_operand letters; // about 7 KB
                parse_literal_operand(line.operand, letters);
                if (letters.out_of_memory) {
                    write_standard_error(out_of_memory);
                    result.ended = end_of_run(status_failed);
                    return result;
                }
                std::array<char, 4096> buffer;
                std::string_view renamed;
                if (letters.error == operand_error::none && letters.only_letter == 0) {
                    result.ended = end_of_run(factor_in_letters(line, letters));
                    return result;
                }
                if (letters.only_letter != 0 && renamed_to_x(line.operand, letters.only_letter, buffer, renamed)) {
                    // One letter: the equation in it, read and solved as one in x.
                    polynomial = parse_operand(renamed);
                    result.unknown = letters.only_letter;
                } else if (letters.error != operand_error::none) {
                    result.ended = end_of_run(refuse_letters(line, letters));
                    return result;
                }
            }
            result.with_relation = polynomial.error == operand_error::divide_by_polynomial ||
                                   (polynomial.error == operand_error::degree_zero && (line.explain || line.json));
        }
        if (result.with_relation) {
            const operand_relation relation = parse_relation(line.operand);
            if (relation.error != relation_error::none) {
                std::array<char, 64> numbers;
                result.ended =
                    line.json ? refuse_as_json(describe_relation_error(relation, numbers), relation_position(relation))
                              : refuse(describe_relation_error(relation, numbers));
                return result;
            }
            result.request = request_of(relation);
            polynomial = operand_polynomial{};
        }
        if (polynomial.error != operand_error::none) {
            std::array<char, 64> numbers;
            result.ended = line.json ? refuse_as_json(describe_operand_error(polynomial, numbers), polynomial.position)
                                     : refuse(describe_operand_error(polynomial, numbers));
            return result;
        }
    }
    result.answers = answers_for(polynomial);
    result.changes = changes_of(polynomial);
    const std::string_view multiplier = polynomial.multiplier();
    result.multiplier_size = std::min(multiplier.size(), result.multiplier_digits.size());
    std::copy_n(multiplier.data(), result.multiplier_size, result.multiplier_digits.data());
    if (polynomial.product_given || polynomial.squares_given) {
        result.given = allocate<given_product>();
        if (result.given == nullptr) {
            write_standard_error(out_of_memory);
            result.ended = 2;
            return result;
        }
        given_product_of(polynomial, *result.given);
        result.given->squares = polynomial.squares_given;
    }
    return result;
}

// The teacher's sheet: the seed given or drawn, the exercises made and checked by the plan,
// then written in the format asked for. Only the fattorizzazione completa and the equazione
// trinomia (whose factor only the factoriser finds irreducible) need the factoriser, opened
// once when one of them is asked for, or the textbook's mix, which has the equazione trinomia. Never inlined into main:
// its console would then stand in main's frame under every solution's deepest calls, past the stack's first 128 KB,
// which a limit on memory may leave no room to grow into.
[[gnu::noinline]] int write_verifica(const command_line& line) {
    sheet_request request;
    request.seed = line.has_seed ? line.seed : draw_seed();
    request.exercise_count = line.exercises;
    request.version_count = line.versions;
    request.methods = line.methods;
    polynomial_factoriser factoriser;
    const method_set needs_factoriser = method_bit(method::complete) | method_bit(method::trinomial_equation);
    if ((line.methods == 0 || (line.methods & needs_factoriser) != 0) && has_polynomial_factoriser()) {
        factoriser = opened_factoriser(); // once, for every exercise that needs it
    }
    // The room of the checks, about 300 KB as the dialogue's explanation, and the sheet: off the
    // stack, once for the run.
    const allocated<exercise_solution> work = allocate<exercise_solution>();
    const allocated<sheet> made = allocate<sheet>();
    const allocated<candidate_lists> lists = line.explain ? allocate<candidate_lists>() : nullptr;
    if (work == nullptr || made == nullptr || (line.explain && lists == nullptr)) {
        write_standard_error_text("scomponi: memoria esaurita\n");
        return 2;
    }
    sheet& result = *made;
    make_sheet(request, factoriser, *work, result);
    if (result.status != sheet_status::done) {
        write_standard_error_text("scomponi: con i metodi scelti non si trovano abbastanza esercizi diversi per "
                                  "la verifica: scegliere meno esercizi o versioni, o pi\xF9 metodi\n");
        return 2;
    }
    console con = make_standard_console();
    if (line.json) {
        write_sheet_json(con, result, factoriser, *work);
    } else if (line.latex) {
        write_sheet_latex(con, result, factoriser, *work);
    } else {
        write_sheet_text(con, result, lists.get(), factoriser, *work);
    }
    flush_output(con);
    return finish(con, 0);
}

// The refusal of a polynomial in letters, through the operand's messages.
int refuse_letters(const command_line& line, const literal_operand& operand) {
    operand_polynomial as_read;
    as_read.error = operand.error;
    as_read.position = operand.position;
    as_read.other_position = operand.other_position;
    as_read.sign = operand.sign;
    as_read.detail = operand.detail;
    as_read.degree = operand.degree;
    std::array<char, 64> numbers;
    if (line.json) {
        return refuse_as_json(describe_operand_error(as_read, numbers), as_read.position);
    }
    return refuse(describe_operand_error(as_read, numbers));
}

// The solution in letters on standard output: status 0 when every factor is irreducible, 1
// when one is left whole. Never inlined: its console stands on the stack only once the
// solution is made.
[[gnu::noinline]] int write_in_letters(const command_line& line, const literal_solution& solution, int128 denominator) {
    console con = make_standard_console();
    if (line.json) {
        write_literal_json(con, solution, denominator);
    } else {
        write_literal_explanation(con, solution, denominator);
    }
    flush_output(con);
    return finish(con, solution.outcome == literal_outcome::factored ? 0 : 1);
}

// The scomposizione of a polynomial in two letters or more, as --explain or --json writes it:
// status 0 when every factor is irreducible, 1 when one is left whole.
[[gnu::noinline]] int factor_in_letters(const command_line& line, const literal_operand& operand) {
    const allocated<literal_solution> solution = allocate<literal_solution>(); // about 330 KB, touched as used
    if (solution == nullptr || !explain_literal(operand.polynomial, operand.letters, built_in_literal_factoriser(),
                                                &operand.typed, *solution)) {
        write_standard_error(out_of_memory);
        return status_failed;
    }
    return write_in_letters(line, *solution, operand.denominator);
}

// The operand with its one letter written as x, for the equation in that letter; false when it
// does not fit.
bool renamed_to_x(std::string_view text, char letter, std::array<char, 4096>& buffer, std::string_view& renamed) {
    if (text.size() > buffer.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        buffer[i] = text[i] == letter ? 'x' : text[i];
    }
    renamed = std::string_view(buffer.data(), text.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const command_arguments arguments = arguments_in_utf8(argc, argv);
    const command_line line = parse_command_line(arguments.argc, arguments.argv);
    switch (line.action) {
    case command::help:
        return print(usage_text(), usage_build_text(has_polynomial_factoriser(), polynomial_factoriser_is_module()));
    case command::version:
        return print(version_text(has_polynomial_factoriser()));
    case command::refused:
        return refuse(describe_refusal(line));
    case command::dialogue:
        break;
    }
    if (line.verifica) {
        return end_of_run(write_verifica(line));
    }
    const operand_answers operand = read_operand(line);
    if (operand.ended >= 0) {
        return operand.ended;
    }
    // Opened once, before the first prompt: a factoriser that cannot run is said here.
    factoriser_availability factoriser;
    if ((line.explain || operand.with_relation || operand.unknown != 'x') && line.has_operand) {
        // Nothing to wait for: opened only if a factor needs it, which most do not.
        factoriser.factoriser.open = opened_factoriser;
    } else if (line.explain) {
        // The explanation splits what no school method does with it, when there is one: a
        // run without it leaves such a factor whole and says why (with --complete too, which
        // the explanation includes).
        factoriser = open_polynomial_factoriser();
        say_unusable_module(factoriser);
    } else if (line.complete) {
        factoriser = open_polynomial_factoriser();
        if (!factoriser.usable) {
            write_standard_error(factoriser.problem());
            return 2;
        }
    }
    console con = make_standard_console();
    con.unknown = operand.unknown;
    memory_input memory{operand.answers.view()};
    if (line.has_operand) {
        con.input = memory_source(memory);
        con.echo_answers = true;
    }
    dialogue_settings settings{!line.no_wait, line.complete, line.rational, line.ruffini};
    settings.explain = line.explain || operand.unknown != 'x'; // an equation in another letter is explained
    settings.wait_for_key = settings.wait_for_key && operand.unknown == 'x';
    settings.json = line.json;
    settings.changes = operand.changes;
    settings.changes.multiplier = {operand.multiplier_digits.data(), operand.multiplier_size};
    settings.given = operand.given.get();
    if (operand.with_relation) {
        settings.relation = &operand.request;
        settings.explain = !line.json;
        con.echo_answers = false;
    }
    const int status = run_dialogue(con, settings, factoriser.factoriser);
    return end_of_run(finish(con, status));
}
