#include "zeros/divisors.hpp"

#include <algorithm>

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi {

divisor_list list_divisors(std::int64_t constant) {
    divisor_list list;
    const std::uint64_t m = magnitude(constant);
    if (m == 0) {
        return list;
    }
    // Every product of the prime powers, built prime by prime, then put in order.
    std::array<std::uint64_t, max_candidates / 2> positive{};
    std::size_t count = 1;
    positive[0] = 1;
    const prime_factorization factors = factorize(m);
    for (std::size_t i = 0; i < factors.count; ++i) {
        const std::size_t before = count;
        std::uint64_t power = 1;
        for (int e = 1; e <= factors.entries[i].exponent; ++e) {
            power *= factors.entries[i].prime;
            for (std::size_t j = 0; j < before && count < positive.size(); ++j) {
                positive[count++] = positive[j] * power;
            }
        }
    }
    std::sort(positive.begin(), positive.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        list.candidates[list.count++] = static_cast<std::int64_t>(positive[i]);
        list.candidates[list.count++] = -static_cast<std::int64_t>(positive[i]);
    }
    return list;
}

} // namespace scomponi
