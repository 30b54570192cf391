#include "core/ecm.hpp"

#include <array>
#include <cstddef>
#include <numeric>

#include "core/montgomery.hpp"
#include "core/numbers.hpp"

namespace scomponi {

namespace {

// Stage 1 multiplies by every prime power up to B1; stage 2 looks for one more prime up to
// B2, as m D +- j with j prime to D. Chosen by measurement on balanced 62- and 63-bit
// semiprimes (bench/): B1 of 70 to 250 and B2 of 5000 to 20000 were tried, and these gave
// the lowest median and maximum.
constexpr std::uint64_t stage1_bound = 165;
constexpr std::uint64_t stage2_bound = 8000;
constexpr std::uint64_t giant = 210;      // D = 2 3 5 7
constexpr std::size_t babies = 24;        // the j below D / 2 prime to D
constexpr std::uint64_t first_sigma = 6;  // Suyama's sigma for the first curve
constexpr std::size_t curve_budget = 400; // then the caller falls back to rho

constexpr bool is_small_prime(std::uint64_t p) {
    if (p < 2) {
        return false;
    }
    for (std::uint64_t d = 2; d * d <= p; ++d) {
        if (p % d == 0) {
            return false;
        }
    }
    return true;
}

// The product of the largest power of each prime up to B1, as 64-bit words, lowest first.
struct stage1_multiplier {
    std::array<std::uint64_t, 8> words{};
    std::size_t count = 1;
};

constexpr stage1_multiplier make_stage1_multiplier() {
    stage1_multiplier m;
    m.words[0] = 1;
    for (std::uint64_t p = 2; p <= stage1_bound; ++p) {
        if (!is_small_prime(p)) {
            continue;
        }
        std::uint64_t power = p;
        while (power <= stage1_bound / p) {
            power *= p;
        }
        uint128 carry = 0;
        for (std::size_t i = 0; i < m.count; ++i) {
            const uint128 product = static_cast<uint128>(m.words[i]) * power + carry;
            m.words[i] = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
        if (carry != 0) {
            m.words[m.count++] = static_cast<std::uint64_t>(carry);
        }
    }
    return m;
}

constexpr stage1_multiplier stage1 = make_stage1_multiplier();

constexpr std::array<std::uint64_t, babies> make_baby_steps() {
    std::array<std::uint64_t, babies> steps{};
    std::size_t count = 0;
    for (std::uint64_t j = 1; j < giant / 2; j += 2) {
        if (std::gcd(j, giant) == 1) {
            steps[count++] = j;
        }
    }
    return steps;
}

constexpr std::array<std::uint64_t, babies> baby_steps = make_baby_steps();

// The giant steps m D up to B2 + D, and for each the babies j for which m D - j or m D + j
// is a prime above B1 and at most B2: only those pairs can show the missing prime.
constexpr std::size_t giants = (stage2_bound + giant / 2) / giant + 1;

constexpr std::array<std::uint32_t, giants + 1> make_prime_pairs() {
    std::array<std::uint32_t, giants + 1> used{};
    for (std::size_t m = 1; m <= giants; ++m) {
        for (std::size_t b = 0; b < babies; ++b) {
            for (const std::uint64_t q : {m * giant - baby_steps[b], m * giant + baby_steps[b]}) {
                if (q > stage1_bound && q <= stage2_bound && is_small_prime(q)) {
                    used[m] |= std::uint32_t{1} << b;
                }
            }
        }
    }
    return used;
}

constexpr std::array<std::uint32_t, giants + 1> prime_pairs = make_prime_pairs();

struct point {
    std::uint64_t x;
    std::uint64_t z;
};

class curve {
public:
    curve(const montgomery& mod, std::uint64_t a24) : mod_(mod), a24_(a24) {}

    // 2P
    point twice(point p) const {
        const std::uint64_t s = mod_.add(p.x, p.z);
        const std::uint64_t d = mod_.subtract(p.x, p.z);
        const std::uint64_t s2 = mod_.multiply(s, s);
        const std::uint64_t d2 = mod_.multiply(d, d);
        const std::uint64_t t = mod_.subtract(s2, d2);
        return {mod_.multiply(s2, d2), mod_.multiply(t, mod_.add(d2, mod_.multiply(a24_, t)))};
    }

    // P + Q, given P - Q.
    point sum(point p, point q, point difference) const {
        const std::uint64_t u = mod_.multiply(mod_.subtract(p.x, p.z), mod_.add(q.x, q.z));
        const std::uint64_t v = mod_.multiply(mod_.add(p.x, p.z), mod_.subtract(q.x, q.z));
        const std::uint64_t s = mod_.add(u, v);
        const std::uint64_t d = mod_.subtract(u, v);
        return {mod_.multiply(difference.z, mod_.multiply(s, s)), mod_.multiply(difference.x, mod_.multiply(d, d))};
    }

    // P + Q, given P - Q with a Z of 1: one product less.
    point sum_normalised(point p, point q, std::uint64_t difference_x) const {
        const std::uint64_t u = mod_.multiply(mod_.subtract(p.x, p.z), mod_.add(q.x, q.z));
        const std::uint64_t v = mod_.multiply(mod_.add(p.x, p.z), mod_.subtract(q.x, q.z));
        const std::uint64_t s = mod_.add(u, v);
        const std::uint64_t d = mod_.subtract(u, v);
        return {mod_.multiply(s, s), mod_.multiply(difference_x, mod_.multiply(d, d))};
    }

    // k P for P = (x : 1) and k >= 1 given as 64-bit words, lowest first, by Montgomery's
    // ladder.
    point times(std::uint64_t x, const std::uint64_t* words, std::size_t count) const {
        const point p{x, mod_.one()};
        point low = p;
        point high = twice(p);
        for (std::size_t w = count; w-- > 0;) {
            const int first_bit = w == count - 1 ? 62 - __builtin_clzll(words[w]) : 63;
            for (int bit = first_bit; bit >= 0; --bit) {
                if (((words[w] >> bit) & 1) != 0) {
                    low = sum_normalised(high, low, x);
                    high = twice(high);
                } else {
                    high = sum_normalised(high, low, x);
                    low = twice(low);
                }
            }
        }
        return low;
    }

private:
    const montgomery& mod_;
    std::uint64_t a24_;
};

// x^-1 modulo n, or 0 when x and n share a factor. Euclid's algorithm in 64-bit words: the
// coefficients of x alternate in sign and grow in magnitude up to n, so their magnitudes
// are kept, and the sign of the last one is that of (-1)^(steps + 1).
std::uint64_t inverse(std::uint64_t x, std::uint64_t n) {
    std::uint64_t r0 = n, r1 = x % n;
    std::uint64_t t0 = 0, t1 = 1;
    bool odd_steps = false;
    while (r1 != 0) {
        const std::uint64_t q = r0 / r1;
        const std::uint64_t r2 = r0 - q * r1;
        r0 = r1;
        r1 = r2;
        const std::uint64_t t2 = t0 + q * t1;
        t0 = t1;
        t1 = t2;
        odd_steps = !odd_steps;
    }
    if (r0 != 1) {
        return 0;
    }
    return odd_steps ? t0 : n - t0;
}

// The gcd of n and the ordinary value of the Montgomery form x, when it is a proper factor.
std::uint64_t proper_factor(const montgomery& mod, std::uint64_t x) {
    const std::uint64_t g = std::gcd(mod.to(x), mod.modulus());
    return g > 1 && g < mod.modulus() ? g : 0;
}

// One curve: a proper factor of n, or 0.
std::uint64_t try_curve(const montgomery& mod, std::uint64_t sigma) {
    const std::uint64_t n = mod.modulus();
    // Suyama: u = sigma^2 - 5, v = 4 sigma, the point (u^3 : v^3) and
    // (A + 2) / 4 = (v - u)^3 (3u + v) / (16 u^3 v).
    const std::uint64_t s = mod.from(sigma);
    const std::uint64_t u = mod.subtract(mod.multiply(s, s), mod.from(5));
    const std::uint64_t v = mod.add(mod.add(s, s), mod.add(s, s));
    const std::uint64_t u3 = mod.multiply(mod.multiply(u, u), u);
    const std::uint64_t v_minus_u = mod.subtract(v, u);
    const std::uint64_t numerator = mod.multiply(mod.multiply(mod.multiply(v_minus_u, v_minus_u), v_minus_u),
                                                 mod.add(mod.add(mod.add(u, u), u), v));
    // One inverse for both (A + 2) / 4 and the starting point's x = u^3 / v^3.
    const std::uint64_t a24_denominator = mod.multiply(mod.multiply(mod.from(16), u3), v);
    const std::uint64_t v3 = mod.multiply(mod.multiply(v, v), v);
    const std::uint64_t both = mod.multiply(a24_denominator, v3);
    const std::uint64_t plain_inverse = inverse(mod.to(both), n);
    if (plain_inverse == 0) {
        return proper_factor(mod, both);
    }
    const std::uint64_t inverse_both = mod.from(plain_inverse);
    const curve e(mod, mod.multiply(mod.multiply(numerator, v3), inverse_both));
    const std::uint64_t x0 = mod.multiply(mod.multiply(u3, a24_denominator), inverse_both);

    const point q = e.times(x0, stage1.words.data(), stage1.count);
    if (const std::uint64_t g = proper_factor(mod, q.z); g != 0) {
        return g;
    }

    // Stage 2. The baby steps j Q (odd j below D / 2), normalised to Z = 1 with one inverse.
    std::array<point, giant / 4 + 1> odd{}; // j Q for j = 1, 3, 5, ...
    const point q2 = e.twice(q);
    odd[0] = q;
    odd[1] = e.sum(q2, q, q);
    for (std::size_t k = 2; k < odd.size(); ++k) {
        odd[k] = e.sum(odd[k - 1], q2, odd[k - 2]);
    }
    std::array<std::uint64_t, babies> baby_x{};
    std::array<std::uint64_t, babies> prefix{};
    std::uint64_t product = mod.one();
    for (std::size_t b = 0; b < babies; ++b) {
        prefix[b] = product;
        product = mod.multiply(product, odd[baby_steps[b] / 2].z);
    }
    const std::uint64_t product_inverse = inverse(mod.to(product), n);
    if (product_inverse == 0) {
        return proper_factor(mod, product);
    }
    std::uint64_t running = mod.from(product_inverse);
    for (std::size_t b = babies; b-- > 0;) {
        const point& baby = odd[baby_steps[b] / 2];
        baby_x[b] = mod.multiply(baby.x, mod.multiply(running, prefix[b])); // x / z
        running = mod.multiply(running, baby.z);
    }
    // The giant steps m D Q from just below B1 to B2: where some m D +- j is the missing
    // prime, m D Q and j Q have the same x modulo that factor.
    const point step = e.times(baby_x[0], &giant, 1); // baby 0 is Q itself
    point previous = step; // m = 1, then m D Q = (m - 1) D Q + D Q with the difference (m - 2) D Q
    point current = e.twice(step);
    std::uint64_t accumulated = mod.one();
    auto collect = [&](point giant_point, std::size_t m) {
        for (std::size_t b = 0; b < babies; ++b) {
            if (((prime_pairs[m] >> b) & 1) != 0) {
                accumulated =
                    mod.multiply(accumulated, mod.subtract(giant_point.x, mod.multiply(baby_x[b], giant_point.z)));
            }
        }
    };
    collect(step, 1);
    for (std::size_t m = 2; m <= giants; ++m) {
        collect(current, m);
        const point next = e.sum(current, step, previous);
        previous = current;
        current = next;
    }
    return proper_factor(mod, accumulated);
}

} // namespace

std::uint64_t ecm_factor(std::uint64_t n) {
    const montgomery mod(n);
    for (std::size_t k = 0; k < curve_budget; ++k) {
        if (const std::uint64_t g = try_curve(mod, first_sigma + k); g != 0) {
            return g;
        }
    }
    return 0;
}

} // namespace scomponi
