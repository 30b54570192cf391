/*
 * Solves N(x)/D(x) REL 0 and writes the solution as text or as one JSON object. The numerator and
 * the denominator are factored first, then their factorisations feed the sign study, and the
 * writers work from that study. One explanation serves as the work area for both polynomials, so
 * results needed later are copied out of it and a plan is computed again when its steps are to be
 * written. A factorisation left incomplete, or a study that does not finish, ends with
 * status_not_factored.
 */
#include "dialogue/relation_dialogue.hpp"

#include "core/allocation.hpp"
#include "methods/plan.hpp"
#include "writers/explanation.hpp"
#include "writers/json_output.hpp"
#include "writers/relation_writers.hpp"

namespace scomponi {

namespace {

// What a run keeps for its whole length, far too large for the stack, so allocated: the plan's
// work, the sign study, the room of Ruffini's candidate lists and of the real solutions past
// the small capacity (whose pages are touched only by a run that needs them).
struct relation_state {
    // Holds one plan at a time: the numerator's is replaced when the denominator is factored, and
    // both are made afresh for writing.
    explanation work;
    sign_study study;
    candidate_lists lists;
    real_roots_room room;
};

// The zero polynomial is kept apart from other constants because it has no factorisation: N = 0
// holds wherever D is not 0, while N = 5 never does.
bool is_zero(const polynomial& p) {
    return p.degree == 0 && p.coefficients[0] == 0;
}

// p's factorisation by the plan, in `work`; a constant is its own content.
bool factor_polynomial(const polynomial& p, const polynomial_factoriser& factoriser, explanation& work,
                       irreducible_factorisation& out) {
    // Cleared first, so a constant comes back with its content and no factors, whatever the
    // caller's object held before.
    out = irreducible_factorisation{};
    if (p.degree == 0) {
        out.content = p.coefficients[0];
        return true;
    }
    explain_factorisation(p, factoriser, work);
    // Copied, since work is reused for the next polynomial while the sign study needs both
    // factorisations together.
    out = work.factorisation;
    return work.complete;
}

// Writes the title and the polynomial, then the steps of its plan. A constant has no steps, so it
// stops after its own line.
void write_factoring(console& con, std::string_view title, const polynomial& p, const polynomial_factoriser& factoriser,
                     explanation& work, candidate_lists& lists) {
    write_text(con, "\n");
    write_text(con, title);
    write_polynomial(con, notation_of(con), p);
    write_text(con, "\n");
    if (p.degree == 0) {
        return;
    }
    // Planned again because work may by now hold the other polynomial's plan.
    explain_factorisation(p, factoriser, work);
    write_explanation_steps(con, work, lists);
}

// The solution as one JSON object: the members of an equation's, those of the fraction and
// of the sign study.
std::int32_t write_json(console& con, const relation_request& request, bool zero, bool complete,
                        const irreducible_factorisation& numerator, const irreducible_factorisation& denominator,
                        const polynomial_factoriser& factoriser, relation_state& state) {
    explanation& work = state.work;
    sign_study& study = state.study;
    // An incomplete factorisation would leave zeros out, so no study is made of it; the && below
    // then keeps the stale status from being read.
    if (complete) {
        study_signs(numerator, zero, denominator, request.relation, study, &state.room);
    }
    const bool solved = complete && study.status == study_status::done;
    json_writer json = make_json_writer(con);
    begin_object(json);
    write_key(json, "polinomio");
    write_polynomial(json, request.numerator);
    if (request.has_denominator) {
        write_key(json, "denominatore");
        write_polynomial(json, request.denominator);
    }
    write_comparison_json(json, request.relation);
    // Writes one polynomial's steps and factorisation under the two given keys. A constant gets
    // the same members without a plan: for 6 the steps are [] and the factorisation has costante
    // "6", fattori [] and completa true, so a reader finds the same keys in both cases.
    auto plan = [&](const polynomial& p, std::string_view steps, std::string_view factorisation) {
        if (p.degree > 0) {
            explain_factorisation(p, factoriser, work);
            write_plan_json(json, work, steps, factorisation);
            return;
        }
        write_key(json, steps);
        begin_array(json);
        end_array(json);
        write_key(json, factorisation);
        begin_object(json);
        write_key(json, "costante");
        write_decimal_string(json, p.coefficients[0]);
        write_key(json, "fattori");
        begin_array(json);
        end_array(json);
        write_key(json, "completa");
        write_boolean(json, true);
        end_object(json);
    };
    plan(request.numerator, "passi", "scomposizione");
    if (request.has_denominator) {
        plan(request.denominator, "passi_denominatore", "scomposizione_denominatore");
    }
    if (solved) {
        write_study_json(json, study, numerator);
    } else {
        // The key stays even without a solution, with null in place of the set; an empty set would
        // wrongly say that there are no solutions.
        write_key(json, "soluzioni");
        write_null(json);
    }
    end_object(json);
    write_ascii(con, "\n");
    return solved ? status_factored : status_not_factored;
}

} // namespace

std::int32_t run_relation(console& con, const dialogue_settings& settings, const relation_request& request,
                          const polynomial_factoriser& factoriser) {
    const allocated<relation_state> state = allocate<relation_state>();
    if (state == nullptr) {
        return ran_out_of_memory(con);
    }
    explanation& work = state->work;
    // Must be set before the first plan is made, as the same work area serves all the later ones.
    work.keep_lists = !settings.json; // the JSON writes only how many candidates each search has
    irreducible_factorisation numerator;
    irreducible_factorisation denominator;
    const bool zero = is_zero(request.numerator);
    // A zero numerator skips the factoring and leaves its factorisation empty; the zero flag tells
    // the study about it.
    bool complete = zero || factor_polynomial(request.numerator, factoriser, work, numerator);
    if (request.has_denominator) {
        // The call stands to the left of &&, so the denominator is factored even when the
        // numerator was left incomplete.
        complete = factor_polynomial(request.denominator, factoriser, work, denominator) && complete;
    }
    if (settings.json) {
        return write_json(con, request, zero, complete, numerator, denominator, factoriser, *state);
    }
    const bool inequality = request.relation != comparison::equal;
    write_text(con, inequality ? (request.has_denominator ? "Disequazione fratta" : "Disequazione")
                               : (request.has_denominator ? "Equazione fratta" : "Equazione"));
    write_text(con, "\n");
    if (!complete) {
        write_text(con, "Un fattore resta non scomposto: le soluzioni non sono determinate.\n");
        return status_not_factored;
    }
    sign_study& study = state->study;
    // Studied before the forma normale is written, because the conditions on the denominator come
    // first in the text and are taken from the study.
    study_signs(numerator, zero, denominator, request.relation, study, &state->room);
    if (study.status != study_status::done) {
        // The text is Latin-1, where \xE8 is the accented e; the space after it ends the
        // hexadecimal escape.
        write_text(con, study.status == study_status::too_many
                            ? "I fattori distinti del numeratore e del denominatore insieme hanno grado maggiore di "
                              "19: lo studio del segno non \xE8 possibile.\n"
                            : "Gli zeri non si possono determinare.\n");
        return status_not_factored;
    }
    if (request.has_denominator) {
        write_conditions(con, study);
    }
    write_text(con, "\nForma normale");
    if (request.has_denominator) {
        write_text(con, " (tutti i termini al primo membro, sul minimo comune multiplo dei denominatori)");
    } else if (request.second_side) {
        write_text(con, " (tutti i termini al primo membro)");
    }
    write_text(con, ":\n");
    write_normal_form(con, request.numerator, request.has_denominator ? &request.denominator : nullptr,
                      request.relation);
    write_text(con, "\n");
    // A constant numerator has nothing to factor and is already visible in the forma normale.
    if (!zero && request.numerator.degree > 0) {
        write_factoring(con, request.has_denominator ? "Numeratore: " : "Polinomio: ", request.numerator, factoriser,
                        work, state->lists);
    }
    if (request.has_denominator) {
        write_factoring(con, "Denominatore: ", request.denominator, factoriser, work, state->lists);
    }
    // An equation needs the numerator's zeros, an inequality the table of signs. Both are left out
    // for a zero numerator, and the table also when the study has no rows; the solution set below
    // is written in each case.
    if (!inequality) {
        if (!zero && request.numerator.degree > 0) {
            write_fraction_zeros(con, study);
        }
    } else if (!zero && study.row_count > 0) {
        write_sign_study(con, study);
    }
    write_solution_set(con, study);
    return status_factored;
}

} // namespace scomponi
