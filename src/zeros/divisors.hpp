// Candidate integer zeros: the divisors of the constant term, and the polynomial's value.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dialogue/console.hpp"
#include "dialogue/run_state.hpp"

namespace scomponi {

// No magnitude up to 2^31 has more than 1600 positive divisors (2095133040 has that many),
// and each gives two entries.
constexpr std::size_t divisor_capacity = 3200;

struct divisor_table {
    std::array<std::int32_t, divisor_capacity> divisors{};
    std::int32_t divisor_count = 0;
};

// Every positive divisor d of the constant's magnitude, in increasing order, as d then -d.
// The constant 0 gives no entry; -2147483648 ends with 2^31 as the single entry -2147483648,
// since its positive has no 32-bit form.
void list_divisors(std::int32_t constant, divisor_table& table);

// The polynomial of `state` at `candidate`, exact modulo 2^32 (wrapped into the signed
// 32-bit range).
std::int32_t evaluate_at(const run_state& state, std::int32_t candidate);

// Lists and shows the divisors of the constant term and returns the first that is a zero,
// after writing the zero report; writes "Nessuno zero trovato." and returns none if no
// entry is a zero.
std::optional<std::int32_t> find_integer_zero(console& con, const run_state& state);

} // namespace scomponi
