/*
 * Does exact signed integer arithmetic, up to a fixed number of limbs, on values held as a
 * magnitude in base 2^64, a limb count and a sign. An operation works on the magnitudes through
 * access, settles the sign separately and ends in access::normalise, which restores the one valid
 * form: no leading zero limb, and no negative zero. A result that does not fit becomes an
 * overflowed value, and later operations pass that state on or report it as no result, NaN or an
 * error, so a long calculation can be checked once at its end. Division takes a fast path for a
 * divisor of one limb and long division for longer ones; divide_exactly, gcd and to_chars are
 * built on these two. Limbs at or above the size hold leftovers and must not be read as zeros.
 */
#include "core/big_integer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/numbers.hpp"

namespace scomponi {

// The magnitudes as spans of limbs, least significant first; the routines on them allow the
// result to be one of the operands where they go limb by limb.
template <int Limbs> struct basic_big_integer<Limbs>::access {
    using integer = basic_big_integer<Limbs>;
    using limb = std::uint64_t;
    static constexpr int capacity = Limbs;

    // These accessors let the free functions below write limbs, size and sign directly. Whoever
    // does so must restore the valid form, normally by calling normalise last.
    static limb* limbs(integer& a) { return a.limbs_.data(); }
    static const limb* limbs(const integer& a) { return a.limbs_.data(); }
    static std::int32_t& size(integer& a) { return a.size_; }
    static std::int32_t size(const integer& a) { return a.size_; }
    static bool& negative(integer& a) { return a.negative_; }
    static bool negative(const integer& a) { return a.negative_; }

    // An overflowed value keeps no digits or sign of the result that was lost, so any two of them
    // compare equal.
    static integer overflowed_value() {
        integer a;
        a.overflowed_ = true;
        return a;
    }

    // Drops leading zero limbs; an overflow past the capacity makes a overflowed.
    static void normalise(integer& a) {
        // Comparisons look at the sizes first, so a leading zero limb left here would make a value
        // seem larger than it is.
        while (a.size_ > 0 && a.limbs_[static_cast<std::size_t>(a.size_ - 1)] == 0) {
            --a.size_;
        }
        // This test must follow the trimming: routines may set a size one past the capacity when
        // the extra limb turns out to be zero, and such a value still fits.
        if (a.size_ > capacity) {
            a = overflowed_value();
        }
        // Zero has a single form, without a sign; equal and order compare the signs before the
        // magnitudes and would otherwise tell 0 from -0.
        if (a.size_ == 0) {
            a.negative_ = false;
        }
    }

    // Gives -1, 0 or 1. Both operands must be normalised, because a different size decides the
    // result without a look at the limbs.
    static int compare_magnitudes(const integer& a, const integer& b) {
        if (a.size_ != b.size_) {
            return a.size_ < b.size_ ? -1 : 1;
        }
        for (std::int32_t i = a.size_ - 1; i >= 0; --i) {
            const limb x = a.limbs_[static_cast<std::size_t>(i)];
            const limb y = b.limbs_[static_cast<std::size_t>(i)];
            if (x != y) {
                return x < y ? -1 : 1;
            }
        }
        return 0;
    }

    // result = |a| + |b|; the sign is the caller's.
    static void add_magnitudes(integer& result, const integer& a, const integer& b) {
        // The sizes are taken into n and m before anything is written, since result may be a or b
        // and its size changes at the end.
        const integer& longer = a.size_ >= b.size_ ? a : b;
        const integer& shorter = a.size_ >= b.size_ ? b : a;
        const auto n = static_cast<std::size_t>(longer.size_);
        const auto m = static_cast<std::size_t>(shorter.size_);
        const limb* x = longer.limbs_.data();
        const limb* y = shorter.limbs_.data();
        limb* out = result.limbs_.data();
        uint128 carry = 0;
        std::size_t i = 0;
        for (; i < m; ++i) {
            carry += uint128{x[i]} + y[i];
            out[i] = static_cast<limb>(carry);
            carry >>= 64;
        }
        // Past the shorter operand only a carry can change a limb, so this loop stops as soon as
        // the carry dies out; the limbs above are then copied, or are already in place when result
        // is the longer operand.
        for (; i < n && carry != 0; ++i) {
            carry += x[i];
            out[i] = static_cast<limb>(carry);
            carry >>= 64;
        }
        if (out != x) {
            std::copy(x + i, x + n, out + i);
        }
        // The carry is still 1 here only if it ran through the whole longer operand. The limb is
        // stored and counted in either case, and normalise in the caller drops it when it is 0.
        // With n at the capacity this writes one limb beyond it, which the storage must have room
        // for.
        out[n] = static_cast<limb>(carry);
        result.size_ = static_cast<std::int32_t>(n) + 1;
    }

    // result = |a| - |b| for |a| >= |b|; the sign is the caller's.
    static void subtract_magnitudes(integer& result, const integer& a, const integer& b) {
        const auto n = static_cast<std::size_t>(a.size_);
        const auto m = static_cast<std::size_t>(b.size_);
        const limb* x = a.limbs_.data();
        const limb* y = b.limbs_.data();
        limb* out = result.limbs_.data();
        limb borrow = 0;
        std::size_t i = 0;
        for (; i < m; ++i) {
            const uint128 difference = uint128{x[i]} - y[i] - borrow;
            out[i] = static_cast<limb>(difference);
            // A negative difference wraps round modulo 2^128 and sets all the upper 64 bits, so
            // their lowest bit is the borrow. For 0 - 1 the low limb becomes 2^64 - 1 and the
            // borrow 1.
            borrow = static_cast<limb>(difference >> 64) & 1u;
        }
        for (; i < n && borrow != 0; ++i) {
            // The borrow is found before the limb is written, because out and x may be the same
            // memory.
            borrow = x[i] == 0 ? 1 : 0;
            out[i] = x[i] - 1;
        }
        if (out != x) {
            std::copy(x + i, x + n, out + i);
        }
        result.size_ = static_cast<std::int32_t>(n);
    }

    // result = a + (negate_b ? -b : b); result may be a or b.
    static void add(integer& result, const integer& a, const integer& b, bool negate_b) {
        if (a.overflowed_ || b.overflowed_) {
            result = overflowed_value();
            return;
        }
        // Both signs are read before any limb is written, as result may be either operand. A zero
        // b counts as positive even when negated, so that subtracting 0 cannot bring in a minus
        // sign.
        const bool a_negative = a.negative_;
        const bool b_negative = (b.size_ != 0) && (b.negative_ != negate_b);
        // Equal signs add the magnitudes and keep the sign; opposite signs subtract the smaller
        // magnitude from the larger and take the larger one's sign. So 3 + (-5) computes 5 - 3 and
        // gives -2. Equal magnitudes leave 0, whose sign normalise clears.
        if (a_negative == b_negative || a.size_ == 0 || b.size_ == 0) {
            const bool negative = a.size_ != 0 ? a_negative : b_negative;
            add_magnitudes(result, a, b);
            result.negative_ = negative;
        } else if (compare_magnitudes(a, b) >= 0) {
            subtract_magnitudes(result, a, b);
            result.negative_ = a_negative;
        } else {
            subtract_magnitudes(result, b, a);
            result.negative_ = b_negative;
        }
        normalise(result);
    }

    // |a| divided by d (not 0) in place; the remainder.
    static limb divide_magnitude(integer& a, limb d) {
        uint128 remainder = 0;
        for (std::int32_t i = a.size_ - 1; i >= 0; --i) {
            const auto k = static_cast<std::size_t>(i);
            // The remainder is below d, so current / d is below 2^64 and fits one limb. For 2^64
            // divided by 10, the top limb 1 gives 0 with remainder 1, then the low limb gives
            // 1844674407370955161 with remainder 6.
            const uint128 current = (remainder << 64) | a.limbs_[k];
            a.limbs_[k] = static_cast<limb>(current / d);
            remainder = current % d;
        }
        normalise(a);
        return static_cast<limb>(remainder);
    }

    // quotient = |u| / |v|, remainder = |u| mod |v|, for |v| of two limbs or more (Knuth's
    // algorithm D: each quotient limb estimated from the top two limbs of the running
    // remainder and the top limb of the normalised divisor, at most two too large, then
    // corrected). Non-negative results.
    static void divide_magnitudes(const integer& u, const integer& v, integer& quotient, integer& remainder) {
        const auto n = static_cast<std::size_t>(v.size_);
        // This also ensures that u has at least as many limbs as v, so that m below cannot wrap.
        // The quotient is cleared before u is read again, so it must not be the same object as u.
        if (compare_magnitudes(u, v) < 0) {
            quotient = integer{};
            remainder = abs(u);
            return;
        }
        const std::size_t m = static_cast<std::size_t>(u.size_) - n;
        // Both operands are shifted left until the divisor's top bit is set, which keeps the
        // estimates close. The quotient does not change by this, and the remainder is shifted back
        // at the end. A shift of 0 is treated apart below, because shifting a limb by 64 bits is
        // undefined.
        const int shift = std::countl_zero(v.limbs_[n - 1]);
        std::array<limb, capacity + 1> divisor;
        std::array<limb, capacity + 2> rest;
        for (std::size_t i = n; i-- > 0;) {
            divisor[i] = (v.limbs_[i] << shift) | (shift != 0 && i > 0 ? v.limbs_[i - 1] >> (64 - shift) : 0);
        }
        const auto u_size = static_cast<std::size_t>(u.size_);
        // The running remainder has one limb more than u, for the bits shifted out of its top; the
        // first quotient limb needs it even when it is 0.
        rest[u_size] = shift != 0 ? u.limbs_[u_size - 1] >> (64 - shift) : 0;
        for (std::size_t i = u_size; i-- > 0;) {
            rest[i] = (u.limbs_[i] << shift) | (shift != 0 && i > 0 ? u.limbs_[i - 1] >> (64 - shift) : 0);
        }
        quotient = integer{};
        const limb top = divisor[n - 1];
        const limb next = divisor[n - 2];
        for (std::size_t j = m + 1; j-- > 0;) {
            const uint128 head = (uint128{rest[j + n]} << 64) | rest[j + n - 1];
            uint128 estimate = head / top;
            uint128 spare = head % top;
            // The second divisor limb refines the estimate. With decimal digits for limbs, 410 /
            // 58: 41 / 5 gives 8 with 1 spare, 8 * 8 = 64 > 10 lowers it to 7 with 6 spare, and 7
            // * 8 = 56 <= 60 ends the loop. The test for 2^64 comes first, as the product could
            // otherwise exceed 128 bits.
            while (estimate >> 64 != 0 || estimate * next > ((spare << 64) | rest[j + n - 2])) {
                --estimate;
                spare += top;
                // Once spare needs more than 64 bits the product can no longer be the greater, and
                // shifting spare left would lose its top bit.
                if (spare >> 64 != 0) {
                    break;
                }
            }
            auto q = static_cast<limb>(estimate);
            limb carry = 0;
            limb borrow = 0;
            // Subtracts q times the divisor from the running remainder in one pass: carry holds
            // the upper half of each product, borrow that of the subtraction. The borrow is 1 if
            // either of the two subtractions in the limb wrapped.
            for (std::size_t i = 0; i < n; ++i) {
                const uint128 product = uint128{q} * divisor[i] + carry;
                carry = static_cast<limb>(product >> 64);
                const auto low = static_cast<limb>(product);
                const limb x = rest[i + j];
                rest[i + j] = x - low - borrow;
                borrow = (x < low || x - low < borrow) ? 1 : 0;
            }
            const limb x = rest[j + n];
            rest[j + n] = x - carry - borrow;
            if (x < carry || x - carry < borrow) { // one too large: add the divisor back
                --q;
                uint128 sum = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    sum += uint128{rest[i + j]} + divisor[i];
                    rest[i + j] = static_cast<limb>(sum);
                    sum >>= 64;
                }
                // The carry of the adding back cancels the wrap of the subtraction, so the running
                // remainder is non-negative and below the divisor again.
                rest[j + n] += static_cast<limb>(sum);
            }
            quotient.limbs_[j] = q;
        }
        quotient.size_ = static_cast<std::int32_t>(m + 1);
        normalise(quotient);
        remainder = integer{};
        for (std::size_t i = 0; i < n; ++i) {
            // Undoes the normalising shift. The running remainder is below the shifted divisor by
            // now, so its limbs from n upward are zero and n limbs hold it all.
            remainder.limbs_[i] = (rest[i] >> shift) | (shift != 0 ? rest[i + 1] << (64 - shift) : 0);
        }
        remainder.size_ = static_cast<std::int32_t>(n);
        normalise(remainder);
    }

