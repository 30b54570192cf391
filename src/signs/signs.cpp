#include "signs/signs.hpp"

#include <compare>
#include <new>
#include <optional>
#include <type_traits>

#include "roots/factor_order.hpp"

namespace scomponi {

namespace {

std::int32_t exponent_in(const irreducible_factorisation& f, const polynomial& p) {
    for (std::size_t i = 0; i < f.count; ++i) {
        if (same_polynomial(f.factors[i].factor, p)) {
            return f.factors[i].multiplicity;
        }
    }
    return 0;
}

bool add_distinct(irreducible_factorisation& all, const irreducible_factorisation& f, std::int32_t& degree) {
    for (std::size_t i = 0; i < f.count; ++i) {
        if (exponent_in(all, f.factors[i].factor) > 0) {
            continue;
        }
        degree += f.factors[i].factor.degree;
        if (degree > max_degree || all.count == all.factors.size()) {
            return false;
        }
        all.factors[all.count++] = {f.factors[i].factor, 1};
    }
    return true;
}

bool wanted(comparison relation, char sign) {
    switch (relation) {
    case comparison::equal:
        return false;
    case comparison::less:
    case comparison::less_equal:
        return sign == '-';
    case comparison::greater:
    case comparison::greater_equal:
        return sign == '+';
    }
    return false;
}

bool with_zeros(comparison relation) {
    return relation == comparison::equal || relation == comparison::less_equal || relation == comparison::greater_equal;
}

// The row of a factor over the k points: the factor's own zeros to the right of each interval
// give its sign there.
void fill_row(sign_row& row, std::size_t factor, const real_solutions& s, std::size_t k) {
    std::size_t right = 0;
    for (std::size_t i = 0; i < k; ++i) {
        right += s.solutions[i].factor == factor ? 1 : 0;
    }
    for (std::size_t j = 0; j <= k; ++j) {
        const bool negative = right % 2 == 1 && row.exponent % 2 == 1;
        row.signs[2 * j] = negative ? '-' : '+';
        if (j < k) {
            const bool vanishes = s.solutions[j].factor == factor;
            row.signs[2 * j + 1] = vanishes ? '0' : ' ';
            right -= vanishes ? 1 : 0;
        }
    }
}

// ---- Two tables of solutions made one: the zeros of N's factors and those of D's others,
// each table ordered by the roots layer, merged by exact comparisons.

// Where a zero is known to be: the rational point p/q (q > 0), or the open interval
// (n / 2^e, (n + 1) / 2^e) holding it alone among its factor's zeros, with the sign of the
// factor at its lower end; a negative e stands for the factor 2^-e.
struct located_zero {
    bool exact = false;
    big_integer p, q;
    big_integer n;
    std::int32_t e = 0;
    std::int32_t sign_below = 0;
    const polynomial* f = nullptr;
};

located_zero located(const real_solution& s, const polynomial& f) {
    located_zero z;
    z.f = &f;
    if (s.form == solution_form::rational) {
        z.exact = true;
        z.p = big_integer(s.exact.numerator);
        z.q = big_integer(s.exact.denominator);
        return z;
    }
    z.n = big_integer(s.interval.numerator);
    z.e = s.interval.exponent;
    z.sign_below = s.sign_below;
    return z;
}

// m / 2^e as the fraction u / v.
void dyadic(const big_integer& m, std::int32_t e, big_integer& u, big_integer& v) {
    u = e >= 0 ? m : shifted_left(m, -e);
    v = e >= 0 ? power_of_two<big_integer_limbs>(e) : big_integer(1);
}

// a/b compared with c/d (b, d > 0).
std::strong_ordering compare_fractions(const big_integer& a, const big_integer& b, const big_integer& c,
                                       const big_integer& d) {
    return a * d <=> c * b;
}

// The zero's interval halved, on the side that holds it; false past the capacity.
bool narrow(located_zero& z) {
    big_integer u, v;
    dyadic(z.n + z.n + big_integer(1), z.e + 1, u, v);
    const std::optional<int> s = sign_at(*z.f, u, v);
    if (!s || *s == 0) {
        return false;
    }
    z.n = z.n + z.n + big_integer(*s == z.sign_below ? 1 : 0);
    z.e += 1;
    return true;
}

// The ends of the interval of a zero, lo/lov and hi/hiv: the zero itself when it is exact.
void bounds(const located_zero& z, big_integer& lo, big_integer& lov, big_integer& hi, big_integer& hiv) {
    if (z.exact) {
        lo = hi = z.p;
        lov = hiv = z.q;
    } else {
        dyadic(z.n, z.e, lo, lov);
        dyadic(z.n + big_integer(1), z.e, hi, hiv);
    }
}

// Whether zero a is below zero b (they are never equal: their factors are distinct and
// irreducible); nullopt when it cannot be told within the capacity.
std::optional<bool> below(located_zero a, located_zero b) {
    for (int step = 0; step < 4000; ++step) {
        big_integer alo, alov, ahi, ahiv, blo, blov, bhi, bhiv;
        bounds(a, alo, alov, ahi, ahiv);
        bounds(b, blo, blov, bhi, bhiv);
        if (alo.overflowed() || ahi.overflowed() || blo.overflowed() || bhi.overflowed()) {
            return std::nullopt;
        }
        if (a.exact && b.exact) {
            return compare_fractions(a.p, a.q, b.p, b.q) < 0;
        }
        if (compare_fractions(ahi, ahiv, blo, blov) <= 0) {
            return true;
        }
        if (compare_fractions(bhi, bhiv, alo, alov) <= 0) {
            return false;
        }
        // A rational point inside the other's interval: the sign of the other's factor there.
        if (a.exact || b.exact) {
            const located_zero& r = a.exact ? a : b;
            const located_zero& z = a.exact ? b : a;
            const std::optional<int> s = sign_at(*z.f, r.p, r.q);
            if (!s || *s == 0) {
                return std::nullopt;
            }
            const bool r_below = *s == z.sign_below;
            return a.exact ? r_below : !r_below;
        }
        if (!narrow(a) || !narrow(b)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The solutions of `top` then those of `bottom` in one table, in increasing order, their
// factors in one factorisation `all` (top's first). False when they do not fit or cannot be
// ordered.
bool merge_solutions(const irreducible_factorisation& top, const real_solutions& a,
                     const irreducible_factorisation& bottom, const real_solutions& b, irreducible_factorisation& all,
                     real_solutions& merged) {
    if (a.factor_count + b.factor_count > merged.factors.size() ||
        a.solution_count + b.solution_count > merged.solutions.size() ||
        top.count + bottom.count > all.factors.size()) {
        return false;
    }
    all = irreducible_factorisation{};
    for (std::size_t i = 0; i < top.count; ++i) {
        all.factors[all.count++] = top.factors[i];
    }
    for (std::size_t i = 0; i < bottom.count; ++i) {
        all.factors[all.count++] = bottom.factors[i];
    }
    merged = real_solutions{};
    merged.capacity_bits = a.capacity_bits > b.capacity_bits ? a.capacity_bits : b.capacity_bits;
    for (std::size_t i = 0; i < a.factor_count; ++i) {
        merged.factors[merged.factor_count] = a.factors[i];
        merged.factors[merged.factor_count++].solution_count = 0;
    }
    for (std::size_t i = 0; i < b.factor_count; ++i) {
        merged.factors[merged.factor_count] = b.factors[i];
        merged.factors[merged.factor_count].factor += top.count;
        merged.factors[merged.factor_count++].solution_count = 0;
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.solution_count || j < b.solution_count) {
        bool take_a = j == b.solution_count;
        if (i < a.solution_count && j < b.solution_count) {
            const real_solution& x = a.solutions[i];
            const real_solution& y = b.solutions[j];
            const std::optional<bool> first = below(located(x, top.factors[a.factors[x.factor].factor].factor),
                                                    located(y, bottom.factors[b.factors[y.factor].factor].factor));
            if (!first) {
                return false;
            }
            take_a = *first;
        }
        real_solution s = take_a ? a.solutions[i++] : b.solutions[j++];
        if (!take_a) {
            s.factor += a.factor_count;
        }
        factor_entry& entry = merged.factors[s.factor];
        entry.solutions[entry.solution_count++] = static_cast<std::uint8_t>(merged.solution_count);
        merged.solutions[merged.solution_count++] = s;
    }
    return true;
}

// The rows, the product and the solution of a study whose distinct factors and real solutions
// are found.
void finish_study(const irreducible_factorisation& numerator, bool zero, const irreducible_factorisation& denominator,
                  comparison relation, sign_study& result) {
    const real_solutions& s = result.solutions;
    const std::size_t k = s.solution_count;
    result.point_count = k;
    for (std::size_t f = 0; f < result.factors.count; ++f) {
        const polynomial& p = result.factors.factors[f].factor;
        result.in_numerator[f] = zero ? 0 : exponent_in(numerator, p);
        result.in_denominator[f] = exponent_in(denominator, p);
    }
    for (std::size_t i = 0; i < k; ++i) {
        const std::size_t f = s.solutions[i].factor;
        result.zero_of_numerator[i] = result.in_numerator[f] > 0;
        result.zero_of_denominator[i] = result.in_denominator[f] > 0;
    }
    // The rows.
    result.row_count = 0;
    auto constant_row = [&](std::int64_t c, bool in_denominator) {
        sign_row& row = result.rows[result.row_count++];
        row = sign_row{};
        row.factor.degree = 0;
        row.factor.coefficients[0] = c;
        row.denominator = in_denominator;
        for (std::size_t j = 0; j <= k; ++j) {
            row.signs[2 * j] = '-';
            if (j < k) {
                row.signs[2 * j + 1] = ' ';
            }
        }
    };
    if (!zero && numerator.content < 0) {
        constant_row(numerator.content, false);
    }
    for (const bool in_denominator : {false, true}) {
        if (in_denominator && denominator.content < 0) {
            constant_row(denominator.content, true);
        }
        for (std::size_t f = 0; f < result.factors.count; ++f) {
            const std::int32_t e = in_denominator ? result.in_denominator[f] : result.in_numerator[f];
            if (e == 0) {
                continue;
            }
            sign_row& row = result.rows[result.row_count++];
            row = sign_row{};
            row.factor = result.factors.factors[f].factor;
            row.exponent = e;
            row.denominator = in_denominator;
            fill_row(row, f, s, k);
        }
    }
    // The whole fraction.
    for (std::size_t j = 0; j <= k; ++j) {
        bool negative = false;
        for (std::size_t r = 0; r < result.row_count; ++r) {
            negative = negative != (result.rows[r].signs[2 * j] == '-');
        }
        result.product[2 * j] = zero ? '0' : negative ? '-' : '+'; // N identically 0: the fraction too
        if (j < k) {
            result.product[2 * j + 1] = result.zero_of_denominator[j] ? 'n' : '0';
        }
    }
    // The solution: the pieces (interval, point, interval, ...) that satisfy the relation,
    // joined into maximal runs.
    auto included = [&](std::size_t piece) {
        if (zero) {
            return piece % 2 == 0 ? with_zeros(relation)
                                  : with_zeros(relation) && !result.zero_of_denominator[piece / 2];
        }
        if (piece % 2 == 0) {
            return wanted(relation, result.product[piece]);
        }
        return result.product[piece] == '0' && with_zeros(relation);
    };
    result.interval_count = 0;
    const std::size_t pieces = 2 * k + 1;
    for (std::size_t piece = 0; piece < pieces;) {
        if (!included(piece)) {
            ++piece;
            continue;
        }
        std::size_t last = piece;
        while (last + 1 < pieces && included(last + 1)) {
            ++last;
        }
        set_interval& in = result.intervals[result.interval_count++];
        in = set_interval{};
        if (piece % 2 == 0) {
            in.from_infinite = piece == 0;
            in.from = piece == 0 ? 0 : piece / 2 - 1;
            in.from_included = false;
        } else {
            in.from_infinite = false;
            in.from = piece / 2;
            in.from_included = true;
        }
        if (last % 2 == 0) {
            in.to_infinite = last == pieces - 1;
            in.to = last / 2;
            in.to_included = false;
        } else {
            in.to_infinite = false;
            in.to = last / 2;
            in.to_included = true;
        }
        piece = last + 1;
    }
}

} // namespace

void study_signs(const irreducible_factorisation& numerator, bool zero, const irreducible_factorisation& denominator,
                 comparison relation, sign_study& result, real_roots_room* room) {
    result.status = study_status::done;
    result.relation = relation;
    result.numerator_zero = zero;
    result.factors = irreducible_factorisation{};
    std::int32_t degree = 0;
    if ((zero || add_distinct(result.factors, numerator, degree)) &&
        add_distinct(result.factors, denominator, degree)) {
        solve_in_order(result.factors, result.solutions, room);
        if (result.solutions.status != solving::done) {
            result.status = study_status::too_large;
            return;
        }
    } else {
        // Together past degree 19: N's factors and D's others solved apart, then merged.
        irreducible_factorisation top;
        irreducible_factorisation bottom;
        std::int32_t top_degree = 0;
        add_distinct(top, numerator, top_degree);
        for (std::size_t i = 0; i < denominator.count; ++i) {
            if (exponent_in(top, denominator.factors[i].factor) == 0) {
                bottom.factors[bottom.count++] = {denominator.factors[i].factor, 1};
            }
        }
        static_assert(std::is_trivially_destructible_v<real_solutions>); // made, never destroyed
        real_solutions& a = *::new (result.apart.data()) real_solutions;
        real_solutions& b = *::new (result.apart.data() + sizeof(real_solutions)) real_solutions;
        solve_in_order(top, a, room);
        solve_in_order(bottom, b, room);
        if (a.status != solving::done || b.status != solving::done) {
            result.status = study_status::too_large;
            return;
        }
        if (!merge_solutions(top, a, bottom, b, result.factors, result.solutions)) {
            result.status = study_status::too_many;
            return;
        }
    }
    finish_study(numerator, zero, denominator, relation, result);
}

void study_solved(const irreducible_factorisation& p, const real_solutions& solutions, comparison relation,
                  sign_study& result) {
    result.status = study_status::done;
    result.relation = relation;
    result.numerator_zero = false;
    result.factors = irreducible_factorisation{};
    std::int32_t degree = 0;
    add_distinct(result.factors, p, degree);
    if (&solutions != &result.solutions) { // the solutions may be the study's own already
        result.solutions = solutions;
    }
    const irreducible_factorisation none;
    finish_study(p, false, none, relation, result);
}

} // namespace scomponi
