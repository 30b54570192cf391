// The real solutions of a polynomial equation from its complete factorisation, factor by
// factor, as an exercise book lists them by the zero-product rule: the zero p/q of qx - p;
// the two zeros (-b +- k sqrt(r)) / 2a of a quadratic, simplified, or none; and for a factor
// of degree 3 or more every real zero, each certainly there and none missed, to 6
// significant digits, or to as many as tell it from every other zero. Then all of them in
// increasing order, each with its multiplicity, and each with the double nearest to it.
//
// The zeros of a factor of degree 2 or more are isolated exactly: Descartes' rule of signs
// with the bisection of Vincent, Collins and Akritas, on big integers (and steps into a
// cluster of two zeros where the bisection keeps finding both in one half), gives each real
// zero an interval with dyadic ends that holds it alone; exact signs of the factor at rational
// points then settle its digits and its place among the zeros of the other factors.
//
// Why the capacity of a big_integer always suffices for the factors of a typed polynomial P
// (degree n <= 19, coefficients below 2^31 in magnitude):
// - every factor f has M(f) <= M(P) <= ||P||_2 < sqrt(20) 2^31 < 2^33.2 (M the Mahler
//   measure; Landau's inequality), and coefficients below 2^49;
// - the zeros lie in (-2^B, 2^B) with B <= 51, the bound computed below (Fujiwara's, from
//   the bit lengths of the coefficients);
// - two distinct complex zeros of the square-free part Q of P (a zero of one factor against
//   one of another, or of the same) are more than sqrt(3) n^-(n+2)/2 M(Q)^-(n-1) >= 2^-641
//   apart (Mahler's bound, M(Q) <= M(P));
// - a bisection interval of width w whose sign variations are 2 or more has two zeros in
//   its two-circle region (the two-circle theorem: one zero there gives 1, none in the
//   circle on the interval gives 0), so w >= 2^-641 / sqrt(3): no interval is split past
//   depth k = B + 643 <= 694;
// - the polynomial of an interval of depth k, 2^(kn) g((x + a) / 2^k) with g(x) = f(2^B x),
//   has coefficients below 2^(19k) ||g||_1 < 2^(19k + 1023), and its Descartes transform
//   (x + 1)^n P(1/(x + 1)) at most 2^24 times more: below 2^14233 at k = 694. The values of
//   f at the ends of the intervals, made integers, are smaller still; those at the decimal
//   points that fix the digits (denominators below 2^72, |x| < 2^51) below 2^2400.
// - the numerator of a zero's interval stays below 2^720: the bisection leaves it at most 2^k
//   with k <= 694 (the interval of f is that of g moved by 2^B); the narrowing that orders
//   the zeros stops once the width is below 2^-641, so past no exponent 643 (|x| < 2^51);
//   that for the 6 digits once the width is below 10^-6 of the zero, which is more than
//   2^-50, so past no exponent 91 (in steps of 16). A small_big_integer holds it.
// - a quadratic factor with real zeros r1, r2 has the discriminant a^2 (r1 - r2)^2 <=
//   4 M(f)^2 < 2^68.4, which square_part.hpp splits (past 2^64 by the quadratic sieve).
// So `too_large` is only for polynomials past that contract, such as factors handed in
// directly with coefficients near 2^63 (or a quadratic whose discriminant, of 2^81 or more,
// square_part.hpp cannot split).
//
// The work is done first in small_big_integers (1024 bits), and again in big_integers only
// when a value passes that capacity, which every step checks: for a cluster of zeros such as
// that of x^19 - 2(32767x - 1)^2, whose bisection needs coefficients of some 3000 bits. Both
// give the same solutions. The small work takes about 25 KB of stack (a table of 20 values is
// 2.9 KB), the full one its tables in a room of its own (41 KB a table) and some 70 KB of
// stack, and a fresh page costs a page fault on its first touch: about 2 us each on a virtual
// machine, more than the work itself for most factors in a fresh process.
//
// The double of a zero, and its digits past the 6 that order it, are settled on a copy of its
// interval, narrowed as far as they need: the interval given is the one that isolates the zero,
// orders it among the others and gives its 6 digits. The guesses that speed the work up are
// made with the basic operations on doubles alone (no pow, no log10), which are correctly
// rounded on every platform, and each is checked by exact signs: the same bytes everywhere.
//
// Most exact steps are first tried in doubles, with a rigorous bound on their error: a sign of
// the factor at a rational point (by the compensated Horner scheme), a Descartes bound (by the
// Taylor shift in doubles beside the magnitudes' sums), the order of two rationals, where a
// midpoint or a digits' cell lies against an interval or a double. Each answer in doubles is
// given only when the bound makes it certain and when none of the exact values it replaces
// could pass the capacity, so that the work takes the steps it would take without it, in the
// same order, to the same results (the same intervals too); elsewhere the exact step is done.
//
// The cost, measured on one core (bench/bench.cpp, fast_solve_real): 3 T_19(x) + 1, with 19
// real zeros, 0.11 ms (its midpoints' signs past the small capacity, their denominators raised
// to the 19th power); Swinnerton-Dyer's polynomial of degree 16, 0.023 ms; x^19 - 2(32767x - 1)^2,
// whose two zeros 2^-157 apart are reached by steps of growing width into their cluster
// rather than 160 bisections, 0.6 ms at both capacities; a quadratic whose discriminant
// is 2^64 or more needs it factored, up to 0.3 ms for a product of two 34-bit primes
// (bench/bench.cpp, fast_split_square).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <type_traits>

