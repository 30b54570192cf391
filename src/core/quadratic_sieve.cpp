#include "core/quadratic_sieve.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "core/montgomery.hpp"
#include "core/primes.hpp"

namespace scomponi {

namespace {

// The factor base: the primes p with (kN / p) = 1, after -1 (the sign) and 2. Enough
// relations give more relations than columns, so that some products of them are squares.
constexpr std::size_t max_columns = 104; // the sign, 2 and at most 102 odd primes
constexpr std::size_t extra_relations = 12;
constexpr std::size_t max_relations = 128; // one bit each in a 128-bit history
static_assert(max_columns + extra_relations <= max_relations);
constexpr std::int64_t half_interval = std::int64_t{1} << 13; // x from -M to M - 1
constexpr std::size_t interval = 2 * half_interval;
constexpr std::uint32_t smallest_sieved = 11; // smaller primes cost more to sieve than they tell
constexpr int polynomial_budget = 400;

// base^exponent modulo p < 2^16, in 32 bits.
std::uint32_t power_mod(std::uint32_t base, std::uint32_t exponent, std::uint32_t p) {
    std::uint32_t result = 1;
    base %= p;
    while (exponent > 0) {
        if ((exponent & 1) != 0) {
            result = result * base % p;
        }
        base = base * base % p;
        exponent >>= 1;
    }
    return result;
}

// The primes from 3 to 2^12, for the base and the multiplier.
constexpr std::span<const std::uint16_t> odd_primes = std::span<const std::uint16_t>(small_primes).subspan(1);

// n modulo a p below 2^32 with 64-bit divisions.
std::uint32_t residue_of(uint128 n, std::uint32_t p) {
    const std::uint64_t high = static_cast<std::uint64_t>(n >> 64) % p;
    const std::uint64_t middle = ((high << 32) | static_cast<std::uint32_t>(n >> 32)) % p;
    return static_cast<std::uint32_t>(((middle << 32) | static_cast<std::uint32_t>(n)) % p);
}

// A square root of the quadratic residue a modulo the odd prime p < 2^32 (Tonelli and Shanks).
std::uint32_t square_root_mod(std::uint32_t a, std::uint32_t p) {
    if ((p & 3) == 3) {
        return power_mod(a, (p + 1) / 4, p);
    }
    const int twos = std::countr_zero(p - 1);
    const std::uint32_t odd = (p - 1) >> twos;
    std::uint32_t z = 2;
    while (jacobi(z, p) != -1) {
        ++z;
    }
    std::uint32_t c = power_mod(z, odd, p);
    std::uint32_t r = power_mod(a, (odd + 1) / 2, p);
    std::uint32_t t = power_mod(a, odd, p);
    int m = twos;
    while (t != 1) {
        int i = 0;
        for (std::uint32_t s = t; s != 1; s = s * s % p) {
            ++i;
        }
        std::uint32_t b = c;
        for (int j = 0; j < m - i - 1; ++j) {
            b = b * b % p;
        }
        r = r * b % p;
        c = b * b % p;
        t = t * c % p;
        m = i;
    }
    return r;
}

// Knuth and Schroeppel: the square-free k that makes kN's small primes most often divide
// the sieved values, for a small cost in their size.
constexpr std::array<std::uint32_t, 20> multipliers = {1,  3,  5,  7,  11, 13, 15, 17, 19, 21,
                                                       23, 29, 31, 33, 35, 37, 39, 41, 43, 47};
constexpr std::size_t scored_primes = 30; // from 3 to 127

// (k / p) for each multiplier and scored prime.
constexpr std::array<std::array<int, scored_primes>, multipliers.size()> make_multiplier_symbols() {
    std::array<std::array<int, scored_primes>, multipliers.size()> symbols{};
    for (std::size_t m = 0; m < multipliers.size(); ++m) {
        for (std::size_t i = 0; i < scored_primes; ++i) {
            symbols[m][i] = jacobi<std::uint32_t>(multipliers[m], odd_primes[i]);
        }
    }
    return symbols;
}

constexpr auto multiplier_symbols = make_multiplier_symbols();

std::uint32_t choose_multiplier(uint128 n) {
    std::array<int, scored_primes> n_symbol{};
    std::array<double, scored_primes> weight{};
    for (std::size_t i = 0; i < scored_primes; ++i) {
        const std::uint32_t p = odd_primes[i];
        n_symbol[i] = jacobi(residue_of(n, p), p);
        weight[i] = std::log(static_cast<double>(p));
    }
    std::uint32_t best = 1;
    double best_score = -1e300;
    for (std::size_t m = 0; m < multipliers.size(); ++m) {
        const std::uint32_t k = multipliers[m];
        const auto eight = static_cast<std::uint32_t>(n % 8) * k % 8;
        double score = -0.5 * std::log(static_cast<double>(k));
        score += (eight == 1 ? 2.0 : eight == 5 ? 1.0 : 0.5) * std::log(2.0);
        for (std::size_t i = 0; i < scored_primes; ++i) {
            const std::uint32_t p = odd_primes[i];
            if (multiplier_symbols[m][i] == 0) {
                score += weight[i] / p;
            } else if (n_symbol[i] * multiplier_symbols[m][i] == 1) {
                score += 2 * weight[i] / (p - 1);
            }
        }
        if (score > best_score) {
            best_score = score;
            best = k;
        }
    }
    return best;
}

struct base_prime {
    std::uint32_t p;
    std::uint32_t root;       // a square root of kN modulo p
    std::uint32_t reciprocal; // ceil(2^32 / p): i mod p by a product for i below 2^16
    std::uint8_t logarithm;
};

std::uint32_t remainder(std::uint32_t i, const base_prime& b) {
    const auto quotient = static_cast<std::uint32_t>((std::uint64_t{i} * b.reciprocal) >> 32);
    return i - quotient * b.p;
}

struct relation {
    std::int64_t value;                              // A x + B, whose square is A Q(x) modulo kN
    std::uint64_t prime;                             // q, with A = q^2
    std::array<std::uint8_t, max_columns> exponents; // of -1, 2 and the base's primes
};

struct sieve_state {
    std::array<base_prime, max_columns> base{}; // from index 1 (2), 0 is the sign
    std::size_t base_count = 0;                 // columns: the sign and the primes
    std::array<relation, max_relations> relations{};
    std::size_t relation_count = 0;
    std::array<std::uint8_t, interval> sieve{};
    std::array<std::uint32_t, max_columns> first_root{};
    std::array<std::uint32_t, max_columns> second_root{};
};

// The odd primes of the base, by the bits of n.
std::size_t base_size(int bits) {
    return bits <= 56 ? 40 : bits <= 62 ? 60 : bits <= 68 ? 80 : bits <= 74 ? 90 : 100;
}

// A factor found while building the base, or 0.
uint128 build_base(sieve_state& s, uint128 n, uint128 kn, std::size_t wanted) {
    s.base[1] = {2, 1, 0, 1};
    s.base_count = 2;
    for (std::size_t i = 0; i < odd_primes.size() && s.base_count < wanted; ++i) {
        const std::uint32_t p = odd_primes[i];
        const std::uint32_t residue = residue_of(kn, p);
        if (residue == 0) {
            if (residue_of(n, p) == 0) {
                return p;
            }
            continue; // p divides k
        }
        if (jacobi(residue, p) != 1) {
            continue;
        }
        const std::uint32_t root = square_root_mod(residue, p);
        const auto reciprocal = static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + p - 1) / p);
        // log2 p rounded: up when p^2 >= 2^(2k + 1).
        const int floor_log = std::bit_width(p) - 1;
        const auto logarithm = static_cast<std::uint8_t>(
            floor_log + (std::uint64_t{p} * p >= std::uint64_t{2} << (2 * floor_log) ? 1 : 0));
        s.base[s.base_count++] = {p, root, reciprocal, logarithm};
    }
    return 0;
}

