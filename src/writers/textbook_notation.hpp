// The notation of an Italian exercise book, for the solution of --explain: polynomials with
// their terms joined by " + " and " - ", a coefficient 1 and a term 0 left out, "x" for x^1
// and no x^0; products with the constant first and repeated factors as powers, "(x - 1)^2";
// fractions, simplified square roots and approximate values. Under a UTF-8 locale powers are
// superscripts (x³, (x - 1)²), roots "√" and the approximation "≈"; otherwise ASCII ("x^3",
// "sqrt(2)", "~"). Every piece goes out through the console; nothing here is Latin-1 text,
// so the pieces are written as bytes, never converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.hpp"
#include "core/big_integer.hpp"
#include "core/numbers.hpp"
#include "core/run_state.hpp"
#include "methods/stored_integer.hpp"
#include "roots/radicals.hpp"

namespace scomponi {

// Which characters the notation uses: the console's (its locale's) for the text; ASCII for
// the JSON's "testo", the same whatever the locale.
struct notation {
    bool unicode = false;
    char letter = 'x'; // the unknown's
    std::string_view unknown() const { return {&letter, 1}; }
};

inline notation notation_of(const console& con) {
    return {con.utf8_texts, con.unknown};
}

// "^7" or "⁷"; nothing for an exponent of 1.
void write_power(console& con, notation style, std::int64_t exponent);

// A polynomial other than 0: "2x^3 - x^2 + 2x - 1", "-x^2 + 1", "x", "7".
void write_polynomial(console& con, notation style, const polynomial& p);

// coefficient x^power alone: "2x^3", "-x", "x", "-3".
void write_monomial(console& con, notation style, std::int64_t coefficient, std::int32_t power);

// One factor of a product, base^exponent: in brackets, "(x - 1)^2", unless `alone` (the
// whole product is this one factor, with the exponent 1) or the base is one term, x^k,
// written "x^k" with the powers multiplied.
void write_factor(console& con, notation style, const polynomial& base, std::int32_t exponent, bool alone);

// A product: the constant first ("-" for -1, nothing for 1), then each factor; the constant
// alone when there is no factor.
struct factor_power {
    const polynomial* base = nullptr;
    std::int32_t exponent = 1;
};
void write_product(console& con, notation style, std::int64_t constant, std::span<const factor_power> factors);

// The decimal digits of a stored value of a step, with its sign: 768 bits at most, 232 digits;
// none (size 0) for a value past them.
struct big_integer_digits {
    std::array<char, 240> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};
big_integer_digits digits_of(const big_integer& value);

// Decimal digits of values past 64 bits ("?" for a value past a step's).
void write_big_integer(console& con, const big_integer& value);
void write_int128(console& con, int128 value);
// numerator / denominator (denominator positive) as written: "-3" for a denominator of 1,
// otherwise "-3/8"; nothing reduced.
void write_big_ratio(console& con, const big_integer& numerator, const big_integer& denominator);
// The same ratio of two stored integers (a remainder of Ruffini's search).
void write_stored_ratio(console& con, const stored_integer& numerator, const stored_integer& denominator);

// "3", "-1/2".
void write_fraction(console& con, fraction value);

// One of the two zeros (minus_b +- outside sqrt(radicand)) / denominator of an irreducible
// quadratic, reduced, with sign -1 for the lesser: "1 - sqrt(2)", "(1 + sqrt(5))/2", "-2sqrt(3)",
// "sqrt(5)/2"; under UTF-8 "1 - √2".
void write_surd(console& con, notation style, std::int64_t minus_b, std::int64_t outside, int128 radicand,
                std::int64_t denominator, std::int32_t sign);

// significand * 10^exponent, with its digits and no others: in decimal up to the units (125992
// and -5 as "1,25992", -123457 and -7 as "-0,0123457", 123457 and 0 as "123457"); past them
// with a power of 10, so that no 0 stands for a digit not known (214748 and 4 as
// "2,14748*10^9", under UTF-8 "2,14748·10⁹", with the Italian comma in every locale).
void write_decimal(console& con, notation style, const big_integer& significand, std::int32_t exponent);

// "≈" or "~".
void write_approximately(console& con, notation style);

// outside * ⁿ√radicand / denominator, without a sign: "∛2", "2∛3", "∛4/2", "3/2" for a
// radicand of 1; in ASCII "2^(1/3)", "2*3^(1/3)".
void write_nth_root(console& con, notation style, const nth_root& root);

// "₁₂" or "12": an index written after a letter.
void write_subscript(console& con, notation style, std::int64_t index);

// "Δ" or "Delta"; "±" or "+-".
void write_delta(console& con, notation style);
void write_plus_minus(console& con, notation style);

// The root of an index around its radicand, written between the two: "√", "∛", "∜", from 5
// on the index as a superscript, "⁵√", and the radicand in brackets when it is `compound`
// ("√(2 - √3)"); in ASCII "sqrt(...)" and for an index n from 3 on the radicand raised to
// "^(1/n)", so that "∛2" is "2^(1/3)" and "∛(1/2)" "(1/2)^(1/3)".
void write_root_start(console& con, notation style, std::int32_t index, bool compound);
void write_root_end(console& con, notation style, std::int32_t index, bool compound);

} // namespace scomponi
