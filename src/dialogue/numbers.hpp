// The program's number model: signed 32-bit integers that wrap like two's complement.
// Signed overflow is undefined behaviour in C++, so every wrapping step goes through
// these helpers, which compute on uint32_t and convert back (well defined since C++20).
#pragma once

#include <cmath>
#include <cstdint>

namespace scomponi {

constexpr std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrap_neg(std::int32_t a) {
    return wrap_sub(0, a);
}

// Absolute value in 32-bit arithmetic: -2147483648 stays -2147483648.
constexpr std::int32_t wrap_abs(std::int32_t a) {
    return a < 0 ? wrap_neg(a) : a;
}

// Magnitude without overflow: 2147483648 for -2147483648.
constexpr std::uint32_t magnitude(std::int32_t a) {
    return a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
}

// Low 32 bits of a 64-bit integer, read as two's complement.
constexpr std::int32_t low_32_bits(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// A computed real becomes an integer here: truncated toward zero to 64 bits, of which the
// low 32 bits are kept, so a value past the 32-bit range comes out wrapped. A real with no
// 64-bit form (NaN, or a magnitude of 2^63 or more) gives 0; the program never produces one.
inline std::int32_t real_to_int32(double x) {
    constexpr double two_to_63 = 9223372036854775808.0;
    if (std::isnan(x) || x >= two_to_63 || x <= -two_to_63) {
        return 0;
    }
    return low_32_bits(static_cast<std::int64_t>(x));
}

} // namespace scomponi
