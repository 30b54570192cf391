#include "signs/signs.hpp"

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

} // namespace

void study_signs(const irreducible_factorisation& numerator, bool zero, const irreducible_factorisation& denominator,
                 comparison relation, sign_study& result) {
    result.status = study_status::done;
    result.relation = relation;
    result.numerator_zero = zero;
    result.factors = irreducible_factorisation{};
    std::int32_t degree = 0;
    if (!(zero ? true : add_distinct(result.factors, numerator, degree)) ||
        !add_distinct(result.factors, denominator, degree)) {
        result.status = study_status::too_many;
        return;
    }
    result.solutions = solve_in_order(result.factors);
    if (result.solutions.status != solving::done) {
        result.status = study_status::too_large;
        return;
    }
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

} // namespace scomponi
