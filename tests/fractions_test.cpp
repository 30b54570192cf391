// The candidate fractions and their zero test, against trial division, gcds and exact
// division from the constant end (support/exact.hpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "rational/fractions.hpp"
#include "support/exact.hpp"
#include "support/literal.hpp"
#include "zeros/synthetic_division.hpp"

namespace scomponi {
namespace {

using pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

pairs walked(std::int64_t constant, std::int64_t leading, std::uint64_t& count) {
    fraction_candidates candidates;
    list_fractions(list_divisors(constant), leading, candidates);
    count = candidates.count;
    pairs walk;
    for (std::size_t j = 1; j < candidates.denominators.count; ++j) {
        for (std::size_t k = 0; k < candidates.numerators.count; ++k) {
            if (in_lowest_terms(candidates, k, j)) {
                walk.emplace_back(candidates.numerators.divisors[k], candidates.denominators.divisors[j]);
                walk.emplace_back(-candidates.numerators.divisors[k], candidates.denominators.divisors[j]);
            }
        }
    }
    return walk;
}

pairs by_trial(std::int64_t constant, std::int64_t leading) {
    pairs list;
    exact::for_each_fraction(constant, leading, [&](std::int64_t p, std::int64_t q) {
        list.emplace_back(p, q);
        return true;
    });
    return list;
}

TEST(ListFractions, TheListOfTrialDivisionAndGcdsInOrderAndItsLength) {
    std::vector<std::pair<std::int64_t, std::int64_t>> cases = {
        {6, 4},
        {-6, 4},
        {12, 18},
        {1, 6},
        {7, -1},
        {5, 1},
        {-2147483648LL, -2147483648LL},
        {2147483647, 2147483646},
        {720720, 720720},
        {2095133040, 1396755360},
        {6983776800LL, 2095133040},
        {1337056875, 1048576},
        {9699690, 223092870}, // every prime of the leading coefficient shared
    };
    std::mt19937_64 random(3);
    for (int i = 0; i < 40; ++i) {
        cases.emplace_back(static_cast<std::int64_t>(random() % 100000) + 1,
                           (static_cast<std::int64_t>(random() % 3000) - 1500) | 1);
        cases.emplace_back(static_cast<std::int64_t>(random() % 2000) * 6 + 6,
                           static_cast<std::int64_t>(random() % 900) * 30 + 30);
    }
    for (const auto& [c, a] : cases) {
        std::uint64_t count = 0;
        const pairs walk = walked(c, a, count);
        EXPECT_EQ(count, walk.size()) << c << " / " << a;
        if (walk.size() < 200000) {
            EXPECT_EQ(walk, by_trial(c, a)) << c << " / " << a;
        }
    }
    std::uint64_t count = 0;
    EXPECT_EQ(walked(6, 4, count), (pairs{{1, 2}, {-1, 2}, {3, 2}, {-3, 2}, {1, 4}, {-1, 4}, {3, 4}, {-3, 4}}));
    EXPECT_TRUE(walked(6, -1, count).empty());
    EXPECT_EQ(count, 0u);
}

polynomial make(const std::vector<std::int64_t>& c) {
    polynomial p;
    p.degree = static_cast<std::int32_t>(c.size()) - 1;
    std::copy(c.begin(), c.end(), p.coefficients.begin());
    return p;
}

// (q x - p) times a polynomial of small or large coefficients, with room for 32 bits.
std::vector<std::int64_t> planted(std::mt19937_64& random) {
    std::uniform_int_distribution<std::int64_t> small(-9, 9), den(1, 12), degree(2, 9);
    std::vector<std::int64_t> s(static_cast<std::size_t>(degree(random)));
    const bool large = random() % 3 == 0;
    for (auto& v : s) {
        v = large ? static_cast<std::int64_t>(random() % 200000001) - 100000000 : small(random);
    }
    s[0] = s[0] == 0 ? 1 : s[0];
    s.back() = s.back() == 0 ? 1 : s.back();
    const std::int64_t q = den(random), p = small(random) == 0 ? 1 : small(random) | 1;
    std::vector<std::int64_t> product(s.size() + 1, 0);
    for (std::size_t k = 0; k < s.size(); ++k) {
        product[k] += q * s[k];
        product[k + 1] -= p * s[k];
    }
    return product;
}

// The first zero by the walk and the fast test is the first by trial and exact division,
// and the division by it is the exact quotient.
TEST(FirstFractionZero, TheFirstFractionThatExactDivisionFindsAZero) {
    std::mt19937_64 random(11);
    int zeros = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::vector<std::int64_t> c = planted(random);
        if (c.back() == 0 || std::llabs(c[0]) == 1) {
            continue;
        }
        const polynomial p = make(c);
        fraction_candidates candidates;
        list_fractions(list_divisors(p.constant()), p.leading(), candidates);
        const std::optional<fraction> found = first_fraction_zero(p, candidates);
        std::optional<std::pair<std::int64_t, std::int64_t>> expected;
        exact::for_each_fraction(p.constant(), p.leading(), [&](std::int64_t n, std::int64_t d) {
            if (exact::divided(c, n, d)) {
                expected = {n, d};
            }
            EXPECT_EQ(is_fraction_zero_at(p, fraction{n, d}), exact::divided(c, n, d).has_value()) << n << "/" << d;
            return !expected;
        });
        ASSERT_EQ(found.has_value(), expected.has_value()) << ::testing::PrintToString(c);
        if (found) {
            ++zeros;
            ASSERT_EQ(std::pair(found->numerator, found->denominator), *expected);
            const polynomial quotient = divide_out(p, *found);
            const std::vector<std::int64_t> exact = *exact::divided(c, found->numerator, found->denominator);
            ASSERT_EQ(
                std::vector<std::int64_t>(quotient.coefficients.begin(), quotient.coefficients.begin() + p.degree),
                exact);
        }
    }
    EXPECT_GT(zeros, 1500);
}

TEST(FractionZero, ExactWhereRoundingOrWrappingWouldSayZero) {
    // 2^31 x^3 - ... at 1/2^31: a zero; at 1/2^30 and -1/2^31, not.
    const polynomial lowest = make({-2147483648LL, 1, -2147483648LL, 1});
    EXPECT_TRUE(is_fraction_zero_at(lowest, fraction{1, 2147483648LL}));
    EXPECT_FALSE(is_fraction_zero_at(lowest, fraction{1, 1073741824}));
    EXPECT_FALSE(is_fraction_zero_at(lowest, fraction{-1, 2147483648LL}));
    // 3x^19 - 1 at 1/3: the value is 3^-18 - 1, far from 0, though its powers of 1/3 round
    // to 0 in floating point; and x^19 + ... whose steps pass 64 bits.
    std::vector<std::int64_t> nineteen(20, 0);
    nineteen[0] = 3;
    nineteen[19] = -1;
    EXPECT_FALSE(is_fraction_zero_at(make(nineteen), fraction{1, 3}));
    // (2x - 2147483647)(x^18 + 1) at 2147483647/2, and at two fractions beside it.
    std::vector<std::int64_t> far(20, 0);
    far[0] = 2;
    far[1] = -2147483647;
    far[18] = 2;
    far[19] = -2147483647;
    EXPECT_TRUE(is_fraction_zero_at(make(far), fraction{2147483647, 2}));
    EXPECT_FALSE(is_fraction_zero_at(make(far), fraction{2147483645, 2}));
    EXPECT_FALSE(is_fraction_zero_at(make(far), fraction{-2147483647, 2}));
}

// A value with many divisors: small primes multiplied in while they fit below `limit`.
std::int64_t highly_divisible(std::mt19937_64& random, std::int64_t limit) {
    static constexpr std::int64_t primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
    std::int64_t v = 1;
    for (int i = 0; i < 40; ++i) {
        const std::int64_t prime = primes[random() % std::size(primes) / (i % 2 + 1)]; // small ones more often
        if (v <= limit / prime) {
            v *= prime;
        }
    }
    return v;
}

// The product of the polynomials (highest power first), when it is within the bounds of the
// program's polynomials (see `polynomial`): degree at most 19, coefficients below 2^49, the
// leading one at most 2^31 and the constant at most 2^34 in magnitude.
std::optional<polynomial> product_within_bounds(const std::vector<std::vector<std::int64_t>>& factors) {
    std::vector<int128> product = {1};
    for (const std::vector<std::int64_t>& f : factors) {
        std::vector<int128> next(product.size() + f.size() - 1, 0);
        for (std::size_t i = 0; i < product.size(); ++i) {
            for (std::size_t k = 0; k < f.size(); ++k) {
                next[i + k] += product[i] * f[k];
            }
        }
        product = next;
        if (product.size() > static_cast<std::size_t>(max_degree) + 1) {
            return std::nullopt;
        }
        for (const int128 v : product) {
            if (v >= int128{1} << 49 || v <= -(int128{1} << 49)) {
                return std::nullopt;
            }
        }
    }
    const auto within = [](int128 v, int bits) {
        return v != 0 && v <= int128{1} << bits && v >= -(int128{1} << bits);
    };
    if (!within(product.front(), 31) || !within(product.back(), 34) || product.size() < 2) {
        return std::nullopt;
    }
    polynomial p;
    p.degree = static_cast<std::int32_t>(product.size()) - 1;
    for (std::size_t i = 0; i < product.size(); ++i) {
        p.coefficients[i] = static_cast<std::int64_t>(product[i]);
    }
    return p;
}

// Up to four zeros p/q of many divisors, some of one denominator, some with -p/q too,
// planted in a cofactor: small or large random coefficients, or (x^2 - 2)(x^2 - 3)(x^2 - 6),
// which has zeros modulo every prime, so that many candidates pass the sieve and only the
// exact test tells them apart; the ends of the product scaled by a highly divisible value,
// for long lists.
std::optional<polynomial> planted_zeros(std::mt19937_64& random) {
    std::vector<std::vector<std::int64_t>> factors;
    const std::size_t zeros = random() % 5;
    std::int64_t q = 1;
    for (std::size_t i = 0; i < zeros; ++i) {
        // A new denominator, or half the time the last one again.
        if (i == 0 || random() % 2 == 0) {
            q = highly_divisible(random, std::int64_t{1} << (random() % 16 + 1));
        }
        std::int64_t p = highly_divisible(random, std::int64_t{1} << (random() % 24 + 1));
        const std::int64_t g = std::gcd(p, q);
        factors.push_back({q / g, (random() % 2 == 0 ? -1 : 1) * p / g});
        if (random() % 4 == 0) { // and its opposite
            factors.push_back({q / g, -factors.back()[1]});
        }
        q = q / g;
    }
    switch (random() % 4) {
    case 0: {
        std::vector<std::int64_t> small(random() % 8 + 1);
        for (auto& v : small) {
            v = static_cast<std::int64_t>(random() % 19) - 9;
        }
        small.front() = small.front() == 0 ? 1 : small.front();
        small.back() = small.back() == 0 ? -1 : small.back();
        factors.push_back(small);
        break;
    }
    case 1: {
        std::vector<std::int64_t> large(random() % 4 + 2);
        for (auto& v : large) {
            v = static_cast<std::int64_t>(random() % 2000001) - 1000000;
        }
        large.front() = large.front() == 0 ? 7 : large.front();
        large.back() = large.back() == 0 ? 5 : large.back();
        factors.push_back(large);
        break;
    }
    case 2:
        factors.push_back({1, 0, -11, 0, 36, 0, -36});
        break;
    default:
        factors.push_back({1, 0, 1});
        break;
    }
    factors.push_back({highly_divisible(random, std::int64_t{1} << (random() % 20 + 1))});
    return product_within_bounds(factors);
}

void expect_same_search(const polynomial& p, std::uint64_t& zeros, std::uint64_t& far) {
    fraction_candidates candidates;
    list_fractions(list_divisors(p.constant()), p.leading(), candidates);
    const fraction_search fast = search_fraction_zero(p, candidates);
    const fraction_search plain = literal::search_fraction_zero(p, candidates);
    std::string text;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        text += std::to_string(p.coefficients[static_cast<std::size_t>(i)]) + " ";
    }
    ASSERT_EQ(fast.zero.has_value(), plain.zero.has_value()) << text;
    if (fast.zero) {
        EXPECT_EQ(fast.zero->numerator, plain.zero->numerator) << text;
        EXPECT_EQ(fast.zero->denominator, plain.zero->denominator) << text;
        ++zeros;
        far += fast.before > 1000 ? 1 : 0;
    }
    EXPECT_EQ(fast.before, plain.before) << text;
}

