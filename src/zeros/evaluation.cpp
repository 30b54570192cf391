#include "zeros/evaluation.hpp"

namespace scomponi {

bool is_zero_at(const polynomial& p, std::int64_t x) {
    // Horner's rule. At a zero, the running values are the coefficients of the quotient by
    // (x - zero), all below 2^49 (see `polynomial`), and the last one is 0; so a step that
    // leaves the 64-bit range shows that x is no zero, and the rule stops there.
    std::int64_t value = p.coefficients[0];
    for (std::size_t k = 1; k <= static_cast<std::size_t>(p.degree); ++k) {
        if (__builtin_mul_overflow(value, x, &value) || __builtin_add_overflow(value, p.coefficients[k], &value)) {
            return false;
        }
    }
    return value == 0;
}

std::optional<std::int64_t> first_zero(const polynomial& p, const divisor_list& list) {
    for (std::size_t i = 0; i < list.candidate_count(); ++i) {
        if (is_zero_at(p, list.candidate(i))) {
            return list.candidate(i);
        }
    }
    return std::nullopt;
}

} // namespace scomponi
