#include "core/big_integer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/numbers.hpp"

namespace scomponi {

// The magnitudes as spans of limbs, least significant first; the routines on them allow the
// result to be one of the operands where they go limb by limb.
struct big_integer::access {
    using limb = std::uint64_t;
    static constexpr int capacity = capacity_limbs;

    static limb* limbs(big_integer& a) { return a.limbs_.data(); }
    static const limb* limbs(const big_integer& a) { return a.limbs_.data(); }
    static std::int32_t& size(big_integer& a) { return a.size_; }
    static std::int32_t size(const big_integer& a) { return a.size_; }
    static bool& negative(big_integer& a) { return a.negative_; }
    static bool negative(const big_integer& a) { return a.negative_; }

    static big_integer overflowed_value() {
        big_integer a;
        a.overflowed_ = true;
        return a;
    }

    // Drops leading zero limbs; an overflow past the capacity makes a overflowed.
    static void normalise(big_integer& a) {
        while (a.size_ > 0 && a.limbs_[static_cast<std::size_t>(a.size_ - 1)] == 0) {
            --a.size_;
        }
        if (a.size_ > capacity) {
            a = overflowed_value();
        }
        if (a.size_ == 0) {
            a.negative_ = false;
        }
    }

    static int compare_magnitudes(const big_integer& a, const big_integer& b) {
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
    static void add_magnitudes(big_integer& result, const big_integer& a, const big_integer& b) {
        const big_integer& longer = a.size_ >= b.size_ ? a : b;
        const big_integer& shorter = a.size_ >= b.size_ ? b : a;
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
        for (; i < n && carry != 0; ++i) {
            carry += x[i];
            out[i] = static_cast<limb>(carry);
            carry >>= 64;
        }
        if (out != x) {
            std::copy(x + i, x + n, out + i);
        }
        out[n] = static_cast<limb>(carry);
        result.size_ = static_cast<std::int32_t>(n) + 1;
    }

    // result = |a| - |b| for |a| >= |b|; the sign is the caller's.
    static void subtract_magnitudes(big_integer& result, const big_integer& a, const big_integer& b) {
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
            borrow = static_cast<limb>(difference >> 64) & 1u;
        }
        for (; i < n && borrow != 0; ++i) {
            borrow = x[i] == 0 ? 1 : 0;
            out[i] = x[i] - 1;
        }
        if (out != x) {
            std::copy(x + i, x + n, out + i);
        }
        result.size_ = static_cast<std::int32_t>(n);
    }

