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

// The product of the largest power of each prime up to B1, in 64-bit pieces.
struct stage1_multipliers {
    std::array<std::uint64_t, 16> pieces{};
    std::size_t count = 0;
};

constexpr stage1_multipliers make_stage1_multipliers() {
    stage1_multipliers m;
    std::uint64_t piece = 1;
    for (std::uint64_t p = 2; p <= stage1_bound; ++p) {
        if (!is_small_prime(p)) {
            continue;
        }
        std::uint64_t power = p;
        while (power <= stage1_bound / p) {
            power *= p;
        }
        if (piece > UINT64_MAX / power) {
            m.pieces[m.count++] = piece;
            piece = 1;
        }
        piece *= power;
    }
    m.pieces[m.count++] = piece;
    return m;
}

constexpr stage1_multipliers stage1 = make_stage1_multipliers();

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

    // k P for k >= 1, by Montgomery's ladder.
    point times(point p, std::uint64_t k) const {
        point low = p;
        point high = twice(p);
        for (int bit = 62 - __builtin_clzll(k); bit >= 0; --bit) {
            if (((k >> bit) & 1) != 0) {
                low = sum(high, low, p);
                high = twice(high);
            } else {
                high = sum(high, low, p);
                low = twice(low);
            }
        }
        return low;
    }

private:
    const montgomery& mod_;
    std::uint64_t a24_;
};

// x^-1 modulo n, or 0 when x and n share a factor.
std::uint64_t inverse(std::uint64_t x, std::uint64_t n) {
    int128 r0 = n, r1 = x % n, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const int128 q = r0 / r1;
        const int128 r2 = r0 - q * r1;
        r0 = r1;
        r1 = r2;
        const int128 t2 = t0 - q * t1;
        t0 = t1;
        t1 = t2;
    }
    if (r0 != 1) {
        return 0;
    }
    return static_cast<std::uint64_t>(t0 < 0 ? t0 + n : t0);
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
    const std::uint64_t denominator = mod.multiply(mod.multiply(mod.from(16), u3), v);
    const std::uint64_t plain_inverse = inverse(mod.to(denominator), n);
    if (plain_inverse == 0) {
        return proper_factor(mod, denominator);
    }
    const curve e(mod, mod.multiply(numerator, mod.from(plain_inverse)));

    point q{u3, mod.multiply(mod.multiply(v, v), v)};
    for (std::size_t i = 0; i < stage1.count; ++i) {
        q = e.times(q, stage1.pieces[i]);
    }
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
    const point step = e.times(q, giant);
    point previous = step; // m = 1, then m D Q = (m - 1) D Q + D Q with the difference (m - 2) D Q
    point current = e.twice(step);
    std::uint64_t accumulated = mod.one();
    auto collect = [&](point giant_point) {
        for (std::size_t b = 0; b < babies; ++b) {
            accumulated =
                mod.multiply(accumulated, mod.subtract(giant_point.x, mod.multiply(baby_x[b], giant_point.z)));
        }
    };
    collect(step);
    for (std::uint64_t m = 2; (m - 1) * giant < stage2_bound; ++m) {
        collect(current);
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
