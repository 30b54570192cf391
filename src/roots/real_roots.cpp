#include "roots/real_roots.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <type_traits>

#include "core/permutation.hpp"
#include "core/primes.hpp"
#include "roots/square_part.hpp"

namespace scomponi {

namespace {

constexpr auto degree_limit = static_cast<std::size_t>(max_degree);

constexpr double unit_roundoff = 0x1p-53; // u: a double's rounding is within u of the value

// x 2^k, as std::ldexp gives it (the product by an exact power of 2, correctly rounded where it
// leaves the normal range), by one multiplication where 2^k is a normal double.
double times_two_to(double x, int k) {
    if (k >= -1000 && k <= 1000) {
        return x * double_power_of_two(k);
    }
    return std::ldexp(x, k);
}

// Coefficients from the lowest power up, of a polynomial of degree n, in big integers of
// either capacity: `integer` is big_integer or small_big_integer throughout.
template <typename integer> using big_coefficients = std::array<integer, degree_limit + 1>;

std::int64_t coefficient_of_power(const polynomial& f, std::int32_t power) {
    return f.coefficients[static_cast<std::size_t>(f.degree - power)];
}

template <typename integer> bool any_overflowed(const big_coefficients<integer>& p, int n) {
    return std::any_of(p.begin(), p.begin() + n + 1, [](const integer& c) { return c.overflowed(); });
}

// p(x) -> 2^n p(x / 2).
template <typename integer> void halve_argument(big_coefficients<integer>& p, int n) {
    for (int i = 0; i < n; ++i) {
        p[static_cast<std::size_t>(i)] = shifted_left(p[static_cast<std::size_t>(i)], n - i);
    }
}

// p(x) -> p(x + a), by the Horner scheme of repeated synthetic division.
template <typename integer> void shift_argument(big_coefficients<integer>& p, int n, const integer& a) {
    if (a == 1) {
        shift_by_one(p.data(), n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = n - 1; j >= i; --j) {
            const auto k = static_cast<std::size_t>(j);
            p[k] += a * p[k + 1];
        }
    }
}

// Descartes' bound for the zeros of p in (0, 1): the sign variations of
// (x + 1)^n p(1 / (x + 1)), which exceed the number of zeros by an even number; or
// past_capacity when that polynomial's coefficients pass the capacity.
constexpr int past_capacity = -1;

template <typename integer>
int descartes_bound(const big_coefficients<integer>& p, int n, big_coefficients<integer>& t) {
    for (int i = 0; i <= n; ++i) {
        t[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(n - i)];
    }
    shift_argument(t, n, integer{1});
    if (any_overflowed(t, n)) {
        return past_capacity;
    }
    int variations = 0;
    int last = 0;
    for (int i = 0; i <= n; ++i) {
        const int s = t[static_cast<std::size_t>(i)].sign();
        if (s != 0) {
            variations += (last != 0 && s != last) ? 1 : 0;
            last = s;
        }
    }
    return variations;
}

// Descartes' bound from doubles, certified: the coefficients of p scaled by a power of 2 and
// rounded (within u = 2^-53 of each), moved by the Taylor shift in doubles beside their
// magnitudes moved alike. The shift only adds, along paths of at most n (n + 1) / 2 additions
// (a stage of the shift is a running sum), so each coefficient moved twice lies within
// gamma(n (n + 1) + 1) of the magnitudes' sum: a sign past that bound is the exact one, and a
// sum of magnitudes of 0 an exact 0. The bound then holds where the exact work gives it, and
// where a sign is uncertain, or a value might pass the capacity, that work is done instead.
constexpr int uncertain_bound = -2;

struct coefficients_in_doubles {
    std::array<double, degree_limit + 1> value;
    std::array<double, degree_limit + 1> size; // the magnitudes, moved as the values are
    int scale = 0;                             // the coefficients are value 2^scale
    int capacity_bits = 0;
};

template <typename integer> bool to_doubles(const big_coefficients<integer>& p, int n, coefficients_in_doubles& d) {
    int widest = 0;
    for (int i = 0; i <= n; ++i) {
        widest = std::max(widest, bit_width(p[static_cast<std::size_t>(i)]));
    }
    if (widest > 1000) {
        return false;
    }
    // Between 2^-500 and 2^500 (the coefficients are integers), far from underflow and overflow.
    d.scale = widest - 500;
    d.capacity_bits = integer::capacity_bits;
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        d.value[k] = times_two_to(to_double(p[k]), -d.scale);
        d.size[k] = std::fabs(d.value[k]);
    }
    return true;
}

// p(x) -> p(x + 1) on both.
void shift_in_doubles(coefficients_in_doubles& d, int n) {
    for (int i = 0; i < n; ++i) {
        for (int j = n - 1; j >= i; --j) {
            const auto k = static_cast<std::size_t>(j);
            d.value[k] += d.value[k + 1];
            d.size[k] += d.size[k + 1];
        }
    }
}

// Whether every coefficient is certainly below 2^(capacity - 1), in magnitude.
bool within_capacity(const coefficients_in_doubles& d, int n) {
    const double limit = times_two_to(1.0, std::min(d.capacity_bits - 2 - d.scale, 1000));
    for (int i = 0; i <= n; ++i) {
        if (!(d.size[static_cast<std::size_t>(i)] < limit)) {
            return false;
        }
    }
    return true;
}

// The sign variations of (x + 1)^n p(1 / (x + 1)) for the p of d, or uncertain_bound.
int variations_in_doubles(const coefficients_in_doubles& d, int n) {
    coefficients_in_doubles t;
    t.scale = d.scale;
    t.capacity_bits = d.capacity_bits;
    for (int i = 0; i <= n; ++i) {
        t.value[static_cast<std::size_t>(i)] = d.value[static_cast<std::size_t>(n - i)];
        t.size[static_cast<std::size_t>(i)] = d.size[static_cast<std::size_t>(n - i)];
    }
    shift_in_doubles(t, n);
    if (!within_capacity(t, n)) {
        return uncertain_bound;
    }
    const double paths = static_cast<double>(n) * (n + 1) + 2;
    const double factor = 2 * paths * unit_roundoff; // twice gamma(paths), above its roundings
    int variations = 0;
    int last = 0;
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (t.size[k] == 0) {
            continue; // an exact 0
        }
        const double v = t.value[k];
        if (!(std::fabs(v) > factor * t.size[k])) {
            return uncertain_bound;
        }
        const int s = v > 0 ? 1 : -1;
        variations += (last != 0 && s != last) ? 1 : 0;
        last = s;
    }
    return variations;
}

// The polynomial of the interval (a / 2^k, (a + 1) / 2^k) of g's argument: 2^(kn) g((x + a) / 2^k).
template <typename integer>
void interval_polynomial(const big_coefficients<integer>& g, int n, const integer& a, int k,
                         big_coefficients<integer>& p) {
    for (int i = 0; i <= n; ++i) {
        p[static_cast<std::size_t>(i)] = shifted_left(g[static_cast<std::size_t>(i)], k * (n - i));
    }
    if (!a.is_zero()) {
        shift_argument(p, n, a);
    }
}

// A step into a cluster of two zeros in (0, 1) of p (whose bound is 2), in the spirit of
// Abbott's quadratic interval refinement: deep in a cluster p is nearly a quadratic, so the
// vertex of p_0 + p_1 x + p_2 x^2 is near both zeros; the interval (A / 2^m, (A + 1) / 2^m)
// around it is taken when both pieces of (0, 1) beside it have a bound of 0, so that none of
// p's zeros is left out. Its polynomial in `inner` and A in `sub` when taken; past_capacity
// when a value on the way passes the capacity (then the step is not taken either).
enum class step : std::uint8_t { taken, refused, past_capacity };

template <typename integer>
step zoom(const big_coefficients<integer>& p, int n, int m, integer& sub, big_coefficients<integer>& inner,
          big_coefficients<integer>& side, big_coefficients<integer>& scratch) {
    if (p[2].is_zero()) {
        return step::refused;
    }
    const int drop = std::max(0, std::max(bit_width(p[1]), bit_width(p[2])) - 62);
    const double curvature = to_double(shifted_right(p[2], drop));
    if (curvature == 0) {
        return step::refused; // p_2 far below p_1: the vertex lies far outside (0, 1)
    }
    const double vertex = -to_double(shifted_right(p[1], drop)) / (2 * curvature);
    if (!(vertex > 0 && vertex < 1)) {
        return step::refused;
    }
    int exponent = 0;
    const double mantissa = std::frexp(vertex, &exponent); // vertex = mantissa 2^exponent
    const integer bits = static_cast<std::int64_t>(times_two_to(mantissa, 53));
    const int shift = m + exponent - 53;
    integer a = shift >= 0 ? shifted_left(bits, shift) : shifted_right(bits, -shift); // floor(vertex 2^m)
    const integer last = power_of_two<integer::capacity_limbs>(m) - 1;
    a = std::clamp(a, integer{0}, last);
    interval_polynomial(p, n, a, m, inner);
    if (any_overflowed(inner, n)) {
        return step::past_capacity;
    }
    if (a < last) { // ((A + 1) / 2^m, 1): inner(1 + W x) with W = 2^m - A - 1
        side = inner;
        shift_argument(side, n, integer{1});
        const integer width = last - a;
        integer power = 1;
        for (int i = 1; i <= n; ++i) {
            power *= width;
            side[static_cast<std::size_t>(i)] *= power;
        }
        if (any_overflowed(side, n)) {
            return step::past_capacity;
        }
        const int side_bound = descartes_bound(side, n, scratch);
        if (side_bound != 0) {
            return side_bound == past_capacity ? step::past_capacity : step::refused;
        }
    }
    if (!a.is_zero()) { // (0, A / 2^m): 2^(mn) p(A x / 2^m)
        integer power = 1;
        for (int i = 0; i <= n; ++i) {
            side[static_cast<std::size_t>(i)] = shifted_left(p[static_cast<std::size_t>(i)] * power, m * (n - i));
            power *= a;
        }
        if (any_overflowed(side, n)) {
            return step::past_capacity;
        }
        const int side_bound = descartes_bound(side, n, scratch);
        if (side_bound != 0) {
            return side_bound == past_capacity ? step::past_capacity : step::refused;
        }
    }
    sub = a;
    return step::taken;
}