#include "core/big_integer.hpp"
#include "core/numbers.hpp"
#include "core/run_state.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "roots/radicals.hpp"

namespace scomponi {

// The open interval (numerator / 2^exponent, (numerator + 1) / 2^exponent); a negative
// exponent stands for the factor 2^-exponent. The numerator is below 2^720 (see above), so a
// small_big_integer holds it.
struct dyadic_interval {
    small_big_integer numerator;
    std::int32_t exponent = 0;
};

// A decimal value to `count` significant digits, correctly rounded: significand *
// 10^exponent, with 10^(count - 1) <= |significand| < 10^count (to 6 digits, 1.25992 is
// 125992 and -5; -0.0123457 is -123457 and -7). Two zeros of a typed polynomial are never
// closer than 2^-641 (see above), so no count passes 215 and a small_big_integer holds the
// significand.
struct significant_digits {
    small_big_integer significand;
    std::int32_t exponent = 0;
    std::int32_t count = 6;
};

enum class solution_form : std::uint8_t {
    rational,     // the zero of a factor of degree 1: `exact`
    surd,         // one of the two zeros of an irreducible quadratic: its `surd` with `sign`
    approximated, // a zero of a factor of degree 3 or more: known to `digits`
    // A zero of a factor of degree 3 or more that the exercise book writes exactly (set by
    // solve_in_order, roots/factor_order.hpp), still with `digits` and `interval`:
    radical, // of a binomial a x^n + c: `sign` `root` (sign * outside * ⁿ√radicand / denominator)
    nested,  // of a trinomial a x^2n + b x^n + c through t = x^n: `sign` ⁿ√t, t in `nested`
};

// The zeros of an irreducible quadratic a x^2 + b x + c with a positive discriminant (never a
// square): (minus_b +- outside * sqrt(radicand)) / denominator, radicand square-free and
// greater than 1, reduced by the gcd of minus_b, outside and denominator (2a at first), as
// an exercise book writes them: 1 +- sqrt(2) has denominator 1, (1 +- sqrt(5)) / 2
// denominator 2. minus_b may be 0; outside and denominator are positive.
struct surd_zeros {
    std::int64_t minus_b = 0;
    std::int64_t outside = 1;
    int128 radicand = 0;
    std::int64_t denominator = 1;
};

// ⁿ√t for t = (minus_b + t_sign outside √radicand) / denominator, one of the two zeros of the
// trinomial's equation in t, or its opposite: for an odd n and a negative zero the solution is
// -ⁿ√(-t), and t here is -t, positive.
struct nested_root {
    std::int32_t index = 2;
    surd_zeros t{};
    std::int32_t t_sign = 1;
};

// N places for a T, each made by the code that fills it (a T{} or a copy written there): none
// is written before, so that a fresh table touches the pages of the entries in use and no
// others (each fresh page costs a page fault). The places past the count that goes with the
// table are not made and are not read; nor copied: a table of a T that is not trivially
// copyable is copied by its owner, entry by entry up to its count.
template <typename T, std::size_t N> class unmade_table {
public:
    unmade_table() {} // no entry made
    T& operator[](std::size_t i) { return slots_[i].made; }
    const T& operator[](std::size_t i) const { return slots_[i].made; }
    static constexpr std::size_t size() { return N; }

private:
    static_assert(std::is_trivially_destructible_v<T>);
    union slot {
        slot() {} // the entry is not made here
        T made;
    };
    std::array<slot, N> slots_;
};

// One real solution.
struct real_solution {
    solution_form form = solution_form::rational;
    std::size_t factor = 0;        // its factor's entry in real_solutions::factors
    std::int32_t multiplicity = 0; // its factor's
    fraction exact{};              // rational: reduced, with a positive denominator
    std::int32_t sign = 0; // surd: -1 for the lesser zero (minus), +1 for the greater; radical, nested: the root's
    nth_root root{};       // radical
    nested_root nested{};  // nested
    // surd: the value to 6 digits; approximated (and radical, nested): to 6 digits, or to as
    // many as it takes for no other solution (of any factor, of any form) to lie where the
    // value rounds to the same digits, so that the text of two distinct solutions never reads
    // alike.
    significant_digits digits{};
    // The double nearest to the solution: for a rational zero the quotient of its terms
    // (both below 2^53, so correctly rounded); otherwise from its interval, narrowed until
    // the exact signs of the factor put the zero between the midpoints to the double's
    // neighbours (only basic operations on doubles, so the same on every platform).
    double value = 0;
    bool value_found = false; // surd and approximated: whether `value` is already that double
    // surd and approximated: an interval that holds this zero and no other real zero of any
    // factor (the intervals of the table are disjoint, in its order); 0 for a rational zero.
    dyadic_interval interval;
    std::int32_t sign_below = 0; // surd and approximated: the sign of the factor at the interval's lower end
    // The guess of Newton's method from the middle of the doubles newton_low and newton_high
    // (a function of those two alone), kept for the steps that ask for it again.
    bool newton_known = false;
    double newton_low = 0;
    double newton_high = 0;
    double newton_value = 0;
    // The same for the guess of the bisection on the doubles within the interval.
    bool bisection_known = false;
    double bisection_low = 0;
    double bisection_high = 0;
    double bisection_value = 0;
};

enum class factor_solutions : std::uint8_t {
    rational, // degree 1: one solution
    surd,     // degree 2, positive discriminant: two solutions
    none,     // degree 2, negative discriminant: no real solution
    isolated, // degree 3 or more: as many solutions as the factor has real zeros, maybe none
};

struct factor_entry {
    std::size_t factor = 0; // the entry in the factorisation
    factor_solutions kind = factor_solutions::rational;
    int128 discriminant = 0; // degree 2
    surd_zeros surd{};       // degree 2 with a positive discriminant
    // Its solutions' entries in real_solutions::solutions, in increasing order.
    std::array<std::uint8_t, max_degree> solutions{};
    std::size_t solution_count = 0;
};

enum class solving : std::uint8_t {
    done,
    too_large,  // a value passed the capacity of big_integer (not for a typed polynomial's factors)
    needs_room, // a value passed small_big_integer's capacity, and no room was given for the work past it
};

struct real_solutions {
    solving status = solving::done;
    // The capacity of the big integers the work was done in: small_big_integer's, or
    // big_integer's when a value passed that (the solutions are the same either way).
    std::int32_t capacity_bits = small_big_integer::capacity_bits;
    // The counts first, with the first entries: a fresh table touches the pages of the
    // entries in use.
    std::size_t factor_count = 0;
    std::size_t solution_count = 0;
    // Every distinct real solution, in increasing order: the first `solution_count` made.
    unmade_table<real_solution, max_degree> solutions;
    // One entry per factor of the factorisation, in its order: the first `factor_count` made.
    unmade_table<factor_entry, max_degree> factors;

