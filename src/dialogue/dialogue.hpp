// The dialogue driver.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "writers/explanation.hpp"

namespace scomponi {

struct relation_request; // dialogue/relation_dialogue.hpp

// A run that could not have the memory it needs: what was written is delivered, then the
// console fails as for the factoriser's own lack of memory ("memoria esaurita", status 2).
std::int32_t ran_out_of_memory(console& con);

// How a run goes beyond the dialogue itself; the defaults are the plain dialogue.
struct dialogue_settings {
    // Wait for one key at the end and return its code. Off, the run returns its outcome:
    // status_factored, status_not_factored or status_bad_input.
    bool wait_for_key = true;
    // After the dialogue's own ending, the complete factorisation over the integers too.
    bool complete = false;
    // When no integer candidate is a zero, the fractions p/q too; a constant term of 0
    // makes 0 the zero (and the echo gives no warning for it).
    bool rational = false;
    // Ruffini's table of each division.
    bool ruffini = false;
    // In place of the echo and the passes, the solution as the exercise book writes it (see
    // explanation.hpp); with `json`, as one JSON object, without prompts. The answers echoed
    // from the command line's polynomial are then not written either.
    bool explain = false;
    bool json = false;
    // What was done to the command line's equation, said first by the explanation.
    equation_changes changes{};
    // The command line's equation as a product = 0, factored factor by factor by the
    // explanation; null otherwise.
    const given_product* given = nullptr;
    // The command line's inequality, or equation with denominators or reducing to a constant,
    // in its forma normale: solved in place of the polynomial; null otherwise.
    const relation_request* relation = nullptr;
};

// The exit status of a run without the key wait, by how it ended.
constexpr std::int32_t status_factored = 0;     // a final (or complete) factorisation was written
constexpr std::int32_t status_not_factored = 1; // no zero, the 64-bit limit, a leading coefficient of 0
constexpr std::int32_t status_bad_input = 2;    // an invalid or incomplete input
// Also the status of a run whose input could not be read or output written (con.failure
// says which), with or without the key wait: the key wait is skipped.
constexpr std::int32_t status_failed = 2;

// The line for standard error of a run whose complete factorisation the factoriser could not
// give (con.failure is io_failure::incomplete).
constexpr std::string_view complete_failed =
    "scomponi: --complete: la scomposizione in fattori irriducibili non e' riuscita\n";

// One whole run: asks for the degree and the coefficients, echoes the equation, divides
// out the zeros one by one, writes the final factorisation and waits for one key.
// Returns that key's code, the process's exit status. `factoriser` is the one that --complete
// calls, opened before the run starts.
std::int32_t run_dialogue(console& con, const dialogue_settings& settings = {},
                          const polynomial_factoriser& factoriser = {});

} // namespace scomponi
