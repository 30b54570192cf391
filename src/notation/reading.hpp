#pragma once

// Helpers the operand reader and the relation reader share: exact arithmetic below
// 10^exact_digits in magnitude, the classes of characters and the lexing of numbers.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/exact.hpp"
#include "core/numbers.hpp"
#include "notation/notation.hpp"

namespace scomponi::reading {

static_assert(exact_digits == exact::digits);
using exact::absolute;
using exact::add;
using exact::gcd;
using exact::held;
using exact::multiply;
using exact::ten_to;

// ---- Classes of characters, by code point.

inline bool is_space(std::uint32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}
inline bool is_minus(std::uint32_t c) {
    return c == '-' || c == 0x2212 || (c >= 0x2012 && c <= 0x2014);
}
inline bool is_times(std::uint32_t c) {
    return c == '*' || c == 0xB7 || c == 0xD7 || c == 0x22C5 || c == 0x2219;
}
// '/', '÷', '∕', and the ':' of a division by a number, as the exercise book writes it.
inline bool is_divide(std::uint32_t c) {
    return c == '/' || c == 0xF7 || c == 0x2215 || c == ':';
}
// The three kinds of parentheses of the exercise book, ( ), [ ] and { }, each closed by its own.
inline bool is_open(std::uint32_t c) {
    return c == '(' || c == '[' || c == '{';
}
inline bool is_close(std::uint32_t c) {
    return c == ')' || c == ']' || c == '}';
}
inline bool is_digit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}
inline bool is_x(std::uint32_t c) {
    return c == 'x' || c == 'X';
}
inline bool is_letter(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The digit of a superscript character, -1 for any other.
inline int superscript_digit(std::uint32_t c) {
    switch (c) {
    case 0x2070:
        return 0;
    case 0xB9:
        return 1;
    case 0xB2:
        return 2;
    case 0xB3:
        return 3;
    default:
        return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
    }
}

// The digits of a decimal number at pos, leading zeros left out ("0" for zero); pos past them.
inline std::string_view digits(std::string_view text, std::size_t& pos) {
    while (pos + 1 < text.size() && text[pos] == '0' && is_digit(static_cast<unsigned char>(text[pos + 1]))) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < text.size() && is_digit(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return text.substr(start, pos - start);
}

// A decimal number at pos: digits, and decimals after '.' or ','. False when the separator
// (at `separator`) has no digit after it.
struct decimal {
    std::string_view whole = "0";
    std::string_view decimals;
    std::size_t separator = 0;
};
inline bool read_decimal(std::string_view text, std::size_t& pos, decimal& out) {
    if (text[pos] != '.') {
        out.whole = digits(text, pos);
    }
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        out.separator = pos;
        ++pos;
        const std::size_t first = pos;
        while (pos < text.size() && is_digit(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        }
        out.decimals = text.substr(first, pos - first);
        if (out.decimals.empty()) {
            return false;
        }
    }
    return true;
}

// How many significant digits the number has.
inline std::size_t significant_digits(const decimal& d) {
    return (d.whole == "0" ? 0 : d.whole.size()) + d.decimals.size();
}

// A decoded character: its code point and its size in bytes (0 at the end).
struct character {
    std::uint32_t code;
    std::size_t size;
};

// A character's code is not_a_character for a byte that starts no UTF-8 character: a stray
// continuation byte, an overlong form, a surrogate, a code past U+10FFFF, a character cut
// short. Each such byte is a character of its own, of size 1.
constexpr std::uint32_t not_a_character = 0xFFFFFFFF;

// The character at pos; {0, 0} at the end of the text.
inline character decode(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return {0, 0};
    }
    const auto first = static_cast<unsigned char>(text[pos]);
    if (first < 0x80) {
        return {first, 1};
    }
    const std::size_t size = first >= 0xF0 && first <= 0xF4  ? 4
                             : first >= 0xE0 && first < 0xF0 ? 3
                             : first >= 0xC2 && first < 0xE0 ? 2
                                                             : 0;
    if (size == 0 || pos + size > text.size()) {
        return {not_a_character, 1};
    }
    std::uint32_t code = first & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return {not_a_character, 1};
        }
        code = code << 6 | (next & 0x3F);
    }
    constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {not_a_character, 1};
    }
    return {code, size};
}

// The characters (as decode reads them) before the byte at `byte`: a position as the messages
// count it, from 0.
inline std::size_t characters_before(std::string_view text, std::size_t byte) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < byte && pos < text.size(); pos += decode(text, pos).size) {
        ++count;
    }
    return count;
}

// The parenthesis that closes `open`, and the one that `close` closes.
inline char closing_of(std::uint32_t open) {
    return open == '[' ? ']' : open == '{' ? '}' : ')';
}
inline char opening_of(std::uint32_t close) {
    return close == ']' ? '[' : close == '}' ? '{' : '(';
}

// The signs before a term of a sum, the first of them at c: after the first term a '+' or a
// '-' must come (false when none does: the sum ends there), then the term's own sign, "+-6" as
// the echo writes it, "-x" first. `sign` becomes the term's sign and `last_sign` the last sign
// written; pos and c move past them, `next` reading the character after.
template <class Next>
bool term_signs(std::size_t& pos, character& c, bool first, int& sign, char& last_sign, Next next) {
    if (!first) {
        if (c.code != '+' && !is_minus(c.code)) {
            return false;
        }
        sign = is_minus(c.code) ? -1 : 1;
        last_sign = is_minus(c.code) ? '-' : '+';
        pos += c.size;
        c = next();
    }
    if (c.code == '+' || is_minus(c.code)) {
        sign = is_minus(c.code) ? -sign : sign;
        last_sign = is_minus(c.code) ? '-' : '+';
        pos += c.size;
        c = next();
    }
    return true;
}

} // namespace scomponi::reading
