// The text of a fraction or an inequality solved as the exercise book does it, over the data
// of the sign study (signs/signs.hpp): the condizioni di esistenza, the forma normale, the
// studio del segno with its tabella dei segni, the zeros that are not acceptable and the
// solution in its two forms. UTF-8 symbols under a UTF-8 locale, ASCII otherwise.
#pragma once

#include "console/console.hpp"
#include "core/run_state.hpp"
#include "signs/signs.hpp"
#include "writers/json_output.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

// "=", "<", ">", "≤" or "<=", "≥" or ">=".
void write_comparison(console& con, notation style, comparison relation);

// "N REL 0" or "(N)/(D) REL 0"; `denominator` null when there is none.
void write_normal_form(console& con, const polynomial& numerator, const polynomial* denominator, comparison relation);

// "C.E.: x ≠ -1\n", "C.E.: x ≠ ±1\n", "C.E.: x ≠ 1 ∧ x ≠ 2\n", "C.E.: ∀x ∈ ℝ\n".
void write_conditions(console& con, const sign_study& study);

// "Studio del segno:" with a line for each row, then "Tabella dei segni:" and its grid.
void write_sign_study(console& con, const sign_study& study);

// For an equation: each factor of N set to 0, its zeros excluded by the C.E. "non accettabile".
void write_fraction_zeros(console& con, const sign_study& study);

// The solution: for an inequality "Soluzione: x < -1 ∨ x ≥ 3" and "S = ]-∞; -1[ ∪ [3; +∞[";
// for an equation "S = {-5}".
void write_solution_set(console& con, const sign_study& study);

// "relazione": "=", "<", ">", "<=" or ">=".
void write_comparison_json(json_writer& json, comparison relation);

// "soluzioni" (the zeros of the fraction, those of N that the C.E. keep, as value objects, with their multiplicities
// and their factors' places in N's factorisation `numerator`), "esclusi", for an equation "non_accettabili", for an
// inequality "segni", and "insieme".
void write_study_json(json_writer& json, const sign_study& study, const irreducible_factorisation& numerator);

// "insieme": {"testo", "intervalli_testo", "intervalli"}: the texts in UTF-8.
void write_solution_set_json(json_writer& json, const sign_study& study);

} // namespace scomponi
