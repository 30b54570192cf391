// The dialogue driver.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace scomponi {

// One whole run: asks for the degree and the coefficients, echoes the equation, divides
// out the integer zeros one by one, writes the final factorisation and waits for one key.
// Returns that key's code, the process's exit status.
std::int32_t run_dialogue(console& con);

} // namespace scomponi
