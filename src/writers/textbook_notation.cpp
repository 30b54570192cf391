/*
 * Turns polynomials, factorised products, fractions, roots and decimals into text on a console, in
 * Unicode signs or in ASCII as the notation says. The larger writers are built from the smaller
 * ones: write_product calls write_factor, that calls write_polynomial, and powers go through
 * write_power. Text is appended strictly left to right, so signs and opening brackets are decided
 * before the number behind them is written. Integers take different ways by width: 128-bit values
 * in pieces of 19 digits, stored integers by repeated division, big integers through digits_of.
 */
#include "writers/textbook_notation.hpp"

#include <array>
#include <charconv>
#include <cstring>

#include "core/big_integer.hpp"

namespace scomponi {

namespace {

// The UTF-8 superscript digits ⁰ to ⁹: ¹, ² and ³ are Latin-1's, the others U+2070 on.
constexpr std::array<std::string_view, 10> superscript_digits = {
    "\xE2\x81\xB0", "\xC2\xB9",     "\xC2\xB2",     "\xC2\xB3",     "\xE2\x81\xB4",
    "\xE2\x81\xB5", "\xE2\x81\xB6", "\xE2\x81\xB7", "\xE2\x81\xB8", "\xE2\x81\xB9"};

constexpr std::string_view square_root_sign = "\xE2\x88\x9A"; // √
constexpr std::string_view almost_equal = "\xE2\x89\x88";     // ≈
constexpr std::string_view decimal_comma = ",";               // the Italian decimal separator, in every locale

// Can take 2^63, the magnitude of the smallest int64, which the signed type cannot hold. The
// largest value, 2^64 - 1, has 20 digits and just fits the buffer.
void write_unsigned(console& con, std::uint64_t value) {
    std::array<char, 20> digits;
    const char* const end = std::to_chars(digits.begin(), digits.end(), value).ptr;
    write_ascii(con, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// A one-term polynomial with the coefficient 1: x^k.
bool is_power_of_x(const polynomial& p) {
    if (p.degree < 1 || p.leading() != 1) {
        return false;
    }
    // Coefficients run from the leading one down, so x^2 is {1, 0, 0}; with a leading 1 already
    // checked, the rest must be 0.
    for (std::int32_t i = 1; i <= p.degree; ++i) {
        if (p.coefficients[static_cast<std::size_t>(i)] != 0) {
            return false;
        }
    }
    return true;
}

// The magnitude of a term, x and its power: "2x^3", "x", "5".
void write_term_magnitude(console& con, notation style, std::uint64_t magnitude, std::int32_t power) {
    // A coefficient of 1 is left unwritten except for the constant term, which would otherwise be
    // empty: "x" for power 1, but "1" for power 0.
    if (magnitude != 1 || power == 0) {
        write_unsigned(con, magnitude);
    }
    if (power > 0) {
        write_ascii(con, style.unknown());
        write_power(con, style, power);
    }
}

} // namespace

void write_power(console& con, notation style, std::int64_t exponent) {
    if (exponent == 1) {
        return;
    }
    if (!style.unicode) {
        write_ascii(con, "^");
        write_integer(con, exponent);
        return;
    }
    std::array<char, 20> digits;
    const char* const end = std::to_chars(digits.begin(), digits.end(), exponent).ptr;
    for (const char* d = digits.data(); d != end; ++d) {
        write_ascii(con, *d == '-' ? std::string_view("\xE2\x81\xBB") : superscript_digits[*d - '0']);
    }
}

void write_monomial(console& con, notation style, std::int64_t coefficient, std::int32_t power) {
    if (coefficient < 0) {
        write_ascii(con, "-");
    }
    write_term_magnitude(con, style, magnitude(coefficient), power);
}

// The entry at index i belongs to the power degree - i: degree 2 with {1, -5, 6} gives "x^2 - 5x +
// 6". The first nonzero term takes a tight minus or no sign, later ones a spaced sign. If `first`
// is still true at the end, all entries were 0 and "0" is written.
void write_polynomial(console& con, notation style, const polynomial& p) {
    bool first = true;
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(i)];
        if (c == 0) {
            continue;
        }
        if (first) {
            write_ascii(con, c < 0 ? "-" : "");
        } else {
            write_ascii(con, c < 0 ? " - " : " + ");
        }
        write_term_magnitude(con, style, magnitude(c), p.degree - i);
        first = false;
    }
    if (first) {
        write_ascii(con, "0");
    }
}

void write_factor(console& con, notation style, const polynomial& base, std::int32_t exponent, bool alone) {
    // A bare power of x needs no brackets; the exponents multiply, so base x^2 with exponent 3
    // gives "x^6". The cast to 64 bits comes before the product, which therefore cannot overflow.
    if (is_power_of_x(base)) {
        write_ascii(con, style.unknown());
        write_power(con, style, static_cast<std::int64_t>(base.degree) * exponent);
        return;
    }
    if (alone && exponent == 1) {
        write_polynomial(con, style, base);
        return;
    }
    write_ascii(con, "(");
    write_polynomial(con, style, base);
    write_ascii(con, ")");
    write_power(con, style, exponent);
}

void write_product(console& con, notation style, std::int64_t constant, std::span<const factor_power> factors) {
    if (factors.empty()) {
        write_integer(con, constant);
        return;
    }
    if (constant == -1) {
        write_ascii(con, "-");
    } else if (constant != 1) {
        write_integer(con, constant);
    }
    // Brackets may go only when nothing stands beside the factor: constant 1 gives "x + 1", while
    // 3 needs "3(x + 1)" and -1 needs "-(x + 1)".
    const bool alone = constant == 1 && factors.size() == 1;
    for (const factor_power& f : factors) {
        write_factor(con, style, *f.base, f.exponent, alone);
    }
}

big_integer_digits digits_of(const big_integer& value) {
    big_integer_digits digits;
    if (const std::optional<std::int64_t> small = to_int64(value)) { // most values: no long division
        digits.size = static_cast<std::size_t>(
            std::to_chars(digits.bytes.data(), digits.bytes.data() + digits.bytes.size(), *small).ptr -
            digits.bytes.data());
        return digits;
    }
    const std::to_chars_result result = to_chars(digits.bytes.data(), digits.bytes.data() + digits.bytes.size(), value);
    // If the digits do not fit, `size` is not set here; write_big_integer writes "?" when it is 0.
    if (result.ec == std::errc{}) {
        digits.size = static_cast<std::size_t>(result.ptr - digits.bytes.data());
    }
    return digits;
}

void write_big_integer(console& con, const big_integer& value) {
    const big_integer_digits digits = digits_of(value);
    write_ascii(con, digits.size > 0 ? digits.view() : std::string_view("?"));
}

void write_big_ratio(console& con, const big_integer& numerator, const big_integer& denominator) {
    write_big_integer(con, numerator);
    if (denominator != big_integer(1)) {
        write_ascii(con, "/");
        write_big_integer(con, denominator);
    }
}

namespace {

// The decimal of a stored integer, from its pieces: divided by 10^9 again and again, the
// remainders its digits nine at a time, as a big integer's would be, without making one. The
// widest, 768 bits, has 232 digits: 26 groups.
void write_stored(console& con, const stored_integer& v) {
    constexpr std::uint32_t billion = 1000000000;
    std::array<std::uint32_t, 24> pieces = v.pieces;
    auto size = static_cast<std::size_t>(v.size);
    std::array<std::uint32_t, 27> groups{}; // least significant first
    std::size_t count = 0;
    while (size > 0 && count < groups.size()) {
        std::uint64_t rest = 0;
        for (std::size_t i = size; i-- > 0;) {
            // `rest` is below 10^9, so it fits above the 32-bit piece in 64 bits and the quotient
            // fits one piece. For 5000000007 the pieces are {705032711, 1}: the first round leaves
            // quotient 5 and remainder 7, the second remainder 5, so the groups are {7, 5} and the
            // text is "5" followed by "000000007".
            const std::uint64_t current = rest << 32 | pieces[i];
            pieces[i] = static_cast<std::uint32_t>(current / billion);
            rest = current % billion;
        }
        groups[count++] = static_cast<std::uint32_t>(rest);
        while (size > 0 && pieces[size - 1] == 0) {
            --size;
        }
    }
    std::array<char, 27 * 9 + 1> text;
    char* next = text.data();
    if (v.negative && count > 0) {
        *next++ = '-';
    }
    // The top group has no zeros before it; with no groups at all the value is 0 and a single "0"
    // is written.
    next = std::to_chars(next, text.data() + text.size(), count > 0 ? groups[count - 1] : 0).ptr;
    for (std::size_t g = count - (count > 0 ? 1 : 0); g-- > 0;) {
        std::array<char, 9> digits;
        const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), groups[g]).ptr;
        const auto n = static_cast<std::size_t>(end - digits.data());
        std::memset(next, '0', 9 - n); // each group after the first is nine digits wide
        std::memcpy(next + 9 - n, digits.data(), n);
        next += 9;
    }
    write_ascii(con, std::string_view(text.data(), static_cast<std::size_t>(next - text.data())));
}