// The next prime q from `from` with q = 3 mod 4 and (kN / q) = 1, with sqrt(kN) modulo q
// by a power.
std::uint32_t next_polynomial_prime(std::uint32_t from, uint128 kn) {
    for (std::uint32_t q = from | 3;; q += 4) {
        if (is_prime(q) && jacobi(residue_of(kn, q), q) == 1) {
            return q;
        }
    }
}

// Q(x) at the sieve's position i, kept as a relation when the base's primes divide it
// exactly down to 1: only those whose roots i meets are tried.
void keep_if_smooth(sieve_state& s, std::uint32_t q, std::uint64_t a, std::uint64_t b, int128 c, std::size_t i) {
    const std::int64_t x = static_cast<std::int64_t>(i) - half_interval;
    const int128 q_of_x = (static_cast<int128>(a) * x + 2 * static_cast<int128>(b)) * x + c;
    if (q_of_x == 0 || q_of_x >= (int128{1} << 63) || q_of_x <= -(int128{1} << 63)) {
        return;
    }
    relation& r = s.relations[s.relation_count];
    r.exponents.fill(0);
    r.exponents[0] = q_of_x < 0 ? 1 : 0;
    auto rest = static_cast<std::uint64_t>(q_of_x < 0 ? -q_of_x : q_of_x);
    const int twos = std::countr_zero(rest);
    rest >>= twos;
    r.exponents[1] = static_cast<std::uint8_t>(twos);
    for (std::size_t j = 2; j < s.base_count && rest > 1; ++j) {
        const std::uint32_t position = remainder(static_cast<std::uint32_t>(i), s.base[j]);
        if (position != s.first_root[j] && position != s.second_root[j]) {
            continue;
        }
        const std::uint32_t p = s.base[j].p;
        while (rest % p == 0) {
            rest /= p;
            ++r.exponents[j];
        }
    }
    if (rest == 1) {
        r.value = static_cast<std::int64_t>(static_cast<int128>(a) * x + b);
        r.prime = q;
        ++s.relation_count;
    }
}

