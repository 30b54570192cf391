// The inputs that cost the program most: long candidate lists and discriminants near 2^63.
#pragma once

#include <string>
#include <vector>

#include "support/typed_input.hpp"

namespace scomponi::bench {

struct worst_case {
    const char* name;
    std::string input;
};

// c (x^19 + ... + 1) = c (x^20 - 1) / (x - 1): the zero -1, then c (x^18 + x^16 + ... + 1)
// and a full search without a zero.
inline std::string all_coefficients(std::int64_t c) {
    return testing::typed_polynomial(std::vector<std::int64_t>(20, c));
}

inline const std::vector<worst_case>& worst_cases() {
    static const std::vector<worst_case> cases = {
        {"prime_constant_degree_19", all_coefficients(2147483647)},
        {"most_divisors_degree_19", all_coefficients(2095133040)},
        {"prime_discriminant_near_2_to_63", testing::typed({2, -536870912, 2147483647, 2147483636})},
        {"semiprime_discriminant_near_2_to_63", testing::typed({2, -536870912, 2147483647, 2147483520})},
        // (x-1)(x+1)(x-2)(x+2)(x-3)(x+3)(x-4)(7x^12 + 9699690): seven zeros of growing
        // magnitude, each found after a long list, then a search without a zero; 110 KB of output.
        {"growing_zeros_degree_19",
         testing::typed_polynomial({7,          -28,       -98,       392,         343,        -1372,     -252,
                                    1008,       0,         0,         0,           0,          9699690,   -38798760,
                                    -135795660, 543182640, 475284810, -1901139240, -349188840, 1396755360})},
        // (x-1)(x+1)(x-2)(7x^16 + 698377680): three zeros, then a search without one; 79 KB.
        {"three_zeros_degree_19",
         testing::typed_polynomial(
             {7, -14, -7, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 698377680, -1396755360, -698377680, 1396755360})},
    };
    return cases;
}

// The worst searches of --rational (run with it).
struct rational_case {
    const char* name;
    std::vector<std::int64_t> coefficients; // highest power first
    std::string input() const { return testing::typed_polynomial(coefficients); }
};

inline const std::vector<rational_case>& rational_cases() {
    static const std::vector<rational_case> cases = {
        // 2^20 x^3 + c x^2 + 2^20 x + c, c = 3^4 5^4 7^4 11: 10,000 fractions written out, the
        // zero -c/2^20 the last of them.
        {"ten_thousand_fractions_zero_last", {1048576, 1337056875, 1048576, 1337056875}},
        // 2^8 3^3 5^3 11 13 17 and 3 7^2 19 23 29 31 37, 1152 and 192 divisors: 276,096
        // fractions in lowest terms, the most of any two 32-bit values, none a zero.
        {"largest_fraction_search", {2100384000, 1, 1, 2136781857}},
        // 1599 denominators and 1536 numerators, 162,816 fractions among their pairs, none a
        // zero: the most work for a search that tries every pair (its cost is that of the
        // pairs and of the fractions tried: over the highly divisible pairs, only 1889727840
        // and 2131889760 come as close, within 0.2 per cent; 2095133040 with itself, the
        // most pairs, 1599 by 1600, is 2 per cent cheaper), the slowest before the sieve.
        {"slowest_scan_degree_19", {2095133040, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2113511400}},
        // (x^2 - 2)(x^2 - 3)(x^2 - 6)(43243200 x + 36756721): zeros modulo every prime, so
        // that the sieve passes the most candidates; the zero the last of 10,296 fractions,
        // then 33,858 fractions without one.
        {"zeros_modulo_every_prime",
         {43243200, 36756721, -475675200, -404323931, 1556755200, 1323241956, -1556755200, -1323241956}},
    };
    return cases;
}

// The hardest inputs of --complete: what the dialogue leaves to the factoriser.
struct complete_case {
    const char* name;
    std::vector<std::int64_t> coefficients; // highest power first
    std::string input() const { return testing::typed_polynomial(coefficients); }
};

inline const std::vector<complete_case>& complete_cases() {
    static const std::vector<complete_case> cases = {
        // Irreducible, yet it splits modulo every prime.
        {"swinnerton_dyer_16",
         {1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225}},
        {"x19_minus_1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}},
        // (x^2+x+1)(x^3-2)(x^4+x+1)(x^5-x+1)(x^5+2x^2+3)
        {"irreducible_degrees_2_to_5", {1, 1, 1, 1, 1, 5, 0, -1, -8, -7, -3, -10, -10, -15, -2, 3, 5, -4, -6, -6}},
        // (x-1)^5 (x+1)^5 (x-2)^3 (x+2)^3 (x-3)(x+3)(x-5): the dialogue finds every zero.
        {"nineteen_linear_factors", {1,     -5,    -26,   130,    271,   -1355, -1496, 7480,   4831, -24155,
                                     -9506, 47530, 11521, -57605, -8396, 41980, 3376,  -16880, -576, 2880}},
        {"x4_plus_4", {1, 0, 0, 0, 4}},
    };
    return cases;
}

} // namespace scomponi::bench