    // Each zero limb counts 64 bits: limbs 0 and 8, least significant first, give 64 + 3 = 67. A
    // zero value gives 0, which a caller must tell apart from an odd value.
    static int trailing_zero_bits(const integer& a) {
        for (std::int32_t i = 0; i < a.size_; ++i) {
            const limb x = a.limbs_[static_cast<std::size_t>(i)];
            if (x != 0) {
                return i * limb_bits + std::countr_zero(x);
            }
        }
        return 0;
    }
};

namespace {

using limb = std::uint64_t;

} // namespace

// One limb is enough for every int64, as the largest magnitude is 2^63. Zero leaves the size and
// sign as a new object has them.
template <int Limbs> basic_big_integer<Limbs>::basic_big_integer(std::int64_t value) {
    if (value != 0) {
        limbs_[0] = magnitude(value);
        size_ = 1;
        negative_ = value < 0;
    }
}

big_integer from_int128(int128 value) {
    using integer = big_integer;
    using access = integer::access;
    // Negating after the conversion to unsigned is defined for the lowest value too, whose
    // magnitude 2^127 has no positive int128.
    const uint128 m = value < 0 ? 0u - static_cast<uint128>(value) : static_cast<uint128>(value);
    integer result;
    access::limbs(result)[0] = static_cast<limb>(m);
    access::limbs(result)[1] = static_cast<limb>(m >> 64);
    // Two limbs are claimed whatever the value; normalise drops the upper one, or both for 0.
    access::size(result) = 2;
    access::negative(result) = value < 0;
    access::normalise(result);
    return result;
}

