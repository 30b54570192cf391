// The order in which an exercise book writes the factors of a solved equation: the constant
// first (the factorisation's content), then the factors by increasing degree; among those of
// one degree the ones with real zeros by their first (least) real zero, so the linear ones by
// their zero, then those without real zeros by their coefficients from the leading one down,
// as the complete factorisation orders them: (x - 1)(x - 2)(x² + x + 1)(x² + 2x + 4).
#pragma once

#include "irreducible/irreducible_factors.hpp"
#include "roots/real_roots.hpp"

namespace scomponi {

// The real solutions of the factorisation, as solve_real gives them, the zeros of a binomial
// factor a x^n + c and of a trinomial one a x^2n + b x^n + c (with an irrational t = x^n)
// written exactly (solution_form::radical and nested), with the factorisation's
// factors put in that order and the solutions' references to them (real_solutions::factors,
// real_solution::factor) following them. On `too_large` the factors are ordered by degree and
// coefficients alone. As solve_real, it needs `room` for a value past the small capacity: on
// needs_room nothing is ordered, and the caller calls it again with one.
void solve_in_order(irreducible_factorisation& factorisation, real_solutions& solutions,
                    real_roots_room* room = nullptr);

} // namespace scomponi
