#include "roots/factor_order.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace scomponi {

namespace {

bool by_coefficients(const polynomial& a, const polynomial& b) {
    if (a.degree != b.degree) {
        return a.degree < b.degree;
    }
    return std::lexicographical_compare(a.coefficients.begin(), a.coefficients.begin() + a.degree + 1,
                                        b.coefficients.begin(), b.coefficients.begin() + b.degree + 1);
}

} // namespace

real_solutions solve_in_order(irreducible_factorisation& factorisation) {
    real_solutions solutions = solve_real(factorisation);
    if (solutions.status != solving::done || solutions.factor_count != factorisation.count) {
        order_factors(factorisation);
        return solutions;
    }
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
    const std::array<factor_entry, max_degree> entries = solutions.factors;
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
    return solutions;
}

} // namespace scomponi