// The zeros of g in (0, 1), none of them rational, each in an interval (a / 2^k, (a + 1) / 2^k)
// handed to `record` with the interval's polynomial; false when a value passes the capacity,
// and, below big_integer's capacity, also when a step into a cluster does: at the full
// capacity that step is only refused, so the isolation done again there takes the same steps
// and gives the same intervals. The bisection goes depth first, with the polynomial of the
// interval at hand; an interval put aside (both halves with a bound of 2 or more) is made
// again from g when its turn comes. Descartes' bound is subadditive (the bounds of the halves
// add up to at most the whole's), so the intervals put aside, each with a bound of 2 or more,
// are at most n / 2, and the right half need not be made when the left one has the whole's
// bound: around a cluster of zeros, half the time.
template <typename integer> struct isolation_tables {
    big_coefficients<integer> g; // the polynomial whose zeros in (0, 1) are isolated
    big_coefficients<integer> p;
    big_coefficients<integer> right;
    big_coefficients<integer> scratch;
    big_coefficients<integer> side;
    struct set_aside {
        integer a;
        int k = 0;
        int bound = 0;
    };
    std::array<set_aside, degree_limit / 2 + 1> pending;
};

static_assert(sizeof(isolation_tables<big_integer>) <= sizeof(real_roots_room::bytes));
static_assert(alignof(isolation_tables<big_integer>) <= alignof(real_roots_room));

template <typename integer, typename Record>
bool isolate_in_unit_interval(isolation_tables<integer>& tables, int n, Record record) {
    const big_coefficients<integer>& g = tables.g;
    big_coefficients<integer>& p = tables.p;
    big_coefficients<integer>& right = tables.right;
    big_coefficients<integer>& scratch = tables.scratch;
    big_coefficients<integer>& side = tables.side;
    auto& pending = tables.pending;
    coefficients_in_doubles in_doubles;
    p = g;
    integer a = 0;
    int k = 0;
    std::size_t pending_count = 0;
    int bound = to_doubles(p, n, in_doubles) ? variations_in_doubles(in_doubles, n) : uncertain_bound;
    if (bound == uncertain_bound) {
        bound = descartes_bound(p, n, scratch);
    }
    if (bound == past_capacity) {
        return false;
    }
    if (bound == 1) {
        record(a, k, p);
    }
    if (bound < 2) {
        return true;
    }
    int descents = 0;  // bisections in a row that left all the zeros in one half
    int zoom_bits = 4; // the width of the next step into a cluster, doubled after each that works
    for (;;) {
        // p is the polynomial of (a, k), whose bound is 2 or more: into a cluster, or its halves.
        if (bound == 2 && descents >= 3) {
            integer sub;
            const step taken = zoom(p, n, zoom_bits, sub, right, side, scratch);
            if (taken == step::past_capacity && integer::capacity_limbs < big_integer::capacity_limbs) {
                return false;
            }
            if (taken == step::taken) {
                a = shifted_left(a, zoom_bits) + sub;
                if (a.overflowed()) {
                    return false;
                }
                k += zoom_bits;
                p = right;
                zoom_bits = std::min(2 * zoom_bits, 256);
                continue;
            }
            zoom_bits = std::max(zoom_bits / 2, 4);
            descents = 0;
        }
        const int whole_bound = bound;
        halve_argument(p, n);
        if (any_overflowed(p, n)) {
            return false;
        }
        // The bounds of the halves from doubles where they are certain; the right half's
        // polynomial made only where it is needed: to record its zero or to go on in it.
        bool certain = to_doubles(p, n, in_doubles);
        int left_bound = certain ? variations_in_doubles(in_doubles, n) : uncertain_bound;
        if (left_bound == uncertain_bound) {
            certain = false;
            left_bound = descartes_bound(p, n, scratch);
            if (left_bound == past_capacity) {
                return false;
            }
        }
        int right_bound = 0;
        if (left_bound < bound && certain) {
            shift_in_doubles(in_doubles, n);
            right_bound = within_capacity(in_doubles, n) ? variations_in_doubles(in_doubles, n) : uncertain_bound;
            certain = right_bound != uncertain_bound;
        }
        if (left_bound < bound && (!certain || right_bound == 1 || (right_bound >= 2 && left_bound < 2))) {
            right = p;
            shift_argument(right, n, integer{1});
            if (any_overflowed(right, n)) {
                return false;
            }
            if (!certain) {
                right_bound = descartes_bound(right, n, scratch);
                if (right_bound == past_capacity) {
                    return false;
                }
            }
        }
        a = shifted_left(a, 1); // even: a + 1 below passes the capacity only if a does
        ++k;
        if (a.overflowed()) {
            return false;
        }
        if (left_bound == 1) {
            record(a, k, p);
        }
        if (right_bound == 1) {
            record(a + 1, k, right);
        }
        descents = (left_bound == whole_bound || right_bound == whole_bound) ? descents + 1 : 0;
        if (left_bound >= 2 && right_bound >= 2) {
            if (pending_count == pending.size()) {
                return false; // not for a square-free g
            }
            pending[pending_count++] = {a + 1, k, right_bound};
            bound = left_bound;
        } else if (left_bound >= 2) {
            bound = left_bound;
        } else if (right_bound >= 2) {
            a += 1;
            p = right;
            bound = right_bound;
        } else {
            if (pending_count == 0) {
                return true;
            }
            --pending_count;
            a = pending[pending_count].a;
            k = pending[pending_count].k;
            bound = pending[pending_count].bound;
            interval_polynomial(g, n, a, k, p);
            if (any_overflowed(p, n)) {
                return false;
            }
        }
    }
}

// A bound 2^bits above the magnitude of every complex zero of f (Fujiwara's
// 2 max |c_i / c_0|^(1/i), from the bit lengths of the coefficients).
int zero_bound_bits(const polynomial& f) {
    const int leading_bits = std::bit_width(magnitude(f.leading()));
    int largest = 0;
    for (std::int32_t i = 1; i <= f.degree; ++i) {
        const std::int64_t c = f.coefficients[static_cast<std::size_t>(i)];
        if (c != 0) {
            const int ratio_bits = std::bit_width(magnitude(c)) - leading_bits + 1; // |c / c_0| < 2^ratio_bits
            if (ratio_bits > 0) {
                largest = std::max(largest, (ratio_bits + i - 1) / i);
            }
        }
    }
    return largest + 1;
}

// A rational u / v with v > 0.
template <typename integer> struct rational {
    integer u;
    integer v;
};

// The sign of x - y; 0 when a value passes the capacity, with `overflow` set.
template <typename integer> int compare(const rational<integer>& x, const rational<integer>& y, bool& overflow) {
    // Where the products certainly fit, the signs of the numerators or their sizes alone may
    // tell (the denominators are positive).
    const int x_bits = bit_width(x.u) + bit_width(y.v);
    const int y_bits = bit_width(y.u) + bit_width(x.v);
    if (std::max(x_bits, y_bits) < integer::capacity_bits - 1 && !x.u.overflowed() && !y.u.overflowed() &&
        !x.v.overflowed() && !y.v.overflowed()) {
        const int x_sign = x.u.sign();
        const int y_sign = y.u.sign();
        if (x_sign != y_sign) {
            return x_sign > y_sign ? 1 : -1;
        }
        // |x.u y.v| lies in [2^(x_bits - 2), 2^x_bits), and |y.u x.v| in [2^(y_bits - 2), 2^y_bits).
        if (x_sign != 0 && x_bits >= y_bits + 2) {
            return x_sign;
        }
        if (x_sign != 0 && y_bits >= x_bits + 2) {
            return -x_sign;
        }
        // In doubles: each quotient within 3 u of its value (three roundings), where no
        // value underflows or overflows; apart by more than that, the order is certain.
        const double x_value = to_double(x.u) / to_double(x.v);
        const double y_value = to_double(y.u) / to_double(y.v);
        const double x_size = std::fabs(x_value);
        const double y_size = std::fabs(y_value);
        if (x_size >= 0x1p-900 && x_size <= 0x1p900 && y_size >= 0x1p-900 && y_size <= 0x1p900) {
            const double margin = 8 * unit_roundoff * (x_size + y_size);
            if (x_value - y_value > margin) {
                return 1;
            }
            if (y_value - x_value > margin) {
                return -1;
            }
        }
    }
    const integer difference = x.u * y.v - y.u * x.v;
    overflow = overflow || difference.overflowed();
    return difference.sign();
}

