#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/big_integer.hpp"
#include "core/primes.hpp"
#include "roots/radicals.hpp"
#include "roots/real_roots.hpp"
#include "roots/square_part.hpp"

// The real solutions by exact checks of their own: the factor changes sign across each
// interval, the intervals are disjoint and in increasing order, a surd satisfies its
// quadratic, a fraction is a zero. tests/binary_roots_test.py checks the counts and the digits
// against SymPy.

namespace scomponi {
namespace {

std::uint64_t prime_from(std::uint64_t x) {
    while (!is_prime(x)) {
        ++x;
    }
    return x;
}

polynomial make(std::initializer_list<std::int64_t> coefficients) {
    polynomial p;
    p.degree = static_cast<std::int32_t>(coefficients.size()) - 1;
    std::copy(coefficients.begin(), coefficients.end(), p.coefficients.begin());
    return p;
}

// The solutions, with room for the work past the small capacity (kept off the stack, as the
// dialogue keeps it).
real_solutions solved(const irreducible_factorisation& f) {
    static real_roots_room room;
    real_solutions r;
    solve_real(f, r, &room);
    return r;
}

irreducible_factorisation factorisation(const std::vector<std::pair<polynomial, std::int32_t>>& factors) {
    irreducible_factorisation f;
    for (const auto& [p, m] : factors) {
        f.factors[f.count++] = {p, m};
    }
    return f;
}

struct end_point {
    big_integer u;
    big_integer v;
};

end_point lower(const dyadic_interval& i) {
    return i.exponent >= 0 ? end_point{i.numerator, power_of_two(i.exponent)}
                           : end_point{shifted_left(i.numerator, -i.exponent), 1};
}

end_point upper(const dyadic_interval& i) {
    return lower({i.numerator + 1, i.exponent});
}

// The lower and upper ends of a solution: its interval's, or its fraction twice.
std::pair<end_point, end_point> ends(const real_solution& s) {
    if (s.form == solution_form::rational) {
        const end_point x{s.exact.numerator, s.exact.denominator};
        return {x, x};
    }
    return {lower(s.interval), upper(s.interval)};
}

int compare(const end_point& x, const end_point& y) {
    return (x.u * y.v - y.u * x.v).sign();
}

// The double x exactly.
end_point exactly(double x) {
    int binary = 0;
    const auto m = static_cast<std::int64_t>(std::ldexp(std::frexp(x, &binary), 53)); // x = m 2^(binary - 53)
    return binary - 53 >= 0 ? end_point{shifted_left(big_integer{m}, binary - 53), 1}
                            : end_point{m, power_of_two(53 - binary)};
}

end_point midpoint(const end_point& x, const end_point& y) {
    return {x.u * y.v + y.u * x.v, 2 * x.v * y.v};
}

end_point power_of_ten(std::int32_t e) {
    big_integer p = 1;
    for (std::int32_t i = 0; i < (e < 0 ? -e : e); ++i) {
        p = p * 10;
    }
    return e >= 0 ? end_point{p, 1} : end_point{1, p};
}

// Whether the irrational solution s lies strictly between x and y, by the signs of its factor p
// at the ends of the part of its interval between them (which holds no other zero of p).
bool lies_between(const polynomial& p, const real_solution& s, const end_point& x, const end_point& y) {
    const end_point a =
        std::max(x, lower(s.interval), [](const end_point& l, const end_point& r) { return compare(l, r) < 0; });
    const end_point b =
        std::min(y, upper(s.interval), [](const end_point& l, const end_point& r) { return compare(l, r) < 0; });
    return compare(a, b) < 0 && sign_at(p, a.u, a.v) == s.sign_below && sign_at(p, b.u, b.v) == -s.sign_below;
}

// The double of s is the nearest to it (s lies between the midpoints to the double's
// neighbours) and its digits are those it rounds to (it lies where they round from), checked
// exactly and apart from the solver's own way of finding them.
void check_value_and_digits(const polynomial& p, const real_solution& s) {
    const double below = std::nextafter(s.value, -INFINITY);
    const double above = std::nextafter(s.value, INFINITY);
    EXPECT_TRUE(
        lies_between(p, s, midpoint(exactly(below), exactly(s.value)), midpoint(exactly(s.value), exactly(above))))
        << s.value;
    // |j| 10^e rounds from (|j| - 1/2) 10^e, or (|j| - 1/20) 10^e for |j| = 10^(count - 1), up to
    // (|j| + 1/2) 10^e; as signed values for a negative j.
    const big_integer j = abs(big_integer{s.digits.significand});
    const end_point scale = power_of_ten(s.digits.exponent);
    const bool first = j == power_of_ten(s.digits.count - 1).u;
    end_point low{first ? j * 20 - 1 : j * 2 - 1, (first ? 20 : 2) * scale.v};
    low.u = low.u * scale.u;
    end_point high{(j * 2 + 1) * scale.u, 2 * scale.v};
    if (s.digits.significand.sign() < 0) {
        std::swap(low, high);
        low.u = -low.u;
        high.u = -high.u;
    }
    EXPECT_TRUE(lies_between(p, s, low, high)) << s.value << " " << s.digits.count;
}

// Every exact property of the result, for the factorisation f.
void check(const irreducible_factorisation& f, const real_solutions& r) {
    ASSERT_EQ(r.status, solving::done);
    ASSERT_EQ(r.factor_count, f.count);
    std::size_t listed = 0;
    for (std::size_t i = 0; i < r.factor_count; ++i) {
        const factor_entry& e = r.factors[i];
        ASSERT_EQ(e.factor, i);
        const polynomial& p = f.factors[i].factor;
        for (std::size_t k = 0; k < e.solution_count; ++k) {
            const real_solution& s = r.solutions[e.solutions[k]];
            ASSERT_EQ(s.factor, i);
            ASSERT_EQ(s.multiplicity, f.factors[i].multiplicity);
            ASSERT_TRUE(k == 0 || e.solutions[k - 1] < e.solutions[k]);
        }
        listed += e.solution_count;
        if (p.degree == 1) {
            ASSERT_EQ(e.kind, factor_solutions::rational);
            ASSERT_EQ(e.solution_count, 1u);
        } else if (p.degree == 2) {
            const int128 d =
                int128{p.coefficients[1]} * p.coefficients[1] - 4 * int128{p.coefficients[0]} * p.coefficients[2];
            ASSERT_TRUE(e.discriminant == d);
            ASSERT_EQ(e.kind, d < 0 ? factor_solutions::none : factor_solutions::surd);
            ASSERT_EQ(e.solution_count, d < 0 ? 0u : 2u);
        } else {
            ASSERT_EQ(e.kind, factor_solutions::isolated);
        }
        if (e.kind == factor_solutions::surd) {
            // x = (m +- k sqrt(r)) / d is a zero of a x^2 + b x + c exactly when
            // a (m^2 + k^2 r) + b m d + c d^2 = 0 and 2 a m k + b k d = 0.
            const big_integer m = e.surd.minus_b;
            const big_integer k = e.surd.outside;
            const big_integer radicand = from_int128(e.surd.radicand);
            const big_integer d = e.surd.denominator;
            const std::int64_t a = p.coefficients[0];
            const std::int64_t b = p.coefficients[1];
            const std::int64_t c = p.coefficients[2];
            EXPECT_TRUE((a * (m * m + k * k * radicand) + b * m * d + c * d * d).is_zero());
            EXPECT_TRUE((2 * a * m * k + b * k * d).is_zero());
            EXPECT_EQ(gcd(gcd(m, k), d), 1);
            EXPECT_GT(e.surd.outside, 0);
            EXPECT_GT(e.surd.denominator, 0);
            EXPECT_GT(e.surd.radicand, 1);
            EXPECT_EQ(r.solutions[e.solutions[0]].sign, -1);
            EXPECT_EQ(r.solutions[e.solutions[1]].sign, 1);
        }
    }
    ASSERT_EQ(listed, r.solution_count);
    for (std::size_t i = 0; i < r.solution_count; ++i) {
        const real_solution& s = r.solutions[i];
        const polynomial& p = f.factors[r.factors[s.factor].factor].factor;
        const auto [low, high] = ends(s);
        if (s.form == solution_form::rational) {
            EXPECT_EQ(sign_at(p, low.u, low.v), 0);
            EXPECT_GT(s.exact.denominator, 0);
            EXPECT_EQ(gcd(s.exact.numerator, s.exact.denominator), 1);
        } else {
            // One sign change across the interval, which holds no zero of another factor: its
            // ends are signs of every factor, and between them the zero alone.
            EXPECT_EQ(sign_at(p, low.u, low.v), s.sign_below);
            EXPECT_EQ(sign_at(p, high.u, high.v), -s.sign_below);
            EXPECT_NE(s.sign_below, 0);
            // 6 digits, or more for an approximated zero: 10^(count - 1) <= |significand| < 10^count.
            big_integer smallest = 1;
            for (std::int32_t d = 1; d < s.digits.count; ++d) {
                smallest = smallest * 10;
            }
            const big_integer magnitude = abs(big_integer{s.digits.significand});
            EXPECT_TRUE(magnitude >= smallest && magnitude < smallest * 10) << i;
            EXPECT_TRUE(s.form == solution_form::approximated ? s.digits.count >= 6 : s.digits.count == 6) << i;
            EXPECT_EQ(s.digits.significand.sign() < 0, s.value < 0);
            check_value_and_digits(p, s);
        }
        if (i > 0) {
            EXPECT_LE(compare(ends(r.solutions[i - 1]).second, low), 0) << i;
            EXPECT_LT(r.solutions[i - 1].value, s.value) << i;
        }
    }
}

TEST(RealSolutions, AsTheExerciseBookWritesThem) {
    // (2x - 1)(x^2 + 1)(x^2 - 2x - 1)(x^2 - x - 1)(9x^2 + 6x - 11)(x^3 - 2)(x - 1)^2
    const irreducible_factorisation f = factorisation({{make({2, -1}), 1},
                                                       {make({1, 0, 1}), 1},
                                                       {make({1, -2, -1}), 1},
                                                       {make({1, -1, -1}), 1},
                                                       {make({9, 6, -11}), 1},
                                                       {make({1, 0, 0, -2}), 1},
                                                       {make({1, -1}), 2}});
    const real_solutions r = solved(f);
    check(f, r);
    EXPECT_EQ(r.solutions[r.factors[0].solutions[0]].exact.numerator, 1);
    EXPECT_EQ(r.solutions[r.factors[0].solutions[0]].exact.denominator, 2);
    EXPECT_EQ(r.factors[1].kind, factor_solutions::none);
    EXPECT_TRUE(r.factors[1].discriminant == -4);
    const auto surd = [&](std::size_t i) {
        const surd_zeros& s = r.factors[i].surd;
        return std::vector<std::int64_t>{s.minus_b, s.outside, static_cast<std::int64_t>(s.radicand), s.denominator};
    };
    EXPECT_EQ(surd(2), (std::vector<std::int64_t>{1, 1, 2, 1}));  // 1 +- sqrt(2)
    EXPECT_EQ(surd(3), (std::vector<std::int64_t>{1, 1, 5, 2}));  // (1 +- sqrt(5)) / 2
    EXPECT_EQ(surd(4), (std::vector<std::int64_t>{-1, 2, 3, 3})); // (-1 +- 2 sqrt(3)) / 3
    const real_solution& cube_root = r.solutions[r.factors[5].solutions[0]];
    EXPECT_EQ(cube_root.digits.significand, 125992);
    EXPECT_EQ(cube_root.digits.exponent, -5);
    EXPECT_EQ(r.solutions[r.factors[6].solutions[0]].multiplicity, 2);
    // -1.48803, -0.618034, -0.414214, 1/2, 0.821367, 1, 1.25992, 1.61803, 2.41421
    std::vector<double> values;
    for (std::size_t i = 0; i < r.solution_count; ++i) {
        values.push_back(r.solutions[i].value);
    }
    EXPECT_EQ(values.size(), 9u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// Factors known to be irreducible without a factoriser: linear ones, quadratics whose
// discriminant is no square, and Eisenstein's polynomials for a prime p (every coefficient
// but the leading one a multiple of p, the constant not of p^2).
polynomial random_factor(std::mt19937_64& random, std::int32_t degree) {
    polynomial f;
    f.degree = degree;
    const auto draw = [&](std::int64_t bound) {
        return static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(2 * bound + 1)) - bound;
    };
    for (;;) {
        if (degree <= 2) {
            for (std::int32_t i = 0; i <= degree; ++i) {
                f.coefficients[static_cast<std::size_t>(i)] = draw(degree == 2 ? 40000 : 1000);
            }
            f.coefficients[0] = std::abs(f.coefficients[0]);
        } else {
            const std::int64_t p = std::array<std::int64_t, 4>{2, 3, 5, 7}[random() % 4];
            f.coefficients[0] = 1 + static_cast<std::int64_t>(random() % 3) * p + (random() % 2);
            for (std::int32_t i = 1; i <= degree; ++i) {
                f.coefficients[static_cast<std::size_t>(i)] = p * draw(5);
            }
            std::int64_t unit = draw(5);
            while (unit % p == 0) {
                unit = draw(5);
            }
            f.coefficients[static_cast<std::size_t>(degree)] = p * unit;
            if (f.coefficients[0] % p == 0) {
                continue;
            }
        }
        std::int64_t g = 0;
        for (std::int32_t i = 0; i <= degree; ++i) {
            g = std::gcd(g, f.coefficients[static_cast<std::size_t>(i)]);
        }
        if (f.coefficients[0] <= 0 || g != 1) {
            continue;
        }
        if (degree == 2) {
            const int128 d =
                int128{f.coefficients[1]} * f.coefficients[1] - 4 * int128{f.coefficients[0]} * f.coefficients[2];
            const auto root = static_cast<int128>(d >= 0 ? integer_square_root(static_cast<std::uint64_t>(d)) : 0);
            if (d >= 0 && root * root == d) {
                continue;
            }
        }
        return f;
    }
}

TEST(RealSolutions, RandomProductsHoldEveryExactProperty) {
    std::mt19937_64 random(4099);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<polynomial, std::int32_t>> factors;
        std::int32_t degree = 0;
        while (degree < 19) {
            const auto d = static_cast<std::int32_t>(1 + random() % (round % 3 == 0 ? 9 : 4));
            if (degree + d > 19 || random() % 5 == 0) {
                break;
            }
            factors.emplace_back(random_factor(random, d), 1 + static_cast<std::int32_t>(random() % 2));
            degree += d;
        }
        if (factors.empty()) {
            continue;
        }
        const irreducible_factorisation f = factorisation(factors);
        SCOPED_TRACE(round);
        check(f, solved(f));
    }
}

// An even factor's zeros on the negative side are taken as the opposites of the positive
// side's: each still holds every exact property, and they are the opposites, digit for digit.
TEST(RealSolutions, EvenFactorsHaveOppositeZeros) {
    const polynomial table[] = {
        make({1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225}),
        make({1, 0, -10, 0, 1}),
        make({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -128, 0, 2}), // a cluster on each side
        make({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1000000, 0, 1}),
        make({3, 0, -7, 0, 0, 0, 2}),
    };
    for (const polynomial& p : table) {
        const irreducible_factorisation f = factorisation({{p, 1}});
        const real_solutions r = solved(f);
        SCOPED_TRACE(p.coefficients[2]);
        check(f, r);
        ASSERT_GT(r.solution_count, 0u);
        ASSERT_EQ(r.solution_count % 2, 0u);
        for (std::size_t i = 0; i < r.solution_count; ++i) {
            const real_solution& s = r.solutions[i];
            const real_solution& t = r.solutions[r.solution_count - 1 - i];
            EXPECT_EQ(s.value, -t.value) << i;
            EXPECT_EQ(big_integer{s.digits.significand}, -big_integer{t.digits.significand}) << i;
            EXPECT_EQ(s.digits.exponent, t.digits.exponent) << i;
            EXPECT_EQ(s.digits.count, t.digits.count) << i;
        }
    }
}

// A cluster's quadratic term so small beside its linear one that it vanishes when the step
// into the cluster scales the linear one to 62 bits: the vertex of their parabola is far from
// the interval, no step is taken, and there is no division by 0 on the way.
TEST(RealSolutions, ClusterWhoseQuadraticTermVanishesBesideTheLinearOne) {
    const struct {
        polynomial cubic;
        std::int32_t significand;
        std::int32_t exponent;
    } table[] = {{make({1, 214748364, 1, 1}), -214748, 3}, {make({1, 2147483647, -1, 1153}), -214748, 4}};
    for (const auto& x : table) {
        const irreducible_factorisation f = factorisation({{x.cubic, 1}});
        const real_solutions r = solved(f);
        check(f, r);
        ASSERT_EQ(r.solution_count, 1u);
        EXPECT_EQ(r.solutions[0].digits.significand, x.significand);
        EXPECT_EQ(r.solutions[0].digits.exponent, x.exponent);
    }
}

// Where a value passes small_big_integer's capacity, the work is done again at big_integer's
// and gives the solutions it always gave (these intervals and digits are those of the work at
// the full capacity alone; the doubles of the first two zeros are equal, so check() does not
// apply): x^19 - 2 (32767 x - 1)^2, whose two zeros 2^-157 apart need the
// bisection's polynomials past 2^1024, and 43 digits to tell them apart;
// (458521184 x - 487378247)(x^18 - 3), whose zero 2^-61 from the fraction needs the exact
// signs at denominators 2^61, raised to the 18th power, and 19 digits to tell it from the
// fraction. x^3 - 2 stays small.
TEST(RealSolutions, PastTheSmallCapacityDoneAgainAtTheFullOne) {
    struct solution {
        const char* significand; // "0" for a fraction
        std::int32_t exponent;
        const char* numerator; // of the interval
        std::int32_t interval_exponent;
    };
    const struct {
        std::vector<std::pair<polynomial, std::int32_t>> factors;
        std::int32_t capacity_bits;
        std::vector<solution> solutions;
    } table[] = {
        {{{make({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2147352578, 131068, -2}), 1}},
         big_integer::capacity_bits,
         {{"3051850947599719229712820825830866420484023", -47, "43557472234441965424307564606143227527168", 150},
          {"3051850947599719229712820825830866420484024", -47, "43557472234441965424307564606143227527169", 150},
          {"353944", -5, "1", -1}}},
        {{{make({458521184, -487378247}), 1}, {make({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -3}), 1}},
         big_integer::capacity_bits,
         {{"-106294", -5, "-1", -2}, {"1062935070411054333", -18, "612740350338848796", 59}, {"0", 0, "0", 0}}},
        {{{make({1, 0, 0, -2}), 1}}, small_big_integer::capacity_bits, {{"125992", -5, "0", -2}}},
    };
    for (const auto& x : table) {
        const irreducible_factorisation f = factorisation(x.factors);
        const real_solutions r = solved(f);
        SCOPED_TRACE(x.solutions[0].numerator);
        ASSERT_EQ(r.status, solving::done);
        EXPECT_EQ(r.capacity_bits, x.capacity_bits);
        ASSERT_EQ(r.solution_count, x.solutions.size());
        for (std::size_t i = 0; i < r.solution_count; ++i) {
            const real_solution& s = r.solutions[i];
            const auto text = [](const big_integer& v) {
                std::array<char, 64> digits{};
                return std::string(digits.data(), to_chars(digits.data(), digits.data() + digits.size(), v).ptr);
            };
            EXPECT_EQ(text(s.digits.significand), x.solutions[i].significand) << i;
            EXPECT_EQ(s.digits.exponent, x.solutions[i].exponent) << i;
            EXPECT_EQ(text(s.interval.numerator), x.solutions[i].numerator) << i;
            EXPECT_EQ(s.interval.exponent, x.solutions[i].interval_exponent) << i;
            if (s.form != solution_form::rational) { // the factor changes sign across the interval
                const polynomial& p = f.factors[r.factors[s.factor].factor].factor;
                EXPECT_EQ(sign_at(p, lower(s.interval).u, lower(s.interval).v), s.sign_below) << i;
                EXPECT_EQ(sign_at(p, upper(s.interval).u, upper(s.interval).v), -s.sign_below) << i;
            }
        }
    }
}

TEST(RealSolutions, TooLargeIsSaidNotGuessed) {
    const irreducible_factorisation f = factorisation({{make({std::int64_t{1} << 62, 1, -1}), 1}});
    EXPECT_EQ(solved(f).status, solving::too_large);
    EXPECT_EQ(sign_at(make({1, 0, -2}), power_of_two(9000), 1), std::nullopt);
    EXPECT_EQ(sign_at(make({1, 0, -2}), power_of_two(8000), 1), 1);
}

// The square part of discriminants past 2^64 built from known primes: two of 33 to 40 bits
// (Pollard's rho on 128-bit values), a square of a 25-bit prime times another, a prime past
// 2^64, small primes, and past the prime test's range.
// A random value below 2^bits in magnitude, of either sign.
template <typename integer> integer random_big(std::mt19937_64& random, int bits) {
    integer x = 0;
    for (int b = 0; b < bits; b += 32) {
        x = shifted_left(x, 32) + static_cast<std::int64_t>(random() >> 32);
    }
    x = shifted_right(x, (bits + 31) / 32 * 32 - bits);
    return random() % 2 == 0 ? x : -x;
}

// The filter in doubles before the exact signs, against the exact evaluation, the reference:
// where it gives a sign that is the exact one, and sign_at, which tries it first, answers as
// the exact evaluation does. At the polynomial's rational zeros (also in terms not reduced)
// it must decline, since it never gives 0; beside them, 2^-k away for k up to 600, and at the
// convergents of sqrt(2) and sqrt(3), within 1/q^2 of an irrational zero, it declines where
// the doubles cannot tell. Far from the zeros it gives the sign for most points.
TEST(CertifiedSign, AgreesWithTheExactSignOrDeclines) {
    std::mt19937_64 random(8191);
    int far = 0;
    int far_certain = 0;
    int near_certain = 0;
    const auto check_at = [&](const polynomial& p, const big_integer& u, const big_integer& v) -> bool {
        const std::optional<int> exact = exact_sign_at(p, u, v);
        const std::optional<int> filtered = certain_sign_at(p, u, v);
        EXPECT_EQ(sign_at(p, u, v), exact);
        if (filtered) {
            EXPECT_TRUE(exact.has_value());
            EXPECT_EQ(filtered, exact);
        }
        return filtered.has_value();
    };
    const auto random_polynomial = [&](std::int32_t degree, int bits) {
        polynomial p;
        p.degree = degree;
        for (std::int32_t i = 0; i <= degree; ++i) {
            p.coefficients[static_cast<std::size_t>(i)] =
                static_cast<std::int64_t>(random() % (std::uint64_t{1} << bits)) - (std::int64_t{1} << (bits - 1));
        }
        p.coefficients[0] = p.coefficients[0] == 0 ? 1 : p.coefficients[0];
        return p;
    };
    // (q x - r) g, or (x^2 - d) g, for a random g of small coefficients.
    const auto times = [&](std::initializer_list<std::int64_t> factor, std::int32_t degree) {
        const polynomial g = random_polynomial(degree - static_cast<std::int32_t>(factor.size()) + 1, 20);
        polynomial p;
        p.degree = degree;
        for (std::int32_t i = 0; i <= g.degree; ++i) {
            std::size_t j = 0;
            for (const std::int64_t c : factor) {
                p.coefficients[static_cast<std::size_t>(i) + j++] += c * g.coefficients[static_cast<std::size_t>(i)];
            }
        }
        return p;
    };
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(round);
        const auto degree = static_cast<std::int32_t>(2 + random() % 18);
        // Random points of every size, |x| below 2^40, dyadic and not.
        const polynomial p = random_polynomial(degree, round % 4 == 0 ? 53 : static_cast<int>(1 + random() % 49));
        for (int i = 0; i < 20; ++i) {
            const int v_bits = static_cast<int>(random() % 300);
            const big_integer u = random_big<big_integer>(random, v_bits + static_cast<int>(random() % 40) + 1);
            const big_integer v =
                i % 2 == 0 ? power_of_two(v_bits) : abs(random_big<big_integer>(random, v_bits + 1)) + 1;
            ++far;
            far_certain += check_at(p, u, v) ? 1 : 0;
        }
        // A rational zero r / q, exactly and beside it.
        const auto q = static_cast<std::int64_t>(1 + random() % 1024);
        const auto r = static_cast<std::int64_t>(random() % 2048) - 1024;
        const polynomial z = times({q, -r}, degree);
        for (const int k : {0, 10, 30, 50, 52, 53, 54, 60, 80, 106, 120, 200, 400, 600}) {
            const big_integer u = shifted_left(big_integer{r}, k);
            const big_integer v = shifted_left(big_integer{q}, k);
            EXPECT_FALSE(certain_sign_at(z, u, v).has_value()) << k;
            EXPECT_EQ(sign_at(z, u, v), std::optional<int>{0}) << k;
            near_certain += check_at(z, u + 1, v) ? 1 : 0;
            near_certain += check_at(z, u - 1, v) ? 1 : 0;
        }
        // The convergents p / q of sqrt(d): p^2 - d q^2 = +-1 or +-2, p / q within 1 / q^2 of it.
        const std::int64_t d = round % 2 == 0 ? 2 : 3;
        const polynomial w = times({1, 0, -d}, std::max<std::int32_t>(degree, 2));
        big_integer a = 1;
        big_integer b = 1;
        for (int i = 0; i < 200; ++i) {
            near_certain += check_at(w, a, b) ? 1 : 0;
            const big_integer next_a = a + b * d;
            b = a + b;
            a = next_a;
        }
    }
    EXPECT_GT(2 * far_certain, far);
    EXPECT_GT(near_certain, 0);
}

// Descartes' bound from doubles against the exact one, the reference: where it gives a bound
// that is the exact one, on both halves. The polynomials: random ones of every size up to
// 1000 bits; products of 2^m x - a with zeros close together in (0, 1), as the bisection
// meets them; ones whose transform (x + 1)^n p(1 / (x + 1)) has coefficients exactly 0, made
// from that transform backwards, where the filter declines unless the 0 is that of a sum of
// nothing; and coefficients near the capacity, where the exact one may pass it and the
// filter must decline.
TEST(CertifiedDescartes, AgreesWithTheExactBoundOrDeclines) {
    std::mt19937_64 random(131071);
    using coefficients = std::array<small_big_integer, max_degree + 1>;
    int certain = 0;
    int cases = 0;
    const auto check = [&](const coefficients& p, int n) {
        for (const bool right : {false, true}) {
            const std::optional<int> filtered = descartes_bound_in_doubles(p, n, right);
            const int exact = exact_descartes_bound(p, n, right);
            ++cases;
            if (filtered) {
                ++certain;
                EXPECT_EQ(*filtered, exact) << n << right;
            }
        }
    };
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const int n = static_cast<int>(1 + random() % 19);
        coefficients p;
        // Random.
        const int bits = static_cast<int>(1 + random() % 1000);
        for (int i = 0; i <= n; ++i) {
            p[static_cast<std::size_t>(i)] = random_big<small_big_integer>(random, random() % 4 == 0 ? 1 : bits);
        }
        check(p, n);
        // Zeros a_i / 2^m close together: the product of (2^m x - a_i), lowest power first.
        const int m = static_cast<int>(8 + random() % 40);
        const small_big_integer centre = abs(random_big<small_big_integer>(random, m));
        for (int i = 0; i <= n; ++i) {
            p[static_cast<std::size_t>(i)] = i == 0 ? 1 : 0;
        }
        for (int k = 0; k < n; ++k) {
            const small_big_integer a = centre + static_cast<std::int64_t>(random() % 64);
            for (int i = k + 1; i >= 1; --i) { // p (2^m x - a)
                const auto j = static_cast<std::size_t>(i);
                p[j] = shifted_left(p[j - 1], m) - p[j] * a;
            }
            p[0] = -(p[0] * a);
        }
        check(p, n);
        // From a transform with some coefficients 0: p = R(t(x - 1)).
        coefficients t;
        for (int i = 0; i <= n; ++i) {
            t[static_cast<std::size_t>(i)] =
                random() % 3 == 0 ? small_big_integer{0} : random_big<small_big_integer>(random, 60);
        }
        for (int i = 0; i < n; ++i) {
            for (int j = n - 1; j >= i; --j) {
                t[static_cast<std::size_t>(j)] -= t[static_cast<std::size_t>(j + 1)];
            }
        }
        for (int i = 0; i <= n; ++i) {
            p[static_cast<std::size_t>(i)] = t[static_cast<std::size_t>(n - i)];
        }
        check(p, n);
        // Near the capacity.
        for (int i = 0; i <= n; ++i) {
            p[static_cast<std::size_t>(i)] =
                random_big<small_big_integer>(random, 990 + static_cast<int>(random() % 34));
        }
        check(p, n);
    }
    EXPECT_GT(2 * certain, cases);
}

