#include "zeros/synthetic_division.hpp"

namespace scomponi {

polynomial divide_out(const polynomial& p, fraction zero) {
    // The same steps as the zero test's, which has shown that none of them leaves the
    // 64-bit range.
    polynomial quotient;
    quotient.degree = p.degree - 1;
    quotient.coefficients[0] = p.coefficients[0];
    for (std::size_t k = 1; k < static_cast<std::size_t>(p.degree); ++k) {
        quotient.coefficients[k] = quotient.coefficients[k - 1] / zero.denominator * zero.numerator + p.coefficients[k];
    }
    return quotient;
}

} // namespace scomponi