// numerator / 2^exponent.
template <typename integer> rational<integer> dyadic(const integer& numerator, std::int32_t exponent) {
    if (exponent >= 0) {
        return {numerator, power_of_two<integer::capacity_limbs>(exponent)};
    }
    return {shifted_left(numerator, -exponent), 1};
}

template <typename integer> rational<integer> lower_end(const dyadic_interval& i) {
    return dyadic(integer{i.numerator}, i.exponent);
}

template <typename integer> rational<integer> upper_end(const dyadic_interval& i) {
    return dyadic(integer{i.numerator} + 1, i.exponent);
}

template <typename integer> integer power_of_ten(int e) {
    std::int64_t small = 1; // the first 18 powers at once
    for (; e > 0 && small <= INT64_MAX / 10; --e) {
        small *= 10;
    }
    integer p = small;
    for (int i = 0; i < e; ++i) {
        p *= 10;
    }
    return p;
}

// v^n p(u / v) at either capacity (sign_at).
template <typename integer> std::optional<int> sign_of(const polynomial& p, const integer& u, const integer& v) {
    // v^n p(u / v) by Horner's rule on the homogeneous form, in place where u and v have 64 bits.
    const std::optional<std::int64_t> small_u = to_int64(u);
    const std::optional<std::int64_t> small_v = to_int64(v);
    integer value = p.coefficients[0];
    integer v_power = 1;
    for (std::int32_t i = 1; i <= p.degree; ++i) {
        if (small_v) {
            v_power *= *small_v;
        } else {
            v_power *= v;
        }
        if (small_u) {
            value *= *small_u;
        } else {
            value *= u;
        }
        value += v_power * p.coefficients[static_cast<std::size_t>(i)];
    }
    if (value.overflowed()) {
        return std::nullopt;
    }
    return value.sign();
}

// The certified sign filter. The sign of p at a rational x from its value in doubles, where a
// rigorous bound on that value's error says it is certain; none where it does not (at a zero
// of p, or so near one that the doubles cannot tell), and the exact sign is then computed. Only
// the basic operations on doubles, correctly rounded on every platform, and none that fused
// multiply-add could contract into a different error (the bounds hold with it too), so that a
// sign given is the exact one everywhere and the bytes written never depend on the filter.
//
// x is taken as h + l within a radius: h = u / v in doubles, l the rest (u - h v) / v in
// doubles, each rounding bounded. Then p(x) = p(h) + (x - h) p'(h) + R, with p(h) by the
// compensated Horner scheme, whose error is below u |p(h)| + gamma(2n)^2 p~(|h|) (Graillat,
// Langlois and Louvet: u = 2^-53, gamma(k) = k u / (1 - k u), p~ the polynomial of the
// coefficients' magnitudes), p'(h) by Horner's rule within gamma(4n) of its own p~', and R,
// the terms of second order in x - h, below (x - h)^2 n^2 / 2 p~(X) / X^2 for X >= |h| + |x - h|.
// Every bound is taken on X and inflated for the roundings of its own computation; the
// values are kept far from underflow and overflow (2^-900 to 2^900), or the filter declines.
struct point_in_doubles {
    double high = 0; // h
    double low = 0;  // l: x lies within `radius` of h + l
    double radius = 0;
};

// x = u / v (v > 0) as h + l within a radius; none when a value leaves the safe range.
template <typename integer> std::optional<point_in_doubles> point_of(const integer& u, const integer& v) {
    const double u_double = to_double(u);
    const double v_double = to_double(v);
    if (!(std::fabs(u_double) <= 0x1p1000) || !(v_double > 0 && v_double <= 0x1p1000)) {
        return std::nullopt; // NaN too
    }
    point_in_doubles x;
    x.high = u_double / v_double;
    if (!(std::fabs(x.high) >= 0x1p-900 && std::fabs(x.high) <= 0x1p900)) {
        return std::nullopt;
    }
    int binary = 0;
    const double mantissa = std::frexp(x.high, &binary); // h = m 2^(binary - 53), m an integer
    const auto m = static_cast<std::int64_t>(times_two_to(mantissa, 53));
    const int shift = binary - 53;
    // x - h = rest 2^shift / v.
    const integer rest = shift >= 0 ? u - shifted_left(v * m, shift) : shifted_left(u, -shift) - v * m;
    if (rest.overflowed()) {
        return std::nullopt;
    }
    if (!rest.is_zero()) {
        // Three roundings (rest, v, the quotient; the scaling is exact above 2^-1000): within
        // 3.01 u of the true rest, so within 4 u of the computed one.
        x.low = times_two_to(to_double(rest) / v_double, shift);
        if (!(std::fabs(x.low) >= 0x1p-1000 && std::fabs(x.low) <= 0x1p-40 * std::fabs(x.high))) {
            return std::nullopt;
        }
        x.radius = 4 * unit_roundoff * std::fabs(x.low);
    }
    return x;
}

// f(x) by the compensated Horner scheme: each step's rounding errors, found exactly by the
// error-free sum (Knuth's) and product (Dekker's, with Veltkamp's split: no fused multiply-add,
// which not every platform has), summed by a second Horner scheme.
double compensated_value(const polynomial& f, double x) {
    const auto split = [](double a, double& high, double& low) {
        const double c = 134217729.0 * a; // 2^27 + 1
        high = c - (c - a);
        low = a - high;
    };
    double x_high = 0;
    double x_low = 0;
    split(x, x_high, x_low);
    double sum = static_cast<double>(f.coefficients[0]);
    double error = 0;
    for (std::int32_t j = 1; j <= f.degree; ++j) {
        const double product = sum * x;
        double s_high = 0;
        double s_low = 0;
        split(sum, s_high, s_low);
        const double product_error = s_low * x_low - (((product - s_high * x_high) - s_low * x_high) - s_high * x_low);
        const double c = static_cast<double>(f.coefficients[static_cast<std::size_t>(j)]);
        const double next = product + c;
        const double z = next - product;
        const double sum_error = (product - (next - z)) + (c - z);
        sum = next;
        error = error * x + (product_error + sum_error);
    }
    return sum + error;
}

// The sign of p at x when the bound above makes it certain.
std::optional<int> certain_sign(const polynomial& p, const point_in_doubles& x) {
    const int n = p.degree;
    const double h = x.high;
    const double delta = std::fabs(x.low) + x.radius;            // |x - h|
    const double reach = (std::fabs(h) + delta) * (1 + 0x1p-50); // X
    const double reach_one = std::max(reach, 1.0);
    double magnitudes = 0;     // p~(X)
    double magnitudes_one = 0; // p~(max(X, 1)): no value of the work is larger
    double value = 0;
    double derivative = 0;
    for (std::int32_t j = 0; j <= n; ++j) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(j)];
        if (magnitude(c) > (std::uint64_t{1} << 53)) {
            return std::nullopt; // not a double
        }
        const auto a = static_cast<double>(c);
        magnitudes = magnitudes * reach + std::fabs(a);
        magnitudes_one = magnitudes_one * reach_one + std::fabs(a);
        derivative = derivative * h + value;
        value = value * h + a;
    }
    if (!(magnitudes_one <= 0x1p900)) {
        return std::nullopt;
    }
    const double degree = n;
    const double bound = magnitudes * (1 + 0x1p-40); // p~(X), above its roundings
    const double slope = degree * bound / reach;     // p~'(X), at least
    const double gamma_2n = 2 * degree * unit_roundoff / (1 - 2 * degree * unit_roundoff);
    const double gamma_4n = 4 * degree * unit_roundoff / (1 - 4 * degree * unit_roundoff);
    const double at_high = compensated_value(p, h);
    const double step = x.low * derivative;
    const double result = at_high + step;
    const double relative = delta / reach;
    double error = (unit_roundoff * std::fabs(at_high) + gamma_2n * gamma_2n * bound) * (1 + 4 * unit_roundoff);
    error += std::fabs(x.low) * (gamma_4n * slope + unit_roundoff * std::fabs(derivative));
    error += x.radius * slope;
    error += relative * relative * degree * degree * bound;
    error += unit_roundoff * std::fabs(result);
    error += 0x1p-1000 * magnitudes_one; // the roundings near underflow, as magnified at most
    error *= 1 + 0x1p-30;
    if (result > error) {
        return 1;
    }
    if (-result > error) {
        return -1;
    }
    return std::nullopt;
}

// Whether the exact v^n p(u / v) of sign_of certainly stays within the capacity (every value
// on its way below (n + 1) max|c| max(|u|, |v|)^n), certainly passes it (v^n alone does), or
// may do either.
enum class exact_size : std::uint8_t { fits, passes, unknown };

