#include "core/ecm.hpp"

#include <array>
#include <cstddef>
#include <numeric>

#include "core/montgomery.hpp"
#include "core/numbers.hpp"

namespace scomponi {

namespace {

// Stage 1 multiplies by every prime power up to B1; stage 2 looks for one more prime up to
// B2, as m D +- j with j prime to D. Chosen by measurement (bench/): on balanced 62- and
// 63-bit semiprimes B1 of 70 to 250 and B2 of 5000 to 20000 were tried, and 165 and 8000
// gave the lowest median and maximum; past 2^64, on products of two primes of 34 bits, of
// (200, 10000), (300, 15000), (450, 20000) and (700, 40000) the second.
struct bounds {
    std::uint64_t stage1;
    std::uint64_t stage2;
};

constexpr bounds bounds_64{165, 8000};
constexpr bounds bounds_128{300, 15000};

constexpr std::uint64_t giant = 210;      // D = 2 3 5 7
constexpr std::size_t babies = 24;        // the j below D / 2 prime to D
constexpr std::uint64_t first_sigma = 6;  // Suyama's sigma for the first curve
constexpr std::size_t curve_budget = 400; // then the caller falls back to rho (64 bits)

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
    std::array<std::uint64_t, 16> words{};
    std::size_t count = 1;
};

constexpr stage1_multiplier make_stage1_multiplier(std::uint64_t stage1_bound) {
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
template <bounds b> constexpr std::size_t giants = (b.stage2 + giant / 2) / giant + 1;

template <bounds bound> constexpr std::array<std::uint32_t, giants<bound> + 1> make_prime_pairs() {
    constexpr std::uint64_t stage1_bound = bound.stage1;
    constexpr std::uint64_t stage2_bound = bound.stage2;
    std::array<std::uint32_t, giants<bound> + 1> used{};
    for (std::size_t m = 1; m <= giants<bound>; ++m) {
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

// The tables of one choice of bounds.
template <bounds b> struct tables {
    static constexpr stage1_multiplier stage1 = make_stage1_multiplier(b.stage1);
    static constexpr std::array<std::uint32_t, giants<b> + 1> prime_pairs = make_prime_pairs<b>();
};

template <typename word> struct point {
    word x;
    word z;
};

// The curve's operations in the arithmetic of `montgomery` or `montgomery_128`.
template <typename arithmetic, typename word> class curve {
public:
    curve(const arithmetic& mod, word a24) : mod_(mod), a24_(a24) {}

    // 2P
    point<word> twice(point<word> p) const {
        const word s = mod_.add(p.x, p.z);
        const word d = mod_.subtract(p.x, p.z);
        const word s2 = mod_.multiply(s, s);
        const word d2 = mod_.multiply(d, d);
        const word t = mod_.subtract(s2, d2);
        return {mod_.multiply(s2, d2), mod_.multiply(t, mod_.add(d2, mod_.multiply(a24_, t)))};
    }

    // P + Q, given P - Q.
    point<word> sum(point<word> p, point<word> q, point<word> difference) const {
        const word u = mod_.multiply(mod_.subtract(p.x, p.z), mod_.add(q.x, q.z));
        const word v = mod_.multiply(mod_.add(p.x, p.z), mod_.subtract(q.x, q.z));
        const word s = mod_.add(u, v);
        const word d = mod_.subtract(u, v);
        return {mod_.multiply(difference.z, mod_.multiply(s, s)), mod_.multiply(difference.x, mod_.multiply(d, d))};
    }

    // P + Q, given P - Q with a Z of 1: one product less.
    point<word> sum_normalised(point<word> p, point<word> q, word difference_x) const {
        const word u = mod_.multiply(mod_.subtract(p.x, p.z), mod_.add(q.x, q.z));
        const word v = mod_.multiply(mod_.add(p.x, p.z), mod_.subtract(q.x, q.z));
        const word s = mod_.add(u, v);
        const word d = mod_.subtract(u, v);
        return {mod_.multiply(s, s), mod_.multiply(difference_x, mod_.multiply(d, d))};
    }

    // k P for P = (x : 1) and k >= 1 given as 64-bit words, lowest first, by Montgomery's
    // ladder.
    point<word> times(word x, const std::uint64_t* words, std::size_t count) const {
        const point<word> p{x, mod_.one()};
        point<word> low = p;
        point<word> high = twice(p);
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
    const arithmetic& mod_;
    word a24_;
};

// The gcd of n and the ordinary value of the Montgomery form x, when it is a proper factor.
template <typename arithmetic, typename word> word proper_factor(const arithmetic& mod, word x) {
    const word g = common_factor(mod.to(x), mod.modulus());
    return g > 1 && g < mod.modulus() ? g : 0;
}

// One curve: a proper factor of n, or 0.
template <bounds bound, typename arithmetic> auto try_curve(const arithmetic& mod, std::uint64_t sigma) {
    using word = decltype(mod.one());
    const word n = mod.modulus();
    // Suyama: u = sigma^2 - 5, v = 4 sigma, the point (u^3 : v^3) and
    // (A + 2) / 4 = (v - u)^3 (3u + v) / (16 u^3 v).
    const word s = mod.from(sigma);
    const word u = mod.subtract(mod.multiply(s, s), mod.from(5));
    const word v = mod.add(mod.add(s, s), mod.add(s, s));
    const word u3 = mod.multiply(mod.multiply(u, u), u);
    const word v_minus_u = mod.subtract(v, u);
    const word numerator = mod.multiply(mod.multiply(mod.multiply(v_minus_u, v_minus_u), v_minus_u),
                                        mod.add(mod.add(mod.add(u, u), u), v));
    // One inverse for both (A + 2) / 4 and the starting point's x = u^3 / v^3.
    const word a24_denominator = mod.multiply(mod.multiply(mod.from(16), u3), v);
    const word v3 = mod.multiply(mod.multiply(v, v), v);
    const word both = mod.multiply(a24_denominator, v3);
    const word plain_inverse = inverse_mod(mod.to(both), n);
    if (plain_inverse == 0) {
        return proper_factor(mod, both);
    }
    const word inverse_both = mod.from(plain_inverse);
    const curve<arithmetic, word> e(mod, mod.multiply(mod.multiply(numerator, v3), inverse_both));
    const word x0 = mod.multiply(mod.multiply(u3, a24_denominator), inverse_both);

    const point<word> q = e.times(x0, tables<bound>::stage1.words.data(), tables<bound>::stage1.count);
    if (const word g = proper_factor(mod, q.z); g != 0) {
        return g;
    }

    // Stage 2. The baby steps j Q (odd j below D / 2), normalised to Z = 1 with one inverse.
    std::array<point<word>, giant / 4 + 1> odd{}; // j Q for j = 1, 3, 5, ...
    const point<word> q2 = e.twice(q);
    odd[0] = q;
    odd[1] = e.sum(q2, q, q);
    for (std::size_t k = 2; k < odd.size(); ++k) {
        odd[k] = e.sum(odd[k - 1], q2, odd[k - 2]);
    }
    std::array<word, babies> baby_x{};
    std::array<word, babies> prefix{};
    word product = mod.one();
    for (std::size_t b = 0; b < babies; ++b) {
        prefix[b] = product;
        product = mod.multiply(product, odd[baby_steps[b] / 2].z);
    }
    const word product_inverse = inverse_mod(mod.to(product), n);
    if (product_inverse == 0) {
        return proper_factor(mod, product);
    }
    word running = mod.from(product_inverse);
    for (std::size_t b = babies; b-- > 0;) {
        const point<word>& baby = odd[baby_steps[b] / 2];
        baby_x[b] = mod.multiply(baby.x, mod.multiply(running, prefix[b])); // x / z
        running = mod.multiply(running, baby.z);
    }
    // The giant steps m D Q from just below B1 to B2: where some m D +- j is the missing
    // prime, m D Q and j Q have the same x modulo that factor.
    const point<word> step = e.times(baby_x[0], &giant, 1); // baby 0 is Q itself
    point<word> previous = step; // m = 1, then m D Q = (m - 1) D Q + D Q with the difference (m - 2) D Q
    point<word> current = e.twice(step);
    word accumulated = mod.one();
    auto collect = [&](point<word> giant_point, std::size_t m) {
        for (std::size_t b = 0; b < babies; ++b) {
            if (((tables<bound>::prime_pairs[m] >> b) & 1) != 0) {
                accumulated =
                    mod.multiply(accumulated, mod.subtract(giant_point.x, mod.multiply(baby_x[b], giant_point.z)));
            }
        }
    };
    collect(step, 1);
    for (std::size_t m = 2; m <= giants<bound>; ++m) {
        collect(current, m);
        const point<word> next = e.sum(current, step, previous);
        previous = current;
        current = next;
    }
    return proper_factor(mod, accumulated);
}

template <bounds bound, typename arithmetic, typename word>
word first_factor(word n, std::size_t first_curve, std::size_t curves) {
    const arithmetic mod(n);
    for (std::size_t k = first_curve; k < first_curve + curves; ++k) {
        if (const word g = try_curve<bound>(mod, first_sigma + k); g != 0) {
            return g;
        }
    }
    return 0;
}

} // namespace

std::uint64_t ecm_factor(std::uint64_t n) {
    return first_factor<bounds_64, montgomery>(n, 0, curve_budget);
}

uint128 ecm_factor_128(uint128 n, std::size_t first_curve, std::size_t curves) {
    return first_factor<bounds_128, montgomery_128>(n, first_curve, curves);
}

} // namespace scomponi
