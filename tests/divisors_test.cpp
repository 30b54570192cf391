/*
 * Holds list_divisors to a slow reference, to lists written by hand and to known divisor counts,
 * then holds divide_divisor_list to lists built anew. The first two tests go through listed, so
 * they compare the signed candidates in order. The last test reads the stored divisors and count
 * directly, because kept_from indexes those entries and not the signed candidates.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "support/literal.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {
namespace {

// Flattens the list through candidate(i), so that one vector comparison checks length, order and
// signs together. A constant of 0 gives an empty vector.
std::vector<std::int64_t> listed(std::int64_t constant) {
    const divisor_list list = list_divisors(constant);
    std::vector<std::int64_t> candidates;
    for (std::size_t i = 0; i < list.candidate_count(); ++i) {
        candidates.push_back(list.candidate(i));
    }
    return candidates;
}

TEST(ListDivisors, SameListAsTryingEveryIntegerUpToTheMagnitude) {
    for (std::int64_t c = -3000; c <= 3000; ++c) {
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
    // The fixed seed makes a failing constant come back on the next run with the same standard
    // library.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> around_a_million(-2000000, 2000000);
    for (int i = 0; i < 200; ++i) {
        const std::int64_t c = around_a_million(random);
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
    // Shapes that random picks rarely hit: many divisors, a pure power of two, twice a large
    // prime, and a square. For 997 * 997 the root must appear once, as 1, 997, 994009, each with
    // its negative.
    for (const std::int64_t c : {720720, -720720, 1048576, 999983 * 2, 65536 * 3, 997 * 997}) {
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
}

TEST(ListDivisors, TheLargeCases) {
    EXPECT_EQ(listed(12), (std::vector<std::int64_t>{1, -1, 2, -2, 3, -3, 4, -4, 6, -6, 12, -12}));
    EXPECT_EQ(listed(-1), (std::vector<std::int64_t>{1, -1}));
    EXPECT_EQ(listed(0), std::vector<std::int64_t>{});
    EXPECT_EQ(listed(2147483647), (std::vector<std::int64_t>{1, -1, 2147483647, -2147483647}));

    // 2^31, typed as -2147483648 or reached as 2147483648: every power of two, 2^31 included.
    std::vector<std::int64_t> powers;
    // The shifted 1 is 64 bits wide because 2^31 does not fit a 32-bit int. The 32 shifts give 64
    // entries.
    for (int shift = 0; shift <= 31; ++shift) {
        powers.push_back(std::int64_t{1} << shift);
        powers.push_back(-(std::int64_t{1} << shift));
    }
    EXPECT_EQ(listed(-2147483648LL), powers);
    EXPECT_EQ(listed(2147483648LL), powers);

    // The most divisors below 2^31, and below the bound of a quotient's constant term: all
    // fit, every one divides, increasing, d before -d.
    for (const auto& [constant, count] : {std::pair{2095133040LL, 1600u}, std::pair{6983776800LL, 2304u}}) {
        const auto most = listed(constant);
        // This must stop the test on a wrong size, since the lines below index in pairs and from
        // the end. For 2095133040 it asks for 3200 candidates.
        ASSERT_EQ(most.size(), 2 * count);
        for (std::size_t i = 0; i < most.size(); i += 2) {
            EXPECT_EQ(constant % most[i], 0);
            EXPECT_EQ(most[i + 1], -most[i]);
            if (i > 0) {
                EXPECT_LT(most[i - 2], most[i]);
            }
        }
        EXPECT_EQ(most[most.size() - 2], constant);
    }
}

// Against the list made afresh: each divisor q of a spread of constants (the most divisible,
// 2^31, a prime, random ones) divides the list down to that of m / q, and kept_from points
// each entry back to where it was.
TEST(DivideDivisorList, TheListOfTheQuotientAndWhereEachEntryCameFrom) {
    std::vector<std::int64_t> constants = {1,          2,          12,         720720,    2095133040, 1396755360,
                                           2147483648, 2147483647, 999983 * 2, 65536 * 3, 997 * 997};
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int64_t> up_to_2_to_31(1, 2147483648);
    for (int i = 0; i < 20; ++i) {
        constants.push_back(up_to_2_to_31(random));
    }
    // Left unset and reused for every division: only the first list.count entries are read after
    // each call.
    std::array<std::uint16_t, max_divisors> kept_from;
    for (const std::int64_t m : constants) {
        const divisor_list full = list_divisors(m);
        // q runs from 1, which leaves the list whole, to m itself, which leaves the list of 1. For
        // m = 12 and q = 2 the list 1, 2, 3, 4, 6, 12 shrinks to 1, 2, 3, 6, and kept_from starts
        // 0, 1, 2, 4.
        for (std::size_t i = 0; i < full.count; ++i) {
            const std::int64_t q = full.divisors[i];
            // Built again for each q because the division changes the list in place, while full
            // must keep the original positions.
            divisor_list list = list_divisors(m);
            divide_divisor_list(list, q, kept_from);
            const divisor_list fresh = list_divisors(m / q);
            ASSERT_EQ(std::vector<std::int64_t>(list.divisors.begin(), list.divisors.begin() + list.count),
                      std::vector<std::int64_t>(fresh.divisors.begin(), fresh.divisors.begin() + fresh.count))
                << m << " / " << q;
            for (std::size_t k = 0; k < list.count; ++k) {
                ASSERT_EQ(full.divisors[kept_from[k]], list.divisors[k]) << m << " / " << q;
            }
        }
    }
    // Zero has no listed divisors, so dividing its list must leave the count at 0.
    divisor_list empty = list_divisors(0);
    divide_divisor_list(empty, 2, kept_from);
    EXPECT_EQ(empty.count, 0u);
}

} // namespace
} // namespace scomponi