TEST(SquarePart, DiscriminantsPastSixtyFourBits) {
    std::mt19937_64 random(64);
    const auto prime_near = [&](int bits) {
        std::uint64_t p = (std::uint64_t{1} << (bits - 1)) + (random() >> (65 - bits));
        while (!is_prime(p)) {
            ++p;
        }
        return p;
    };
    for (int i = 0; i < 40; ++i) {
        struct power {
            std::uint64_t prime;
            int exponent;
        };
        std::vector<std::vector<power>> shapes = {
            {{prime_near(33 + i % 8), 1}, {prime_near(34), 1}},
            {{prime_near(25), 2}, {prime_near(20), 1}, {prime_near(3 + i % 5), 1 + i % 3}},
            {{prime_near(36), 1}, {prime_near(22), 2}},
            {{prime_near(20), 3}, {prime_near(21), 1}},
            {{2, 7}, {3, 4}, {prime_near(28), 2}, {prime_near(12), 1}},
        };
        for (const std::vector<power>& shape : shapes) {
            uint128 w = 1;
            std::uint64_t outside = 1;
            uint128 radicand = 1;
            for (const power& p : shape) {
                for (int e = 0; e < p.exponent; ++e) {
                    w *= p.prime;
                }
                for (int e = 0; e < p.exponent / 2; ++e) {
                    outside *= p.prime;
                }
                radicand *= p.exponent % 2 != 0 ? p.prime : 1;
            }
            const std::optional<square_split> split = split_square(w);
            ASSERT_TRUE(split);
            EXPECT_EQ(split->outside, outside);
            EXPECT_TRUE(split->radicand == radicand);
        }
    }
    uint128 large_prime = (uint128{1} << 70) + 1;
    while (split_square(large_prime)->radicand != large_prime) {
        large_prime += 2; // the first prime past 2^70 is its own radicand
    }
    EXPECT_EQ(split_square(large_prime * 4)->outside, 2u);
    EXPECT_EQ(split_square((uint128{1} << 100) - 1 + (uint128{1} << 100)), std::nullopt);
}