// Copies only the limbs in use, which makes small values cheap to pass around; the limbs above
// stay unset.
template <int Limbs>
basic_big_integer<Limbs>::basic_big_integer(const basic_big_integer& other)
    : size_(other.size_), negative_(other.negative_), overflowed_(other.overflowed_) {
    std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
}

template <int Limbs> basic_big_integer<Limbs>& basic_big_integer<Limbs>::operator=(const basic_big_integer& other) {
    if (this != &other) {
        size_ = other.size_;
        negative_ = other.negative_;
        overflowed_ = other.overflowed_;
        std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
    }
    return *this;
}

template <int Limbs>
void basic_big_integer<Limbs>::add(basic_big_integer& result, const basic_big_integer& a, const basic_big_integer& b,
                                   bool negate_b) {
    access::add(result, a, b, negate_b);
}

template <int Limbs> basic_big_integer<Limbs>& basic_big_integer<Limbs>::operator+=(const basic_big_integer& other) {
    add(*this, *this, other, false);
    return *this;
}

template <int Limbs> basic_big_integer<Limbs>& basic_big_integer<Limbs>::operator-=(const basic_big_integer& other) {
    add(*this, *this, other, true);
    return *this;
}

// The product is complete before the assignment, so other may be this same object. It is not
// formed in place because every row of the multiplication needs the original limbs.
template <int Limbs> basic_big_integer<Limbs>& basic_big_integer<Limbs>::operator*=(const basic_big_integer& other) {
    *this = *this * other;
    return *this;
}

