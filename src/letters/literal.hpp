// Polynomials in several letters with integer coefficients, as the exercise book writes them:
// terms by decreasing total degree, ties in the alphabetical order of the letters (a^2, ab,
// b^2), each monomial once and none with a coefficient of 0. Fixed tables, exact arithmetic:
// every coefficient below 10^38 in magnitude, or the operation fails. Nothing here writes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "core/numbers.hpp"

namespace scomponi {

constexpr std::size_t most_literal_letters = 6;
constexpr std::size_t most_literal_terms = 200;
constexpr std::int32_t most_literal_degree = 19; // in each letter

// The letters of a polynomial, in alphabetical order (a lower-case letter before its upper
// case): exponent i of a term is that of names[i].
struct literal_letters {
    std::size_t count = 0;
    std::array<char, most_literal_letters> names{};
    std::string_view name(std::size_t i) const { return {&names[i], 1}; }
};

// coefficient a^i b^j ...
struct literal_term {
    int128 coefficient = 0;
    std::array<std::uint8_t, most_literal_letters> exponents{};
    std::int32_t degree() const {
        std::int32_t d = 0;
        for (const std::uint8_t e : exponents) {
            d += e;
        }
        return d;
    }
};

// The first `count` terms are set; the others are never written nor read, and a copy copies
// only the first `count`: a fresh polynomial costs nothing, a copy what it holds.
struct literal_polynomial {
    std::size_t count = 0;
    union {
        std::array<literal_term, most_literal_terms> terms;
    };
    literal_polynomial() {}
    literal_polynomial(const literal_polynomial& other) : count(other.count) {
        std::copy_n(other.terms.begin(), other.count, terms.begin());
    }
    literal_polynomial& operator=(const literal_polynomial& other) {
        count = other.count;
        std::copy_n(other.terms.begin(), other.count, terms.begin());
        return *this;
    }
};

// The textbook's order of two monomials: true when a comes before b.
bool literal_before(const literal_term& a, const literal_term& b);
// Same monomial (the coefficients aside).
bool same_monomial(const literal_term& a, const literal_term& b);

// Adds t to p, collecting it with its like term; false past most_literal_terms or 10^38.
bool add_term(literal_polynomial& p, const literal_term& t);
// Adds t to p, which is in the textbook's order and stays so: t collected with its like term
// (both dropped when they cancel) or put in its place; false, p unchanged, when the sum passes
// 10^38 or a new term most_literal_terms.
bool add_term_in_order(literal_polynomial& p, const literal_term& t);
// Whether the terms are in the textbook's order, each monomial once.
bool literal_in_order(const literal_polynomial& p);
// Sorts the terms in the textbook's order (after add_term, which keeps them unsorted).
void sort_terms(literal_polynomial& p);
// Collects the like terms of p, as they come, and sorts them; false past 10^38.
bool collect_like_terms(literal_polynomial& p);

literal_polynomial literal_constant(int128 value);
literal_polynomial literal_of_term(const literal_term& t);
// The operations below may take `out` (or the quotient) to be one of their operands; when they
// fail, what it holds is unspecified.
bool literal_add(const literal_polynomial& a, const literal_polynomial& b, int sign, literal_polynomial& out);
bool literal_multiply(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& out);
bool literal_power(const literal_polynomial& a, std::int32_t exponent, literal_polynomial& out);
bool literal_times_term(const literal_polynomial& a, const literal_term& t, literal_polynomial& out);
// a / b when b divides a exactly (false otherwise, or when a step passes the limits).
bool literal_divide(const literal_polynomial& a, const literal_polynomial& b, literal_polynomial& quotient);
bool literal_equal(const literal_polynomial& a, const literal_polynomial& b);
// The product of two terms, and t^k; false past 10^38 or an exponent of 255.
bool term_product(const literal_term& a, const literal_term& b, literal_term& out);
// The gcd of the coefficients with the sign of the first term's, and each letter at its lowest
// power: the raccoglimento totale's monomial.
literal_term common_monomial(const literal_polynomial& p);
// t / d for a monomial d that divides t.
literal_term term_quotient(const literal_term& t, const literal_term& d);
// The k-th root of a monomial, when it is one: the coefficient a k-th power (of either sign for
// an odd k, positive for an even one: the root positive), every exponent a multiple of k.
bool term_root(const literal_term& t, std::int32_t k, literal_term& root);
// Whether p is 0, a constant, a monomial.
inline bool literal_is_monomial(const literal_polynomial& p) {
    return p.count == 1;
}
std::int32_t literal_total_degree(const literal_polynomial& p);
std::int32_t literal_degree_in(const literal_polynomial& p, std::size_t letter);
int128 literal_abs(int128 v);
int128 literal_gcd(int128 a, int128 b);

// Room for a T that is made only when it is first used (through fresh): a table of them
// allocated at once touches none of its pages until then.
template <typename T> struct unset {
    union {
        T value;
    };
    unset() {}
};

// The slot's T made anew, as `T t;` makes one (not value-initialised: a table of polynomials
// is not cleared first).
template <typename T> T& fresh(unset<T>& slot) {
    return *::new (static_cast<void*>(&slot.value)) T;
}

} // namespace scomponi