template <typename integer> exact_size size_of_value(const polynomial& p, const integer& u, const integer& v) {
    const int n = p.degree;
    int widest = 0;
    for (std::int32_t j = 0; j <= n; ++j) {
        widest =
            std::max(widest, static_cast<int>(std::bit_width(magnitude(p.coefficients[static_cast<std::size_t>(j)]))));
    }
    const int v_bits = bit_width(v);
    if ((v_bits - 1) * n >= integer::capacity_bits) {
        return exact_size::passes;
    }
    const int bits =
        widest + static_cast<int>(std::bit_width(static_cast<unsigned>(n + 1))) + n * std::max(bit_width(u), v_bits);
    return bits < integer::capacity_bits ? exact_size::fits : exact_size::unknown;
}

// sign_of with the filter first, where the exact value would fit: the same answer.
template <typename integer>
std::optional<int> filtered_sign_of(const polynomial& p, const integer& u, const integer& v) {
    switch (size_of_value(p, u, v)) {
    case exact_size::passes:
        return std::nullopt;
    case exact_size::fits:
        if (const std::optional<point_in_doubles> x = point_of(u, v)) {
            if (const std::optional<int> s = certain_sign(p, *x)) {
                return s;
            }
        }
        break;
    case exact_size::unknown:
        break;
    }
    return sign_of(p, u, v);
}

// The midpoints from the double size > 0 to its neighbours, below and above: the reals between
// them round to it. Below, half the gap when size is a power of 2.
template <typename integer> std::pair<rational<integer>, rational<integer>> midpoints(double size) {
    int binary = 0;
    const double mantissa = std::frexp(size, &binary); // size = m 2^(binary - 53), 2^52 <= m < 2^53
    const integer m = static_cast<std::int64_t>(times_two_to(mantissa, 53));
    const bool power_of_2 = m == power_of_two<integer::capacity_limbs>(52);
    return {power_of_2 ? dyadic(m * 4 - 1, 55 - binary) : dyadic(m * 2 - 1, 54 - binary),
            dyadic(m * 2 + 1, 54 - binary)};
}

