#include "zeros/divisors.hpp"

#include <limits>

#include "dialogue/numbers.hpp"

namespace scomponi {

void list_divisors(std::int32_t constant, divisor_table& table) {
    table.divisor_count = 0;
    const std::uint32_t m = magnitude(constant);
    // Divisors come in pairs d, m / d with d at most the square root: the small ones in
    // increasing order, then the large ones in decreasing order of d.
    std::array<std::uint32_t, divisor_capacity / 2> small{};
    std::array<std::uint32_t, divisor_capacity / 2> large{};
    std::size_t small_count = 0;
    std::size_t large_count = 0;
    for (std::uint32_t d = 1; static_cast<std::uint64_t>(d) * d <= m; ++d) {
        if (m % d == 0 && small_count < small.size() && large_count < large.size()) {
            small[small_count++] = d;
            if (d != m / d) {
                large[large_count++] = m / d;
            }
        }
    }
    auto append = [&table](std::uint32_t d) {
        if (d > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            table.divisors[static_cast<std::size_t>(table.divisor_count++)] = std::numeric_limits<std::int32_t>::min();
            return;
        }
        table.divisors[static_cast<std::size_t>(table.divisor_count++)] = static_cast<std::int32_t>(d);
        table.divisors[static_cast<std::size_t>(table.divisor_count++)] = -static_cast<std::int32_t>(d);
    };
    for (std::size_t i = 0; i < small_count; ++i) {
        append(small[i]);
    }
    for (std::size_t i = large_count; i > 0; --i) {
        append(large[i - 1]);
    }
}

std::int32_t evaluate_at(const run_state& state, std::int32_t candidate) {
    // Term by term, each coefficient times its own power of the candidate; modulo 2^32
    // the sum is the same in any order.
    const auto x = static_cast<std::uint32_t>(candidate);
    std::uint32_t power = 1; // x^e, for e = 0, 1, ..., degree
    std::uint32_t sum = 0;
    for (std::int32_t k = state.degree; k >= 0; --k) {
        sum += power * static_cast<std::uint32_t>(state.coefficients[static_cast<std::size_t>(k)]);
        power *= x;
    }
    return static_cast<std::int32_t>(sum);
}

std::optional<std::int32_t> find_integer_zero(console& con, const run_state& state) {
    const std::int32_t constant = state.coefficients[static_cast<std::size_t>(state.degree)];
    divisor_table table;
    list_divisors(constant, table);

    write_text(con, "\n\nDIV(");
    write_integer(con, constant);
    write_text(con, ") = {");
    for (std::int32_t i = 0; i < table.divisor_count; ++i) {
        write_text(con, " ");
        write_integer(con, table.divisors[static_cast<std::size_t>(i)]);
    }
    write_text(con, " }");

    for (std::int32_t i = 0; i < table.divisor_count; ++i) {
        const std::int32_t candidate = table.divisors[static_cast<std::size_t>(i)];
        const std::int32_t value = evaluate_at(state, candidate);
        if (value == 0) {
            write_text(con, "\nIl risultato finale e': ");
            write_integer(con, value);
            write_text(con, "\nLo zero della funzione e': ");
            write_integer(con, candidate);
            write_char(con, '\n');
            return candidate;
        }
    }
    write_text(con, "\nNessuno zero trovato.");
    return std::nullopt;
}

} // namespace scomponi