template <int Limbs> basic_big_integer<Limbs>& basic_big_integer<Limbs>::operator*=(std::int64_t factor) {
    if (overflowed_ || size_ == 0) {
        return *this;
    }
    const limb m = magnitude(factor);
    limb carry = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(size_); ++i) {
        const uint128 t = uint128{limbs_[i]} * m + carry;
        limbs_[i] = static_cast<limb>(t);
        carry = static_cast<limb>(t >> 64);
    }
    // With size_ at the capacity this goes into the extra limb, and normalise turns a carry that
    // is not 0 into an overflow. A factor of 0 leaves only zero limbs, which normalise trims to a
    // plain 0.
    limbs_[static_cast<std::size_t>(size_)] = carry;
    ++size_;
    negative_ = negative_ != (factor < 0);
    access::normalise(*this);
    return *this;
}

template <int Limbs>
basic_big_integer<Limbs> basic_big_integer<Limbs>::product(const basic_big_integer& a, const basic_big_integer& b) {
    using integer = basic_big_integer<Limbs>;
    if (a.overflowed_ || b.overflowed_) {
        return access::overflowed_value();
    }
    integer result;
    if (a.size_ == 0 || b.size_ == 0) {
        return result;
    }
    // The product has at least a.size_ + b.size_ - 1 limbs.
    if (a.size_ + b.size_ - 1 > integer::capacity_limbs) {
        return access::overflowed_value();
    }
    const std::int32_t n = a.size_ + b.size_;
    // The rows below add to what these limbs hold, so they must start at zero.
    std::fill_n(result.limbs_.begin(), n, limb{0});
    for (std::int32_t i = 0; i < a.size_; ++i) {
        const uint128 x = a.limbs_[static_cast<std::size_t>(i)];
        limb carry = 0;
        for (std::int32_t j = 0; j < b.size_; ++j) {
            const auto k = static_cast<std::size_t>(i + j);
            // The sum cannot overflow: (2^64 - 1)^2 plus twice 2^64 - 1 is exactly 2^128 - 1.
            const uint128 t = x * b.limbs_[static_cast<std::size_t>(j)] + result.limbs_[k] + carry;
            result.limbs_[k] = static_cast<limb>(t);
            carry = static_cast<limb>(t >> 64);
        }
        // Stored, not added: the earlier rows have not reached this limb yet.
        result.limbs_[static_cast<std::size_t>(i + b.size_)] = carry;
    }
    result.size_ = n;
    result.negative_ = a.negative_ != b.negative_;
    access::normalise(result);
    return result;
}

