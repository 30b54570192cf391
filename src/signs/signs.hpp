// The studio del segno of a fraction N(x)/D(x) compared with 0, and the solution set of an
// equation or an inequality in its forma normale, as data: the critical points (the real zeros
// of N and of D) in increasing order, compared exactly, one row of signs for each factor, the
// row of the whole fraction, and the solution as intervals. Nothing here writes.
//
// The points are the real solutions of one factorisation that holds each distinct irreducible
// factor of N and of D once (a factor of both is one, so a zero of both is one point): the
// roots layer isolates and orders them exactly. On each open interval between two points a
// factor with a positive leading coefficient has the sign (-1)^k, k the number of its zeros
// to the right of the interval (each zero of an irreducible factor simple); this is the sign
// of the factor at every rational point of the interval, as the tests check at such a point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/run_state.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "roots/real_roots.hpp"

namespace scomponi {

enum class comparison : std::uint8_t { equal, less, greater, less_equal, greater_equal };

// Entries of a row: on the intervals '+' or '-' ('0' in the product row when N is identically
// 0), at the points '0' (the row vanishes), 'n'
// (the fraction is not defined there: only in the product row) or ' ' (nothing written).
constexpr std::size_t most_points = max_degree;
constexpr std::size_t most_entries = 2 * most_points + 1;

struct sign_row {
    polynomial factor; // primitive with a positive leading coefficient, or a negative constant
    std::int32_t exponent = 1;
    bool denominator = false;
    std::array<char, most_entries> signs{};
};

// One interval of the solution: its ends are points (indices into the solutions) or
// infinities; an isolated point has from == to, both included.
struct set_interval {
    bool from_infinite = true;
    std::size_t from = 0;
    bool from_included = false;
    bool to_infinite = true;
    std::size_t to = 0;
    bool to_included = false;
};

enum class study_status : std::uint8_t {
    done,
    too_many,  // the distinct factors of N and D together have a degree above 19
    too_large, // the real solutions could not be found (roots layer's too_large)
};

struct sign_study {
    // The members that every study sets first, on the first pages; the tables that a study
    // fills only in part after them, written only as far as it fills them.
    study_status status = study_status::done;
    comparison relation = comparison::equal;
    std::size_t point_count = 0;
    bool numerator_zero = false; // N is identically 0
    std::size_t row_count = 0;
    std::size_t interval_count = 0;
    std::array<std::int32_t, max_degree> in_numerator{};
    std::array<std::int32_t, max_degree> in_denominator{};
    // Per point: a zero of N, a zero of D (excluded by the C.E.).
    std::array<bool, most_points> zero_of_numerator{};
    std::array<bool, most_points> zero_of_denominator{};
    std::array<char, most_entries> product{};
    // The solution: disjoint intervals in increasing order, the first `interval_count`.
    std::array<set_interval, most_points + 1> intervals{};
    // Each distinct irreducible factor of N and D once, in the order of the exercise book, with
    // its exponents in N and in D (`in_numerator`, `in_denominator`); `points` are
    // `solutions.solutions`.
    irreducible_factorisation factors;
    real_solutions solutions;
    // The rows: N's factors (and its constant when negative), then D's; the first `row_count`
    // made.
    unmade_table<sign_row, 2 * max_degree + 2> rows;
    // The work of a study past degree 19: N's factors and D's others, solved apart. Made there
    // only, so that no other study touches its pages.
    alignas(real_solutions) std::array<std::byte, 2 * sizeof(real_solutions)> apart;
};

// The study of N/D REL 0, N given by its complete factorisation (or identically 0: `zero`), D
// by its own (content 1 and no factors when there is no denominator). `room` is the real
// solutions' room for values past the small capacity (see solve_real); without one such a
// study is too_large.
void study_signs(const irreducible_factorisation& numerator, bool zero, const irreducible_factorisation& denominator,
                 comparison relation, sign_study& result, real_roots_room* room);

// The same study of P REL 0 for the complete factorisation p of P (its factors distinct, in
// the order solve_in_order gives them) whose real solutions are `solutions`, solve_in_order's
// of p: without solving them again. `solutions` may be result.solutions itself.
void study_solved(const irreducible_factorisation& p, const real_solutions& solutions, comparison relation,
                  sign_study& result);

} // namespace scomponi
