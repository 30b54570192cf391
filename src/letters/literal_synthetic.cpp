#include "letters/literal_synthetic.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace scomponi {

namespace {

// The monomial in the letters other than `letter` as one number: the exponents as its bytes.
// Multiplying by a monomial free of the letter adds its number, and keeps the order of two.
std::uint64_t key_without(const literal_term& t, std::size_t letter) {
    std::array<std::uint8_t, 8> bytes{};
    std::memcpy(bytes.data(), t.exponents.data(), most_literal_letters);
    bytes[letter] = 0;
    std::uint64_t k = 0;
    for (std::size_t i = most_literal_letters; i-- > 0;) {
        k = (k << 8) | bytes[i];
    }
    return k;
}

int128 magnitude(int128 v) {
    return v < 0 ? -v : v;
}

} // namespace

bool synthetic_quotient(const literal_polynomial& p, std::size_t letter, const literal_term& z,
                        literal_polynomial& quotient) {
    // Bounds under which the division term by term cannot fail. Its rest is p, then q_rest (t - z)
    // for the part q_rest of the quotient not yet taken, give or take the two terms of the step
    // being made: never more terms than p has or 2 q.count + 2, each coefficient a sum of at most
    // three of |p|, |q| and |q z|; every exponent well below 255.
    const int128 p_bound = int128{1} << 100, q_bound = int128{1} << 60, z_bound = int128{1} << 40;
    if (p.count == 0 || z.exponents[letter] != 0 || magnitude(z.coefficient) > z_bound) {
        return false;
    }
    std::int32_t degree = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        const literal_term& t = p.terms[i];
        if (magnitude(t.coefficient) > p_bound) {
            return false;
        }
        for (std::size_t k = 0; k < most_literal_letters; ++k) {
            if (t.exponents[k] > 100) {
                return false;
            }
        }
        degree = std::max<std::int32_t>(degree, t.exponents[letter]);
    }
    for (std::size_t k = 0; k < most_literal_letters; ++k) {
        if (z.exponents[k] > 100) {
            return false;
        }
    }
    if (degree == 0) {
        return false;
    }
    // p's terms by decreasing power of the letter, then by their monomial in the others.
    // As one word each, sorted at once: 255 minus the power, the monomial's key (48 bits), the
    // term's place; the monomials distinct, so are the words.
    std::array<std::uint64_t, most_literal_terms> words;
    for (std::size_t i = 0; i < p.count; ++i) {
        const literal_term& t = p.terms[i];
        words[i] = std::uint64_t{255U - t.exponents[letter]} << 56 | key_without(t, letter) << 8 | i;
    }
    std::sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(p.count));
    std::array<std::uint8_t, most_literal_terms> order;
    std::array<std::uint64_t, most_literal_terms> p_keys; // key_without of p's terms, in `order`
    for (std::size_t i = 0; i < p.count; ++i) {
        order[i] = static_cast<std::uint8_t>(words[i]);
        p_keys[i] = (words[i] >> 8) & 0xFFFFFFFFFFFFULL;
    }
    std::array<std::uint64_t, most_literal_terms> q_keys; // key_without of the quotient's terms
    const std::uint64_t z_key = key_without(z, letter);
    // Each sum in turn, the sum before it being the quotient's last block: merged, by their
    // monomials, the coefficient of the power k and z times the sum before.
    quotient.count = 0;
    std::size_t next = 0;         // p's next term, in `order`
    std::size_t before_start = 0; // the sum before, in the quotient
    std::size_t before_end = 0;
    for (std::int32_t k = degree; k >= 0; --k) {
        std::size_t i = before_start;
        const std::size_t start = quotient.count;
        for (;;) {
            const bool from_p = next < p.count && p.terms[order[next]].exponents[letter] == k;
            const bool from_before = i < before_end;
            if (!from_p && !from_before) {
                break;
            }
            const std::uint64_t pk = from_p ? p_keys[next] : 0;
            const std::uint64_t bk = from_before ? q_keys[i] + z_key : 0;
            literal_term t;
            if (from_p && (!from_before || pk <= bk)) {
                t = p.terms[order[next]];
                ++next;
                if (from_before && pk == bk) {
                    t.coefficient += quotient.terms[i].coefficient * z.coefficient;
                    ++i;
                }
            } else {
                const literal_term& b = quotient.terms[i];
                t.coefficient = b.coefficient * z.coefficient;
                for (std::size_t l = 0; l < most_literal_letters; ++l) {
                    t.exponents[l] = static_cast<std::uint8_t>(b.exponents[l] + z.exponents[l]);
                }
                ++i;
            }
            if (t.coefficient == 0) {
                continue;
            }
            if (k == 0 || magnitude(t.coefficient) > q_bound) {
                return false; // a remainder that is not 0, or a value past the bounds
            }
            if (quotient.count == most_literal_terms) {
                return false;
            }
            t.exponents[letter] = static_cast<std::uint8_t>(k - 1);
            q_keys[quotient.count] = key_without(t, letter);
            quotient.terms[quotient.count++] = t;
        }
        before_start = start;
        before_end = quotient.count;
    }
    if (2 * quotient.count + 2 >= most_literal_terms) {
        return false;
    }
    sort_terms(quotient);
    return true;
}

} // namespace scomponi