// Overflowed values equal one another, so equality with one does not mean that two results were
// the same number.
template <int Limbs> bool basic_big_integer<Limbs>::equal(const basic_big_integer& a, const basic_big_integer& b) {
    return a.overflowed_ == b.overflowed_ && a.negative_ == b.negative_ && access::compare_magnitudes(a, b) == 0;
}

template <int Limbs>
std::strong_ordering basic_big_integer<Limbs>::order(const basic_big_integer& a, const basic_big_integer& b) {
    if (a.overflowed_ || b.overflowed_) {
        // The operands are exchanged on purpose: an overflowed a against an ordinary b compares
        // false with true and gives less. Overflowed values thus sort below all others, which
        // gives containers and sorting a consistent order.
        return b.overflowed_ <=> a.overflowed_;
    }
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int c = access::compare_magnitudes(a, b);
    const int signed_c = a.negative_ ? -c : c;
    return signed_c <=> 0;
}

// Truncates toward zero, and the remainder takes the sign of a: -7 divided by 2 gives -3 and -1.
// The divisor must not be 0. For an overflowed a the quotient is overflowed and the remainder says
// nothing.
big_division divide(const big_integer& a, std::int64_t divisor) {
    using access = big_integer::access;
    big_division result;
    if (a.overflowed()) {
        result.quotient = a;
        return result;
    }
    result.quotient = a;
    const limb remainder = access::divide_magnitude(result.quotient, magnitude(divisor));
    if (!result.quotient.is_zero()) {
        access::negative(result.quotient) = access::negative(a) != (divisor < 0);
    }
    // |remainder| < |divisor| <= 2^63.
    result.remainder =
        access::negative(a) ? -static_cast<std::int64_t>(remainder) : static_cast<std::int64_t>(remainder);
    return result;
}

// Gives the quotient only if b divides a without remainder: -12 by 4 gives -3, while 13 by 4 gives
// nothing. Overflowed operands and a zero b give nothing as well, so the caller cannot tell these
// cases from an inexact division.
std::optional<big_integer> divide_exactly(const big_integer& a, const big_integer& b) {
    using integer = big_integer;
    using access = integer::access;
    if (a.overflowed() || b.overflowed() || b.is_zero()) {
        return std::nullopt;
    }
    const bool negative = (a.sign() < 0) != (b.sign() < 0);
    // A divisor of one limb must go this way, since divide_magnitudes reads its second limb from
    // the top.
    if (access::size(b) == 1) {
        integer quotient = a;
        if (access::divide_magnitude(quotient, access::limbs(b)[0]) != 0) {
            return std::nullopt;
        }
        access::negative(quotient) = negative && !quotient.is_zero();
        return quotient;
    }
    integer quotient;
    integer remainder;
    access::divide_magnitudes(a, b, quotient, remainder);
    if (!remainder.is_zero()) {
        return std::nullopt;
    }
    access::negative(quotient) = negative && !quotient.is_zero();
    return quotient;
}

// The result is never negative, gcd(0, b) is |b|, and gcd(0, 0) is 0.
big_integer gcd(big_integer a, big_integer b) {
    using integer = big_integer;
    using access = integer::access;
    if (a.overflowed() || b.overflowed()) {
        return access::overflowed_value();
    }
    a = abs(a);
    b = abs(b);
    if (a.is_zero()) {
        return b;
    }
    if (b.is_zero()) {
        return a;
    }
    // Euclid's remainders while the smaller value has two limbs or more, then the binary gcd
    // (Stein) on 64-bit values.
    if (a < b) {
        std::swap(a, b);
    }
    // A remainder is smaller than its divisor, so a > b holds after each round and the loop ends
    // with b of one limb or zero.
    while (access::size(b) >= 2) {
        integer quotient;
        integer remainder;
        access::divide_magnitudes(a, b, quotient, remainder);
        a = b;
        b = remainder;
    }
    if (b.is_zero()) {
        return a;
    }
    limb v = access::limbs(b)[0];
    integer rest = a;
    limb u = access::divide_magnitude(rest, v); // a mod b
    if (u == 0) {
        return b;
    }
    // The powers of two common to both are set aside and put back at the end. For 18 and 12, v is
    // 12 and u is 6: shift is 1, u becomes 3, v becomes 3 and then 0, and 3 << 1 gives 6.
    const int shift = std::countr_zero(u | v);
    u >>= std::countr_zero(u);
    while (v != 0) {
        // Both values are odd after this line, so their difference is even and loses at least one
        // bit in the next round. This needs v to be nonzero, which the loop condition ensures.
        v >>= std::countr_zero(v);
        if (u > v) {
            std::swap(u, v);
        }
        v -= u;
    }
    integer result;
    access::limbs(result)[0] = u << shift;
    access::size(result) = 1;
    return result;
}