// Sieves the polynomial A x^2 + 2 B x + C, A = q^2, and keeps its smooth values.
void sieve_polynomial(sieve_state& s, uint128 kn, std::uint32_t q) {
    const std::uint64_t a = std::uint64_t{q} * q;
    // B^2 = kN modulo q^2: the root t modulo q (q = 3 mod 4), lifted by Hensel's step.
    const std::uint64_t t = power_mod(residue_of(kn, q), (q + 1) / 4, q);
    const std::uint64_t kn_mod_a = residue_of(kn, static_cast<std::uint32_t>(a));
    const std::uint64_t lift = (kn_mod_a + a - t * t) % a / q * inverse_mod(static_cast<std::uint32_t>(2 * t), q) % q;
    const std::uint64_t b = t + q * lift; // below q^2
    const int128 c = (static_cast<int128>(b) * b - static_cast<int128>(kn)) / static_cast<int128>(a);

    // |Q(x)| is at most about M sqrt(kN / 2); a value is kept when its logarithm is nearly
    // all made of the sieved primes: the sieve starts at 128 less that much, and a kept
    // value reaches 128.
    const double largest = std::log2(static_cast<double>(half_interval)) + 0.5 * std::log2(static_cast<double>(kn) / 2);
    const double slack = 1.4 * std::log2(static_cast<double>(s.base[s.base_count - 1].p));
    const int threshold = static_cast<int>(largest - slack);
    s.sieve.fill(static_cast<std::uint8_t>(128 - threshold));
    for (std::size_t j = 2; j < s.base_count; ++j) {
        const base_prime& bp = s.base[j];
        const std::uint32_t p = bp.p;
        const std::uint32_t inverse_a = inverse_mod(static_cast<std::uint32_t>(a % p), p);
        const std::uint32_t b_mod_p = static_cast<std::uint32_t>(b % p);
        const std::uint32_t m_mod_p = static_cast<std::uint32_t>(half_interval % p);
        const std::uint32_t x1 = (bp.root + p - b_mod_p) % p * inverse_a % p;
        const std::uint32_t x2 = (2 * p - bp.root - b_mod_p) % p * inverse_a % p;
        s.first_root[j] = (x1 + m_mod_p) % p;
        s.second_root[j] = (x2 + m_mod_p) % p;
        if (p < smallest_sieved) {
            continue;
        }
        for (std::size_t i = s.first_root[j]; i < interval; i += p) {
            s.sieve[i] = static_cast<std::uint8_t>(s.sieve[i] + bp.logarithm);
        }
        for (std::size_t i = s.second_root[j]; i < interval; i += p) {
            s.sieve[i] = static_cast<std::uint8_t>(s.sieve[i] + bp.logarithm);
        }
    }
    for (std::size_t word = 0; word < interval; word += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, s.sieve.data() + word, 8);
        if ((bytes & 0x8080808080808080ULL) == 0) {
            continue;
        }
        for (std::size_t i = word; i < word + 8 && s.relation_count < max_relations; ++i) {
            if (s.sieve[i] >= 128) {
                keep_if_smooth(s, q, a, b, c, i);
            }
        }
    }
}

