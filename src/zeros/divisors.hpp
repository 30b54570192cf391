// The candidate integer zeros of a polynomial: the divisors of its constant term.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace scomponi {

// Every candidate list this program builds is that of a magnitude of at most 2^31 (a
// quotient's constant term divides the typed one), and no such magnitude has more than
// 1600 positive divisors (2095133040 has that many); each gives two candidates.
constexpr std::size_t max_candidates = 3200;

struct divisor_list {
    std::array<std::int64_t, max_candidates> candidates{};
    std::size_t count = 0;
};

// Each positive divisor d of |constant| in increasing order, as d and then -d; the constant
// 0 gives an empty list. |constant| is at most 2^31 (beyond, a list that would not fit is
// cut short).
divisor_list list_divisors(std::int64_t constant);

} // namespace scomponi