// Moves by whole limbs first, then by the bits left over: 3 shifted by 65 has whole = 1 and part =
// 1 and gives limbs 0 and 6. The number of bits must not be negative.
template <int Limbs> basic_big_integer<Limbs> shifted_left(const basic_big_integer<Limbs>& a, int bits) {
    using integer = basic_big_integer<Limbs>;
    using access = typename integer::access;
    if (a.overflowed() || a.is_zero() || bits == 0) {
        return a;
    }
    const int whole = bits / integer::limb_bits;
    const int part = bits % integer::limb_bits;
    const std::int32_t size = access::size(a);
    if (size + whole > integer::capacity_limbs + 1) {
        return access::overflowed_value();
    }
    integer result;
    limb* out = access::limbs(result);
    const limb* in = access::limbs(a);
    std::fill_n(out, whole, limb{0});
    // A separate case, since the carry of the other branch would shift a limb by its full 64 bits,
    // which is undefined.
    if (part == 0) {
        std::copy_n(in, size, out + whole);
        access::size(result) = size + whole;
    } else {
        limb carry = 0;
        for (std::int32_t i = 0; i < size; ++i) {
            out[whole + i] = (in[i] << part) | carry;
            carry = in[i] >> (integer::limb_bits - part);
        }
        // The limb for the carry is written only where the storage has one; without it a nonzero
        // carry is already an overflow.
        if (size + whole < integer::capacity_limbs + 1) {
            out[whole + size] = carry;
            access::size(result) = size + whole + 1;
        } else if (carry != 0) {
            return access::overflowed_value();
        } else {
            access::size(result) = size + whole;
        }
    }
    access::negative(result) = access::negative(a);
    access::normalise(result);
    return result;
}

template <int Limbs> basic_big_integer<Limbs> shifted_right(const basic_big_integer<Limbs>& a, int bits) {
    using integer = basic_big_integer<Limbs>;
    using access = typename integer::access;
    if (a.overflowed() || a.is_zero() || bits == 0) {
        return a;
    }
    // Toward minus infinity: -(((|a| - 1) >> bits) + 1) for a negative a.
    if (a.sign() < 0) {
        // For -5 shifted by 1: 5 - 1 = 4, shifted 2, plus 1 is 3, so the result is -3, the floor
        // of -2.5. A negative value shifted by more than its width gives -1, not 0.
        return -(shifted_right(abs(a) - 1, bits) + 1);
    }
    const int whole = bits / integer::limb_bits;
    const int part = bits % integer::limb_bits;
    const std::int32_t size = access::size(a);
    integer result;
    if (whole >= size) {
        return result;
    }
    limb* out = access::limbs(result);
    const limb* in = access::limbs(a);
    for (std::int32_t i = 0; i + whole < size; ++i) {
        // The bits that come down from the next limb; the top limb has none above it, and a part
        // of 0 would again shift by 64.
        const limb high = (part != 0 && i + whole + 1 < size) ? in[i + whole + 1] << (integer::limb_bits - part) : 0;
        out[i] = (in[i + whole] >> part) | high;
    }
    access::size(result) = size - whole;
    access::normalise(result);
    return result;
}

// An exponent beyond the capacity gives an overflowed value, by way of shifted_left.
template <int Limbs> basic_big_integer<Limbs> power_of_two(int bits) {
    return shifted_left(basic_big_integer<Limbs>{1}, bits);
}