// A factor of n from the dependencies among the relations, or 0.
uint128 combine(const sieve_state& s, uint128 n) {
    std::array<uint128, max_relations> rows{};
    std::array<uint128, max_relations> history{};
    std::array<bool, max_relations> pivot{};
    const std::size_t count = s.relation_count;
    // The bits in 64-bit halves: shifts of 128-bit values by a variable count branch.
    const auto bit_of = [](uint128 row, std::size_t column) {
        const auto half = static_cast<std::uint64_t>(column < 64 ? row : row >> 64);
        return (half >> (column & 63)) & 1;
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t low = 0, high = 0;
        for (std::size_t j = 0; j < s.base_count; ++j) {
            const std::uint64_t odd = s.relations[i].exponents[j] & 1;
            low |= j < 64 ? odd << j : 0;
            high |= j >= 64 ? odd << (j - 64) : 0;
        }
        rows[i] = (static_cast<uint128>(high) << 64) | low;
        history[i] = uint128{1} << i;
    }
    for (std::size_t column = 0; column < s.base_count; ++column) {
        std::size_t chosen = count;
        for (std::size_t i = 0; i < count && chosen == count; ++i) {
            if (!pivot[i] && bit_of(rows[i], column) != 0) {
                chosen = i;
            }
        }
        if (chosen == count) {
            continue;
        }
        // Cleared from the rows that are no pivot yet, without branches: half of them have
        // the bit, at random.
        pivot[chosen] = true;
        for (std::size_t i = 0; i < count; ++i) {
            const uint128 mask = 0 - static_cast<uint128>(bit_of(rows[i], column) & (pivot[i] ? 0 : 1));
            rows[i] ^= rows[chosen] & mask;
            history[i] ^= history[chosen] & mask;
        }
    }
    const montgomery_128 mod(n);
    for (std::size_t d = 0; d < count; ++d) {
        if (pivot[d] || rows[d] != 0) {
            continue;
        }
        // The product of the values A x + B, squared, is the product of A Q(x): the root
        // of the latter from the halved exponents and the primes q.
        std::array<std::uint32_t, max_columns> total{};
        // Both products carry the factor 2^-128 once for each relation, which leaves the
        // gcd alone.
        uint128 x = mod.one();
        uint128 y = mod.one();
        for (std::size_t i = 0; i < count; ++i) {
            if (((history[d] >> i) & 1) == 0) {
                continue;
            }
            const relation& r = s.relations[i];
            x = mod.multiply(x, static_cast<uint128>(r.value < 0 ? -r.value : r.value)); // the sign goes in the square
            y = mod.multiply(y, r.prime);
            for (std::size_t j = 0; j < s.base_count; ++j) {
                total[j] += r.exponents[j];
            }
        }
        bool even = true;
        std::uint64_t chunk = 1; // primes multiplied in 64 bits, then into y
        for (std::size_t j = 0; j < s.base_count; ++j) {
            even = even && total[j] % 2 == 0;
            for (std::uint32_t e = 0; j > 0 && e < total[j] / 2; ++e) {
                if (chunk > UINT64_MAX / s.base[j].p) {
                    y = mod.multiply(y, mod.from(chunk));
                    chunk = 1;
                }
                chunk *= s.base[j].p;
            }
        }
        y = mod.multiply(y, mod.from(chunk));
        if (!even) {
            continue;
        }
        for (const uint128 difference : {mod.subtract(x, y), mod.add(x, y)}) {
            const uint128 g = gcd_128(difference, n);
            if (g > 1 && g < n && n % g == 0) {
                return g;
            }
        }
    }
    return 0;
}

} // namespace

uint128 quadratic_sieve_factor(uint128 n) {
    if (n >> 82 != 0 || n >> 40 == 0) {
        return 0;
    }
    const std::uint32_t k = choose_multiplier(n);
    const uint128 kn = n * k;
    int bits = 0;
    for (uint128 v = n; v != 0; v >>= 1) {
        ++bits;
    }
    static_assert(sizeof(sieve_state) < 64 * 1024);
    sieve_state s;
    if (const uint128 found = build_base(s, n, kn, base_size(bits) + 2); found != 0) {
        return found;
    }
    const std::size_t wanted = s.base_count + extra_relations;
    // A near sqrt(2 kN) / M, so that |Q(x)| is at most about M sqrt(kN / 2) at both the ends
    // and the middle of the interval; q past the base, which then needs no special case.
    const double ideal = std::sqrt(std::sqrt(2 * static_cast<double>(kn)) / static_cast<double>(half_interval));
    auto q = static_cast<std::uint32_t>(ideal);
    if (q <= s.base[s.base_count - 1].p) {
        q = s.base[s.base_count - 1].p + 1;
    }
    for (int polynomial = 0; polynomial < polynomial_budget; ++polynomial) {
        q = next_polynomial_prime(q + 1, kn);
        if (q >= 1u << 16) {
            return 0; // past the 32-bit arithmetic of the roots
        }
        sieve_polynomial(s, kn, q);
        if (s.relation_count >= wanted) {
            return combine(s, n);
        }
    }
    return 0;
}

} // namespace scomponi
