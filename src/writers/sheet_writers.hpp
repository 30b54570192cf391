// The writers of the teacher's sheet (--verifica) over its data (verifica/verifica.hpp): the
// text to print as it is, the JSON object, and one LaTeX document for pdflatex. Each writes
// the versions, then the solutions of every version (the correttore), each exercise solved
// again by the program's own plan.
#pragma once

#include "console/console.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "verifica/verifica.hpp"
#include "writers/report.hpp"

namespace scomponi {

// The text, in the console's character set: each version with its header (Nome, Classe,
// Data) and its numbered exercises, then each version's solutions, in short form (the
// methods, the factorisation and S) or, with `lists` (the room of the candidates' lists), the
// whole solution of --explain.
void write_sheet_text(console& con, const sheet& s, candidate_lists* lists, const polynomial_factoriser& factoriser,
                      exercise_solution& work);

// {"seme": "S", "versioni": [{"nome": "A", "esercizi": [{"testo": ..., "metodi": [...],
// "soluzione": {...}}]}]} on one line, then a line feed: "testo" in the operand's notation,
// "soluzione" byte for byte what --json writes for that operand.
void write_sheet_json(console& con, const sheet& s, const polynomial_factoriser& factoriser, exercise_solution& work);

// One LaTeX document in ASCII for pdflatex (the packages of a basic installation: amsmath,
// geometry): each version on pages of its own, then the correttore.
void write_sheet_latex(console& con, const sheet& s, const polynomial_factoriser& factoriser, exercise_solution& work);

} // namespace scomponi