// The work on one factorisation: the factors' polynomials and the first value to pass the
// capacity.
template <typename integer> struct solver {
    const irreducible_factorisation& factorisation;
    real_solutions& result;
    bool overflow = false;

    const polynomial& polynomial_of(const real_solution& s) const {
        return factorisation.factors[result.factors[s.factor].factor].factor;
    }

    int sign(const polynomial& f, const rational<integer>& x) {
        const std::optional<int> s = filtered_sign_of(f, x.u, x.v);
        if (!s) {
            overflow = true;
            return 1;
        }
        return *s;
    }

    // Whether the zero s lies below x (never at x: the factor has no rational zero).
    bool below(const real_solution& s, const rational<integer>& x) {
        if (compare(x, lower_end<integer>(s.interval), overflow) <= 0) {
            return false;
        }
        if (compare(x, upper_end<integer>(s.interval), overflow) >= 0) {
            return true;
        }
        return sign(polynomial_of(s), x) != s.sign_below;
    }

    // Halves the interval of s, keeping the half that holds it.
    void bisect(real_solution& s) {
        dyadic_interval middle{shifted_left(s.interval.numerator, 1) + 1, s.interval.exponent + 1};
        const bool upper_half = sign(polynomial_of(s), lower_end<integer>(middle)) == s.sign_below;
        s.interval.numerator = upper_half ? middle.numerator : middle.numerator - 1;
        s.interval.exponent = middle.exponent;
        overflow = overflow || s.interval.numerator.overflowed();
    }

    // |s| below x > 0; the interval of s does not hold 0.
    bool magnitude_below(const real_solution& s, const rational<integer>& x) {
        if (s.interval.numerator.sign() >= 0) {
            return below(s, x);
        }
        return !below(s, {-x.u, x.v});
    }

    // A double near s, by bisection on the double values of its factor within its interval;
    // only a guess, which the exact signs then check.
    // With `compensated`, the factor's values by the compensated Horner scheme (Graillat,
    // Langlois and Louvet), as accurate as Horner's in twice the precision: a guess within a
    // unit in the last place for all but the most ill-conditioned zeros.
    double guess(const real_solution& s, bool compensated = false) {
        const polynomial& f = polynomial_of(s);
        double low = times_two_to(to_double(s.interval.numerator), -s.interval.exponent);
        double high = times_two_to(to_double(s.interval.numerator + 1), -s.interval.exponent);
        for (int i = 0; i < 200; ++i) {
            const double middle = low + (high - low) / 2;
            if (middle <= low || middle >= high) {
                break;
            }
            double value = 0;
            if (compensated) {
                value = compensated_value(f, middle);
            } else {
                for (std::int32_t j = 0; j <= f.degree; ++j) {
                    value = value * middle + static_cast<double>(f.coefficients[static_cast<std::size_t>(j)]);
                }
            }
            if ((value > 0 ? 1 : -1) == s.sign_below) {
                low = middle;
            } else {
                high = middle;
            }
        }
        return low + (high - low) / 2;
    }

    // guess(s, true), a function of the doubles that bound the interval of s alone, so kept with
    // s for the steps that ask for it again.
    double compensated_guess(real_solution& s) {
        const double low = times_two_to(to_double(s.interval.numerator), -s.interval.exponent);
        const double high = times_two_to(to_double(s.interval.numerator + 1), -s.interval.exponent);
        if (!s.bisection_known || s.bisection_low != low || s.bisection_high != high) {
            s.bisection_value = guess(s, true);
            s.bisection_low = low;
            s.bisection_high = high;
            s.bisection_known = true;
        }
        return s.bisection_value;
    }

    // A double near s by Newton's method from the middle of the doubles `low` and `high` that
    // bound its interval (or from x), on the compensated values of its factor: only a guess, as guess()'s,
    // in a few evaluations where the bisection takes one for each bit; 0 when an iterate leaves
    // the interval or is not finite.
    // A function of the two doubles alone, so kept with s for the next step that asks for it.
    double newton_guess(real_solution& s, double low, double high) {
        if (!s.newton_known || s.newton_low != low || s.newton_high != high) {
            s.newton_value = newton_guess(s, low, high, low + (high - low) / 2);
            s.newton_low = low;
            s.newton_high = high;
            s.newton_known = true;
        }
        return s.newton_value;
    }

    // The same from x, in the interval.
    double newton_guess(const real_solution& s, double low, double high, double x) {
        const polynomial& f = polynomial_of(s);
        for (int i = 0; i < 64; ++i) { // quadratic near the zero, from far off slower
            double value = 0;
            double derivative = 0;
            for (std::int32_t j = 0; j <= f.degree; ++j) {
                derivative = derivative * x + value;
                value = value * x + static_cast<double>(f.coefficients[static_cast<std::size_t>(j)]);
            }
            const double at_x = compensated_value(f, x);
            if (at_x == 0) {
                return x;
            }
            if (derivative == 0 || !std::isfinite(derivative)) {
                return 0;
            }
            const double next = x - at_x / derivative;
            if (!(next >= low && next <= high) || next == 0) { // NaN too
                return 0;
            }
            if (next == x) {
                return x;
            }
            x = next;
        }
        return x;
    }

    // The 6 significant digits of s, correctly rounded, and its double.
    void settle_digits(real_solution& s) {
        if (digits_from_double(s)) {
            return;
        }
        for (bool first = true;; first = false) {
            if (first) {
                const double low = times_two_to(to_double(s.interval.numerator), -s.interval.exponent);
                const double high = times_two_to(to_double(s.interval.numerator + 1), -s.interval.exponent);
                const double size = std::fabs(newton_guess(s, low, high));
                if (size > 0 && std::isfinite(size) && try_digits(s, size)) {
                    return;
                }
                if (overflow) {
                    return;
                }
            }
            const double approximation = guess(s);
            const double size = std::fabs(approximation);
            if (size > 0 && std::isfinite(size) && try_digits(s, size)) {
                return;
            }
            if (overflow) {
                return;
            }
            for (int i = 0; i < 16 && !overflow; ++i) {
                bisect(s);
            }
        }
    }

    // The double nearest to s first, by Newton's guess and the exact signs at the midpoints to
    // its neighbours, then the 6 digits from those midpoints, which hold |s|, when both lie
    // where the same digits round from: compared, with no value of the factor. False, with s
    // as it was, where the guess is too far off, the midpoints round apart or a value passes
    // the capacity; the digits and the double are then found as they are without it.
    bool digits_from_double(real_solution& s) {
        solver probe{factorisation, result};
        const double low = times_two_to(to_double(s.interval.numerator), -s.interval.exponent);
        const double high = times_two_to(to_double(s.interval.numerator + 1), -s.interval.exponent);
        // From the middle of the interval, or, where an iterate leaves it, from the guess of the
        // bisection on the doubles (within the interval, which Newton's steps then refine).
        double size = std::fabs(probe.newton_guess(s, low, high));
        if (size == 0) {
            size = std::fabs(probe.newton_guess(s, low, high, std::clamp(guess(s), low, high)));
        }
        for (int steps = 0; steps < 4 && size > 0 && std::isfinite(size) && !probe.overflow; ++steps) {
            const int where = probe.against_double(s, size);
            if (where != 0) {
                size = std::nextafter(size, where < 0 ? 0.0 : std::numeric_limits<double>::infinity());
                continue;
            }
            std::int64_t j = 0;
            int e = 0;
            first_digits(size, j, e);
            bool within = false;
            if (const std::optional<bool> quick = within_in_doubles(size, j, e)) {
                within = *quick;
            } else {
                const auto [below, above] = midpoints<integer>(size);
                within = compare(cell_low(j, e, 6), below, probe.overflow) <= 0 &&
                         compare(above, half_step(j, e), probe.overflow) <= 0;
            }
            if (!within || probe.overflow) {
                return false;
            }
            const bool negative = s.interval.numerator.sign() < 0;
            s.digits = {small_big_integer{negative ? -j : j}, e, 6};
            s.value = negative ? -size : size;
            s.value_found = true;
            return true;
        }
        return false;
    }

    // Whether the midpoints around the double size > 0 both lie where the digits j 10^e
    // round from, as digits_from_double finds it exactly, in doubles: where both comparisons
    // are certain there (the midpoints within u of size, the ends of the digits' cell within u
    // of their values: (2j +- 1) / 2 exactly, times an exact power of 10 at most 10^22, one
    // rounding) and the exact ones could not pass the capacity; none otherwise.
    static std::optional<bool> within_in_doubles(double size, std::int64_t j, int e) {
        if (e < -21 || e > 22 || !(size >= 0x1p-900 && size <= 0x1p900)) {
            return std::nullopt;
        }
        int binary = 0;
        std::frexp(size, &binary);
        const auto [point_u, point_v] = dyadic_bits(55, 55 - binary);
        const int ten_bits = (e >= 0 ? e : 1 - e) * 3322 / 1000 + 1; // above the bits of 10^|e| (and 10^|e - 1|)
        const int cell_u = e >= 0 ? 22 + ten_bits : 22;              // (2j +- 1) 10^e, or 2j +- 1 (below 2^21)
        const int cell_v = e >= 0 ? 2 : 2 + ten_bits;                // 2, or 2 10^-e
        if (std::max(point_u + cell_v, cell_u + point_v) >= integer::capacity_bits - 1) {
            return std::nullopt;
        }
        const double low_cell = j == 100000 ? scaled_by_power_of_ten(999999.5, e - 1)
                                            : scaled_by_power_of_ten(static_cast<double>(j) - 0.5, e);
        const double high_cell = scaled_by_power_of_ten(static_cast<double>(j) + 0.5, e);
        const double low_margin = 8 * unit_roundoff * (low_cell + size);
        const double high_margin = 8 * unit_roundoff * (high_cell + size);
        if (low_cell - size > low_margin) {
            return false; // the lower midpoint below the cell
        }
        if (!(size - low_cell > low_margin)) {
            return std::nullopt;
        }
        if (size - high_cell > high_margin) {
            return false; // the upper midpoint above it
        }
        if (!(high_cell - size > high_margin)) {
            return std::nullopt;
        }
        return true;
    }

    // The guess of 6 digits j 10^e (100000 <= j <= 999999) of the double size > 0.
    static void first_digits(double size, std::int64_t& j, int& e) {
        int binary = 0;
        std::frexp(size, &binary);                            // 2^(binary - 1) <= size < 2^binary
        int decade = floor_div((binary - 1) * 78913, 262144); // floor((binary - 1) log10 2), 10^decade <= size roughly
        e = decade - 5;
        double scaled = scaled_by_power_of_ten(size, -e);
        if (scaled < 99999.5) {
            --e;
            scaled *= 10;
        } else if (scaled >= 999999.5) {
            ++e;
            scaled /= 10;
        }
        j = static_cast<std::int64_t>(std::llround(scaled));
        if (j >= 1000000) {
            j = 100000;
            ++e;
        }
        j = std::clamp<std::int64_t>(j, 100000, 999999);
    }

    // (2j + 1) / 2 * 10^e.
    static rational<integer> half_step(const integer& j, int e) {
        if (e >= 0) {
            return {(j * 2 + 1) * power_of_ten<integer>(e), 2};
        }
        return {j * 2 + 1, integer{2} * power_of_ten<integer>(-e)};
    }

    // Where the digits j 10^e (count of them) round from: (j - 1/2) 10^e, or (10^count - 1/2)
    // 10^(e - 1) for j = 10^(count - 1), up to (j + 1/2) 10^e; as magnitudes.
    static rational<integer> cell_low(const integer& j, int e, int count) {
        const integer smallest = power_of_ten<integer>(count - 1);
        return j == smallest ? half_step(smallest * 10 - 1, e - 1) : half_step(j - 1, e);
    }

    // The digits from a guess: j 10^e with 100000 <= j <= 999999, the 6 digits of the
    // guess, moved to a neighbour until the exact signs agree that |s| rounds to it: that it
    // lies from (j - 1/2) 10^e (from 999999.5 10^(e - 1) for j = 100000) up to (j + 1/2) 10^e.
    // Two evaluations of the factor when the guess is right; false when it is too far off.
    // The guess's power of 10 comes from the binary exponent and exact powers of 10 (no log10
    // or pow, whose last bits differ between C libraries).
    bool try_digits(real_solution& s, double size) {
        std::int64_t j = 0;
        int e = 0;
        first_digits(size, j, e);
        for (int steps = 0;; ++steps) {
            if (steps > 8 || overflow) {
                return false;
            }
            if (magnitude_below(s, cell_low(j, e, 6))) {
                j = j > 100000 ? j - 1 : 999999;
                e -= j == 999999 ? 1 : 0;
            } else if (!magnitude_below(s, half_step(j, e))) {
                j = j < 999999 ? j + 1 : 100000;
                e += j == 100000 ? 1 : 0;
            } else {
                break;
            }
        }
        const bool negative = s.interval.numerator.sign() < 0;
        s.digits = {small_big_integer{negative ? -j : j}, e, 6};
        return true;
    }

    static int floor_div(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

    // x 10^k in doubles, by exact powers of 10 (10^22 is the largest double that is one).
    static double scaled_by_power_of_ten(double x, int k) {
        for (; k > 0; k -= std::min(k, 22)) {
            x *= exact_power_of_ten(std::min(k, 22));
        }
        for (; k < 0; k += std::min(-k, 22)) {
            x /= exact_power_of_ten(std::min(-k, 22));
        }
        return x;
    }

    static double exact_power_of_ten(int k) {
        double p = 1;
        for (int i = 0; i < k; ++i) {
            p *= 10;
        }
        return p;
    }

    static int compare_digits(const significant_digits& x, const significant_digits& y) {
        const int x_sign = x.significand.sign();
        const int y_sign = y.significand.sign();
        if (x_sign != y_sign) {
            return x_sign < y_sign ? -1 : 1;
        }
        if (x.exponent != y.exponent) {
            return (x.exponent < y.exponent) == (x_sign > 0) ? -1 : 1;
        }
        const auto order = integer{x.significand} <=> integer{y.significand};
        return order == 0 ? 0 : (order < 0 ? -1 : 1);
    }

    // The magnitude of the dyadic numerator / 2^exponent (> 0) rounded to `count` significant
    // digits, halves up: j 10^e with 10^(count - 1) <= j < 10^count.
    std::pair<integer, int> rounded(const integer& numerator, std::int32_t exponent, int count, int decade) {
        const rational<integer> q = dyadic(abs(numerator), exponent);
        // The decade: 10^decade <= q < 10^(decade + 1), from a guess one or two away.
        const auto power = [](int t) -> rational<integer> {
            return t >= 0 ? rational<integer>{power_of_ten<integer>(t), 1}
                          : rational<integer>{1, power_of_ten<integer>(-t)};
        };
        for (int i = 0; i < 4 && !overflow && compare(q, power(decade + 1), overflow) >= 0; ++i) {
            ++decade;
        }
        for (int i = 0; i < 4 && !overflow && compare(q, power(decade), overflow) < 0; ++i) {
            --decade;
        }
        int e = decade - count + 1;
        // floor(q 10^-e + 1/2) = floor((2 u 10^-e + v) / 2v), v a power of 2; for e > 0 (at most
        // 10: |q| < 2^51), floor(floor((2u + v 10^e) / 2v) / 10^e).
        integer j;
        const int v_bits = bit_width(q.v) - 1;
        if (e <= 0) {
            j = shifted_right(q.u * 2 * power_of_ten<integer>(-e) + q.v, v_bits + 1);
        } else {
            const integer ten = power_of_ten<integer>(e);
            const integer whole = shifted_right(q.u * 2 + q.v * ten, v_bits + 1);
            j = integer{divide(big_integer{whole}, *to_int64(ten)).quotient};
        }
        if (j == power_of_ten<integer>(count)) {
            j = power_of_ten<integer>(count - 1);
            ++e;
        }
        overflow = overflow || j.overflowed();
        return {j, e};
    }

    // The digits of s to `count`, from the interval of t (a copy of s), narrowed until both its
    // ends round to them: then every point between does, the zero too.
    significant_digits digits_to(real_solution& t, int count, int decade) {
        const bool negative = t.interval.numerator.sign() < 0;
        for (;;) {
            // The ends by magnitude: for a negative zero, -(numerator + 1) and -numerator.
            const integer low = negative ? -(integer{t.interval.numerator} + 1) : integer{t.interval.numerator};
            if (!low.is_zero()) {
                const auto [j_low, e_low] = rounded(low, t.interval.exponent, count, decade);
                const auto [j_high, e_high] = rounded(low + 1, t.interval.exponent, count, decade);
                if (overflow) {
                    return {};
                }
                if (j_low == j_high && e_low == e_high) {
                    return {small_big_integer{negative ? -j_low : j_low}, e_low, count};
                }
            }
            for (int i = 0; i < 4 && !overflow; ++i) {
                bisect(t);
            }
            if (overflow) {
                return {};
            }
        }
    }

    // Whether the solution t lies below x (a rational zero may be x itself: then not).
    bool lies_below(real_solution& t, const rational<integer>& x) {
        if (t.form == solution_form::rational) {
            return compare(exact_of(t), x, overflow) < 0;
        }
        return below(t, x);
    }

    // Whether x lies below the solution t.
    bool lies_above(real_solution& t, const rational<integer>& x) {
        if (t.form == solution_form::rational) {
            return compare(exact_of(t), x, overflow) > 0;
        }
        return !below(t, x); // never at x: t is irrational
    }

    // Whether t lies below (or, with `above`, above) the end x of a digits' cell, in doubles:
    // from its double, within 3 u of it (a fraction's quotient) or u (a double checked by the
    // exact signs, value_found), against x within u, where apart by more than that and no value
    // of the exact comparison could pass the capacity (x's numerator and denominator of
    // x_u and x_v bits at most); none otherwise.
    std::optional<bool> beside_in_doubles(const real_solution& t, double x, int x_u, int x_v, bool above) {
        if (t.form != solution_form::rational && !t.value_found) {
            return std::nullopt;
        }
        const int capacity = integer::capacity_bits;
        if (t.form == solution_form::rational) {
            if (std::max(63 + x_v, x_u + 63) >= capacity - 1) {
                return std::nullopt;
            }
        } else {
            const polynomial& f = polynomial_of(t);
            const auto [end_u, end_v] = dyadic_bits(bit_width(t.interval.numerator) + 1, t.interval.exponent);
            int widest = 0;
            for (std::int32_t j = 0; j <= f.degree; ++j) {
                widest = std::max(
                    widest, static_cast<int>(std::bit_width(magnitude(f.coefficients[static_cast<std::size_t>(j)]))));
            }
            if (std::max(x_u + end_v, end_u + x_v) >= capacity - 1 ||
                widest + 5 + f.degree * std::max(x_u, x_v) >= capacity) {
                return std::nullopt;
            }
        }
        const double v = t.value;
        if (!(std::fabs(v) >= 0x1p-900 && std::fabs(v) <= 0x1p900 && std::fabs(x) >= 0x1p-900 &&
              std::fabs(x) <= 0x1p900)) {
            return std::nullopt;
        }
        const double margin = 8 * unit_roundoff * (std::fabs(v) + std::fabs(x));
        if (v - x < -margin) {
            return !above;
        }
        if (v - x > margin) {
            return above;
        }
        return std::nullopt;
    }

    // alone_in_cell in doubles, where each of its steps is certain there (the cell's ends
    // (2j +- 1) / 2 10^e exact before one rounding by an exact power of 10); none otherwise.
    std::optional<bool> alone_in_cell_in_doubles(const real_solution& s, const real_solution* before,
                                                 const real_solution* after) {
        const int count = s.digits.count;
        const int e = s.digits.exponent;
        const std::optional<std::int64_t> signed_j = to_int64(s.digits.significand);
        if (count > 15 || e < -21 || e > 22 || !signed_j) {
            return std::nullopt;
        }
        const std::int64_t j = *signed_j < 0 ? -*signed_j : *signed_j;
        std::int64_t smallest = 1;
        for (int i = 1; i < count; ++i) {
            smallest *= 10;
        }
        const int j_bits = count * 3322 / 1000 + 3; // above the bits of 2 10^count
        const int ten_bits = (e >= 1 ? e : 1 - e) * 3322 / 1000 + 1;
        const int x_u = e >= 1 ? j_bits + ten_bits : j_bits;
        const int x_v = e >= 1 ? 2 : 2 + ten_bits;
        double low = j == smallest ? scaled_by_power_of_ten(static_cast<double>(smallest * 10) - 0.5, e - 1)
                                   : scaled_by_power_of_ten(static_cast<double>(j) - 0.5, e);
        double high = scaled_by_power_of_ten(static_cast<double>(j) + 0.5, e);
        if (*signed_j < 0) {
            const double was_low = low;
            low = -high;
            high = -was_low;
        }
        if (before != nullptr) {
            const std::optional<bool> below_low = beside_in_doubles(*before, low, x_u, x_v, false);
            if (!below_low) {
                return std::nullopt;
            }
            if (!*below_low) {
                return false;
            }
        }
        if (after != nullptr) {
            return beside_in_doubles(*after, high, x_u, x_v, true);
        }
        return true;
    }

    // Whether the solutions next to s in the table, `before` and `after` (either may be null),
    // lie outside where the digits of s round from: then no other solution does.
    bool alone_in_cell(const real_solution& s, real_solution* before, real_solution* after) {
        if (const std::optional<bool> quick = alone_in_cell_in_doubles(s, before, after)) {
            return *quick;
        }
        const integer j = abs(integer{s.digits.significand});
        rational<integer> low = cell_low(j, s.digits.exponent, s.digits.count);
        rational<integer> high = half_step(j, s.digits.exponent);
        if (s.digits.significand.sign() < 0) { // (-high, -low)
            std::swap(low, high);
            low.u = -low.u;
            high.u = -high.u;
        }
        return (before == nullptr || lies_below(*before, low)) && (after == nullptr || lies_above(*after, high));
    }

    // The digits of the approximated solution at `at` in the table: 6, or as many more as it
    // takes for no other solution to round alike (see real_solution::digits).
    void tell_apart(std::size_t at) {
        real_solution& s = result.solutions[at];
        real_solution* before = at > 0 ? &result.solutions[at - 1] : nullptr;
        real_solution* after = at + 1 < result.solution_count ? &result.solutions[at + 1] : nullptr;
        real_solution t = s; // the copy whose interval is narrowed for the digits
        const int decade = s.digits.exponent + 5;
        while (!overflow && !alone_in_cell(s, before, after)) {
            if (s.digits.count >= 230) { // not for a typed polynomial's zeros (see above)
                overflow = true;
                return;
            }
            s.digits = digits_to(t, s.digits.count + 1, decade);
        }
    }

    // The bits of u and of v for numerator / 2^exponent as dyadic() makes it, numerator of
    // `bits` bits.
    static std::pair<int, int> dyadic_bits(int bits, std::int32_t exponent) {
        return exponent >= 0 ? std::pair<int, int>{bits, exponent + 1} : std::pair<int, int>{bits - exponent, 1};
    }

    // against_double in doubles alone, where every step that the exact one takes is certain
    // there (the midpoints are h + l exactly, h = +-size, l half a gap; the ends of the
    // interval within 2 u) and no value of the exact one could pass the capacity (so that it
    // would give the same answer without stopping); none otherwise.
    std::optional<int> against_double_in_doubles(const real_solution& s, double size) {
        if (!(size >= 0x1p-900 && size <= 0x1p900)) {
            return std::nullopt;
        }
        const polynomial& f = polynomial_of(s);
        const int n = f.degree;
        int binary = 0;
        const double mantissa = std::frexp(size, &binary); // size = m 2^(binary - 53)
        const bool power_of_2 = mantissa == 0.5;
        const double half_above = times_two_to(1.0, binary - 54);
        const double half_below = power_of_2 ? times_two_to(1.0, binary - 55) : half_above;
        // The sizes of the exact work's values: the midpoints (55 bits over 2^(55 - binary) at
        // most), the interval's ends, the products of their comparisons, the factor's values.
        const auto [point_u, point_v] = dyadic_bits(55, 55 - binary);
        const int numerator_bits = bit_width(s.interval.numerator) + 1;
        const auto [end_u, end_v] = dyadic_bits(numerator_bits, s.interval.exponent);
        int widest = 0;
        for (std::int32_t j = 0; j <= n; ++j) {
            widest = std::max(widest,
                              static_cast<int>(std::bit_width(magnitude(f.coefficients[static_cast<std::size_t>(j)]))));
        }
        const int capacity = integer::capacity_bits;
        if (std::max(point_u + end_v, end_u + point_v) >= capacity - 1 ||
            widest + 5 + n * std::max(point_u, point_v) >= capacity) {
            return std::nullopt;
        }
        const double low_end = times_two_to(to_double(s.interval.numerator), -s.interval.exponent);
        const double high_end = low_end + times_two_to(1.0, -s.interval.exponent);
        if (!(std::fabs(low_end) <= 0x1p900 && std::fabs(high_end) <= 0x1p900) ||
            (low_end != 0 && std::fabs(low_end) < 0x1p-900) || (high_end != 0 && std::fabs(high_end) < 0x1p-900)) {
            return std::nullopt;
        }
        const bool negative = s.interval.numerator.sign() < 0;
        // below(s, x) for x = h + l: 1, 0 or none.
        const auto below_in_doubles = [&](double h, double l) -> std::optional<bool> {
            const double low_margin = 8 * unit_roundoff * (std::fabs(h) + std::fabs(low_end));
            const double high_margin = 8 * unit_roundoff * (std::fabs(h) + std::fabs(high_end));
            if (h - low_end < -low_margin) {
                return false;
            }
            if (h - high_end > high_margin) {
                return true;
            }
            if (!(h - low_end > low_margin && high_end - h > high_margin)) {
                return std::nullopt;
            }
            const std::optional<int> sign = certain_sign(f, point_in_doubles{h, l, 0});
            if (!sign) {
                return std::nullopt;
            }
            return *sign != s.sign_below;
        };
        // magnitude_below(s, size + l), the magnitude's midpoint.
        const auto magnitude_below_in_doubles = [&](double l) -> std::optional<bool> {
            if (!negative) {
                return below_in_doubles(size, l);
            }
            const std::optional<bool> b = below_in_doubles(-size, -l);
            return b ? std::optional<bool>{!*b} : std::nullopt;
        };
        const std::optional<bool> under_low = magnitude_below_in_doubles(-half_below);
        if (!under_low) {
            return std::nullopt;
        }
        if (*under_low) {
            return -1;
        }
        const std::optional<bool> under_high = magnitude_below_in_doubles(half_above);
        if (!under_high) {
            return std::nullopt;
        }
        return *under_high ? 0 : 1;
    }

    // Where |s| lies against the reals that round to the double `size` (> 0, of the zero's
    // sign): -1 below them, 0 among them, 1 above. A zero never lies at a midpoint between two
    // doubles, a rational.
    int against_double(const real_solution& s, double size) {
        if (const std::optional<int> quick = against_double_in_doubles(s, size)) {
            return *quick;
        }
        const auto [low, high] = midpoints<integer>(size);
        if (magnitude_below(s, low)) {
            return -1;
        }
        return magnitude_below(s, high) ? 0 : 1;
    }

    // The double nearest to s (surd or approximated): the guess, checked by exact signs and
    // moved to a neighbour where they say so; where it is too far off, the interval of a copy
    // narrowed and a new guess within it, until the interval's two ends round to the same
    // double, which is then the zero's.
    double nearest_double(real_solution& s) {
        real_solution t = s;
        bool first = true; // t's interval is still that of s
        const bool negative = s.interval.numerator.sign() < 0;
        while (!overflow) {
            const double low = times_two_to(to_double(t.interval.numerator), -t.interval.exponent);
            const double high = times_two_to(to_double(t.interval.numerator + 1), -t.interval.exponent);
            if (low == high) {
                return low; // to_double rounds correctly, and the scaling by 2^-exponent is exact
            }
            // Newton's guess first (usually the double itself), then the bisection's.
            for (const bool by_newton : {true, false}) {
                if (overflow) {
                    break;
                }
                double size = std::fabs(by_newton ? newton_guess(first ? s : t, low, high)
                                                  : std::clamp(compensated_guess(first ? s : t), low, high));
                for (int steps = 0; steps < 4 && size > 0 && !overflow; ++steps) {
                    const int where = against_double(t, size);
                    if (where == 0) {
                        return negative ? -size : size;
                    }
                    size = std::nextafter(size, where < 0 ? 0.0 : std::numeric_limits<double>::infinity());
                }
            }
            for (int i = 0; i < 16 && !overflow; ++i) {
                bisect(t);
            }
            first = false;
        }
        return 0;
    }

    static rational<integer> exact_of(const real_solution& s) { return {s.exact.numerator, s.exact.denominator}; }

    // Narrows s until its interval leaves out the rational x, which is not its zero.
    void exclude(real_solution& s, const rational<integer>& x) {
        while (!overflow && compare(x, lower_end<integer>(s.interval), overflow) > 0 &&
               compare(x, upper_end<integer>(s.interval), overflow) < 0) {
            bisect(s);
        }
    }

    // Narrows s and t, zeros of two factors or of one, until their intervals are disjoint;
    // whether s comes first.
    bool separate(real_solution& s, real_solution& t) {
        for (;;) {
            if (compare(upper_end<integer>(s.interval), lower_end<integer>(t.interval), overflow) <= 0) {
                return true;
            }
            if (compare(upper_end<integer>(t.interval), lower_end<integer>(s.interval), overflow) <= 0) {
                return false;
            }
            if (overflow) {
                return true;
            }
            const std::int32_t e = std::min(s.interval.exponent, t.interval.exponent);
            if (s.interval.exponent == e) {
                bisect(s);
            }
            if (t.interval.exponent == e) {
                bisect(t);
            }
        }
    }

    // Whether s is below t, exactly.
    bool before(real_solution& s, real_solution& t) {
        const bool s_exact = s.form == solution_form::rational;
        const bool t_exact = t.form == solution_form::rational;
        if (s_exact && t_exact) {
            return int128{s.exact.numerator} * t.exact.denominator < int128{t.exact.numerator} * s.exact.denominator;
        }
        if (s_exact) {
            return !below(t, exact_of(s));
        }
        if (t_exact) {
            return below(s, exact_of(t));
        }
        const int by_digits = compare_digits(s.digits, t.digits);
        if (by_digits != 0) {
            return by_digits < 0; // rounding to 6 digits keeps the order
        }
        return separate(s, t);
    }
};

// The digits of the irrational solution at `at` in the table (approximated: as many as tell it
// from its neighbours) and its double, at one capacity: false when a value passes it.
template <typename integer>
bool settle_value(const irreducible_factorisation& factorisation, real_solutions& result, std::size_t at) {
    solver<integer> work{factorisation, result};
    real_solution& s = result.solutions[at];
    if (s.form == solution_form::approximated) {
        work.tell_apart(at);
    }
    if (!work.overflow && !s.value_found) {
        s.value = work.nearest_double(s);
    }
    return !work.overflow;
}

// solve_real at one capacity of the big integers, into `result`: false when a value passes it
// (or the factorisation is past the contract at any capacity).
template <typename integer>
bool solve_with(const irreducible_factorisation& factorisation, real_solutions& result,
                isolation_tables<integer>& tables) {
    solver<integer> work{factorisation, result};
    for (std::size_t index = 0; index < factorisation.count; ++index) {
        const irreducible_factor& entry = factorisation.factors[index];
        const polynomial& f = entry.factor;
        factor_entry& out = result.factors[result.factor_count++];
        out = factor_entry{};
        out.factor = index;
        const std::size_t first = result.solution_count;
        const auto add = [&](solution_form form) -> real_solution& {
            // Made anew in place (trivially destructible), with no empty one copied in.
            static_assert(std::is_trivially_destructible_v<real_solution>);
            real_solution& s = *::new (static_cast<void*>(&result.solutions[result.solution_count++])) real_solution{};
            s.form = form;
            s.factor = result.factor_count - 1;
            s.multiplicity = entry.multiplicity;
            return s;
        };
        if (f.degree == 1) {
            out.kind = factor_solutions::rational;
            real_solution& s = add(solution_form::rational);
            s.exact = {-f.coefficients[1], f.coefficients[0]};
            s.value = static_cast<double>(s.exact.numerator) / static_cast<double>(s.exact.denominator);
            continue;
        }
        const int n = f.degree;
        if (n == 2) {
            const std::int64_t a = f.coefficients[0];
            const std::int64_t b = f.coefficients[1];
            const std::int64_t c = f.coefficients[2];
            if (magnitude(a) >= (std::uint64_t{1} << 62) || magnitude(b) >= (std::uint64_t{1} << 62) ||
                magnitude(c) >= (std::uint64_t{1} << 62)) {
                return false;
            }
            out.discriminant = int128{b} * b - 4 * int128{a} * c;
            if (out.discriminant < 0) {
                out.kind = factor_solutions::none;
                continue;
            }
            const std::optional<square_split> split = split_square(static_cast<uint128>(out.discriminant));
            if (!split || split->outside > static_cast<std::uint64_t>(INT64_MAX)) {
                return false;
            }
            const auto outside = static_cast<std::int64_t>(split->outside);
            const std::int64_t common = std::gcd(std::gcd(b, outside), 2 * a);
            out.kind = factor_solutions::surd;
            out.surd = {-b / common, outside / common, static_cast<int128>(split->radicand), 2 * a / common};
        } else {
            out.kind = factor_solutions::isolated;
        }
        // The real zeros of f, isolated: those in (0, 2^B) as zeros of g(x) = f(2^B x) in (0, 1),
        // those in (-2^B, 0) as zeros of f(-2^B x). 0 is not a zero.
        // For an even f (no odd power), f(-2^B x) is f(2^B x): the zeros of the negative side are
        // the opposites of the positive side's, found by the same steps, so recorded with them
        // (the table is put in order below, whatever the order they are added in).
        const int bits = zero_bound_bits(f);
        bool even = true;
        for (int i = 1; i <= n; i += 2) {
            even = even && coefficient_of_power(f, i) == 0;
        }
        for (const int side : {-1, 1}) {
            if (even && side < 0) {
                continue;
            }
            big_coefficients<integer>& g = tables.g;
            for (int i = 0; i <= n; ++i) {
                const std::int64_t c = coefficient_of_power(f, i);
                g[static_cast<std::size_t>(i)] = shifted_left(side < 0 && i % 2 != 0 ? -integer{c} : c, bits * i);
            }
            if (any_overflowed(g, n)) {
                return false;
            }
            const auto record_on = [&](int where, const integer& at, int k, const big_coefficients<integer>& p) {
                real_solution& s = add(n == 2 ? solution_form::surd : solution_form::approximated);
                s.interval = {small_big_integer{where > 0 ? at : -(at + 1)}, k - bits};
                // The sign of f at the lower end: that of p at 0, or at 1 on the negative side
                // (p(1) summed there, or where its sums might pass the capacity).
                int widest = 0;
                for (int i = 0; i <= n; ++i) {
                    widest = std::max(widest, bit_width(p[static_cast<std::size_t>(i)]));
                }
                const bool fits = widest + 5 < integer::capacity_bits;
                int sign_at_one = 0;
                bool sign_known = false;
                if (where < 0 && fits && widest <= 1000) { // in doubles first, as the Descartes bound
                    double sum = 0;
                    double sizes = 0;
                    for (int i = 0; i <= n; ++i) {
                        const double c = times_two_to(to_double(p[static_cast<std::size_t>(i)]), 500 - widest);
                        sum += c;
                        sizes += std::fabs(c);
                    }
                    if (sizes == 0 || std::fabs(sum) > 2 * (n + 2) * unit_roundoff * sizes) {
                        sign_at_one = sizes == 0 ? 0 : (sum > 0 ? 1 : -1);
                        sign_known = true;
                    }
                }
                integer at_one = 0;
                if ((where < 0 && !sign_known) || !fits) {
                    for (int i = 0; i <= n; ++i) {
                        at_one += p[static_cast<std::size_t>(i)];
                    }
                    sign_at_one = at_one.sign();
                }
                s.sign_below = where > 0 ? p[0].sign() : sign_at_one;
                work.overflow = work.overflow || s.interval.numerator.overflowed() || at_one.overflowed();
            };
            const auto record = [&](const integer& at, int k, const big_coefficients<integer>& p) {
                if (even) {
                    record_on(-1, at, k, p);
                }
                record_on(side, at, k, p);
            };
            const bool isolated = isolate_in_unit_interval(tables, n, record);
            if (!isolated || work.overflow) {
                return false;
            }
        }
        // The zeros of f in increasing order (their intervals are disjoint), then their digits.
        // By insertion, as below: a comparison whose values pass the capacity only sets
        // work.overflow.
        for (std::size_t i = first + 1; i < result.solution_count; ++i) {
            for (std::size_t j = i;
                 j > first && compare(lower_end<integer>(result.solutions[j].interval),
                                      lower_end<integer>(result.solutions[j - 1].interval), work.overflow) < 0;
                 --j) {
                std::swap(result.solutions[j], result.solutions[j - 1]);
            }
        }
        for (std::size_t i = first; i < result.solution_count; ++i) {
            real_solution& s = result.solutions[i];
            if (n == 2) {
                s.sign = i == first ? -1 : 1;
            }
            work.settle_digits(s);
        }
        if (work.overflow) {
            return false;
        }
    }

    // All the solutions in increasing order, by insertion (each comparison exact, narrowing
    // intervals where the digits agree), then the intervals of neighbours made disjoint.
    // The insertion sorts their entries' places, then the table is put in that order once,
    // cycle by cycle, each solution moved once.
    std::array<std::uint8_t, max_degree> order{};
    for (std::size_t i = 0; i < result.solution_count; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t i = 1; i < result.solution_count; ++i) {
        for (std::size_t j = i; j > 0 && work.before(result.solutions[order[j]], result.solutions[order[j - 1]]); --j) {
            std::swap(order[j], order[j - 1]);
        }
    }
    apply_permutation(result.solutions, order.data(), result.solution_count);
    for (std::size_t i = 1; i < result.solution_count; ++i) {
        real_solution& s = result.solutions[i - 1];
        real_solution& t = result.solutions[i];
        if (s.form == solution_form::rational && t.form != solution_form::rational) {
            work.exclude(t, solver<integer>::exact_of(s));
        } else if (t.form == solution_form::rational && s.form != solution_form::rational) {
            work.exclude(s, solver<integer>::exact_of(t));
        } else if (s.form != solution_form::rational) {
            work.separate(s, t);
        }
    }
    if (work.overflow) {
        return false;
    }
    // The digits that tell each approximated solution from its neighbours, and the doubles:
    // first with small big integers, then, for a solution whose values pass them, at the full
    // capacity (the exact signs at the midpoints between doubles have denominators of 2^55 or
    // so, raised to the factor's degree, past 1024 bits for a factor of degree 19). Both give
    // the same digits and double: every value is exact at either capacity, and the work at the
    // small one changes nothing but the digits, which are put back when it stops.
    for (std::size_t i = 0; i < result.solution_count; ++i) {
        real_solution& s = result.solutions[i];
        if (s.form != solution_form::rational) {
            const significant_digits digits = s.digits;
            if (!settle_value<small_big_integer>(factorisation, result, i)) {
                s.digits = digits;
                if (!settle_value<big_integer>(factorisation, result, i)) {
                    return false;
                }
            }
        }
        factor_entry& entry = result.factors[s.factor];
        entry.solutions[entry.solution_count++] = static_cast<std::uint8_t>(i);
    }
    return true;
}

// The work with small big integers, in tables on the stack. Never inlined into solve_real:
// its tables then leave the stack before the work at the full capacity, the deepest of a run.
[[gnu::noinline]] bool solve_small(const irreducible_factorisation& factorisation, real_solutions& result) {
    isolation_tables<small_big_integer> tables;
    return solve_with<small_big_integer>(factorisation, result, tables);
}

} // namespace

