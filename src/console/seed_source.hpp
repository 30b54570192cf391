// A seed for what the program draws at random (the teacher's sheet without --seme): from the
// system's random source where there is one, otherwise from the clock. Only the platform
// draws it; the computation that uses it is given it.
#pragma once

#include <cstdint>

namespace scomponi {

// A number from 1 to 999999: short enough to be copied from the sheet by hand.
std::uint64_t draw_seed();

} // namespace scomponi
