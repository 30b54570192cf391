// The solution as an Italian exercise book writes it (--explain), and the same solution as
// one JSON object (--json): two writers over the data of the textbook's plan
// (methods/plan.hpp) and of the real solutions of its factorisation (roots/real_roots.hpp).
// Nothing here computes what those layers give; the candidate lists of Ruffini's rule, which
// the plan keeps, are written by the dialogue's own writers, as --rational writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.hpp"
#include "methods/plan.hpp"
#include "roots/real_roots.hpp"
#include "signs/signs.hpp"
#include "writers/json_output.hpp"
#include "writers/report.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

// What was done to the operand's equation to make it the integer polynomial, in order.
enum class equation_change : std::uint8_t {
    terms_to_first_side, // "A = B" became A - B = 0
    products_expanded,   // products and powers developed
    multiplied_by_lcm,   // multiplied by `multiplier`, the lcm of the denominators
};

struct equation_changes {
    std::array<equation_change, 3> changes{};
    std::size_t count = 0;
    std::string_view multiplier; // decimal digits, for multiplied_by_lcm
};

// The solution: the equation, the changes, every step, the factorisation and the solutions
// (`solutions` is null when the factorisation is not complete, or its solutions could not be
// found). Each line ends in a line feed. `lists` is the run's room for the candidate lists of
// Ruffini's rule, written as --rational writes them.
void write_explanation(console& con, const explanation& e, const real_solutions* solutions,
                       const equation_changes& changes, candidate_lists& lists);

// The steps of the plan, each after an empty line, then "Scomposizione: " and the product:
// the factorisation of one polynomial of a fraction, without its equation.
void write_explanation_steps(console& con, const explanation& e, candidate_lists& lists);

// The candidate lists of the search z of the plan e, as --rational writes them ("\n\nDIV(...)
// = { ... }" and the fractions'), from the lists that the plan kept; `lists` is the room where
// they are written from. The plan must have kept them (explanation::keep_lists).
void write_kept_candidate_lists(console& con, const zero_search& z, const explanation& e, candidate_lists& lists);

// The same as one JSON object on one line, then a line feed.
// With `set`, the solution set as "insieme" (relation_writers.hpp).
void write_explanation_json(console& con, const explanation& e, const real_solutions* solutions,
                            const equation_changes& changes, const sign_study* set = nullptr);

// One real solution as a value object: {"testo", "valore", "esatta", "parti"}; with a
// multiplicity above 0 also "molteplicita", with a factor from 0 also "fattore".
void write_value_object(json_writer& json, const real_solutions& solutions, const real_solution& s,
                        std::int32_t multiplicity = 0, std::int64_t factor = -1);

// The plan's "passi" and "scomposizione", under the keys given.
void write_plan_json(json_writer& json, const explanation& e, std::string_view steps_key,
                     std::string_view factorisation_key);

// {"errore": message, "posizione": position or null}, then a line feed: the message is the
// Latin-1 text of the refusal without "scomponi: " and its line feed; position 0 is null.
void write_json_refusal(console& con, std::string_view message, std::size_t position);

// A real solution's value as the text writes it, without "x = " and the multiplicity: "1/2",
// "1 - sqrt(2)", "1,25992".
void write_solution_value(console& con, notation style, const real_solutions& solutions, const real_solution& s);

// The method's name as the textbook gives it ("raccoglimento totale"); the note on an
// irreducible quadratic is the trinomio di secondo grado's.
std::string_view method_name(method how);

} // namespace scomponi