std::optional<int> sign_at(const polynomial& p, const big_integer& u, const big_integer& v) {
    return filtered_sign_of(p, u, v);
}

std::optional<int> exact_sign_at(const polynomial& p, const big_integer& u, const big_integer& v) {
    return sign_of(p, u, v);
}

std::optional<int> descartes_bound_in_doubles(const std::array<small_big_integer, max_degree + 1>& p, int n,
                                              bool right) {
    coefficients_in_doubles d;
    if (!to_doubles(p, n, d)) {
        return std::nullopt;
    }
    if (right) {
        shift_in_doubles(d, n);
        if (!within_capacity(d, n)) {
            return std::nullopt;
        }
    }
    const int bound = variations_in_doubles(d, n);
    return bound == uncertain_bound ? std::nullopt : std::optional<int>{bound};
}

int exact_descartes_bound(const std::array<small_big_integer, max_degree + 1>& p, int n, bool right) {
    big_coefficients<small_big_integer> q = p;
    big_coefficients<small_big_integer> scratch;
    if (right) {
        shift_argument(q, n, small_big_integer{1});
        if (any_overflowed(q, n)) {
            return past_capacity;
        }
    }
    return descartes_bound(q, n, scratch);
}

std::optional<int> certain_sign_at(const polynomial& p, const big_integer& u, const big_integer& v) {
    const std::optional<point_in_doubles> x = point_of(u, v);
    return x ? certain_sign(p, *x) : std::nullopt;
}

void solve_real(const irreducible_factorisation& factorisation, real_solutions& result, real_roots_room* room) {
    // First with small big integers, whose tables take a few pages of stack; at the full
    // capacity, in the room, only when a value passes theirs. Both give the same solutions:
    // every value is exact at either capacity, and every value past the small one is seen,
    // so that the work there either ends as the work at the full capacity would or stops.
    // Each entry is made anew by the run that adds it (and again by the second run), so only
    // the counts are reset: the tables past them are neither read nor written, nor their pages
    // touched (an assignment would also build the empty tables on the stack first).
    result.status = solving::done;
    result.capacity_bits = small_big_integer::capacity_bits;
    result.factor_count = 0;
    result.solution_count = 0;
    if (solve_small(factorisation, result)) {
        return;
    }
    result.factor_count = 0;
    result.solution_count = 0;
    result.capacity_bits = big_integer::capacity_bits;
    if (room == nullptr) {
        result.status = solving::needs_room;
        return;
    }
    auto* tables = ::new (static_cast<void*>(room->bytes.data())) isolation_tables<big_integer>;
    if (!solve_with<big_integer>(factorisation, result, *tables)) {
        result.status = solving::too_large;
    }
    std::destroy_at(tables);
}

} // namespace scomponi
