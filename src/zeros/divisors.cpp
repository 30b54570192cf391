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
    // Every product of the prime powers, in increasing order, built prime by prime: the
    // divisors so far, merged with them times p, times p^2, ... (each of those in order too).
    std::array<std::uint64_t, max_candidates / 2> positive; // entries past `count` are not set
    std::array<std::uint64_t, max_candidates / 2> merged;
    std::array<std::uint64_t, max_candidates / 2> multiples;
    std::size_t count = 1;
    positive[0] = 1;
    const prime_factorization factors = factorize(m);
    for (std::size_t i = 0; i < factors.count; ++i) {
        const std::uint64_t p = factors.entries[i].prime;
        const std::size_t base_count = count;
        std::copy_n(positive.begin(), base_count, multiples.begin());
        for (int e = 1; e <= factors.entries[i].exponent && count + base_count <= positive.size(); ++e) {
            for (std::size_t j = 0; j < base_count; ++j) {
                multiples[j] *= p;
            }
            const auto end =
                std::merge(positive.begin(), positive.begin() + static_cast<std::ptrdiff_t>(count), multiples.begin(),
                           multiples.begin() + static_cast<std::ptrdiff_t>(base_count), merged.begin());
            count = static_cast<std::size_t>(end - merged.begin());
            std::copy_n(merged.begin(), count, positive.begin());
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        list.candidates[list.count++] = static_cast<std::int64_t>(positive[i]);
        list.candidates[list.count++] = -static_cast<std::int64_t>(positive[i]);
    }
    return list;
}

} // namespace scomponi
