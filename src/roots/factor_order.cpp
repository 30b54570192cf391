#include "roots/factor_order.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <optional>

namespace scomponi {

namespace {

bool by_coefficients(const polynomial& a, const polynomial& b) {
    if (a.degree != b.degree) {
        return a.degree < b.degree;
    }
    return std::lexicographical_compare(a.coefficients.begin(), a.coefficients.begin() + a.degree + 1,
                                        b.coefficients.begin(), b.coefficients.begin() + b.degree + 1);
}

// The exact roots of a binomial factor a x^n + c (n >= 3): x^n = -c/a.
void write_binomial_roots(const polynomial& f, const factor_entry& entry, real_solutions& solutions) {
    std::int64_t g = std::gcd(f.leading(), f.constant());
    g = f.leading() < 0 ? -g : g;
    const std::optional<nth_root> root = nth_root_of(-f.constant() / g, f.leading() / g, f.degree);
    if (!root || root->count != static_cast<std::int32_t>(entry.solution_count)) {
        return;
    }
    for (std::size_t k = 0; k < entry.solution_count; ++k) {
        real_solution& s = solutions.solutions[entry.solutions[k]];
        s.form = solution_form::radical;
        s.root = *root;
        s.sign = root->count == 2 ? (k == 0 ? -1 : 1) : root->sign;
    }
}

// The exact roots of a trinomial factor a x^2n + b x^n + c (n >= 2) whose t = x^n is
// irrational: ±ⁿ√t for an even n and each t > 0, ⁿ√t for an odd n and each t.
void write_nested_roots(const polynomial& f, const factor_entry& entry, real_solutions& solutions) {
    const std::int32_t n = f.degree / 2;
    if (f.degree % 2 != 0 || n < 2) {
        return;
    }
    for (std::int32_t i = 1; i < f.degree; ++i) {
        if (i != n && f.coefficients[static_cast<std::size_t>(i)] != 0) {
            return;
        }
    }
    const std::optional<quadratic_surd> t =
        surd_zeros_of(f.leading(), f.coefficients[static_cast<std::size_t>(n)], f.constant());
    if (!t) {
        return;
    }
    // The zeros in increasing order, as (t_sign, sign): t1 < t2.
    std::array<std::array<std::int32_t, 2>, 4> order{};
    std::size_t count = 0;
    const int t1 = sign_of_surd(t->minus_b, -1, t->outside, t->radicand);
    const int t2 = sign_of_surd(t->minus_b, 1, t->outside, t->radicand);
    if (n % 2 != 0) {
        order[count++] = {-1, 1};
        order[count++] = {1, 1};
    } else {
        // -ⁿ√t2 < -ⁿ√t1 < ⁿ√t1 < ⁿ√t2 for those t that are positive.
        if (t2 > 0) {
            order[count++] = {1, -1};
        }
        if (t1 > 0) {
            order[count++] = {-1, -1};
            order[count++] = {-1, 1};
        }
        if (t2 > 0) {
            order[count++] = {1, 1};
        }
    }
    if (count != entry.solution_count) {
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        real_solution& s = solutions.solutions[entry.solutions[k]];
        s.form = solution_form::nested;
        const std::int32_t t_sign = order[k][0];
        // ⁿ√t of a negative t (an odd n) as -ⁿ√(-t): the radicand positive.
        const bool negative = (t_sign < 0 ? t1 : t2) < 0;
        s.nested = {n,
                    {negative ? -t->minus_b : t->minus_b, t->outside, t->radicand, t->denominator},
                    negative ? -t_sign : t_sign};
        s.sign = negative ? -order[k][1] : order[k][1];
    }
}

// The factors in the exercise book's order, and the solutions' references following them.
// Never inlined into solve_in_order: its copies of the tables would then stand in the frame
// under the isolation's own, the deepest of a run.
[[gnu::noinline]] void put_in_order(irreducible_factorisation& factorisation, real_solutions& solutions) {
    // order[k]: the entry of real_solutions::factors that comes k-th; its first solution's
    // place in the increasing list is the rank of its least real zero.
    std::array<std::size_t, max_degree> order{};
    for (std::size_t k = 0; k < solutions.factor_count; ++k) {
        order[k] = k;
    }
    const auto comes_before = [&](std::size_t i, std::size_t j) {
        const factor_entry& a = solutions.factors[i];
        const factor_entry& b = solutions.factors[j];
        const polynomial& p = factorisation.factors[a.factor].factor;
        const polynomial& q = factorisation.factors[b.factor].factor;
        if (p.degree != q.degree) {
            return p.degree < q.degree;
        }
        if ((a.solution_count > 0) != (b.solution_count > 0)) {
            return a.solution_count > 0;
        }
        if (a.solution_count > 0) {
            return a.solutions[0] < b.solutions[0];
        }
        return by_coefficients(p, q);
    };
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(solutions.factor_count), comes_before);
    // The factors and their entries moved to their places, each entry naming its factor's
    // new place and each solution its entry's.
    std::array<std::size_t, max_degree> place{}; // place[old entry] = new entry
    const irreducible_factorisation found = factorisation;
    std::array<factor_entry, max_degree> entries;
    for (std::size_t k = 0; k < solutions.factor_count; ++k) {
        entries[k] = solutions.factors[k];
    }
    for (std::size_t k = 0; k < solutions.factor_count; ++k) {
        const factor_entry& entry = entries[order[k]];
        place[order[k]] = k;
        factorisation.factors[k] = found.factors[entry.factor];
        solutions.factors[k] = entry;
        solutions.factors[k].factor = k;
    }
    for (std::size_t k = 0; k < solutions.solution_count; ++k) {
        solutions.solutions[k].factor = place[solutions.solutions[k].factor];
    }
}

} // namespace

void solve_in_order(irreducible_factorisation& factorisation, real_solutions& solutions, real_roots_room* room) {
    solve_real(factorisation, solutions, room);
    if (solutions.status == solving::needs_room) {
        return;
    }
    if (solutions.status == solving::done) {
        for (std::size_t k = 0; k < solutions.factor_count; ++k) {
            const factor_entry& entry = solutions.factors[k];
            const polynomial& f = factorisation.factors[entry.factor].factor;
            if (entry.kind != factor_solutions::isolated || entry.solution_count == 0) {
                continue;
            }
            std::size_t terms = 0;
            for (std::int32_t i = 0; i <= f.degree; ++i) {
                terms += f.coefficients[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
            }
            if (terms == 2 && f.constant() != 0) {
                write_binomial_roots(f, entry, solutions);
            } else if (terms == 3 && f.constant() != 0) {
                write_nested_roots(f, entry, solutions);
            }
        }
    }
    if (solutions.status != solving::done || solutions.factor_count != factorisation.count) {
        order_factors(factorisation);
        return;
    }
    put_in_order(factorisation, solutions);
}

} // namespace scomponi
