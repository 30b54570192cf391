#include "core/primes.hpp"

#include <algorithm>
#include <numeric>

#include "core/numbers.hpp"

namespace scomponi {

namespace {

constexpr std::array<std::uint64_t, 25> small_primes = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                                        43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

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

// A factor of n strictly between 1 and n, by Pollard's rho with Brent's cycle finding; n is
// odd, composite and has no factor below 100. The walk x -> x^2 + c runs in Montgomery
// form, which is the same kind of walk; the differences are multiplied together in batches
// before each gcd, and gcd(x R, n) = gcd(x, n).
std::uint64_t find_factor(std::uint64_t n) {
    const montgomery mod(n);
    auto distance = [](std::uint64_t x, std::uint64_t y) {
        return x > y ? x - y : y - x;
    };
    constexpr std::uint64_t batch = 128;
    for (std::uint64_t c = 1;; ++c) {
        const std::uint64_t increment = mod.from(c);
        auto step = [&mod, increment](std::uint64_t x) {
            return mod.add(mod.multiply(x, x), increment);
        };
        std::uint64_t y = mod.from(2);
        std::uint64_t x = y;
        std::uint64_t saved = y;
        std::uint64_t product = mod.one();
        std::uint64_t g = 1;
        for (std::uint64_t r = 1; g == 1; r *= 2) {
            x = y;
            for (std::uint64_t i = 0; i < r; ++i) {
                y = step(y);
            }
            for (std::uint64_t k = 0; k < r && g == 1; k += batch) {
                saved = y;
                for (std::uint64_t i = 0; i < std::min(batch, r - k); ++i) {
                    y = step(y);
                    product = mod.multiply(product, distance(x, y));
                }
                g = std::gcd(product, n);
            }
        }
        if (g == n) {
            // The batch overshot: walk it again one step at a time.
            do {
                saved = step(saved);
                g = std::gcd(distance(x, saved), n);
            } while (g == 1);
        }
        if (g != n) {
            return g;
        }
    }
}

void add_factor(prime_factorization& result, std::uint64_t prime, int exponent) {
    for (std::size_t i = 0; i < result.count; ++i) {
        if (result.entries[i].prime == prime) {
            result.entries[i].exponent += exponent;
            return;
        }
    }
    result.entries[result.count++] = {prime, exponent};
}

} // namespace

bool is_prime(std::uint64_t n) {
    if (n < 2) {
        return false;
    }
    for (const std::uint64_t p : small_primes) {
        if (n % p == 0) {
            return n == p;
        }
    }
    if (n < 100 * 100) {
        return true;
    }
    std::uint64_t odd = n - 1;
    int twos = 0;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++twos;
    }
    const montgomery mod(n);
    // These seven bases decide every 64-bit value (Jim Sinclair's set).
    for (const std::uint64_t base : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
        if (base % n == 0) {
            continue;
        }
        std::uint64_t x = mod.power(mod.from(base), odd);
        if (x == mod.one() || x == mod.minus_one()) {
            continue;
        }
        bool witness = true;
        for (int i = 1; i < twos && witness; ++i) {
            x = mod.multiply(x, x);
            witness = x != mod.minus_one();
        }
        if (witness) {
            return false;
        }
    }
    return true;
}

prime_factorization factorize(std::uint64_t n) {
    prime_factorization result;
    if (n == 0) {
        return result;
    }
    for (const std::uint64_t p : small_primes) {
        int exponent = 0;
        while (n % p == 0) {
            n /= p;
            ++exponent;
        }
        if (exponent > 0) {
            result.entries[result.count++] = {p, exponent};
        }
    }
    // What is left has no factor below 100, so at most 9 prime factors with repetition
    // (100^10 passes 2^64): the pending composites fit in a small stack.
    std::array<std::uint64_t, 16> pending{};
    std::size_t pending_count = 0;
    if (n > 1) {
        pending[pending_count++] = n;
    }
    while (pending_count > 0) {
        const std::uint64_t m = pending[--pending_count];
        if (is_prime(m)) {
            add_factor(result, m, 1);
        } else {
            const std::uint64_t d = find_factor(m);
            pending[pending_count++] = d;
            pending[pending_count++] = m / d;
        }
    }
    std::sort(result.entries.begin(), result.entries.begin() + static_cast<std::ptrdiff_t>(result.count),
              [](const prime_power& x, const prime_power& y) { return x.prime < y.prime; });
    return result;
}

} // namespace scomponi
