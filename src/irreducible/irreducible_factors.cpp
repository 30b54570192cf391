/*
 * Plain integer arithmetic around a factorisation: a polynomial is reduced to its primitive part,
 * and its factors are gathered in a table without duplicates, then sorted.
 */
#include "irreducible/irreducible_factors.hpp"

#include <algorithm>
#include <numeric>

#include "core/numbers.hpp"

namespace scomponi {

namespace {

bool comes_before(const irreducible_factor& a, const irreducible_factor& b) {
    if (a.factor.degree != b.factor.degree) {
        return a.factor.degree < b.factor.degree;
    }
    // Coefficients run from the leading one down, and only degree + 1 of them count: (x-1), {1,
    // -1}, comes before (x), {1, 0}.
    const auto end = a.factor.coefficients.begin() + a.factor.degree + 1;
    return std::lexicographical_compare(a.factor.coefficients.begin(), end, b.factor.coefficients.begin(),
                                        b.factor.coefficients.begin() + b.factor.degree + 1);
}

} // namespace

std::int64_t content_of(const polynomial& p) {
    // gcd(0, m) is m, so starting from 0 is neutral and missing terms change nothing: -4x^2 + 6
    // gives 4, 4, 2, and returns -2.
    std::uint64_t g = 0;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        g = std::gcd(g, magnitude(p.coefficients[static_cast<std::size_t>(i)]));
    }
    // g is at most the magnitude of the leading coefficient, which is below 2^63 here.
    const auto content = static_cast<std::int64_t>(g);
    return p.leading() < 0 ? -content : content;
}

polynomial primitive_part(const polynomial& p) {
    const std::int64_t content = content_of(p);
    polynomial result = p;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        // Exact, as the content divides each coefficient; a negative one also flips the signs:
        // -4x^2 + 6 becomes 2x^2 - 3.
        result.coefficients[static_cast<std::size_t>(i)] /= content;
    }
    return result;
}

void add_factor(irreducible_factorisation& result, const polynomial& factor, std::int32_t multiplicity) {
    if (!add_to_equal_factor(result.factors, result.count, &irreducible_factor::factor,
                             &irreducible_factor::multiplicity, factor, multiplicity)) {
        result.factors[result.count++] = {factor, multiplicity};
    }
}

void order_factors(irreducible_factorisation& result) {
    // Entries past count are unused and stay out of the sort.
    std::sort(result.factors.begin(), result.factors.begin() + static_cast<std::ptrdiff_t>(result.count), comes_before);
}

} // namespace scomponi
