#include "zeros/divisors.hpp"

#include "core/numbers.hpp"
#include "core/primes.hpp"

namespace scomponi {

void list_divisors(std::int64_t constant, divisor_list& list) {
    list.count = 0;
    const std::uint64_t m = magnitude(constant);
    if (m == 0) {
        return;
    }
    // Every product of the prime powers, in increasing order, built prime by prime in the list
    // itself: the divisors so far, merged with them times p, times p^2, ... (each of those in
    // order too). Each merge fills the list from its end down, so that no divisor is
    // overwritten before it is read; the magnitudes are compared as unsigned, as m's divisors
    // are (m itself can be 2^63).
    std::array<std::uint64_t, max_divisors> multiples; // entries past the divisors so far are not set
    std::int64_t* const divisors = list.divisors.data();
    std::size_t count = 1;
    divisors[0] = 1;
    const prime_factorization factors = factorize(m);
    for (std::size_t i = 0; i < factors.count; ++i) {
        const std::uint64_t p = factors.entries[i].prime;
        const std::size_t base_count = count;
        for (std::size_t j = 0; j < base_count; ++j) {
            multiples[j] = static_cast<std::uint64_t>(divisors[j]);
        }
        for (int e = 1; e <= factors.entries[i].exponent && count + base_count <= max_divisors; ++e) {
            for (std::size_t j = 0; j < base_count; ++j) {
                multiples[j] *= p;
            }
            std::size_t a = count;      // divisors[0, a) still to place
            std::size_t b = base_count; // multiples[0, b) still to place
            for (std::size_t to = count + base_count; b > 0;) {
                if (a > 0 && static_cast<std::uint64_t>(divisors[a - 1]) > multiples[b - 1]) {
                    divisors[--to] = divisors[--a];
                } else {
                    divisors[--to] = static_cast<std::int64_t>(multiples[--b]);
                }
            }
            count += base_count;
        }
    }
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
