#include "core/primes.hpp"

#include <algorithm>
#include <numeric>

#include "core/ecm.hpp"
#include "core/montgomery.hpp"
#include "core/numbers.hpp"

namespace scomponi {

namespace {

constexpr std::array<std::uint64_t, 25> small_primes = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                                        43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97};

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

// Below this, rho finds a factor (at most 2^20) in a few hundred steps; above, the
// elliptic-curve method is faster on the balanced products that are rho's worst case.
constexpr std::uint64_t rho_limit = std::uint64_t{1} << 40;

// A factor of the odd composite n strictly between 1 and n; n has no factor below 100.
std::uint64_t split(std::uint64_t n) {
    if (const std::optional<std::uint64_t> root = exact_square_root(n)) {
        return *root;
    }
    if (n >= rho_limit) {
        if (const std::uint64_t d = ecm_factor(n); d != 0) {
            return d;
        }
    }
    return find_factor(n); // always ends: rho on an odd composite that is no square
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
            const std::uint64_t d = split(m);
            pending[pending_count++] = d;
            pending[pending_count++] = m / d;
        }
    }
    std::sort(result.entries.begin(), result.entries.begin() + static_cast<std::ptrdiff_t>(result.count),
              [](const prime_power& x, const prime_power& y) { return x.prime < y.prime; });
    return result;
}

} // namespace scomponi
