#include "dialogue/dialogue.hpp"

#include "dialogue/final_report.hpp"
#include "dialogue/run_state.hpp"
#include "zeros/extraction.hpp"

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
    }
    return true;
}

bool read_degree(console& con, run_state& state) {
    write_text(con, "Inserire il grado dell'equazione che si desidera scomporre: ");
    read_integer(con, state.degree);
    while (!read_failed(con) && (state.degree < 1 || state.degree > max_degree)) {
        write_text(con, "\nIl grado inserito non \xE8 valido. Reinserire il grado!");
        write_text(con, "\n(0 < grado < 20): ");
        read_integer(con, state.degree);
    }
    return con.state == input_state::good;
}

bool read_coefficients(console& con, run_state& state) {
    for (std::int32_t i = 0; i <= state.degree; ++i) {
        write_text(con, "Inserire il coefficente della x^");
        write_integer(con, state.degree - i);
        write_text(con, ": ");
        read_integer(con, state.coefficients[static_cast<std::size_t>(i)]);
        if (read_failed(con)) {
            return false;
        }
    }
    return true;
}

void echo_equation(console& con, const run_state& state) {
    const auto constant = static_cast<std::size_t>(state.degree);
    write_text(con, "\n\n");
    if (state.coefficients[constant] == 0) {
        write_text(con, "\nL'equazione inserita non \xE8 valida. Raccogliere e riprovare.");
    }
    for (std::int32_t i = 0; i < state.degree; ++i) {
        write_integer(con, state.coefficients[static_cast<std::size_t>(i)]);
        write_text(con, "x^");
        write_integer(con, state.degree - i);
        write_text(con, "+");
    }
    write_integer(con, state.coefficients[constant]);
    write_text(con, " = 0");
    write_char(con, '\n');
}

} // namespace

std::int32_t run_dialogue(console& con) {
    run_state state;
    if (read_degree(con, state) && read_coefficients(con, state)) {
        echo_equation(con, state);
        if (extract_integer_zeros(con, state) == extraction_result::completed) {
            print_final_decomposition(con, state);
        }
    }
    const std::int32_t key = wait_for_key(con);
    flush_output(con);
    return key;
}

} // namespace scomponi
