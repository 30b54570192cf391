// The candidate integer zeros of a polynomial: the divisors of its constant term.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scomponi {

// Every candidate list this program builds is that of a constant term of at most 2^34 in
// magnitude: the typed one (at most 2^31), or a quotient's (see `polynomial`: it divides the
// typed one while the zeros are integers), or a leading coefficient (at most 2^31). No
// magnitude up to sqrt(20) 2^31, the bound of a quotient's constant, has more than 2304
// positive divisors (6983776800 has that many; below 2^31, 2095133040 has the most, 1600);
// each gives two candidates.
constexpr std::size_t max_divisors = 2304;

// The positive divisors of a constant in increasing order. The candidates are each divisor
// d and then -d: candidate(0) = divisors[0], candidate(1) = -divisors[0], and so on.
struct divisor_list {
    // The count first, on the page of the first entries: a list made in fresh memory touches
    // only the pages that its entries fill.
    std::size_t count = 0;
    std::array<std::int64_t, max_divisors> divisors; // entries past `count` are not set

    std::size_t candidate_count() const { return 2 * count; }
    std::int64_t candidate(std::size_t i) const { return i % 2 == 0 ? divisors[i / 2] : -divisors[i / 2]; }
};

// The positive divisors of |constant|; the constant 0 gives an empty list. |constant| is at
// most 2^34 (beyond, a list that would not fit is cut short).
void list_divisors(std::int64_t constant, divisor_list& list);
inline divisor_list list_divisors(std::int64_t constant) {
    divisor_list list;
    list_divisors(constant, list);
    return list;
}

// The list of m / q made from `list`, that of m, where q is one of its divisors: d divides
// m / q exactly when d * q divides m, that is when d * q is in the list too, so one pass over
// the list in order finds them, with no factorisation and no division. The list becomes that
// of m / q; kept_from[k] is the index that its entry k had before.
void divide_divisor_list(divisor_list& list, std::int64_t q, std::array<std::uint16_t, max_divisors>& kept_from);

} // namespace scomponi