// Turns the coefficients of p(x), with index j for x^j, into those of p(x + 1) in place, by
// additions alone. The array holds n + 1 values, and n must be at most 19 for the table's 20 rows.
template <int Limbs> void shift_by_one(basic_big_integer<Limbs>* coefficients, int n) {
    using integer = basic_big_integer<Limbs>;
    using access = typename integer::access;
    constexpr int rows = 20;
    constexpr int room = integer::capacity_limbs + 2;
    std::array<limb, static_cast<std::size_t>(rows * room)> table;
    // The width: the widest value and n more bits (the sums of (x + 1)^n's coefficients are
    // 2^n), and a sign bit.
    std::int32_t widest = 0;
    bool overflowed = false;
    for (int j = 0; j <= n; ++j) {
        widest = std::max(widest, access::size(coefficients[j]));
        overflowed = overflowed || coefficients[j].overflowed();
    }
    // For n up to 19 the middle term is 0, and the one added limb holds both the growth and the
    // sign bit.
    const std::int32_t width = widest + (n + 1) / 64 + 1;
    // One overflowed coefficient spoils them all, since the additions spread each one into those
    // of lower index.
    if (overflowed || width > room) {
        for (int j = 0; j <= n; ++j) {
            coefficients[j] = access::overflowed_value();
        }
        return;
    }
    const auto w = static_cast<std::size_t>(width);
    // The values are laid out as rows of equal width in two's complement, so that the additions
    // need no test of sign or size. The table starts uninitialised; each row is filled to its full
    // width here.
    for (int j = 0; j <= n; ++j) {
        limb* row = table.data() + static_cast<std::size_t>(j) * w;
        const integer& c = coefficients[j];
        const auto size = static_cast<std::size_t>(access::size(c));
        std::copy_n(access::limbs(c), size, row);
        std::fill(row + size, row + w, limb{0});
        if (access::negative(c)) { // two's complement: inverted, plus 1
            limb carry = 1;
            for (std::size_t i = 0; i < w; ++i) {
                const limb inverted = ~row[i];
                row[i] = inverted + carry;
                // The added 1 travels on only while limbs wrap to 0. For -1 the lowest limb
                // inverts to 2^64 - 2, becomes 2^64 - 1 and stops the carry, so every limb ends as
                // all ones.
                carry = (carry != 0 && row[i] == 0) ? 1 : 0;
            }
        }
    }
    // Each pass adds to a coefficient its already updated upper neighbour, so j must run downward.
    // For x^2 the values 0, 0, 1 become 1, 1, 1 in the first pass and 1, 2, 1 in the second: (x +
    // 1)^2.
    for (int i = 0; i < n; ++i) {
        for (int j = n - 1; j >= i; --j) {
            limb* target = table.data() + static_cast<std::size_t>(j) * w;
            const limb* source = target + w;
            limb carry = 0; // 0 or 1, by comparisons: cheaper than a 128-bit sum on every compiler
            for (std::size_t k = 0; k < w; ++k) {
                const limb partial = target[k] + carry;
                const limb sum = partial + source[k];
                // At most one of the two comparisons holds: if adding the carry wraps, partial is
                // 0 and the second sum cannot wrap. The carry out of the last limb is dropped, as
                // two's complement wants.
                carry = static_cast<limb>(partial < carry) | static_cast<limb>(sum < partial);
                target[k] = sum;
            }
        }
    }
    for (int j = 0; j <= n; ++j) {
        limb* row = table.data() + static_cast<std::size_t>(j) * w;
        integer& c = coefficients[j];
        const bool negative = (row[w - 1] >> 63) != 0;
        if (negative) {
            limb carry = 1;
            for (std::size_t i = 0; i < w; ++i) {
                const limb inverted = ~row[i];
                row[i] = inverted + carry;
                carry = (carry != 0 && row[i] == 0) ? 1 : 0;
            }
        }
        c = integer{};
        std::copy_n(row, w, access::limbs(c));
        // The full width may exceed the capacity by the added limb; normalise trims it, or marks
        // the coefficient overflowed if the limb is really needed.
        access::size(c) = width;
        access::negative(c) = negative;
        access::normalise(c);
    }
}