// The square part by an independent route: w the product of primes of known sizes, drawn
// at random (by the 64-bit prime test), some of them repeated, below 2^69 (the bound on a
// typed quadratic factor's discriminant) and up to 2^81 (the limit of square_part.hpp); the
// expected split from each prime's count. Two primes of 34 bits, of 40, a square of a
// prime of 29 or 40 bits times another, a cube, three primes of 23 bits, squares of two
// with a third, with powers of 2 and 3, and the primes next to 2^68 and 2^80.
TEST(SquarePart, AgreesWithKnownPrimesUpToTheLimit) {
    std::mt19937_64 random(69);
    const auto prime = [&](int bits) {
        return prime_from((std::uint64_t{1} << (bits - 1)) + (random() >> (65 - bits)));
    };
    for (int i = 0; i < 30; ++i) {
        std::vector<std::vector<uint128>> shapes;
        const std::uint64_t p29 = prime(29), p23 = prime(23), p40 = prime(40), p15 = prime(15), q15 = prime(15);
        const std::uint64_t p20 = prime(20 + i % 4);
        shapes.push_back({prime(34 + i % 2), prime(34)});
        shapes.push_back({prime(31), prime(32)});
        shapes.push_back({p29, p29, prime(11)});
        shapes.push_back({p23, p23, prime(22)});
        shapes.push_back({p23, p23, p23});
        shapes.push_back({prime(23), prime(23), prime(23)});
        shapes.push_back({p15, p15, q15, q15, prime(30 + i % 8)});
        shapes.push_back({2, 2, 2, 3, 3, prime(30), prime(33)});
        shapes.push_back({prime(34), prime(34)});
        shapes.push_back({(uint128{1} << 68) - 23, 3, 3});
        shapes.push_back({prime(40), prime(41)});     // up to 2^81
        shapes.push_back({p40, p40});                 // a square of 80 bits
        shapes.push_back({p20, p20, p20, prime(20)}); // a cube times another, 80 to 92 bits
        shapes.push_back({prime(30), prime(30), prime(20)});
        shapes.push_back({(uint128{1} << 80) - 65});
        for (std::vector<uint128>& primes : shapes) {
            uint128 w = 1;
            bool fits = true;
            for (const uint128 p : primes) {
                fits = fits && w <= ((uint128{1} << 81) - 1) / p;
                w *= fits ? p : 1;
            }
            if (!fits) {
                continue;
            }
            std::sort(primes.begin(), primes.end());
            std::uint64_t outside = 1;
            uint128 radicand = 1;
            for (std::size_t j = 0; j < primes.size();) {
                std::size_t k = j;
                while (k < primes.size() && primes[k] == primes[j]) {
                    ++k;
                }
                for (std::size_t e = 0; e < (k - j) / 2; ++e) {
                    outside *= static_cast<std::uint64_t>(primes[j]);
                }
                radicand *= (k - j) % 2 != 0 ? primes[j] : 1;
                j = k;
            }
            const std::optional<square_split> split = split_square(w);
            ASSERT_TRUE(split) << "shape of " << primes.size() << " primes";
            EXPECT_EQ(split->outside, outside);
            EXPECT_TRUE(split->radicand == radicand) << "shape of " << primes.size() << " primes";
        }
    }
}

