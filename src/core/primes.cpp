#include "core/primes.hpp"

#include <algorithm>
#include <bit>

#include "core/ecm.hpp"
#include "core/montgomery.hpp"
#include "core/numbers.hpp"

namespace scomponi {

namespace {

// The primes below 100.
constexpr std::array<std::uint64_t, 25> trial_primes = first_small_primes<std::uint64_t, 25>();
static_assert(trial_primes.back() == 97);

// A factor of n strictly between 1 and n, by Pollard's rho with Brent's cycle finding, in
// the arithmetic of `montgomery` or `montgomery_128`; n is odd, composite and no square.
// The walk x -> x^2 + c runs in Montgomery form, which is the same kind of walk; the
// differences are multiplied together in batches of 128 before each gcd, and
// gcd(x R, n) = gcd(x, n), so no product leaves Montgomery form.
template <typename arithmetic, typename word> word pollard_rho(word n) {
    const arithmetic mod(n);
    auto distance = [](word x, word y) {
        return x > y ? x - y : y - x;
    };
    constexpr std::uint64_t batch = 128;
    for (std::uint64_t c = 1;; ++c) {
        const word increment = mod.from(c);
        auto step = [&mod, increment](word x) {
            return mod.add(mod.multiply(x, x), increment);
        };
        word y = mod.from(2);
        word x = y;
        word saved = y;
        word product = mod.one();
        word g = 1;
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
                g = common_factor(product, n);
            }
        }
        if (g == n) {
            // The batch overshot: walk it again one step at a time.
            do {
                saved = step(saved);
                g = common_factor(distance(x, saved), n);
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
    return pollard_rho<montgomery>(n); // always ends: rho on an odd composite that is no square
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

// Whether n is a strong probable prime to the base a, given in Montgomery form, where
// n - 1 = odd 2^twos: a^odd is 1, or a square of it on the way to a^(n - 1) is -1.
template <typename arithmetic, typename word>
bool strong_probable_prime(const arithmetic& mod, word a, word odd, int twos) {
    word x = mod.power(a, odd);
    if (x == mod.one() || x == mod.minus_one()) {
        return true;
    }
    for (int i = 1; i < twos; ++i) {
        x = mod.multiply(x, x);
        if (x == mod.minus_one()) {
            return true;
        }
    }
    return false;
}

// a modulo n, from 0 to n - 1, for a signed a.
std::uint64_t modulo(std::int64_t a, std::uint64_t n) {
    const std::uint64_t r = magnitude(a) % n;
    return a >= 0 || r == 0 ? r : n - r;
}

// The strong Lucas probable-prime test with Selfridge's parameters: D the first of 5, -7, 9,
// -11, ... with (D / n) = -1, P = 1, Q = (1 - D) / 4. n is odd, not a square, above 100.
bool strong_lucas_probable_prime(const montgomery& mod, std::uint64_t n) {
    std::int64_t d = 5;
    for (int j = jacobi(modulo(d, n), n); j != -1; j = jacobi(modulo(d, n), n)) {
        if (j == 0 && magnitude(d) != n) {
            return false; // d shares a factor with n
        }
        d = d > 0 ? -(d + 2) : -d + 2;
    }
    const std::uint64_t big_d = mod.from(modulo(d, n));
    const std::uint64_t q = mod.from(modulo((1 - d) / 4, n));
    // n + 1 = odd 2^twos; n is below 2^64 - 1, which 3 divides.
    const int twos = std::countr_zero(n + 1);
    const std::uint64_t odd = (n + 1) >> twos;
    // U_k, V_k and Q^k from k = 1, doubling along the bits of `odd` and adding one where a bit is set.
    std::uint64_t u = mod.one();
    std::uint64_t v = mod.one(); // V_1 = P
    std::uint64_t qk = q;
    for (int bit = 62 - __builtin_clzll(odd); bit >= 0; --bit) {
        u = mod.multiply(u, v);
        v = mod.subtract(mod.multiply(v, v), mod.add(qk, qk));
        qk = mod.multiply(qk, qk);
        if (((odd >> bit) & 1) != 0) {
            const std::uint64_t next_u = mod.half(mod.add(u, v));
            v = mod.half(mod.add(mod.multiply(big_d, u), v));
            u = next_u;
            qk = mod.multiply(qk, q);
        }
    }
    if (u == 0 || v == 0) {
        return true;
    }
    for (int r = 1; r < twos; ++r) {
        v = mod.subtract(mod.multiply(v, v), mod.add(qk, qk));
        qk = mod.multiply(qk, qk);
        if (v == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Baillie-PSW: a strong probable prime to base 2 that is also a strong Lucas probable prime.
// No composite below 2^64 passes both (Feitsma's list of the base-2 pseudoprimes, checked
// against the Lucas test), so the test is exact here, with one modular exponentiation and
// one Lucas sequence where seven exponentiations used to be.
bool is_prime(std::uint64_t n) {
    if (n < 2) {
        return false;
    }
    for (const std::uint64_t p : trial_primes) {
        if (n % p == 0) {
            return n == p;
        }
    }
    if (n < 100 * 100) {
        return true;
    }
    const montgomery mod(n);
    const int twos = std::countr_zero(n - 1);
    return strong_probable_prime(mod, mod.add(mod.one(), mod.one()), (n - 1) >> twos, twos) && !exact_square_root(n) &&
           strong_lucas_probable_prime(mod, n);
}

// Below 2^64 the test above; past it the strong probable-prime test to the primes up to 41
// as bases, deterministic below 3.3 10^24 (Sorenson and Webster).
std::optional<bool> is_prime_128(uint128 n) {
    if (n >> 64 == 0) {
        return is_prime(static_cast<std::uint64_t>(n));
    }
    if (n >= (uint128{3317044064679887ULL} * 1000000000ULL)) {
        return std::nullopt;
    }
    if ((n & 1) == 0) {
        return false;
    }
    const montgomery_128 mod(n);
    const uint128 n_minus_one = n - 1;
    const int twos = countr_zero_128(n_minus_one);
    const uint128 odd = n_minus_one >> twos;
    for (const std::uint64_t base : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41}) {
        if (!strong_probable_prime(mod, mod.from(base), odd, twos)) {
            return false;
        }
    }
    return true;
}

uint128 find_factor_128(uint128 n) {
    return pollard_rho<montgomery_128>(n);
}

prime_factorization factorize(std::uint64_t n) {
    prime_factorization result;
    if (n == 0) {
        return result;
    }
    for (const std::uint64_t p : trial_primes) {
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
