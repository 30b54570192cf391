#pragma once

#include <cstdint>

#include "dialogue/console.hpp"

namespace scomponi {

// One whole run: asks for the degree and the coefficients, echoes the equation, extracts
// the integer zeros, writes the final factorisation and waits for one key. Returns that
// key's code, the process's exit status.
std::int32_t run_dialogue(console& con);

} // namespace scomponi
