// The factors of a polynomial in letters as the operand typed them, when it is one product of
// powers ("(a + b)^2 (a - c)"), and the complete factorisation of a factor of that product by
// them: the irreducible factors of the whole come from the typed ones, each small, so a factor
// the school methods leave is split by exact division by those irreducibles. Nothing here
// writes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "letters/literal.hpp"
#include "letters/literal_plan.hpp"

namespace scomponi {

constexpr std::size_t most_typed_factors = 8;
constexpr std::size_t typed_factor_terms = 64;

struct literal_typed_factor {
    std::uint32_t start;
    std::uint32_t count;
    std::int32_t exponent;
};

// The operand's factors that are not monomials, each with its exponent, their terms in
// `terms` (the letters numbered as the operand's). `count` 0: the operand is not one product,
// or its factors do not fit.
// The factors past `count` and the terms past `used` are never written nor read, and a copy
// copies only those.
struct literal_typed_factors {
    std::size_t count = 0;
    std::array<literal_typed_factor, most_typed_factors> factors;
    std::size_t used = 0;
    union {
        std::array<literal_term, typed_factor_terms> terms;
    };
    literal_typed_factors() {}
    literal_typed_factors(const literal_typed_factors& other) : count(other.count), used(other.used) {
        std::copy_n(other.factors.begin(), other.count, factors.begin());
        std::copy_n(other.terms.begin(), other.used, terms.begin());
    }
    literal_typed_factors& operator=(const literal_typed_factors& other) {
        count = other.count;
        std::copy_n(other.factors.begin(), other.count, factors.begin());
        used = other.used;
        std::copy_n(other.terms.begin(), other.used, terms.begin());
        return *this;
    }
};

// Adds a factor to its power (a monomial or a constant is left out: the methods take it out
// first); false when it does not fit, and then `typed` holds none.
bool add_typed_factor(literal_typed_factors& typed, const literal_polynomial& factor, std::int32_t exponent);

// Irreducible by a certificate: p primitive with no monomial factor, of degree 1 in a letter
// whose coefficient is a monomial, or of total degree 2 with a homogenised form of rank 3 or
// more (irreducible over the complex numbers). False: not known.
bool certainly_irreducible(const literal_polynomial& p, std::size_t letters);

// The complete factorisation of p (primitive, its first coefficient positive, no monomial
// factor, a factor of the operand whose factors are `typed`) as `factoriser` gives it: the
// content, the factors (each primitive, its first term in the lexicographic order of the
// letters positive, its terms in the textbook's order) by increasing total degree and then by
// their terms in that lexicographic order, their exponents. The typed factors that no
// certificate shows irreducible are factored by `factoriser`, and `factors` is its scratch.
// False when anything does not fit: the factoriser on p then.
bool factor_by_typed_factors(const literal_polynomial& p, std::size_t letters, const literal_typed_factors& typed,
                             literal_factoriser factoriser, int128& content, literal_polynomial* factors,
                             std::int32_t* exponents, std::size_t& count);

} // namespace scomponi
