#include "dialogue/dialogue.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "core/allocation.hpp"
#include "core/numbers.hpp"
#include "core/run_state.hpp"
#include "dialogue/relation_dialogue.hpp"
#include "methods/plan.hpp"
#include "rational/fractions.hpp"
#include "roots/factor_order.hpp"
#include "roots/real_roots.hpp"
#include "writers/explanation.hpp"
#include "writers/report.hpp"
#include "zeros/divisors.hpp"
#include "zeros/evaluation.hpp"
#include "zeros/synthetic_division.hpp"

namespace scomponi {

namespace {

// The message of a read that yielded no value, after its line feed; empty for a console that
// can no longer be read or written.
std::string_view read_failure(const console& con) {
    switch (con.state) {
    case input_state::good:
    case input_state::broken:
        return {};
    case input_state::ended:
        return "\nInput terminato: l'equazione \xE8 incompleta.";
    case input_state::invalid:
        return "\nValore non valido: era atteso un numero intero.";
    }
    return {};
}

// A read that yielded no value ends the dialogue with one message (when `say`).
bool read_failed(console& con, bool say = true) {
    if (con.state == input_state::good) {
        return false;
    }
    if (say && con.state != input_state::broken) {
        write_text(con, read_failure(con));
    }
    return true;
}

// With `prompts` false nothing is written: neither the prompts nor the message of a failed read.
bool read_degree(console& con, polynomial& p, bool prompts = true) {
    if (prompts) {
        write_text(con, "Inserire il grado dell'equazione che si desidera scomporre: ");
    }
    read_integer(con, p.degree);
    while (!read_failed(con, prompts) && (p.degree < 1 || p.degree > max_degree)) {
        if (prompts) {
            write_text(con, "\nIl grado inserito non \xE8 valido. Reinserire il grado!");
            write_text(con, "\n(0 < grado < 20): ");
        }
        read_integer(con, p.degree);
    }
    return con.state == input_state::good;
}

bool read_coefficients(console& con, polynomial& p, bool prompts = true) {
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        if (prompts) {
            write_text(con, "Inserire il coefficente della x^");
            write_integer(con, p.degree - i);
            write_text(con, ": ");
        }
        std::int32_t typed = 0;
        read_integer(con, typed);
        if (read_failed(con, prompts)) {
            return false;
        }
        p.coefficients[static_cast<std::size_t>(i)] = typed;
    }
    return true;
}

void echo_equation(console& con, const polynomial& p, const dialogue_settings& settings) {
    write_text(con, "\n\n");
    if (p.constant() == 0 && !settings.rational) { // the search for rational zeros takes x out itself
        write_text(con, "\nL'equazione inserita non \xE8 valida. Raccogliere e riprovare.");
    }
    for (std::int32_t i = 0; i < p.degree; ++i) {
        write_integer(con, p.coefficients[static_cast<std::size_t>(i)]);
        write_text(con, "x^");
        write_integer(con, p.degree - i);
        write_text(con, "+");
    }
    write_integer(con, p.constant());
    write_text(con, " = 0");
    write_char(con, '\n');
}

// The first zero of the pass: the first integer candidate that is one, then, searching
// for rational zeros, the first fraction; none when no candidate is a zero. Writes the lists.
std::optional<fraction> find_zero(console& con, const polynomial& p, const divisor_list& list, candidate_lists& lists,
                                  const dialogue_settings& settings) {
    const candidate_text& text = lists.text;
    if (settings.rational && p.constant() == 0) {
        write_zero_constant(con);
        return fraction{0, 1};
    }
    write_divisor_list(con, p.constant(), text);
    if (const std::optional<std::int64_t> zero = first_zero(p, list)) {
        return fraction{*zero, 1};
    }
    if (!settings.rational) {
        return std::nullopt;
    }
    fraction_candidates& fractions = lists.fractions;
    list_fractions(list, p.leading(), fractions);
    write_fraction_list(con, p.constant(), p.leading(), fractions, text);
    return first_fraction_zero(p, fractions);
}

// While the degree is above 2: lists the candidates, finds the first zero among them and
// divides it out, showing each step. False when a search finds no zero.
bool extract_zeros(console& con, run_state& state, const dialogue_settings& settings, candidate_lists* lists) {
    // A list is made from the constant's factorisation; after an integer zero, the next one,
    // that of the quotient's constant (the constant divided by the zero), from the list
    // before. A fraction or 0 as the zero leaves a constant that is no divisor of the one
    // before, whose list is made afresh. Its text and the fractions are in `lists`.
    divisor_list list;
    std::array<std::uint16_t, max_divisors> kept_from;
    bool listed = false;
    while (state.current.degree > 2) {
        candidate_text& text = lists->text; // a run that searches has them
        if (!listed) {
            list_divisors(state.current.constant(), list);
            make_candidate_text(list, text);
            listed = true;
        }
        const std::optional<fraction> zero = find_zero(con, state.current, list, *lists, settings);
        if (!zero) {
            write_no_zero(con);
            return false;
        }
        write_zero_report(con, *zero);
        if (zero->denominator != 1 || zero->numerator == 0) {
            listed = false;
        } else if (zero->numerator != 1 && zero->numerator != -1) {
            divide_divisor_list(list, static_cast<std::int64_t>(magnitude(zero->numerator)), kept_from);
            narrow_candidate_text(text, kept_from, list.count);
        }
        const polynomial quotient = divide_out(state.current, *zero);
        if (settings.ruffini) {
            write_ruffini_table(con, state.current, quotient, *zero);
        }
        state.current = quotient;
        state.roots[static_cast<std::size_t>(state.root_count++)] = *zero;
        write_running_factorisation(con, state);
    }
    return true;
}

// "L'equazione non è di grado N: il termine di grado massimo è nullo." (Latin-1).
struct zero_leading_text {
    std::array<char, 96> bytes; // past `size` not set
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};

zero_leading_text zero_leading_message(std::int32_t degree) {
    zero_leading_text text;
    auto append = [&text](std::string_view piece) {
        for (const char c : piece) {
            text.bytes[text.size++] = c;
        }
    };
    append("L'equazione non \xE8 di grado ");
    std::array<char, 12> digits;
    const char* const end = std::to_chars(digits.begin(), digits.end(), degree).ptr;
    append(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    append(": il termine di grado massimo \xE8 nullo.");
    return text;
}

// What the solution of --explain keeps for the whole run: far too large for the stack (each
// step holds 9 KB), so allocated.
struct text_state {
    explanation e;
    real_solutions solutions;
};

// The solution of --explain or --json: the polynomial read (the prompts written only for a
// person typing the answers of the text's run), the plan's steps and the real solutions.
std::int32_t run_explanation(console& con, const dialogue_settings& settings, const polynomial_factoriser& factoriser) {
    const bool prompts = !settings.json && !con.echo_answers;
    con.echo_answers = false;
    polynomial p;
    if (!read_degree(con, p, prompts) || !read_coefficients(con, p, prompts)) {
        if (settings.json && con.state != input_state::broken) {
            write_json_refusal(con, read_failure(con).substr(1), 0);
        } else if (con.state != input_state::broken) {
            write_char(con, '\n');
        }
        return status_bad_input;
    }
    if (prompts) {
        write_text(con, "\n\n");
    }
    if (p.leading() == 0) {
        const zero_leading_text message = zero_leading_message(p.degree);
        if (settings.json) {
            write_json_refusal(con, message.view(), 0);
        } else {
            write_text(con, message.view());
            write_char(con, '\n');
        }
        return status_not_factored;
    }
    // The explanation, some 950 KB of which it touches what it uses, allocated once for the run: with the real
    // solutions for the text; for --json they are those of the solution set's study, solved there (the room of the real
    // solutions past the small capacity, and the text's candidate lists, only for a run that needs them). A small
    // stack, or a limit on memory, ends the run with "memoria esaurita", never with a signal.
    const auto text = settings.json ? nullptr : allocate<text_state>();
    const auto alone = settings.json ? allocate<explanation>() : nullptr;
    if (text == nullptr && alone == nullptr) {
        return ran_out_of_memory(con);
    }
    explanation& e = text != nullptr ? text->e : *alone;
    e.keep_lists = !settings.json; // the JSON writes only how many candidates each search has
    explain_factorisation(p, factoriser, e, settings.given);
    // The solutions of the irreducible factors; none for a factorisation left incomplete.
    const auto set = settings.json && e.complete ? allocate<sign_study>() : nullptr;
    real_solutions* const solutions = text != nullptr ? &text->solutions : set != nullptr ? &set->solutions : nullptr;
    if (e.complete && solutions == nullptr) {
        return ran_out_of_memory(con);
    }
    if (e.complete) {
        solve_in_order(e.factorisation, *solutions);
        if (solutions->status == solving::needs_room) {
            const auto room = allocate<real_roots_room>();
            if (room == nullptr) {
                return ran_out_of_memory(con);
            }
            solve_in_order(e.factorisation, *solutions, room.get());
        }
    }
    const bool solved = e.complete && solutions->status == solving::done;
    if (settings.json) {
        // The solution set of the equation, from the same factorisation and solutions.
        if (solved) {
            study_solved(e.factorisation, *solutions, comparison::equal, *set);
        }
        const bool with_set = solved && set->status == study_status::done;
        write_explanation_json(con, e, solved ? solutions : nullptr, settings.changes, with_set ? set.get() : nullptr);
    } else {
        const auto lists = allocate<candidate_lists>(); // for the text's searches
        if (lists == nullptr) {
            return ran_out_of_memory(con);
        }
        write_explanation(con, e, solved ? solutions : nullptr, settings.changes, *lists);
    }
    return e.complete ? status_factored : status_not_factored;
}

} // namespace

// A run that could not have the memory it needs: what was written is delivered, then the
// console fails as for the factoriser's own lack of memory ("memoria esaurita", status 2).
std::int32_t ran_out_of_memory(console& con) {
    flush_output(con);
    if (con.failure == io_failure::none) {
        con.failure = io_failure::out_of_memory;
        con.state = input_state::broken;
    }
    return status_failed;
}

std::int32_t run_dialogue(console& con, const dialogue_settings& settings, const polynomial_factoriser& factoriser) {
    run_state state;
    std::int32_t outcome = status_bad_input;
    if (settings.relation != nullptr) {
        outcome = run_relation(con, settings, *settings.relation, factoriser);
    } else if (settings.explain || settings.json) {
        outcome = run_explanation(con, settings, factoriser);
    } else if (read_degree(con, state.current) && read_coefficients(con, state.current)) {
        echo_equation(con, state.current, settings);
        outcome = status_not_factored;
        if (state.current.leading() == 0) {
            // Not an equation of the typed degree: nothing to factor as asked.
            write_text(con, "\n");
            write_text(con, zero_leading_message(state.current.degree).view());
        } else {
            // The candidate lists, too large for the stack, allocated once for a run that
            // searches (a degree above 2).
            allocated<candidate_lists> lists;
            if (state.current.degree > 2) {
                lists = allocate<candidate_lists>();
            }
            if (state.current.degree > 2 && lists == nullptr) {
                outcome = ran_out_of_memory(con);
            } else {
                if (extract_zeros(con, state, settings, lists.get()) && write_final_factorisation(con, state)) {
                    outcome = status_factored;
                }
                if (settings.complete && write_complete_factorisation(con, state, factoriser)) {
                    outcome = status_factored;
                }
            }
        }
    }
    if (!settings.wait_for_key) {
        if (!settings.explain && !settings.json) {
            write_char(con, '\n'); // the last line ends, for the shell and for a script
        }
        flush_output(con);
        return con.failure != io_failure::none ? status_failed : outcome;
    }
    flush_output(con);
    if (con.failure != io_failure::none) {
        return status_failed;
    }
    const std::int32_t key = wait_for_key(con);
    if (key >= 0 && con.line_feed_after_key) {
        write_char(con, '\n');
    }
    flush_output(con);
    return con.failure != io_failure::none ? status_failed : key;
}

} // namespace scomponi
