#include "dialogue/dialogue.hpp"

#include <optional>

#include "core/numbers.hpp"
#include "core/run_state.hpp"
#include "dialogue/report.hpp"
#include "rational/fractions.hpp"
#include "zeros/divisors.hpp"
#include "zeros/evaluation.hpp"
#include "zeros/synthetic_division.hpp"

namespace scomponi {

namespace {

// A read that yielded no value ends the dialogue with one message.
bool read_failed(console& con) {
    switch (con.state) {
    case input_state::good:
        return false;
    case input_state::ended:
        write_text(con, "\nInput terminato: l'equazione \xE8 incompleta.");
        return true;
    case input_state::invalid:
        write_text(con, "\nValore non valido: era atteso un numero intero.");
        return true;
    case input_state::broken:
        return true; // nothing more can be read or written
    }
    return true;
}

bool read_degree(console& con, polynomial& p) {
    write_text(con, "Inserire il grado dell'equazione che si desidera scomporre: ");
    read_integer(con, p.degree);
    while (!read_failed(con) && (p.degree < 1 || p.degree > max_degree)) {
        write_text(con, "\nIl grado inserito non \xE8 valido. Reinserire il grado!");
        write_text(con, "\n(0 < grado < 20): ");
        read_integer(con, p.degree);
    }
    return con.state == input_state::good;
}

bool read_coefficients(console& con, polynomial& p) {
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        write_text(con, "Inserire il coefficente della x^");
        write_integer(con, p.degree - i);
        write_text(con, ": ");
        std::int32_t typed = 0;
        read_integer(con, typed);
        if (read_failed(con)) {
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
std::optional<fraction> find_zero(console& con, const polynomial& p, const divisor_list& list,
                                  const candidate_text& text, const dialogue_settings& settings) {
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
    fraction_candidates fractions;
    list_fractions(list, p.leading(), fractions);
    write_fraction_list(con, p.constant(), p.leading(), fractions, text);
    return first_fraction_zero(p, fractions);
}

// While the degree is above 2: lists the candidates, finds the first zero among them and
// divides it out, showing each step. False when a search finds no zero.
bool extract_zeros(console& con, run_state& state, const dialogue_settings& settings) {
    // A list is made from the constant's factorisation; after an integer zero, the next one,
    // that of the quotient's constant (the constant divided by the zero), from the list
    // before. A fraction or 0 as the zero leaves a constant that is no divisor of the one
    // before, whose list is made afresh.
    divisor_list list;
    candidate_text text;
    std::array<std::uint16_t, max_divisors> kept_from;
    bool listed = false;
    while (state.current.degree > 2) {
        if (!listed) {
            list_divisors(state.current.constant(), list);
            make_candidate_text(list, text);
            listed = true;
        }
        const std::optional<fraction> zero = find_zero(con, state.current, list, text, settings);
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

} // namespace

std::int32_t run_dialogue(console& con, const dialogue_settings& settings, const polynomial_factoriser& factoriser) {
    run_state state;
    std::int32_t outcome = status_bad_input;
    if (read_degree(con, state.current) && read_coefficients(con, state.current)) {
        echo_equation(con, state.current, settings);
        outcome = status_not_factored;
        if (state.current.leading() == 0) {
            // Not an equation of the typed degree: nothing to factor as asked.
            write_text(con, "\nL'equazione non \xE8 di grado ");
            write_integer(con, state.current.degree);
            write_text(con, ": il termine di grado massimo \xE8 nullo.");
        } else {
            if (extract_zeros(con, state, settings) && write_final_factorisation(con, state)) {
                outcome = status_factored;
            }
            if (settings.complete && write_complete_factorisation(con, state, factoriser)) {
                outcome = status_factored;
            }
        }
    }
    if (!settings.wait_for_key) {
        write_char(con, '\n'); // the last line ends, for the shell and for a script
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
