#include "zeros/divisors.hpp"

#include <algorithm>

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi {

void list_divisors(std::int64_t constant, divisor_list& list) {
    list.count = 0;
    const std::uint64_t m = magnitude(constant);
    if (m == 0) {
        return;
    }
    // Every product of the prime powers, in increasing order, built prime by prime: the
    // divisors so far, merged with them times p, times p^2, ... (each of those in order too).
    // Two tables that take turns as the source and the target of each merge.
    std::array<std::uint64_t, max_divisors> first; // entries past `count` are not set
    std::array<std::uint64_t, max_divisors> second;
    std::array<std::uint64_t, max_divisors> multiples;
    std::uint64_t* positive = first.data();
    std::uint64_t* merged = second.data();
    std::size_t count = 1;
    positive[0] = 1;
    const prime_factorization factors = factorize(m);
    for (std::size_t i = 0; i < factors.count; ++i) {
        const std::uint64_t p = factors.entries[i].prime;
        const std::size_t base_count = count;
        for (std::size_t j = 0; j < base_count; ++j) {
            multiples[j] = positive[j] * p;
        }
        for (int e = 1; e <= factors.entries[i].exponent && count + base_count <= max_divisors; ++e) {
            if (e > 1) {
                for (std::size_t j = 0; j < base_count; ++j) {
                    multiples[j] *= p;
                }
            }
            count = static_cast<std::size_t>(std::merge(positive, positive + count, multiples.begin(),
                                                        multiples.begin() + static_cast<std::ptrdiff_t>(base_count),
                                                        merged) -
                                             merged);
            std::swap(positive, merged);
        }
    }
    std::copy_n(positive, count, list.divisors.begin());
    list.count = count;
}

void divide_divisor_list(divisor_list& list, std::int64_t q, std::array<std::uint16_t, max_divisors>& kept_from) {
    if (list.count == 0) {
        return;
    }
    const std::int64_t largest = list.divisors[list.count - 1]; // m itself
    std::size_t kept = 0;
    std::size_t j = 0; // where d * q is, or would be: it only moves forward, as d does
    for (std::size_t i = 0; i < list.count; ++i) {
        const std::int64_t d = list.divisors[i];
        if (d > largest / q) {
            break; // d * q > m, and so for every later d
        }
        const std::int64_t target = d * q;
        while (list.divisors[j] < target) {
            ++j;
        }
        if (list.divisors[j] == target) {
            // In place: kept <= i <= j, so no entry is overwritten before it is read.
            list.divisors[kept] = d;
            kept_from[kept] = static_cast<std::uint16_t>(i);
            ++kept;
        }
    }
    list.count = kept;
}

} // namespace scomponi