bool is_one(const stored_integer& v) {
    return v.size == 1 && v.pieces[0] == 1 && !v.negative;
}

} // namespace

void write_stored_ratio(console& con, const stored_integer& numerator, const stored_integer& denominator) {
    // write_stored copies the pieces into an array of 24, so anything longer, or a number whose
    // `fits` is false, takes the way through big integers. One such part sends both that way.
    if (!numerator.fits || !denominator.fits || numerator.size > 24 || denominator.size > 24) {
        write_big_ratio(con, numerator.value(), denominator.value());
        return;
    }
    write_stored(con, numerator);
    if (!is_one(denominator)) {
        write_ascii(con, "/");
        write_stored(con, denominator);
    }
}

namespace {

// The decimal digits of a magnitude below 10^19, padded with zeros to 19 when `padded`.
void write_nineteen_digits(console& con, std::uint64_t value, bool padded) {
    std::array<char, 20> digits;
    const char* const end = std::to_chars(digits.begin(), digits.end(), value).ptr;
    for (auto n = static_cast<std::size_t>(end - digits.data()); padded && n < 19; ++n) {
        write_ascii(con, "0");
    }
    write_ascii(con, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

} // namespace

void write_int128(console& con, int128 value) {
    if (value >= INT64_MIN && value <= INT64_MAX) {
        write_integer(con, static_cast<std::int64_t>(value));
        return;
    }
    // |value| < 2^127 < 10^38.3: three pieces of 19 digits at most, the first without zeros
    // before it, and no piece before the first one that is not 0.
    const uint128 m = value < 0 ? 0u - static_cast<uint128>(value) : static_cast<uint128>(value);
    // 10^19 is the largest power of ten that fits 64 bits unsigned, so each remainder fits a
    // piece; the top piece is at most 1, since 2^127 is about 1.7 * 10^38.
    constexpr std::uint64_t nineteen_digits = 10000000000000000000u;
    const std::array<std::uint64_t, 3> pieces = {static_cast<std::uint64_t>(m / nineteen_digits / nineteen_digits),
                                                 static_cast<std::uint64_t>(m / nineteen_digits % nineteen_digits),
                                                 static_cast<std::uint64_t>(m % nineteen_digits)};
    write_ascii(con, value < 0 ? "-" : "");
    bool started = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Leading zero pieces are skipped, but once one is written the others follow in full
        // width: 10^19 splits into {0, 1, 0} and gives "1" and then nineteen zeros.
        if (started || pieces[i] != 0 || i + 1 == pieces.size()) {
            write_nineteen_digits(con, pieces[i], started);
            started = true;
        }
    }
}

void write_fraction(console& con, fraction value) {
    write_integer(con, value.numerator);
    if (value.denominator != 1) {
        write_ascii(con, "/");
        write_integer(con, value.denominator);
    }
}

// Brackets are set when a sum is divided: minus_b 1, outside 1, radicand 5, denominator 2, sign 1
// gives "(1 + sqrt(5))/2" in ASCII, while minus_b 0, outside 2, radicand 3, denominator 1, sign -1
// gives "-2sqrt(3)".
void write_surd(console& con, notation style, std::int64_t minus_b, std::int64_t outside, int128 radicand,
                std::int64_t denominator, std::int32_t sign) {
    auto root = [&] {
        if (outside != 1) {
            write_integer(con, outside);
        }
        if (style.unicode) {
            write_ascii(con, square_root_sign);
            write_int128(con, radicand);
        } else {
            write_ascii(con, "sqrt(");
            write_int128(con, radicand);
            write_ascii(con, ")");
        }
    };
    if (minus_b == 0) {
        write_ascii(con, sign < 0 ? "-" : "");
        root();
    } else {
        write_ascii(con, denominator != 1 ? "(" : "");
        write_integer(con, minus_b);
        write_ascii(con, sign < 0 ? " - " : " + ");
        root();
        write_ascii(con, denominator != 1 ? ")" : "");
    }
    if (denominator != 1) {
        write_ascii(con, "/");
        write_integer(con, denominator);
    }
}

// Writes significand * 10^exponent from the digits alone, without rounding. A positive exponent
// gives one digit before the comma: 1234 and 3 become "1,234*10^6", the power being 3 + 4 - 1.
void write_decimal(console& con, notation style, const big_integer& significand, std::int32_t exponent) {
    const big_integer_digits digits = digits_of(abs(significand));
    const std::string_view all = digits.view();
    write_ascii(con, significand.sign() < 0 ? "-" : "");
    if (exponent > 0) {
        write_ascii(con, all.substr(0, 1));
        if (all.size() > 1) {
            write_ascii(con, decimal_comma);
            write_ascii(con, all.substr(1));
        }
        // The literal is split because a hex escape takes in all hex digits behind it: "\xB710"
        // would be read as one escape.
        write_ascii(con, style.unicode ? std::string_view("\xC2\xB7"
                                                          "10")
                                       : std::string_view("*10"));
        write_power(con, style, exponent + static_cast<std::int32_t>(all.size()) - 1);
        return;
    }
    if (exponent == 0) {
        write_ascii(con, all);
        return;
    }
    const auto whole = static_cast<std::int64_t>(all.size()) + exponent; // digits before the point
    // The comma falls inside the digits: 1234 and -2 give whole = 2 and "12,34".
    if (whole > 0) {
        write_ascii(con, all.substr(0, static_cast<std::size_t>(whole)));
        write_ascii(con, decimal_comma);
        write_ascii(con, all.substr(static_cast<std::size_t>(whole)));
        return;
    }
    write_ascii(con, "0");
    write_ascii(con, decimal_comma);
    // `whole` is 0 or less here, and its magnitude is the count of zeros after the comma: 5 and -3
    // give whole = -2 and "0,005".
    for (std::int64_t i = whole; i < 0; ++i) {
        write_ascii(con, "0");
    }
    write_ascii(con, all);
}

void write_approximately(console& con, notation style) {
    write_ascii(con, style.unicode ? almost_equal : std::string_view("~"));
}

void write_nth_root(console& con, notation style, const nth_root& root) {
    if (root.radicand == 1) {
        write_fraction(con, {root.outside, root.denominator});
        return;
    }
    if (root.outside != 1) {
        write_integer(con, root.outside);
        // In ASCII a root other than the square one opens with its radicand, so the "*" keeps the
        // numbers apart: 2 times the cube root of 5 is "2*5^(1/3)", not "25^(1/3)".
        write_ascii(con, style.unicode || root.index == 2 ? "" : "*");
    }
    write_root_start(con, style, root.index, false);
    write_int128(con, root.radicand);
    write_root_end(con, style, root.index, false);
    if (root.denominator != 1) {
        write_ascii(con, "/");
        write_integer(con, root.denominator);
    }
}

// Each character is taken as a digit, so `index` must not be negative.
void write_subscript(console& con, notation style, std::int64_t index) {
    std::array<char, 20> digits;
    const char* const end = std::to_chars(digits.begin(), digits.end(), index).ptr;
    for (const char* d = digits.data(); d != end; ++d) {
        if (style.unicode) {
            // U+2080 to U+2089: E2 82 80 to E2 82 89
            const std::array<char, 3> sub = {'\xE2', '\x82', static_cast<char>(0x80 + (*d - '0'))};
            write_ascii(con, std::string_view(sub.data(), sub.size()));
        } else {
            write_ascii(con, std::string_view(d, 1));
        }
    }
}

void write_delta(console& con, notation style) {
    write_ascii(con, style.unicode ? std::string_view("\xCE\x94") : std::string_view("Delta"));
}

void write_plus_minus(console& con, notation style) {
    write_ascii(con, style.unicode ? std::string_view("\xC2\xB1") : std::string_view("+-"));
}

// Pairs with write_root_end, which must get the same style, index and `compound`; the last asks
// for brackets around a radicand that is more than one number.
void write_root_start(console& con, notation style, std::int32_t index, bool compound) {
    if (!style.unicode) {
        // sqrt brings its own bracket, so `compound` adds none; for another index the root is
        // written as a power after the radicand, by write_root_end.
        write_ascii(con, index == 2 ? "sqrt(" : compound ? "(" : "");
        return;
    }
    if (index == 3) {
        write_ascii(con, "\xE2\x88\x9B"); // ∛
    } else if (index == 4) {
        write_ascii(con, "\xE2\x88\x9C"); // ∜
    } else {
        if (index != 2) {
            write_power(con, style, index);
        }
        write_ascii(con, square_root_sign);
    }
    write_ascii(con, compound ? "(" : "");
}

void write_root_end(console& con, notation style, std::int32_t index, bool compound) {
    if (style.unicode || index == 2) {
        write_ascii(con, style.unicode && !compound ? "" : ")");
        return;
    }
    // Closes as a power: "5^(1/3)", or "(1 + sqrt(2))^(1/3)" for a compound radicand.
    write_ascii(con, compound ? ")^(1/" : "^(1/");
    write_integer(con, index);
    write_ascii(con, ")");
}

} // namespace scomponi
