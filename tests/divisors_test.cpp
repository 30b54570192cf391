#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/literal.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {
namespace {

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
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int64_t> around_a_million(-2000000, 2000000);
    for (int i = 0; i < 200; ++i) {
        const std::int64_t c = around_a_million(random);
        ASSERT_EQ(listed(c), literal::list_divisors(c)) << c;
    }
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
    for (int shift = 0; shift <= 31; ++shift) {
        powers.push_back(std::int64_t{1} << shift);
        powers.push_back(-(std::int64_t{1} << shift));
    }
    EXPECT_EQ(listed(-2147483648LL), powers);
    EXPECT_EQ(listed(2147483648LL), powers);

    // The most divisors below 2^31: all 1600 fit, every one divides, increasing, d before -d.
    const auto most = listed(2095133040);
    ASSERT_EQ(most.size(), 3200u);
    for (std::size_t i = 0; i < most.size(); i += 2) {
        EXPECT_EQ(2095133040 % most[i], 0);
        EXPECT_EQ(most[i + 1], -most[i]);
        if (i > 0) {
            EXPECT_LT(most[i - 2], most[i]);
        }
    }
    EXPECT_EQ(most[most.size() - 2], 2095133040);
}

} // namespace
} // namespace scomponi
