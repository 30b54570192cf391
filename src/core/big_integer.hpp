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
// The same type of a smaller capacity, `small_big_integer` (basic_big_integer<16>: below
// 2^1024, 144 bytes, a table of 20 of them 2.9 KB), is for work that is tried small first and
// done again at the full capacity only when a value overflows, as the search for real roots
// is: fresh stack is not free (each fresh page costs a page fault on its first touch, about
// 2 us on a virtual machine), and a table of 20 big_integers is 10 pages. A value converts
// implicitly to the larger capacity, always exactly, and explicitly to the smaller one,
// overflowed when it does not fit. The class, its arithmetic, the shifts, shift_by_one,
// to_int64 and to_double are given at both capacities; from_int128, the divisions, gcd and
// to_chars at the full one only (a small value converts to it).
//
// Arithmetic is schoolbook: + and - are linear in the limbs in use, * and the division by a
// big_integer (Knuth's algorithm D) quadratic, gcd by Euclid's remainders. Measured on one
// core: a 1000-digit value written in decimal in 10 us; 8644 bits divided exactly by 2000
// bits, or their gcd, in 7 us. A big_integer takes 2 KB of stack wherever it is (its size and
// sign first, so that a small value touches only its first bytes).
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/numbers.hpp"

namespace scomponi {

// The capacities, in 64-bit limbs, for which the functions below are given.
inline constexpr int big_integer_limbs = 256;
inline constexpr int small_big_integer_limbs = 16;

template <int Limbs> class basic_big_integer {
public:
    // The capacity: a magnitude is below 2^capacity_bits.
    static constexpr int limb_bits = 64;
    static constexpr int capacity_limbs = Limbs;
    static constexpr int capacity_bits = capacity_limbs * limb_bits;

    // 0. User-provided, so that a table of big integers is not zeroed first.
    basic_big_integer() {}
    // Any 64-bit value, INT64_MIN included.
    basic_big_integer(std::int64_t value); // NOLINT: implicit, so that 64-bit operands mix in

    // Copies only the limbs in use.
    basic_big_integer(const basic_big_integer& other);
    basic_big_integer& operator=(const basic_big_integer& other);

    // From a smaller capacity, implicitly: always exact.
    template <int Other>
    requires(Other < Limbs) basic_big_integer(const basic_big_integer<Other>& other) // NOLINT: implicit, as a widening
        : size_(other.size_), negative_(other.negative_), overflowed_(other.overflowed_) {
        copy_limbs(other.limbs_.data());
    }
    // From a larger capacity, explicitly: overflowed when the value does not fit.
    template <int Other>
    requires(Other > Limbs) explicit basic_big_integer(const basic_big_integer<Other>& other)
        : size_(other.size_), negative_(other.negative_), overflowed_(other.overflowed_) {
        if (size_ > Limbs) {
            size_ = 0;
            negative_ = false;
            overflowed_ = true;
        }
        copy_limbs(other.limbs_.data());
    }

    // -1, 0 or 1 (0 for an overflowed value).
    int sign() const { return size_ == 0 ? 0 : (negative_ ? -1 : 1); }
    bool is_zero() const { return size_ == 0; }
    // Whether this value, or one it was computed from, passed the capacity; its value is then
    // meaningless (it reads as 0).
    bool overflowed() const { return overflowed_; }

    basic_big_integer& operator+=(const basic_big_integer& other);
    basic_big_integer& operator-=(const basic_big_integer& other);
    basic_big_integer& operator*=(const basic_big_integer& other);
    // In place, for the Horner steps with a 64-bit factor.
    basic_big_integer& operator*=(std::int64_t factor);

    friend basic_big_integer operator-(const basic_big_integer& a) {
        basic_big_integer result = a;
        result.negative_ = result.size_ != 0 && !result.negative_;
        return result;
    }
    friend basic_big_integer operator+(const basic_big_integer& a, const basic_big_integer& b) {
        basic_big_integer result;
        add(result, a, b, false);
        return result;
    }
    friend basic_big_integer operator-(const basic_big_integer& a, const basic_big_integer& b) {
        basic_big_integer result;
        add(result, a, b, true);
        return result;
    }
    friend basic_big_integer operator*(const basic_big_integer& a, const basic_big_integer& b) { return product(a, b); }
    friend basic_big_integer operator*(const basic_big_integer& a, std::int64_t b) {
        basic_big_integer result = a;
        result *= b;
        return result;
    }

    // Two overflowed values are equal to each other and to nothing else; an overflowed value
    // orders below every other.
    friend bool operator==(const basic_big_integer& a, const basic_big_integer& b) { return equal(a, b); }
    friend std::strong_ordering operator<=>(const basic_big_integer& a, const basic_big_integer& b) {
        return order(a, b);
    }

    // The number of bits of the magnitude: 0 for 0, 1 for 1 and -1, 64 for INT64_MIN.
    friend int bit_width(const basic_big_integer& a) {
        return a.size_ == 0
                   ? 0
                   : (a.size_ - 1) * limb_bits + std::bit_width(a.limbs_[static_cast<std::size_t>(a.size_ - 1)]);
    }
    // |a|.
    friend basic_big_integer abs(basic_big_integer a) {
        a.negative_ = false;
        return a;
    }

    // The implementation's access for the free functions below.
    struct access;

private:
    template <int> friend class basic_big_integer;

    // result = a + (negate_b ? -b : b); result may be a or b.
    static void add(basic_big_integer& result, const basic_big_integer& a, const basic_big_integer& b, bool negate_b);
    static basic_big_integer product(const basic_big_integer& a, const basic_big_integer& b);
    static bool equal(const basic_big_integer& a, const basic_big_integer& b);
    static std::strong_ordering order(const basic_big_integer& a, const basic_big_integer& b);

    void copy_limbs(const std::uint64_t* from) {
        for (std::int32_t i = 0; i < size_; ++i) {
            limbs_[static_cast<std::size_t>(i)] = from[i];
        }
    }

    std::int32_t size_ = 0; // no leading zero limb; 0 for the value 0
    bool negative_ = false; // never set for 0
    bool overflowed_ = false;
    // Magnitude limbs, least significant first; entries at and past size_ are never read.
    // One spare limb holds a product's last carry before the capacity is checked.
    std::array<std::uint64_t, capacity_limbs + 1> limbs_;
};

// 16384 bits: every value of the search for real roots of a typed polynomial's factors.
using big_integer = basic_big_integer<big_integer_limbs>;
// 1024 bits.
using small_big_integer = basic_big_integer<small_big_integer_limbs>;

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
template <int Limbs> basic_big_integer<Limbs> shifted_left(const basic_big_integer<Limbs>& a, int bits);
// a / 2^bits (bits >= 0) rounded toward minus infinity, as an arithmetic shift.
template <int Limbs> basic_big_integer<Limbs> shifted_right(const basic_big_integer<Limbs>& a, int bits);
// 2^bits (bits >= 0); overflowed from capacity_bits on.
template <int Limbs = big_integer_limbs> basic_big_integer<Limbs> power_of_two(int bits);

// p(x) -> p(x + 1) in place, for the coefficients[0..n] of p, lowest power first (n at most
// 19): the Taylor shift of Descartes' rule, computed on values of one width in two's
// complement, so that each of its n (n + 1) / 2 sums is one pass of carries. A result past the
// capacity is overflowed (the others exact); every result is when a coefficient is.
template <int Limbs> void shift_by_one(basic_big_integer<Limbs>* coefficients, int n);

// The decimal digits of a, with a leading '-' when negative, as std::to_chars writes an
// integer: {end of the digits, std::errc{}}, or {last, std::errc::value_too_large} when they
// do not fit in [first, last) (then the range's contents are unspecified). An overflowed
// value writes nothing and gives std::errc::value_too_large.
std::to_chars_result to_chars(char* first, char* last, const big_integer& a);

// The value when it lies in the signed 64-bit range (and a is not overflowed).
template <int Limbs> std::optional<std::int64_t> to_int64(const basic_big_integer<Limbs>& a);

// The double nearest to a, ties to even (correctly rounded); +-infinity past the double
// range, NaN for an overflowed value.
template <int Limbs> double to_double(const basic_big_integer<Limbs>& a);

} // namespace scomponi
