// Arithmetic modulo an odd n in Montgomery form, for the prime test and the factor
// searches of primes.cpp and ecm.cpp.
#pragma once

#include <cstdint>

#include "core/numbers.hpp"

namespace scomponi {

// Arithmetic modulo an odd n in Montgomery form (x stands for x 2^64 mod n), so that a
// product needs multiplications only, no 128-bit division.
class montgomery {
public:
    explicit montgomery(std::uint64_t n) : n_(n) {
        inverse_ = n; // n^-1 modulo 2^64 by Newton's iteration, 5 bits right at the start
        for (int i = 0; i < 5; ++i) {
            inverse_ *= 2 - n * inverse_;
        }
        const std::uint64_t r = static_cast<std::uint64_t>((static_cast<uint128>(1) << 64) % n);
        r_squared_ = static_cast<std::uint64_t>(static_cast<uint128>(r) * r % n);
        one_ = r;
    }

    std::uint64_t from(std::uint64_t x) const { return multiply(x % n_, r_squared_); }
    std::uint64_t one() const { return one_; }
    std::uint64_t minus_one() const { return n_ - one_; }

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

    std::uint64_t subtract(std::uint64_t a, std::uint64_t b) const { return a >= b ? a - b : a - b + n_; }

    // x / 2: x + n is even when x is odd, and (x + n) / 2 is computed without overflow.
    std::uint64_t half(std::uint64_t x) const { return (x & 1) == 0 ? x >> 1 : (x >> 1) + (n_ >> 1) + 1; }

    // The ordinary value of x, out of Montgomery form.
    std::uint64_t to(std::uint64_t x) const { return multiply(x, 1); }

    std::uint64_t modulus() const { return n_; }

    std::uint64_t power(std::uint64_t base, std::uint64_t exponent) const {
        std::uint64_t result = one_;
        while (exponent > 0) {
            if ((exponent & 1) != 0) {
                result = multiply(result, base);
            }
            base = multiply(base, base);
            exponent >>= 1;
        }
        return result;
    }

private:
    std::uint64_t n_;
    std::uint64_t inverse_;
    std::uint64_t r_squared_;
    std::uint64_t one_;
};

} // namespace scomponi