// The sieved search finds the first zero that trying every candidate in order finds, after
// as many candidates, or none as it does.
TEST(SearchFractionZero, TheFirstZeroOfTheWholeListAfterAsManyCandidates) {
    std::mt19937_64 random(4099);
    std::uint64_t cases = 0, zeros = 0, far = 0;
    while (cases < 1500) {
        if (const std::optional<polynomial> p = planted_zeros(random)) {
            ++cases;
            expect_same_search(*p, zeros, far);
        }
    }
    EXPECT_GT(zeros, cases / 2);
    EXPECT_GT(far, 50u);
}

// The benchmark's worst searches (bench/worst_cases.hpp) and others of their lists, with a
// zero where there is one the last candidate of its list.
TEST(SearchFractionZero, TheWorstCasesAsTryingEveryCandidate) {
    const std::vector<std::pair<std::vector<std::int64_t>, bool>> cases = {
        {{1048576, 1337056875, 1048576, 1337056875}, true},
        {{2100384000, 1, 1, 2136781857}, false},
        {{2095133040, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2113511400}, false},
        {{43243200, 36756721, -475675200, -404323931, 1556755200, 1323241956, -1556755200, -1323241956}, true},
        {{43243200, 0, -475675200, 0, 1556755200, 0, -1556755200}, false},
        {{2118785760, 1, 1, 2118223800}, false},
        {{2118785760, 2118223800, 2118785760, 2118223800}, false},
        {{2095133040, -2113511400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2095133040, -2113511400}, false},
    };
    std::uint64_t zeros = 0, far = 0;
    for (const auto& [c, last] : cases) {
        const polynomial p = make(c);
        expect_same_search(p, zeros, far);
        if (last) {
            fraction_candidates candidates;
            list_fractions(list_divisors(p.constant()), p.leading(), candidates);
            EXPECT_EQ(search_fraction_zero(p, candidates).before, candidates.count - 1) << c[0];
        }
    }
    EXPECT_EQ(zeros, 4u);
    EXPECT_EQ(far, 4u);
}

} // namespace
} // namespace scomponi
