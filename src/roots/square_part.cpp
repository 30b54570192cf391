#include "roots/square_part.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "core/primes.hpp"

namespace scomponi {

namespace {

constexpr uint128 two_to_64 = uint128{1} << 64;

// The high and low halves of a * b.
struct wide {
    uint128 high;
    uint128 low;
};

wide multiply_wide(uint128 a, uint128 b) {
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

// Arithmetic modulo an odd n below 2^127 in Montgomery form (x stands for x 2^128 mod n).
class montgomery_128 {
public:
    explicit montgomery_128(uint128 n) : n_(n) {
        inverse_ = n; // n^-1 modulo 2^128, 3 bits right at the start, doubled by each step
        for (int i = 0; i < 6; ++i) {
            inverse_ *= 2 - n * inverse_;
        }
        const uint128 r = (~uint128{0} % n + 1) % n; // 2^128 mod n
        one_ = r;
        // 2^256 mod n by doubling r 128 times.
        uint128 r2 = r;
        for (int i = 0; i < 128; ++i) {
            r2 = add(r2, r2);
        }
        r_squared_ = r2;
    }

    uint128 from(uint128 x) const { return multiply(x % n_, r_squared_); }
    uint128 one() const { return one_; }
    uint128 minus_one() const { return n_ - one_; }

    uint128 multiply(uint128 a, uint128 b) const {
        const wide t = multiply_wide(a, b);
        const uint128 m = t.low * (0 - inverse_);
        const wide mn = multiply_wide(m, n_);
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

    uint128 subtract(uint128 a, uint128 b) const { return a >= b ? a - b : a - b + n_; }

    uint128 power(uint128 base, uint128 exponent) const {
        uint128 result = one_;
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
    uint128 n_;
    uint128 inverse_;
    uint128 r_squared_;
    uint128 one_;
};

uint128 gcd_128(uint128 a, uint128 b) {
    while (b != 0) {
        const uint128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

int countr_zero_128(uint128 x) {
    const auto low = static_cast<std::uint64_t>(x);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

// Deterministic for odd n from 2^64 to 3.3 10^24 with the primes up to 41 as bases
// (Sorenson and Webster); nullopt past that.
std::optional<bool> is_prime_128(uint128 n) {
    if (n >= (uint128{3317044064679887ULL} * 1000000000ULL)) {
        return std::nullopt;
    }
    const montgomery_128 m(n);
    const uint128 n_minus_one = n - 1;
    const int shift = countr_zero_128(n_minus_one);
    const uint128 odd = n_minus_one >> shift;
    for (const std::uint64_t base : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41}) {
        uint128 x = m.power(m.from(base), odd);
        if (x == m.one() || x == m.minus_one()) {
            continue;
        }
        bool witness = true;
        for (int i = 1; i < shift && witness; ++i) {
            x = m.multiply(x, x);
            witness = x != m.minus_one();
        }
        if (witness) {
            return false;
        }
    }
    return true;
}

// A factor of the odd composite n (no square, no prime below 2^10) strictly between 1 and n,
// by Pollard's rho with Brent's cycle finding and products of 128 differences per gcd.
uint128 find_factor_128(uint128 n) {
    const montgomery_128 m(n);
    for (std::uint64_t c = 1;; ++c) {
        const uint128 increment = m.from(c);
        const auto step = [&](uint128 x) {
            return m.add(m.multiply(x, x), increment);
        };
        uint128 y = m.from(2);
        uint128 x = y;
        uint128 saved = y;
        uint128 product = m.one();
        uint128 g = 1;
        for (std::uint64_t length = 1; g == 1; length *= 2) {
            x = y;
            for (std::uint64_t i = 0; i < length; ++i) {
                y = step(y);
            }
            for (std::uint64_t done = 0; done < length && g == 1; done += 128) {
                saved = y;
                const std::uint64_t batch = length - done < 128 ? length - done : 128;
                for (std::uint64_t i = 0; i < batch; ++i) {
                    y = step(y);
                    product = m.multiply(product, m.subtract(x, y));
                }
                g = gcd_128(m.multiply(product, 1), n);
            }
        }
        if (g == n) { // the batch passed the factor: again one step at a time
            do {
                saved = step(saved);
                g = gcd_128(m.multiply(m.subtract(x, saved), 1), n);
            } while (g == 1);
        }
        if (g != n) {
            return g;
        }
    }
}

uint128 square_root_128(uint128 w) {
    auto r = static_cast<uint128>(std::sqrt(static_cast<double>(w)));
    while (r * r > w) {
        --r;
    }
    while ((r + 1) * (r + 1) <= w) {
        ++r;
    }
    return r;
}

// The primes of w with their exponents, then the split.
struct splitter {
    std::array<uint128, 128> primes{}; // with repetition (at most 127), in no order
    std::size_t count = 0;

    void add(uint128 p) { primes[count++] = p; }

    void add_all(std::uint64_t n) {
        const prime_factorization found = factorize(n);
        for (std::size_t i = 0; i < found.count; ++i) {
            for (int e = 0; e < found.entries[i].exponent; ++e) {
                add(found.entries[i].prime);
            }
        }
    }

    // The primes of n, which has none below 2^10; false past the prime test.
    bool add_large(uint128 n) {
        if (n < two_to_64) {
            add_all(static_cast<std::uint64_t>(n));
            return true;
        }
        const uint128 root = square_root_128(n);
        if (root * root == n) {
            return add_large(root) && add_large(root);
        }
        const std::optional<bool> prime = is_prime_128(n);
        if (!prime) {
            return false;
        }
        if (*prime) {
            add(n);
            return true;
        }
        const uint128 d = find_factor_128(n);
        return add_large(d) && add_large(n / d);
    }

    square_split split() {
        std::sort(primes.begin(), primes.begin() + static_cast<std::ptrdiff_t>(count));
        square_split result;
        for (std::size_t i = 0; i < count;) {
            std::size_t j = i;
            while (j < count && primes[j] == primes[i]) {
                ++j;
            }
            const std::size_t e = j - i;
            for (std::size_t k = 0; k < e / 2; ++k) {
                result.outside *= static_cast<std::uint64_t>(primes[i]); // at most the root of w, below 2^51
            }
            if (e % 2 != 0) {
                result.radicand *= primes[i];
            }
            i = j;
        }
        return result;
    }
};

} // namespace

std::optional<square_split> split_square(uint128 w) {
    splitter primes;
    for (std::uint64_t d = 2; d < 1024 && w >= two_to_64; d += d == 2 ? 1 : 2) {
        while (w % d == 0) {
            w /= d;
            primes.add(d);
        }
    }
    if (w != 1 && !primes.add_large(w)) {
        return std::nullopt;
    }
    return primes.split();
}

} // namespace scomponi
