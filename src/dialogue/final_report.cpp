/*
 * Prints the run's end state as one product equal to 0, taking `coefficients` as the polynomial
 * left beside the zeros in `roots`; its degree selects the linear or the quadratic writer.
 */
#include "dialogue/final_report.hpp"

#include "dialogue/numbers.hpp"
#include "quadratic/quadratic_factors.hpp"

namespace scomponi {

void print_final_decomposition(console& con, const run_state& state) {
    const std::int32_t a = state.coefficients[0];
    const std::int32_t b = state.coefficients[1];
    write_text(con, "\n\n\nLa scomposizione finale e':\n");
    if (a != 1) {
        write_integer(con, a);
    }
    for (std::int32_t i = 0; i < state.root_count; ++i) {
        write_text(con, "(x-");
        write_real(con, state.roots[static_cast<std::size_t>(i)]);
        write_text(con, ")");
    }
    if (state.degree == 1) {
        print_fraction_factor(con, wrap_neg(b), a); // a x + b: the single zero -b / a
    } else {
        const std::int32_t c = state.coefficients[2];
        // The arithmetic wraps at 32 bits instead of overflowing. Coefficients 1, -3, 2 give 9 - 8
        // = 1, so the writer receives 3, 1, 0 and 2.
        const std::int32_t discriminant = wrap_sub(wrap_mul(b, b), wrap_mul(wrap_mul(4, a), c));
        const std::int16_t complex_flag = discriminant < 0 ? 1 : 0;
        print_quadratic_factors(con, wrap_neg(b), discriminant, complex_flag, wrap_add(a, a));
    }
    write_text(con, " = 0");
}

} // namespace scomponi
