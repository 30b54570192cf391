// An exact integer of up to 768 bits held in 100 bytes, for the values that the steps keep
// past 64 bits: a big_integer holds 2 KB, too much for the tens of values of each step. The
// values are made and read through big_integer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/big_integer.hpp"

namespace scomponi {

// The remainders of Ruffini's rule are below 2^687 (see split_by_ruffini), a discriminant
// below 2^104: 768 bits hold them all.
struct stored_integer {
    std::array<std::uint32_t, 24> pieces{}; // the magnitude in base 2^32, least significant first
    std::int32_t size = 0;                  // pieces in use; 0 for the value 0
    bool negative = false;
    bool fits = true; // false: the value passed 768 bits (or was overflowed) and is not held

    big_integer value() const;
};

stored_integer store(const big_integer& v);

} // namespace scomponi