// Writes decimal digits without a terminating zero, and returns the end of the text as
// std::to_chars does. On failure the range may already hold part of the number.
std::to_chars_result to_chars(char* first, char* last, const big_integer& a) {
    using integer = big_integer;
    using access = integer::access;
    if (a.overflowed()) {
        return {last, std::errc::value_too_large};
    }
    char* out = first;
    if (a.sign() < 0) {
        if (out == last) {
            return {last, std::errc::value_too_large};
        }
        *out++ = '-';
    }
    // Chunks of 18 digits, least significant first, by repeated division by 10^18.
    constexpr limb chunk = 1'000'000'000'000'000'000;
    constexpr int chunk_digits = 18;
    std::array<limb, integer::capacity_bits / 59 + 2> chunks; // 10^18 > 2^59
    std::size_t count = 0;
    integer rest = abs(a);
    // The body runs at least once, so that 0 gives one chunk and prints as a single digit.
    do {
        chunks[count++] = access::divide_magnitude(rest, chunk);
    } while (!rest.is_zero());
    const std::to_chars_result head = std::to_chars(out, last, chunks[count - 1]);
    if (head.ec != std::errc{}) {
        return head;
    }
    out = head.ptr;
    // Every chunk below the first is padded with zeros to 18 digits: 10^18 + 5 has the chunks 5
    // and 1, and prints 1 followed by seventeen zeros and a 5.
    for (std::size_t i = count - 1; i-- > 0;) {
        if (last - out < chunk_digits) {
            return {last, std::errc::value_too_large};
        }
        limb v = chunks[i];
        for (int d = chunk_digits - 1; d >= 0; --d) {
            out[d] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        out += chunk_digits;
    }
    return {out, std::errc{}};
}

template <int Limbs> std::optional<std::int64_t> to_int64(const basic_big_integer<Limbs>& a) {
    using access = typename basic_big_integer<Limbs>::access;
    if (a.overflowed() || access::size(a) > 1) {
        return std::nullopt;
    }
    if (a.is_zero()) {
        return 0;
    }
    const limb m = access::limbs(a)[0];
    if (a.sign() < 0) {
        // The negative side reaches one further than the positive: a magnitude of exactly 2^63 is
        // the lowest int64. The unsigned negation below gives its bits without a signed overflow.
        if (m > limb{1} << 63) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(0u - m);
    }
    if (m > static_cast<limb>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(m);
}

// Rounds to the nearest double. An overflowed value gives NaN, so that it cannot pass for a
// number, and a magnitude beyond the range of double becomes infinity.
template <int Limbs> double to_double(const basic_big_integer<Limbs>& a) {
    using integer = basic_big_integer<Limbs>;
    using access = typename integer::access;
    if (a.overflowed()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const int bits = bit_width(a);
    if (bits == 0) {
        return 0.0;
    }
    double magnitude_value = 0;
    if (bits <= 64) {
        magnitude_value = static_cast<double>(access::limbs(a)[0]);
    } else {
        // The top 64 bits, with a sticky 1 in the lowest when any bit below them is set: the
        // conversion to 53 bits then rounds as the whole value would (bit 0 lies below the
        // rounding position, so it only breaks ties upward, where the true value is above).
        // Read from the limbs in place.
        const limb* in = access::limbs(a);
        const int below = bits - 64;
        const auto whole = static_cast<std::size_t>(below / integer::limb_bits);
        const int part = below % integer::limb_bits;
        limb leading = in[whole] >> part;
        bool sticky = false;
        if (part != 0) {
            // The limb at whole + 1 exists here, since the value's top bit lies in it when part is
            // not 0.
            leading |= in[whole + 1] << (integer::limb_bits - part);
            sticky = (in[whole] & ((limb{1} << part) - 1)) != 0;
        }
        for (std::size_t i = 0; i < whole && !sticky; ++i) {
            sticky = in[i] != 0;
        }
        // For 2^64 + 2^11 + 1 the top 64 bits are 2^63 + 2^10, a tie that would round down to
        // even. The bit lost below makes it 2^63 + 2^10 + 1, which rounds up and gives 2^64 +
        // 2^12, the nearest double.
        if (sticky) {
            leading |= 1u;
        }
        // Times 2^below, by one multiplication where that is a normal double (as ldexp would).
        magnitude_value = below <= 1000 ? static_cast<double>(leading) * double_power_of_two(below)
                                        : std::ldexp(static_cast<double>(leading), below);
    }
    return a.sign() < 0 ? -magnitude_value : magnitude_value;
}

// The two capacities.
template class basic_big_integer<big_integer_limbs>;
template class basic_big_integer<small_big_integer_limbs>;

// Instantiating the class does not instantiate these free templates. As their bodies are in this
// source file, each needs a line for each capacity, or its users elsewhere fail to link.
template basic_big_integer<big_integer_limbs> shifted_left(const basic_big_integer<big_integer_limbs>& a, int bits);
template basic_big_integer<big_integer_limbs> shifted_right(const basic_big_integer<big_integer_limbs>& a, int bits);
template basic_big_integer<big_integer_limbs> power_of_two<big_integer_limbs>(int bits);
template void shift_by_one(basic_big_integer<big_integer_limbs>* coefficients, int n);
template std::optional<std::int64_t> to_int64(const basic_big_integer<big_integer_limbs>& a);
template double to_double(const basic_big_integer<big_integer_limbs>& a);

template basic_big_integer<small_big_integer_limbs> shifted_left(const basic_big_integer<small_big_integer_limbs>& a,
                                                                 int bits);
template basic_big_integer<small_big_integer_limbs> shifted_right(const basic_big_integer<small_big_integer_limbs>& a,
                                                                  int bits);
template basic_big_integer<small_big_integer_limbs> power_of_two<small_big_integer_limbs>(int bits);
template void shift_by_one(basic_big_integer<small_big_integer_limbs>* coefficients, int n);
template std::optional<std::int64_t> to_int64(const basic_big_integer<small_big_integer_limbs>& a);
template double to_double(const basic_big_integer<small_big_integer_limbs>& a);

} // namespace scomponi