    // result = a + (negate_b ? -b : b); result may be a or b.
    static void add(big_integer& result, const big_integer& a, const big_integer& b, bool negate_b) {
        if (a.overflowed_ || b.overflowed_) {
            result = overflowed_value();
            return;
        }
        const bool a_negative = a.negative_;
        const bool b_negative = (b.size_ != 0) && (b.negative_ != negate_b);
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
    static limb divide_magnitude(big_integer& a, limb d) {
        uint128 remainder = 0;
        for (std::int32_t i = a.size_ - 1; i >= 0; --i) {
            const auto k = static_cast<std::size_t>(i);
            const uint128 current = (remainder << 64) | a.limbs_[k];
            a.limbs_[k] = static_cast<limb>(current / d);
            remainder = current % d;
        }
        normalise(a);
        return static_cast<limb>(remainder);
    }

    static int trailing_zero_bits(const big_integer& a) {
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

using access = big_integer::access;
using limb = access::limb;

} // namespace

big_integer::big_integer(std::int64_t value) {
    if (value != 0) {
        limbs_[0] = magnitude(value);
        size_ = 1;
        negative_ = value < 0;
    }
}

big_integer from_int128(int128 value) {
    const uint128 m = value < 0 ? 0u - static_cast<uint128>(value) : static_cast<uint128>(value);
    big_integer result;
    access::limbs(result)[0] = static_cast<limb>(m);
    access::limbs(result)[1] = static_cast<limb>(m >> 64);
    access::size(result) = 2;
    access::negative(result) = value < 0;
    access::normalise(result);
    return result;
}

big_integer::big_integer(const big_integer& other)
    : size_(other.size_), negative_(other.negative_), overflowed_(other.overflowed_) {
    std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
}

big_integer& big_integer::operator=(const big_integer& other) {
    if (this != &other) {
        size_ = other.size_;
        negative_ = other.negative_;
        overflowed_ = other.overflowed_;
        std::copy_n(other.limbs_.begin(), size_, limbs_.begin());
    }
    return *this;
}

big_integer& big_integer::operator+=(const big_integer& other) {
    access::add(*this, *this, other, false);
    return *this;
}

big_integer& big_integer::operator-=(const big_integer& other) {
    access::add(*this, *this, other, true);
    return *this;
}

big_integer& big_integer::operator*=(const big_integer& other) {
    *this = *this * other;
    return *this;
}

big_integer operator-(const big_integer& a) {
    big_integer result = a;
    if (result.size_ != 0) {
        result.negative_ = !result.negative_;
    }
    return result;
}

big_integer operator+(const big_integer& a, const big_integer& b) {
    big_integer result;
    access::add(result, a, b, false);
    return result;
}

big_integer operator-(const big_integer& a, const big_integer& b) {
    big_integer result;
    access::add(result, a, b, true);
    return result;
}

big_integer operator*(const big_integer& a, const big_integer& b) {
    if (a.overflowed_ || b.overflowed_) {
        return access::overflowed_value();
    }
    big_integer result;
    if (a.size_ == 0 || b.size_ == 0) {
        return result;
    }
    // The product has at least a.size_ + b.size_ - 1 limbs.
    if (a.size_ + b.size_ - 1 > big_integer::capacity_limbs) {
        return access::overflowed_value();
    }
    const std::int32_t n = a.size_ + b.size_;
    std::fill_n(result.limbs_.begin(), n, limb{0});
    for (std::int32_t i = 0; i < a.size_; ++i) {
        const uint128 x = a.limbs_[static_cast<std::size_t>(i)];
        limb carry = 0;
        for (std::int32_t j = 0; j < b.size_; ++j) {
            const auto k = static_cast<std::size_t>(i + j);
            const uint128 t = x * b.limbs_[static_cast<std::size_t>(j)] + result.limbs_[k] + carry;
            result.limbs_[k] = static_cast<limb>(t);
            carry = static_cast<limb>(t >> 64);
        }
        result.limbs_[static_cast<std::size_t>(i + b.size_)] = carry;
    }
    result.size_ = n;
    result.negative_ = a.negative_ != b.negative_;
    access::normalise(result);
    return result;
}

bool operator==(const big_integer& a, const big_integer& b) {
    return a.overflowed_ == b.overflowed_ && a.negative_ == b.negative_ && access::compare_magnitudes(a, b) == 0;
}

std::strong_ordering operator<=>(const big_integer& a, const big_integer& b) {
    if (a.overflowed_ || b.overflowed_) {
        return b.overflowed_ <=> a.overflowed_;
    }
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int c = access::compare_magnitudes(a, b);
    const int signed_c = a.negative_ ? -c : c;
    return signed_c <=> 0;
}

int bit_width(const big_integer& a) {
    if (a.size_ == 0) {
        return 0;
    }
    return (a.size_ - 1) * big_integer::limb_bits + std::bit_width(a.limbs_[static_cast<std::size_t>(a.size_ - 1)]);
}

big_integer abs(big_integer a) {
    a.negative_ = false;
    return a;
}

big_division divide(const big_integer& a, std::int64_t divisor) {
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

std::optional<big_integer> divide_exactly(const big_integer& a, const big_integer& b) {
    if (a.overflowed() || b.overflowed() || b.is_zero()) {
        return std::nullopt;
    }
    const bool negative = (a.sign() < 0) != (b.sign() < 0);
    if (access::size(b) == 1) {
        big_integer quotient = a;
        if (access::divide_magnitude(quotient, access::limbs(b)[0]) != 0) {
            return std::nullopt;
        }
        access::negative(quotient) = negative && !quotient.is_zero();
        return quotient;
    }
    // Long division bit by bit: the remainder stays below |b|, so it needs no more limbs than b.
    const big_integer divisor = abs(b);
    if (access::compare_magnitudes(a, divisor) < 0) {
        return a.is_zero() ? std::optional<big_integer>(big_integer{}) : std::nullopt;
    }
    big_integer quotient;
    big_integer remainder;
    const int bits = bit_width(a);
    access::size(quotient) = access::size(a);
    std::fill_n(access::limbs(quotient), access::size(a), limb{0});
    for (int bit = bits - 1; bit >= 0; --bit) {
        remainder = shifted_left(remainder, 1);
        if ((access::limbs(a)[bit / 64] >> (bit % 64)) & 1u) {
            if (remainder.is_zero()) {
                remainder = 1;
            } else {
                access::limbs(remainder)[0] |= 1u;
            }
        }
        if (access::compare_magnitudes(remainder, divisor) >= 0) {
            remainder -= divisor;
            access::limbs(quotient)[bit / 64] |= limb{1} << (bit % 64);
        }
    }
    if (!remainder.is_zero()) {
        return std::nullopt;
    }
    access::normalise(quotient);
    access::negative(quotient) = negative && !quotient.is_zero();
    return quotient;
}

big_integer gcd(big_integer a, big_integer b) {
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
    // Binary gcd (Stein): the common power of 2, then odd values subtracted, the smaller from
    // the larger, until they meet; on 64-bit values once both fit.
    const int shift = std::min(access::trailing_zero_bits(a), access::trailing_zero_bits(b));
    a = shifted_right(a, access::trailing_zero_bits(a));
    while (!b.is_zero()) {
        b = shifted_right(b, access::trailing_zero_bits(b));
        if (access::size(a) == 1 && access::size(b) == 1) {
            limb u = access::limbs(a)[0];
            limb v = access::limbs(b)[0];
            while (v != 0) {
                v >>= std::countr_zero(v);
                if (u > v) {
                    std::swap(u, v);
                }
                v -= u;
            }
            a = big_integer{};
            access::limbs(a)[0] = u;
            access::size(a) = 1;
            break;
        }
        if (access::compare_magnitudes(a, b) > 0) {
            std::swap(a, b);
        }
        b -= a;
    }
    return shifted_left(a, shift);
}

big_integer shifted_left(const big_integer& a, int bits) {
    if (a.overflowed() || a.is_zero() || bits == 0) {
        return a;
    }
    const int whole = bits / big_integer::limb_bits;
    const int part = bits % big_integer::limb_bits;
    const std::int32_t size = access::size(a);
    if (size + whole > big_integer::capacity_limbs + 1) {
        return access::overflowed_value();
    }
    big_integer result;
    limb* out = access::limbs(result);
    const limb* in = access::limbs(a);
    std::fill_n(out, whole, limb{0});
    if (part == 0) {
        std::copy_n(in, size, out + whole);
        access::size(result) = size + whole;
    } else {
        limb carry = 0;
        for (std::int32_t i = 0; i < size; ++i) {
            out[whole + i] = (in[i] << part) | carry;
            carry = in[i] >> (big_integer::limb_bits - part);
        }
        if (size + whole < big_integer::capacity_limbs + 1) {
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

big_integer shifted_right(const big_integer& a, int bits) {
    if (a.overflowed() || a.is_zero() || bits == 0) {
        return a;
    }
    // Toward minus infinity: -(((|a| - 1) >> bits) + 1) for a negative a.
    if (a.sign() < 0) {
        return -(shifted_right(abs(a) - 1, bits) + 1);
    }
    const int whole = bits / big_integer::limb_bits;
    const int part = bits % big_integer::limb_bits;
    const std::int32_t size = access::size(a);
    big_integer result;
    if (whole >= size) {
        return result;
    }
    limb* out = access::limbs(result);
    const limb* in = access::limbs(a);
    for (std::int32_t i = 0; i + whole < size; ++i) {
        const limb high =
            (part != 0 && i + whole + 1 < size) ? in[i + whole + 1] << (big_integer::limb_bits - part) : 0;
        out[i] = (in[i + whole] >> part) | high;
    }
    access::size(result) = size - whole;
    access::normalise(result);
    return result;
}

big_integer power_of_two(int bits) {
    return shifted_left(big_integer{1}, bits);
}

std::to_chars_result to_chars(char* first, char* last, const big_integer& a) {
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
    std::array<limb, big_integer::capacity_bits / 59 + 2> chunks; // 10^18 > 2^59
    std::size_t count = 0;
    big_integer rest = abs(a);
    do {
        chunks[count++] = access::divide_magnitude(rest, chunk);
    } while (!rest.is_zero());
    const std::to_chars_result head = std::to_chars(out, last, chunks[count - 1]);
    if (head.ec != std::errc{}) {
        return head;
    }
    out = head.ptr;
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

std::optional<std::int64_t> to_int64(const big_integer& a) {
    if (a.overflowed() || access::size(a) > 1) {
        return std::nullopt;
    }
    if (a.is_zero()) {
        return 0;
    }
    const limb m = access::limbs(a)[0];
    if (a.sign() < 0) {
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

double to_double(const big_integer& a) {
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
        const big_integer top = shifted_right(abs(a), bits - 64);
        limb leading = access::limbs(top)[0];
        if (access::trailing_zero_bits(a) < bits - 64) {
            leading |= 1u;
        }
        magnitude_value = std::ldexp(static_cast<double>(leading), bits - 64);
    }
    return a.sign() < 0 ? -magnitude_value : magnitude_value;
}

} // namespace scomponi