// x^n = p/q: each root sign * outside * ⁿ√radicand / denominator raised back to the n-th power
// is p/q exactly (outside^n radicand q = |p| denominator^n, in big integers), outside and
// denominator coprime, the radicand without the n-th power of a small prime; the count and the
// signs by n's parity and p's sign.
TEST(Radicals, NthRootsRaisedBackAreTheValue) {
    std::mt19937_64 random(36);
    auto pick = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int round = 0; round < 4000; ++round) {
        const std::int32_t n = static_cast<std::int32_t>(pick(2, 19));
        std::int64_t p = pick(1, round % 3 == 0 ? 2000000000 : 200) * (pick(0, 1) == 0 ? 1 : -1);
        std::int64_t q = pick(1, round % 5 == 0 ? 1000 : 12);
        const std::int64_t g = std::gcd(p, q);
        p /= g;
        q /= g;
        const std::optional<nth_root> r = nth_root_of(p, q, n);
        if (!r) {
            continue; // |p| q^(n-1) past 127 bits
        }
        SCOPED_TRACE(::testing::Message() << p << "/" << q << " ^(1/" << n << ")");
        EXPECT_EQ(r->count, n % 2 == 0 ? (p > 0 ? 2 : 0) : 1);
        if (r->count == 0) {
            continue;
        }
        EXPECT_EQ(r->sign, p > 0 || n % 2 == 0 ? 1 : -1);
        EXPECT_EQ(std::gcd(r->outside, r->denominator), 1);
        big_integer left = big_integer(r->outside);
        big_integer right = big_integer(r->denominator);
        for (std::int32_t i = 1; i < n; ++i) {
            left = left * big_integer(r->outside);
            right = right * big_integer(r->denominator);
        }
        left = left * from_int128(r->radicand) * big_integer(q);
        right = right * big_integer(p < 0 ? -p : p);
        EXPECT_TRUE(left == right);
        for (const std::uint16_t prime : {2, 3, 5, 7}) {
            int128 power = 1;
            bool fits = true;
            for (std::int32_t i = 0; i < n && fits; ++i) {
                fits = power <= r->radicand / prime;
                power *= prime;
            }
            EXPECT_TRUE(!fits || r->radicand % power != 0) << prime;
        }
    }
    EXPECT_FALSE(nth_root_of(1, 1, 1).has_value());
    EXPECT_FALSE(nth_root_of(0, 1, 3).has_value());
}

