/*
 * Lowers the polynomial in the run state towards degree 2, one integer zero at a time. Each pass
 * searches for a zero, builds the quotient, prints the factorisation, then copies the quotient
 * back as the polynomial of the next search. A failed search stops the loop, keeping the zeros
 * already divided out.
 */
#include "zeros/extraction.hpp"

#include "dialogue/numbers.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {

void divide_out_zero(console& con, run_state& state, std::int32_t zero) {
    const std::int32_t n = state.degree;
    // The constant term takes no part: the remainder is neither computed nor tested.
    state.quotient[0] = state.coefficients[0];
    // With coefficients 1, -6, 11, -6 and zero 1, the quotient is 1, -5, 6.
    for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k) {
        state.quotient[k] = wrap_add(wrap_mul(state.quotient[k - 1], zero), state.coefficients[k]);
    }
    state.degree = n - 1;

    write_text(con, "La scomposizione allo stato corrente e':\n");
    for (std::int32_t i = 0; i < state.root_count; ++i) {
        write_text(con, "(x-");
        write_real(con, state.roots[static_cast<std::size_t>(i)]);
        write_text(con, ")");
    }
    write_text(con, "(x-");
    write_integer(con, zero);
    write_text(con, ")(");
    for (std::int32_t k = 0; k < n; ++k) {
        write_integer(con, state.quotient[static_cast<std::size_t>(k)]);
        write_text(con, "x^");
        write_integer(con, n - 1 - k);
        write_text(con, k + 1 < n ? "+" : ") = 0");
    }

    // Appended only after the printing, whose loop over the roots would otherwise write this zero
    // twice.
    state.roots[static_cast<std::size_t>(state.root_count)] = static_cast<double>(zero);
    ++state.root_count;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        state.coefficients[k] = state.quotient[k];
    }
}

extraction_result extract_integer_zeros(console& con, run_state& state) {
    while (state.degree > 2) {
        const auto zero = find_integer_zero(con, state);
        if (!zero) {
            return extraction_result::no_zero;
        }
        divide_out_zero(con, state, *zero);
    }
    return extraction_result::completed;
}

} // namespace scomponi
