// Arithmetic modulo an odd n in Montgomery form, for the prime tests and the factor
// searches of primes.cpp and ecm.cpp: on 64-bit values, and on 128-bit values for the
// discriminants past 2^64 of roots/square_part.cpp.
#pragma once

#include <bit>
#include <cstdint>
#include <numeric>

#include "core/numbers.hpp"

namespace scomponi {

// What reads the same in both widths: the operations modulo n that need no product, and
// those made of the product `multiply` of the class that derives from this one.
template <typename arithmetic, typename word> class montgomery_common {
public:
    word from(word x) const { return self().multiply(x % n_, r_squared_); }
    word one() const { return one_; }
    word minus_one() const { return n_ - one_; }

    word subtract(word a, word b) const { return a >= b ? a - b : a - b + n_; }

    // x / 2: x + n is even when x is odd, and (x + n) / 2 is computed without overflow.
    word half(word x) const { return (x & 1) == 0 ? x >> 1 : (x >> 1) + (n_ >> 1) + 1; }

    // The ordinary value of x, out of Montgomery form.
    word to(word x) const { return self().multiply(x, 1); }

    word modulus() const { return n_; }

    word power(word base, word exponent) const {
        word result = one_;
        while (exponent > 0) {
            if ((exponent & 1) != 0) {
                result = self().multiply(result, base);
            }
            base = self().multiply(base, base);
            exponent >>= 1;
        }
        return result;
    }

protected:
    explicit montgomery_common(word n) : n_(n) {}

    word n_;
    word r_squared_ = 0; // R^2 mod n
    word one_ = 0;       // R mod n

private:
    const arithmetic& self() const { return static_cast<const arithmetic&>(*this); }
};

// Arithmetic modulo an odd n in Montgomery form (x stands for x 2^64 mod n), so that a
// product needs multiplications only, no 128-bit division.
class montgomery : public montgomery_common<montgomery, std::uint64_t> {
public:
    explicit montgomery(std::uint64_t n) : montgomery_common(n) {
        inverse_ = n; // n^-1 modulo 2^64 by Newton's iteration, 5 bits right at the start
        for (int i = 0; i < 5; ++i) {
            inverse_ *= 2 - n * inverse_;
        }
        const std::uint64_t r = static_cast<std::uint64_t>((static_cast<uint128>(1) << 64) % n);
        r_squared_ = static_cast<std::uint64_t>(static_cast<uint128>(r) * r % n);
        one_ = r;
    }

    std::uint64_t multiply(std::uint64_t a, std::uint64_t b) const {
        const uint128 t = static_cast<uint128>(a) * b;
        const std::uint64_t m = static_cast<std::uint64_t>(t) * inverse_;
        const auto high = static_cast<std::uint64_t>(t >> 64);
        const auto correction = static_cast<std::uint64_t>((static_cast<uint128>(m) * n_) >> 64);
        return high >= correction ? high - correction : high - correction + n_;
    }

    std::uint64_t add(std::uint64_t a, std::uint64_t b) const {
        const std::uint64_t sum = a + b;
        return sum < a || sum >= n_ ? sum - n_ : sum;
    }

private:
    std::uint64_t inverse_;
};

// The high and low halves of a * b.
struct wide_product {
    uint128 high;
    uint128 low;
};

constexpr wide_product multiply_wide(uint128 a, uint128 b) {
    const auto a0 = static_cast<std::uint64_t>(a);
    const auto a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b);
    const auto b1 = static_cast<std::uint64_t>(b >> 64);
    const uint128 p00 = uint128{a0} * b0;
    const uint128 p01 = uint128{a0} * b1;
    const uint128 p10 = uint128{a1} * b0;
    const uint128 p11 = uint128{a1} * b1;
    const uint128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    const uint128 low = (middle << 64) | static_cast<std::uint64_t>(p00);
    const uint128 high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    return {high, low};
}

// Arithmetic modulo an odd n below 2^127 in Montgomery form (x stands for x 2^128 mod n),
// with the same operations as `montgomery`.
class montgomery_128 : public montgomery_common<montgomery_128, uint128> {
public:
    explicit montgomery_128(uint128 n) : montgomery_common(n) {
        uint128 inverse = n; // n^-1 modulo 2^128, 3 bits right at the start, doubled by each step
        for (int i = 0; i < 6; ++i) {
            inverse *= 2 - n * inverse;
        }
        negative_inverse_ = 0 - inverse;
        const uint128 r = (~uint128{0} % n + 1) % n; // 2^128 mod n
        one_ = r;
        // 2^256 mod n by doubling r 128 times.
        uint128 r2 = r;
        for (int i = 0; i < 128; ++i) {
            r2 = add(r2, r2);
        }
        r_squared_ = r2;
    }

    uint128 multiply(uint128 a, uint128 b) const {
        const wide_product t = multiply_wide(a, b);
        const uint128 m = t.low * negative_inverse_;
        const wide_product mn = multiply_wide(m, n_);
        // t + m n is a multiple of 2^128; its low halves sum to 0 with a carry unless both are 0.
        uint128 result = t.high + mn.high + (t.low != 0 ? 1 : 0);
        if (result >= n_) {
            result -= n_;
        }
        return result;
    }

    uint128 add(uint128 a, uint128 b) const {
        const uint128 sum = a + b; // below 2^128: a, b < n < 2^127
        return sum >= n_ ? sum - n_ : sum;
    }

private:
    uint128 negative_inverse_;
};

constexpr int countr_zero_128(uint128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// Stein's binary gcd: shifts and subtractions, where each of Euclid's steps is a 128-bit
// division.
constexpr uint128 gcd_128(uint128 a, uint128 b) {
    if (a == 0 || b == 0) {
        return a | b;
    }
    const int shift = countr_zero_128(a | b);
    a >>= countr_zero_128(a);
    while (b != 0) {
        b >>= countr_zero_128(b);
        if (a > b) {
            const uint128 t = a;
            a = b;
            b = t;
        }
        b -= a;
    }
    return a << shift;
}

// gcd(a, b) in the width of the arithmetic, for the code written once for both.
constexpr std::uint64_t common_factor(std::uint64_t a, std::uint64_t b) {
    return std::gcd(a, b);
}

constexpr uint128 common_factor(uint128 a, uint128 b) {
    return gcd_128(a, b);
}

} // namespace scomponi