// The sign of m + s k √r, against the comparison of m^2 and k^2 r done another way: in long
// double where the two are far apart, and at the squares themselves.
TEST(Radicals, SignOfASurd) {
    EXPECT_EQ(sign_of_surd(2, -1, 1, 3), 1);  // 2 - √3
    EXPECT_EQ(sign_of_surd(1, -1, 1, 2), -1); // 1 - √2
    EXPECT_EQ(sign_of_surd(-3, 1, 2, 2), -1); // -3 + 2√2
    EXPECT_EQ(sign_of_surd(-3, 1, 1, 9), 0);
    EXPECT_EQ(sign_of_surd(0, -1, 1, 5), -1);
    EXPECT_EQ(sign_of_surd(-4, 1, 0, 5), -1);
    std::mt19937_64 random(5);
    for (int round = 0; round < 20000; ++round) {
        const std::int64_t m = std::uniform_int_distribution<std::int64_t>(-100000, 100000)(random);
        const std::int64_t k = std::uniform_int_distribution<std::int64_t>(1, 300)(random);
        const std::int64_t r = std::uniform_int_distribution<std::int64_t>(2, 100000)(random);
        const std::int32_t s = round % 2 == 0 ? 1 : -1;
        const long double value = static_cast<long double>(m) + s * k * std::sqrt(static_cast<long double>(r));
        if (std::fabs(value) > 1e-6L) {
            EXPECT_EQ(sign_of_surd(m, s, k, r), value > 0 ? 1 : -1) << m << " " << s << " " << k << " " << r;
        }
    }
}

} // namespace
} // namespace scomponi
