// The prime test that the program used before Baillie-PSW: Miller-Rabin with Jim Sinclair's
// seven bases, deterministic for every 64-bit value. Kept to test the new one against.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/montgomery.hpp"

namespace scomponi::reference {

inline bool is_prime_seven_bases(std::uint64_t n) {
    if (n < 2) {
        return false;
    }
    for (const std::uint64_t p : {2ULL, 3ULL, 5ULL, 7ULL}) {
        if (n % p == 0) {
            return n == p;
        }
    }
    if (n < 121) {
        return n != 1 && n % 11 != 0 ? true : n == 11;
    }
    std::uint64_t odd = n - 1;
    int twos = 0;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++twos;
    }
    const montgomery mod(n);
    for (const std::uint64_t base : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
        if (base % n == 0) {
            continue;
        }
        std::uint64_t x = mod.power(mod.from(base), odd);
        if (x == mod.one() || x == mod.minus_one()) {
            continue;
        }
        bool witness = true;
        for (int i = 1; i < twos && witness; ++i) {
            x = mod.multiply(x, x);
            witness = x != mod.minus_one();
        }
        if (witness) {
            return false;
        }
    }
    return true;
}

} // namespace scomponi::reference
