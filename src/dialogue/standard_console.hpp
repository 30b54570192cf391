// The real console: standard input, standard output and the terminal's keyboard.
#pragma once

#include <cstdint>

#include "dialogue/console.hpp"

namespace scomponi {

// Output is delivered at once when standard output is a terminal, buffered otherwise;
// texts go out as UTF-8 on a terminal whose character set is UTF-8.
console make_standard_console();

// Decodes the bytes one key press sent to a terminal into its code: Enter 13, Backspace
// (127) 8, a Latin-1 character its code (from UTF-8 when `utf8` is set), an escape sequence
// or Alt with a key 0, other characters 0. `size` is at least 1; a lone 27 is Esc.
std::int32_t decode_key(const unsigned char *bytes, std::size_t size, bool utf8);

} // namespace scomponi