    real_solutions() = default;
    // A copy makes the entries in use, and only those.
    real_solutions(const real_solutions& other) { *this = other; }
    real_solutions& operator=(const real_solutions& other) {
        if (this == &other) {
            return *this;
        }
        status = other.status;
        capacity_bits = other.capacity_bits;
        factor_count = other.factor_count;
        solution_count = other.solution_count;
        for (std::size_t i = 0; i < factor_count; ++i) {
            ::new (static_cast<void*>(&factors[i])) factor_entry(other.factors[i]);
        }
        for (std::size_t i = 0; i < solution_count; ++i) {
            ::new (static_cast<void*>(&solutions[i])) real_solution(other.solutions[i]);
        }
        return *this;
    }
};

// Room for the work at big_integer's capacity, which a value past small_big_integer's needs:
// its tables, about 230 KB, too large for the stack, which the caller keeps elsewhere (the
// dialogue allocates it once, only for a run that needs it). Nothing in it is made, and none
// of its pages is touched, until that work is done.
struct real_roots_room {
    alignas(big_integer) std::array<std::byte, 6 * (max_degree + 1) * sizeof(big_integer)> bytes;
};

// The real solutions of the factorisation's polynomial (its factors primitive and
// irreducible, with positive leading coefficients and coefficients below 2^49, of degree 19
// at most together), in `result`: with small big integers, whose tables take some 20 KB of
// stack, and, when a value passes their capacity, again at the full capacity in `room`
// (without one, the status is then needs_room). Both give the same solutions. The entries
// past the counts are left as they were; on a status other than `done` the tables are
// unspecified.
void solve_real(const irreducible_factorisation& factorisation, real_solutions& result,
                real_roots_room* room = nullptr);

// The sign of p at the rational u / v (v > 0), exactly: -1, 0 or 1; nullopt when
// v^degree p(u / v) passes the capacity of big_integer.
// (Where the value fits, by the certified filter in doubles first, which gives the exact sign
// or none.)
std::optional<int> sign_at(const polynomial& p, const big_integer& u, const big_integer& v);

// The same by the exact evaluation alone, the reference of the filter.
std::optional<int> exact_sign_at(const polynomial& p, const big_integer& u, const big_integer& v);

// The sign of p at u / v (v > 0) by the filter alone: the value in doubles with a rigorous
// bound on its error, the sign when the value lies past that bound; nullopt when it does not
// (always at a zero of p) or a value leaves the range where the bound holds.
std::optional<int> certain_sign_at(const polynomial& p, const big_integer& u, const big_integer& v);

// Descartes' bound for the zeros in (0, 1) of p (its coefficients from the lowest power up), or
// with `right` of p(x + 1), as the isolation takes it: from doubles with a certified bound on
// their error, nullopt where a sign is uncertain or a value might pass the capacity; and
// exactly, the reference, -1 when a value passes the capacity.
std::optional<int> descartes_bound_in_doubles(const std::array<small_big_integer, max_degree + 1>& p, int n,
                                              bool right);
int exact_descartes_bound(const std::array<small_big_integer, max_degree + 1>& p, int n, bool right);

} // namespace scomponi
