// -----------------------------------------------------------------------------
// File: big_integer.hpp
// -----------------------------------------------------------------------------
//
// A signed integer of fixed capacity, for the exact values that pass 64 bits: the remainder
// q^n P(p/q) of a candidate p/q, the value of a factor at the end of an interval that
// isolates one of its real roots, the coefficients of a factor moved onto that interval.
//
// A `big_integer` is a value type: no heap, no exceptions. It holds a sign and a magnitude
// below 2^16384 in 64-bit limbs, of which only those in use are read, copied or computed
// on, so that small values cost little. A result past the capacity is not a wrong value
// but an overflowed one, and stays so:
//
//   big_integer v = 1;
//   for (int i = 0; i < 20000; ++i) v *= 2;
//   v.overflowed();   // true; every value computed from v is overflowed too
//
// so that a computation is checked once, at its end.
//
// The capacity. 16384 bits hold every value that the search for real roots computes for a
// factor of a typed polynomial (degree at most 19, coefficients below 2^49; the bounds are
// set out in roots/real_roots.hpp): two roots of such a factor, or of two distinct factors,
// are at least 2^-641 apart (Mahler's bound, through the Mahler measure M(P) < 2^33.2 of
// the typed polynomial), so an interval isolates every root once its width is 2^-690 of the
// roots' range, and the factor's value at the end of such an interval, made an integer, has
// fewer than 19 * 690 + 900 < 14000 bits. A table of 20 coefficients is then 41 KB.
//
// Arithmetic is schoolbook: + and - are linear in the limbs in use, * and the division by a
// big_integer quadratic; a 1000-digit value (52 limbs) is written in decimal in some tens
// of microseconds.
#pragma once

#include <array>
#include <charconv>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/numbers.hpp"

namespace scomponi {

class big_integer {
public:
    // The capacity: a magnitude is below 2^capacity_bits.
    static constexpr int limb_bits = 64;
    static constexpr int capacity_limbs = 256;
    static constexpr int capacity_bits = capacity_limbs * limb_bits;

    // 0. User-provided, so that a table of big_integers is not zeroed first.
    big_integer() {}
    // Any 64-bit value, INT64_MIN included.
    big_integer(std::int64_t value); // NOLINT: implicit, so that 64-bit operands mix in

    // Copies only the limbs in use.
    big_integer(const big_integer& other);
    big_integer& operator=(const big_integer& other);

    // -1, 0 or 1 (0 for an overflowed value).
    int sign() const { return size_ == 0 ? 0 : (negative_ ? -1 : 1); }
    bool is_zero() const { return size_ == 0; }
    // Whether this value, or one it was computed from, passed the capacity; its value is then
    // meaningless (it reads as 0).
    bool overflowed() const { return overflowed_; }

    big_integer& operator+=(const big_integer& other);
    big_integer& operator-=(const big_integer& other);
    big_integer& operator*=(const big_integer& other);

    friend big_integer operator-(const big_integer& a);
    friend big_integer operator+(const big_integer& a, const big_integer& b);
    friend big_integer operator-(const big_integer& a, const big_integer& b);
    friend big_integer operator*(const big_integer& a, const big_integer& b);

    // Two overflowed values are equal to each other and to nothing else; an overflowed value
    // orders below every other.
    friend bool operator==(const big_integer& a, const big_integer& b);
    friend std::strong_ordering operator<=>(const big_integer& a, const big_integer& b);

    // The number of bits of the magnitude: 0 for 0, 1 for 1 and -1, 64 for INT64_MIN.
    friend int bit_width(const big_integer& a);
    // |a|.
    friend big_integer abs(big_integer a);

    // The implementation's access for the free functions below.
    struct access;

private:
    // Magnitude limbs, least significant first; entries at and past size_ are never read.
    // One spare limb holds a product's last carry before the capacity is checked.
    std::array<std::uint64_t, capacity_limbs + 1> limbs_;
    std::int32_t size_ = 0; // no leading zero limb; 0 for the value 0
    bool negative_ = false; // never set for 0
    bool overflowed_ = false;
};

// A 128-bit value (for the discriminant of a quadratic and the like).
big_integer from_int128(int128 value);

// Division by a 64-bit divisor (not 0), truncated toward zero as C++'s / and %: a =
// quotient * divisor + remainder, with |remainder| < |divisor| and the sign of a.
struct big_division {
    big_integer quotient;
    std::int64_t remainder = 0;
};
big_division divide(const big_integer& a, std::int64_t divisor);

// a / b when b (not 0) divides a exactly; nullopt otherwise, for b = 0 and for an overflowed
// operand.
std::optional<big_integer> divide_exactly(const big_integer& a, const big_integer& b);

// The greatest common divisor of |a| and |b|, non-negative (0 when both are 0).
big_integer gcd(big_integer a, big_integer b);

// a * 2^bits (bits >= 0); overflowed past the capacity.
big_integer shifted_left(const big_integer& a, int bits);
// a / 2^bits (bits >= 0) rounded toward minus infinity, as an arithmetic shift.
big_integer shifted_right(const big_integer& a, int bits);
// 2^bits (bits >= 0); overflowed from capacity_bits on.
big_integer power_of_two(int bits);

// The decimal digits of a, with a leading '-' when negative, as std::to_chars writes an
// integer: {end of the digits, std::errc{}}, or {last, std::errc::value_too_large} when they
// do not fit in [first, last) (then the range's contents are unspecified). An overflowed
// value writes nothing and gives std::errc::value_too_large.
std::to_chars_result to_chars(char* first, char* last, const big_integer& a);

// The value when it lies in the signed 64-bit range (and a is not overflowed).
std::optional<std::int64_t> to_int64(const big_integer& a);

// The double nearest to a, ties to even (correctly rounded); +-infinity past the double
// range, NaN for an overflowed value.
double to_double(const big_integer& a);

} // namespace scomponi
