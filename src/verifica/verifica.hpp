// A teacher's test sheet (--verifica) as data: the exercises of each version, made from the
// shapes of the textbook's methods with numbers a student can handle, each one checked by
// the textbook's own plan (methods/plan.hpp) and the real solutions (roots/real_roots.hpp).
// Nothing here writes: the sheet's writers take this data.
//
// The sheet: V versions (fila A, B, ...) of N exercises. Exercise i has one shape in every
// version (the same steps, in the same order, the same degree and number of terms, the same
// kinds of factors and solutions) and other numbers; no polynomial comes twice in the sheet;
// every coefficient is within 200 in magnitude, every solution has a denominator of 6 at most
// (a fraction's, a surd's, a rationalised radical's), every solution is exact (a fraction, a
// square root, an n-th root such as the cube root of 2, a nested root such as
// sqrt(2 + sqrt(3))), the degree is 5 at most (6 for the binomials and trinomials in x^3, such
// as x^6 - 1, x^6 - 2 and x^6 - 4x^3 + 1, the equazioni binomie and trinomie); no two factors
// of an exercise share a zero, unless its shape is a power (the square and the cube of a
// binomial, the square of a trinomial, x^2 gathered by the raccoglimento totale).
//
// The numbers come from a generator of its own (splitmix64, unsigned arithmetic only), so one
// seed gives the same sheet on every platform. The seed is given by the caller: drawing one
// is the platform's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/run_state.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "methods/methods.hpp"
#include "methods/plan.hpp"
#include "roots/real_roots.hpp"
#include "signs/signs.hpp"

namespace scomponi {

// splitmix64: a 64-bit state, each output a mix of the next multiple of the golden ratio.
struct random_stream {
    std::uint64_t state = 0;
};
std::uint64_t next_random(random_stream& stream);
// A value from low to high, both included (high - low below 2^32).
std::int64_t random_between(random_stream& stream, std::int64_t low, std::int64_t high);

constexpr std::size_t most_exercises = 40;
constexpr std::size_t most_versions = 6;
constexpr std::int64_t largest_exercise_coefficient = 200;
constexpr std::int64_t largest_solution_denominator = 6;
constexpr std::int32_t largest_exercise_degree = 5;
constexpr std::int32_t largest_binomial_degree = 6; // binomials and trinomials in x^3 (binomie, trinomie)

// A set of methods, one bit each: the bit of m is 1 << m.
using method_set = std::uint32_t;
constexpr method_set method_bit(method m) {
    return method_set{1} << static_cast<unsigned>(m);
}

// The methods by the names of the textbook (those of --explain): "trinomio di secondo grado"
// is both the trinomial split by its discriminant and the note on one that does not split.
struct method_name_entry {
    std::string_view name;
    method_set methods;
};
constexpr std::array<method_name_entry, 18> exercise_method_names = {{
    {"raccoglimento totale", method_bit(method::common_factor)},
    {"differenza di quadrati", method_bit(method::difference_of_squares)},
    {"somma di quadrati", method_bit(method::sum_of_squares)},
    {"somma di cubi", method_bit(method::sum_of_cubes)},
    {"differenza di cubi", method_bit(method::difference_of_cubes)},
    {"quadrato di binomio", method_bit(method::square_of_binomial)},
    {"quadrato di trinomio", method_bit(method::square_of_trinomial)},
    {"trinomio notevole", method_bit(method::sum_product_trinomial)},
    {"equazione pura", method_bit(method::pure_equation)},
    {"trinomio di secondo grado", method_bit(method::quadratic_trinomial) | method_bit(method::irreducible_quadratic)},
    {"cubo di binomio", method_bit(method::cube_of_binomial)},
    {"raccoglimento parziale", method_bit(method::grouping)},
    {"regola di Ruffini", method_bit(method::ruffini)},
    {"completamento del quadrato", method_bit(method::completing_square)},
    {"equazione binomia", method_bit(method::binomial_equation)},
    {"equazione biquadratica", method_bit(method::biquadratic_equation)},
    {"equazione trinomia", method_bit(method::trinomial_equation)},
    {"fattorizzazione completa", method_bit(method::complete)},
}};

// The set named so, 0 for a name that is none of them.
method_set method_set_named(std::string_view name);

// What a sheet is made of. `methods` 0 is the textbook's mix (every method but the
// fattorizzazione completa, whose exercises need the factoriser, the completamento del
// quadrato, an artifice, and the somma di quadrati on its own, which comes within other
// shapes); otherwise every exercise uses at least one of them.
struct sheet_request {
    std::uint64_t seed = 0;
    std::size_t exercise_count = 8; // 1 to most_exercises
    std::size_t version_count = 2;  // 1 to most_versions
    method_set methods = 0;
};

// The steps of an exercise's solution, by method, in order.
constexpr std::size_t most_exercise_steps = 8;

struct sheet_exercise {
    polynomial equation;
    std::array<method, most_exercise_steps> steps{};
    std::size_t step_count = 0;
    // The entry of its shape in the table of shapes, the same in every version.
    std::uint16_t shape = 0;
};

enum class sheet_status : std::uint8_t {
    done,
    too_few, // the methods asked for have fewer different exercises than the sheet needs
};

struct sheet {
    sheet_status status = sheet_status::done;
    std::uint64_t seed = 0;
    std::size_t exercise_count = 0;
    std::size_t version_count = 0;
    std::array<std::array<sheet_exercise, most_exercises>, most_versions> versions{}; // [version][exercise]
};

// The plan's solution and the real solutions of one exercise: about 300 KB, held where the
// caller keeps its large tables.
struct exercise_solution {
    explanation plan;
    real_solutions solutions;
    bool solved = false;    // complete, and its real solutions found
    sign_study set;         // its solution set, as --json writes it, when asked for
    bool set_found = false; // solved, the set asked for, and its study done
};

// Solves p as the program does (--explain): `solution` gets the plan and the real solutions,
// and with `with_set` also the solution set, as --json gives it.
void solve_exercise(const polynomial& p, const polynomial_factoriser& factoriser, exercise_solution& solution,
                    bool with_set = false);

// The sheet of `request` (its counts within bounds); `work` is the room of the checks.
// `factoriser` is the one the plan calls, needed only by the fattorizzazione completa.
void make_sheet(const sheet_request& request, const polynomial_factoriser& factoriser, exercise_solution& work,
                sheet& result);

// The methods of an exercise's steps, by their names, in the order they first come (the
// "metodi" of the sheet): the entries of exercise_method_names, as indices.
struct exercise_method_list {
    std::array<std::uint8_t, most_exercise_steps> names{};
    std::size_t count = 0;
};
exercise_method_list methods_of(const sheet_exercise& exercise);

// The letter of version v: 'A', 'B', ...
inline char version_letter(std::size_t v) {
    return static_cast<char>('A' + v);
}

} // namespace scomponi
