// The extraction loop: integer zeros divided out one by one by synthetic division.
#pragma once

#include <cstdint>

#include "dialogue/console.hpp"
#include "dialogue/run_state.hpp"

namespace scomponi {

enum class extraction_result : std::uint8_t { completed, no_zero };

// Divides `zero` out of the polynomial, lowers the degree by one, writes the factorisation
// reached so far and appends the zero to the roots.
void divide_out_zero(console& con, run_state& state, std::int32_t zero);

// While the degree is above 2: finds a zero and divides it out. no_zero when a search
// finds none (its message is written then).
extraction_result extract_integer_zeros(console& con, run_state& state);

} // namespace scomponi
