#include "core/primes.hpp"

#include <algorithm>
#include <numeric>

#include "core/numbers.hpp"

namespace scomponi {

namespace {

constexpr std::array<std::uint64_t, 25> small_primes = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                                        43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
    return static_cast<std::uint64_t>(static_cast<uint128>(a) * b % m);
}

std::uint64_t pow_mod(std::uint64_t base, std::uint64_t exponent, std::uint64_t m) {
    std::uint64_t result = 1 % m;
    base %= m;
    while (exponent > 0) {
        if ((exponent & 1) != 0) {
            result = mul_mod(result, base, m);
        }
        base = mul_mod(base, base, m);
        exponent >>= 1;
    }
    return result;
}

// A factor of n strictly between 1 and n; n is odd, composite and has no factor below 100.
std::uint64_t find_factor(std::uint64_t n) {
    auto step = [n](std::uint64_t x, std::uint64_t c) { return (mul_mod(x, x, n) + c) % n; };
    auto distance = [](std::uint64_t x, std::uint64_t y) { return x > y ? x - y : y - x; };
    constexpr std::uint64_t batch = 128; // differences multiplied together before each gcd
    for (std::uint64_t c = 1;; ++c) {
        std::uint64_t y = 2;
        std::uint64_t x = y;
        std::uint64_t saved = y;
        std::uint64_t product = 1;
        std::uint64_t g = 1;
        for (std::uint64_t r = 1; g == 1; r *= 2) {
            x = y;
            for (std::uint64_t i = 0; i < r; ++i) {
                y = step(y, c);
            }
            for (std::uint64_t k = 0; k < r && g == 1; k += batch) {
                saved = y;
                for (std::uint64_t i = 0; i < std::min(batch, r - k); ++i) {
                    y = step(y, c);
                    product = mul_mod(product, distance(x, y), n);
                }
                g = std::gcd(product, n);
            }
        }
        if (g == n) {
            // The batch overshot: walk it again one step at a time.
            do {
                saved = step(saved, c);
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
    // These seven bases decide every 64-bit value (Jim Sinclair's set).
    for (const std::uint64_t base : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
        const std::uint64_t a = base % n;
        if (a == 0) {
            continue;
        }
        std::uint64_t x = pow_mod(a, odd, n);
        if (x == 1 || x == n - 1) {
            continue;
        }
        bool witness = true;
        for (int i = 1; i < twos && witness; ++i) {
            x = mul_mod(x, x, n);
            witness = x != n - 1;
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
