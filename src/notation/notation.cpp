#include "notation/notation.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>

#include "core/allocation.hpp"
#include "core/exact.hpp"
#include "core/numbers.hpp"
#include "notation/reading.hpp"

namespace scomponi {

namespace {

using reading::absolute;
using reading::add;
using reading::digits;
using reading::gcd;
using reading::held;
using reading::is_close;
using reading::is_digit;
using reading::is_divide;
using reading::is_letter;
using reading::is_minus;
using reading::is_open;
using reading::is_space;
using reading::is_times;
using reading::is_x;
using reading::multiply;
using reading::superscript_digit;
using reading::ten_to;

// A polynomial with rational coefficients, as integer numerators over one positive
// denominator, reduced: no number but 1 divides the denominator and every numerator.
struct polynomial {
    int degree = -1;                     // -1 for the zero polynomial
    std::array<int128, 20> numerators{}; // numerators[k] is that of x^k
    int128 denominator = 1;

    bool constant() const { return degree <= 0; }
    int terms() const {
        int count = 0;
        for (int k = 0; k <= degree; ++k) {
            count += numerators[static_cast<std::size_t>(k)] != 0 ? 1 : 0;
        }
        return count;
    }
};

// Restores the invariant after direct writes to the numerators: finds the degree again from the
// top, then divides out the common factor. For (2x + 4)/6 the gcd goes 6, 2, 2, which leaves (x +
// 2)/3. The denominator must already be positive.
void reduce(polynomial& p) {
    p.degree = 19;
    while (p.degree >= 0 && p.numerators[static_cast<std::size_t>(p.degree)] == 0) {
        --p.degree;
    }
    int128 common = p.denominator;
    for (int k = 0; k <= p.degree && common != 1; ++k) {
        common = gcd(common, p.numerators[static_cast<std::size_t>(k)]);
    }
    // The zero polynomial gets the denominator 1, so that zero has a single form.
    if (p.degree < 0) {
        common = p.denominator;
    }
    if (common > 1) {
        for (int k = 0; k <= p.degree; ++k) {
            p.numerators[static_cast<std::size_t>(k)] /= common;
        }
        p.denominator /= common;
    }
}

// The denominator must be above 0: reduce divides by a positive gcd and never moves a sign.
polynomial constant_of(int128 numerator, int128 denominator) {
    polynomial p;
    p.numerators[0] = numerator;
    p.denominator = denominator;
    reduce(p);
    return p;
}

// a + sign * b.
bool add(const polynomial& a, const polynomial& b, int sign, polynomial& out) {
    // The common denominator is the least one: for 1/4 + 1/6, g is 2, the denominator 4/2 * 6 = 12
    // and the factors 3 and 2, which give 5/12.
    const int128 g = gcd(a.denominator, b.denominator);
    int128 denominator = 0;
    if (!multiply(a.denominator / g, b.denominator, denominator)) {
        return false;
    }
    const int128 for_a = denominator / a.denominator;
    const int128 for_b = denominator / b.denominator * sign;
    // The result is built apart, so out may be a or b, as sum() calls it, and stays as it was when
    // a step is refused.
    polynomial sum;
    sum.denominator = denominator;
    for (std::size_t k = 0; k < 20; ++k) {
        int128 x = 0;
        int128 y = 0;
        if (!multiply(a.numerators[k], for_a, x) || !multiply(b.numerators[k], for_b, y) ||
            !add(x, y, sum.numerators[k])) {
            return false;
        }
    }
    reduce(sum);
    out = sum;
    return true;
}

// The degree is checked by the caller: a.degree + b.degree is at most 19.
bool multiply(const polynomial& a, const polynomial& b, polynomial& out) {
    polynomial product;
    // Zero has degree -1 and no numerators to multiply; the answer is the default polynomial, zero
    // over 1.
    if (a.degree < 0 || b.degree < 0) {
        out = product;
        return true;
    }
    // Reduced across first, so that the product's numbers are no larger than they must be.
    const int128 ga = gcd(a.denominator, [&b] {
        int128 g = 0;
        for (int k = 0; k <= b.degree; ++k) {
            g = gcd(g, b.numerators[static_cast<std::size_t>(k)]);
        }
        return g;
    }());
    const int128 gb = gcd(b.denominator, [&a] {
        int128 g = 0;
        for (int k = 0; k <= a.degree; ++k) {
            g = gcd(g, a.numerators[static_cast<std::size_t>(k)]);
        }
        return g;
    }());
    if (!multiply(a.denominator / ga, b.denominator / gb, product.denominator)) {
        return false;
    }
    for (int i = 0; i <= a.degree; ++i) {
        for (int j = 0; j <= b.degree; ++j) {
            int128 term = 0;
            // Several pairs (i, j) meet on the same power, so each sum is checked as it grows. The
            // divisions by gb and ga are exact, both being common divisors of those numerators.
            auto& sum = product.numerators[static_cast<std::size_t>(i + j)];
            if (!multiply(a.numerators[static_cast<std::size_t>(i)] / gb,
                          b.numerators[static_cast<std::size_t>(j)] / ga, term) ||
                !add(sum, term, sum)) {
                return false;
            }
        }
    }
    reduce(product);
    out = product;
    return true;
}

// ---- The characters: UTF-8 decoded, each class of the notation recognised.

using reading::character;
using reading::closing_of;
using reading::decode;
using reading::not_a_character;
using reading::opening_of;

constexpr std::uint32_t superscript_minus = 0x207B;

// A whole exponent: its value when it has at most 18 digits, `huge` otherwise (then `digits`
// holds them, ASCII, without leading zeros).
struct exponent {
    std::uint64_t value = 0;
    bool huge = false;
    // A view into the text being read: it must not outlive that text.
    std::string_view digits;
};

bool same(const exponent& a, const exponent& b) {
    // Values are compared when they fit, not digits, because superscripts leave digits empty: x²⁵
    // and x^25 must meet in one table entry.
    return a.huge == b.huge && (a.huge ? a.digits == b.digits : a.value == b.value);
}
bool higher(const exponent& a, const exponent& b) {
    if (a.huge != b.huge) {
        return a.huge;
    }
    if (!a.huge) {
        return a.value > b.value;
    }
    // With no leading zeros, the longer number is the greater, and at equal length the order of
    // the characters is that of the numbers.
    return a.digits.size() != b.digits.size() ? a.digits.size() > b.digits.size() : a.digits > b.digits;
}

// A term c x^N with N above 19: the sum of each such power's coefficients, kept apart.
struct high_power {
    exponent power;
    polynomial sum; // a constant
};

// What a factor or a product is: a polynomial of degree at most 19, or a constant times x^N
// with N above 19 (`high`), which only a term of a side may be.
struct value {
    // When high is set, this is the constant that multiplies x^N.
    polynomial p;
    bool high = false;
    exponent power;
};

struct reader {
    std::string_view text;
    std::size_t pos = 0;
    operand_polynomial& result;
    // One entry for each distinct power met on either side, signed as if moved to the first side.
    // An entry whose sum has cancelled to zero stays in the table.
    std::array<high_power, highest_powers_kept> high{};
    std::size_t high_count = 0;
    // Parentheses open at this point, limited because each one adds a round of sum, product and
    // factor to the call stack.
    std::size_t depth = 0;
    // Set when a product or power of a sum of several terms was multiplied out; read_equation
    // reports it as a transformation.
    bool expanded = false;
    bool high_on_right = false; // a term c x^N, c not 0, N above 19, on the second side

    // The factors of the first side's first term, as written, for a product = 0: recorded
    // while `recording`; `record_failed` when the term is not a product of integer factors.
    bool recording = false;
    bool record_failed = false;
    bool inner_expanded = false; // a product developed inside a factor
    bool top_expanded = false;   // the term's own product or power developed
    int128 record_constant = 1;
    // The first side's terms, and the second term's first factor in the table and its
    // constant: a difference of two squares A^2 - B^2 as written is two terms of one factor each.
    std::size_t first_side_terms = 0;
    std::size_t second_term_start = 0;
    int128 second_constant = 1;

    // Fails with `error` at byte `at` (converted to a character position at the end).
    bool fail(operand_error error, std::size_t at) {
        // Only the first error is kept. The false returned lets a caller write return fail(...).
        if (result.error == operand_error::none) {
            result.error = error;
            result.position = at;
        }
        return false;
    }

    void skip_spaces() {
        for (character c = decode(text, pos); c.size > 0 && is_space(c.code); c = decode(text, pos)) {
            pos += c.size;
        }
    }
    // The next character, spaces skipped.
    character next() {
        skip_spaces();
        return decode(text, pos);
    }
    // The ASCII character that stands for `c` in a message.
    static char shown(std::uint32_t c) {
        return is_minus(c) ? '-' : is_times(c) ? '*' : is_divide(c) && c != ':' ? '/' : static_cast<char>(c);
    }

    // A term (or a factor) must follow `sign`, a sign or a bracket: says that it is missing,
    // or that the character found cannot start one.
    bool term_expected(char sign, operand_error missing) {
        const character c = next();
        if (c.size == 0 || is_close(c.code) || c.code == '=' || c.code == '+' || is_minus(c.code) || is_times(c.code) ||
            is_divide(c.code) || c.code == '^') {
            result.sign = sign;
            return fail(missing, pos);
        }
        return fail(operand_error::unexpected, pos);
    }

    bool starts_factor(std::uint32_t c) { return is_digit(c) || c == '.' || is_x(c) || is_open(c) || is_letter(c); }

    // The parenthesis at pos, which should close the one opened at `open` (its character
    // `opened`): true past it when it does; otherwise refused, as missing or as of another kind.
    bool closing(std::size_t open, std::uint32_t opened) {
        const character c = next();
        if (c.code == static_cast<unsigned char>(closing_of(opened))) {
            pos += c.size;
            return true;
        }
        result.other_position = open;
        result.sign = static_cast<char>(opened);
        if (is_close(c.code)) {
            result.detail = text.substr(pos, 1);
            return fail(operand_error::wrong_parenthesis, pos);
        }
        return fail(operand_error::missing_parenthesis, pos);
    }

    // A number: digits, and decimals after '.' or ','.
    bool number(polynomial& out) {
        const std::size_t start = pos;
        reading::decimal written;
        if (!reading::read_decimal(text, pos, written)) {
            result.sign = text[written.separator];
            return fail(operand_error::missing_digits, written.separator);
        }
        if (reading::significant_digits(written) > exact_digits) {
            return fail(operand_error::number_too_long, start);
        }
        const std::string_view whole = written.whole;
        const std::string_view decimals = written.decimals;
        int128 numerator = 0;
        for (const char c : whole) {
            numerator = numerator * 10 + (c - '0');
        }
        for (const char c : decimals) {
            numerator = numerator * 10 + (c - '0');
        }
        out = constant_of(numerator, ten_to(decimals.size()));
        return true;
    }

    // A whole exponent after '^' or "**", or superscript digits.
    bool exponent_after_caret(exponent& e, bool in_parentheses = false) {
        const character c = next();
        if (is_open(c.code) && !in_parentheses) {
            const std::size_t open = pos;
            ++pos;
            if (!exponent_after_caret(e, true)) {
                return false;
            }
            // x^(1/2), x^(2 + 1): an exponent that is not a whole number, not a parenthesis
            // missing.
            const character after = next();
            if (after.size > 0 && !is_close(after.code)) {
                return fail(operand_error::exponent_not_whole, pos);
            }
            return closing(open, c.code);
        }
        if (is_minus(c.code) || c.code == superscript_minus) {
            return fail(operand_error::negative_exponent, pos);
        }
        if (is_digit(c.code)) {
            const std::string_view d = digits(text, pos);
            if (pos + 1 < text.size() && (text[pos] == '.' || text[pos] == ',') &&
                is_digit(static_cast<unsigned char>(text[pos + 1]))) {
                return fail(operand_error::exponent_not_whole, pos);
            }
            e = whole_exponent(d);
            return true;
        }
        if (superscript_digit(c.code) >= 0) {
            return superscripts(e);
        }
        if (is_letter(c.code) || c.code == '.') {
            return fail(operand_error::exponent_not_whole, pos);
        }
        return fail(operand_error::missing_exponent, pos);
    }

    // Expects digits() output, without leading zeros. Up to 18 digits fit 64 bits; beyond that
    // value stays 0 and only the digits count.
    static exponent whole_exponent(std::string_view d) {
        exponent e;
        e.huge = d.size() > 18;
        e.digits = d;
        for (std::size_t i = 0; !e.huge && i < d.size(); ++i) {
            e.value = e.value * 10 + static_cast<std::uint64_t>(d[i] - '0');
        }
        return e;
    }

    // The caller has seen one superscript digit at pos. The digits must touch each other, since no
    // spaces are skipped between them.
    bool superscripts(exponent& e) {
        e = exponent{};
        std::size_t count = 0;
        bool leading = true;
        for (character c = decode(text, pos); superscript_digit(c.code) >= 0; c = decode(text, pos)) {
            const int digit = superscript_digit(c.code);
            leading = leading && digit == 0;
            // Leading zeros are free; the nineteenth digit that counts is refused, because there
            // is no ASCII run of digits to keep for a huge exponent.
            if (!leading && ++count > 18) {
                return fail(operand_error::superscript_too_long, pos);
            }
            e.value = e.value * 10 + static_cast<std::uint64_t>(digit);
            pos += c.size;
        }
        return true;
    }

    // A closing parenthesis that closes nothing: its kind for the message.
    operand_error extra_parenthesis(std::uint32_t close) {
        result.sign = opening_of(close);
        result.detail = text.substr(pos, 1);
        return operand_error::extra_parenthesis;
    }

    // A degree of -1 means that no number is given for it.
    bool term_too_high(std::int64_t degree, std::size_t at) {
        result.degree = degree;
        return fail(operand_error::term_degree, at);
    }

    // base^e, exactly, or refused as soon as the degree is certain to pass 19.
    bool raise(value& v, const exponent& e, bool bare_x, std::size_t at) {
        if (v.p.constant()) {
            const int128 n = v.p.numerators[0];
            if (n == 0 || ((n == 1 || n == -1) && v.p.denominator == 1)) {
                const bool even = e.huge ? (e.digits.back() - '0') % 2 == 0 : e.value % 2 == 0;
                const bool zero_power = !e.huge && e.value == 0;
                if (n == 0 && zero_power) {
                    return fail(operand_error::zero_to_the_zero, at);
                }
                v.p = constant_of(zero_power ? 1 : n == -1 && even ? 1 : n, 1);
                return true;
            }
            if (e.huge || e.value > 4 * exact_digits) {
                return fail(operand_error::exact_limit, at); // 2^(4 * 38) has more than 38 digits
            }
        } else if (bare_x && (e.huge || e.value > 19)) {
            v.high = true;
            v.power = e;
            v.p = constant_of(1, 1);
            return true;
        } else if (e.huge || e.value > 19 || e.value * static_cast<std::uint64_t>(v.p.degree) > 19) {
            return term_too_high(
                e.huge || e.value > 100000000000000000 ? -1 : static_cast<std::int64_t>(e.value) * v.p.degree, at);
        }
        expanded = expanded || (v.p.terms() > 1 && e.value > 1);
        if (v.p.degree == 1 && v.p.numerators[0] == 0 && v.p.numerators[1] == 1 && v.p.denominator == 1) {
            // x^e, as the products below would make it, without them.
            polynomial monomial;
            monomial.degree = static_cast<int>(e.value);
            monomial.numerators[static_cast<std::size_t>(e.value)] = 1;
            v.p = monomial;
            return true;
        }
        polynomial power = constant_of(1, 1);
        for (std::uint64_t i = 0; i < e.value; ++i) {
            if (!multiply(power, v.p, power)) {
                return fail(operand_error::exact_limit, at);
            }
        }
        v.p = power;
        return true;
    }

    // A factor with its power: a number, x, or a parenthesised sum, and '^', "**" or
    // superscripts after it.
    bool factor(value& v) {
        const character c = next();
        const std::size_t start = pos;
        bool bare_x = false;
        v = value{};
        const bool top_factor = recording && depth == 0;
        const bool expanded_before = expanded;
        if (top_factor) {
            expanded = false; // what the base develops inside
        }
        if (is_digit(c.code) || c.code == '.') {
            if (!number(v.p)) {
                return false;
            }
        } else if (is_x(c.code)) {
            ++pos;
            v.p.degree = 1;
            v.p.numerators[1] = 1;
            bare_x = true;
        } else if (is_open(c.code)) {
            if (++depth > deepest_parentheses) {
                return fail(operand_error::too_deep, pos);
            }
            ++pos;
            if (!sum(false, v.p, static_cast<char>(c.code)) || !closing(start, c.code)) {
                return false;
            }
            --depth;
        } else if (is_letter(c.code)) {
            result.detail = text.substr(pos, 1);
            return fail(operand_error::other_letter, pos);
        } else {
            return fail(operand_error::unexpected, pos);
        }
        if (top_factor) {
            inner_expanded = inner_expanded || expanded;
            expanded = expanded || expanded_before;
        }
        const polynomial base = v.p;
        const std::size_t after_base = pos;
        character after = next();
        exponent e;
        bool raised = false;
        if (after.code == '^' || (after.code == '*' && pos + 1 < text.size() && text[pos + 1] == '*')) {
            const std::string_view raise_sign = text.substr(pos, after.code == '^' ? 1 : 2);
            pos += raise_sign.size();
            if (!exponent_after_caret(e)) {
                if (result.error == operand_error::missing_exponent) {
                    result.detail = raise_sign;
                }
                return false;
            }
            raised = true;
        } else if (superscript_digit(after.code) >= 0) {
            if (!superscripts(e)) {
                return false;
            }
            raised = true;
        } else if (after.code == superscript_minus) {
            return fail(operand_error::negative_exponent, pos);
        } else {
            pos = after_base;
        }
        if (raised) {
            const character again = next();
            if (again.code == '^' || superscript_digit(again.code) >= 0 ||
                (again.code == '*' && pos + 1 < text.size() && text[pos + 1] == '*')) {
                return fail(operand_error::power_of_power, pos);
            }
            if (!raise(v, e, bare_x, start)) {
                return false;
            }
        }
        if (top_factor) {
            record_factor(base, raised ? e : exponent{1, false, {}}, v);
        }
        return true;
    }

    // A factor of the first side's term: a number into the constant, a polynomial with integer
    // coefficients into the table with its exponent.
    void record_factor(const polynomial& base, const exponent& e, const value& raised) {
        if (raised.high || e.huge || e.value > 19) {
            record_failed = true;
            return;
        }
        top_expanded = top_expanded || (base.terms() > 1 && e.value > 1);
        if (raised.p.constant()) {
            if (raised.p.denominator != 1 || !multiply(record_constant, raised.p.numerators[0], record_constant)) {
                record_failed = true;
            }
            return;
        }
        if (base.denominator != 1 || result.given_count == result.given.size()) {
            record_failed = true;
            return;
        }
        operand_factor& f = result.given[result.given_count++];
        f.degree = base.degree;
        f.exponent = static_cast<std::int32_t>(e.value);
        for (int k = 0; k <= base.degree; ++k) {
            const int128 c = base.numerators[static_cast<std::size_t>(k)];
            if (c < INT64_MIN || c > INT64_MAX) {
                record_failed = true;
                return;
            }
            f.coefficients[static_cast<std::size_t>(base.degree - k)] = static_cast<std::int64_t>(c);
        }
    }

    // A product: factors juxtaposed or joined by a multiplication sign, and divided by
    // numbers. Only a term of a side (`top`) may be a high power of x.
    bool product(bool top, value& out) {
        const std::size_t start = pos;
        if (!factor(out)) {
            return false;
        }
        char bare_x = is_x(static_cast<unsigned char>(text[start])) && pos == start + 1 ? text[start] : 0;
        for (;;) {
            const character c = next();
            const std::size_t at = pos;
            bool divide = false;
            if (is_times(c.code) && !(c.code == '*' && pos + 1 < text.size() && text[pos + 1] == '*')) {
                pos += c.size;
                const character f = next();
                if (!starts_factor(f.code)) {
                    return term_expected(shown(c.code), operand_error::missing_factor);
                }
            } else if (is_divide(c.code)) {
                pos += c.size;
                divide = true;
                record_failed = record_failed || recording;
                if (!starts_factor(next().code)) {
                    return term_expected(shown(c.code), operand_error::missing_factor);
                }
            } else if (is_digit(c.code) || c.code == '.') {
                if (bare_x != 0 && is_digit(c.code)) {
                    const std::size_t digits_start = pos;
                    while (pos < text.size() && is_digit(static_cast<unsigned char>(text[pos]))) {
                        ++pos;
                    }
                    result.detail = text.substr(digits_start, pos - digits_start);
                    result.sign = bare_x;
                    return fail(operand_error::missing_caret, digits_start);
                }
                return fail(operand_error::number_after, pos);
            } else if (!is_x(c.code) && !is_open(c.code) && !is_letter(c.code)) {
                break;
            }
            next();
            const std::size_t factor_start = pos;
            value f;
            if (!factor(f)) {
                return false;
            }
            bare_x = is_x(static_cast<unsigned char>(text[factor_start])) && pos == factor_start + 1
                         ? text[factor_start]
                         : 0;
            if (divide) {
                if (f.high || !f.p.constant()) {
                    return fail(operand_error::divide_by_polynomial, factor_start);
                }
                if (f.p.degree < 0) {
                    return fail(operand_error::divide_by_zero, factor_start);
                }
                // Times the reciprocal: denominator over numerator, the sign on top.
                const int128 n = f.p.numerators[0];
                f.p = constant_of(n < 0 ? -f.p.denominator : f.p.denominator, absolute(n));
            }
            if ((f.high && (out.high || !out.p.constant() || !top)) || (out.high && !f.p.constant())) {
                return term_too_high(-1, start);
            }
            if (out.p.degree + f.p.degree > 19) {
                return term_too_high(out.p.degree + f.p.degree, start);
            }
            const bool develops =
                !divide && ((out.p.terms() > 1 && f.p.degree >= 0) || (f.p.terms() > 1 && out.p.degree >= 0));
            expanded = expanded || develops;
            top_expanded = top_expanded || (recording && develops);
            if (f.high) {
                out.high = true;
                out.power = f.power;
            }
            if (!multiply(out.p, f.p, out.p)) {
                return fail(operand_error::exact_limit, at);
            }
        }
        if (out.high && !top) {
            return term_too_high(-1, start);
        }
        return true;
    }

    // A sum of signed terms. At the top (`top`), each term c x^N with N above 19 goes to
    // the table of high powers with `side` as its sign.
    bool sum(bool top, polynomial& out, char opened_by, int side = 1) {
        out = polynomial{};
        bool first = true;
        for (;;) {
            character c = next();
            int sign = 1;
            char last_sign = opened_by;
            if (!reading::term_signs(pos, c, first, sign, last_sign, [this] { return next(); })) {
                return true;
            }
            if (!starts_factor(c.code)) {
                if (last_sign != 0) {
                    return term_expected(last_sign, operand_error::missing_term);
                }
                return fail(c.size == 0        ? operand_error::empty
                            : c.code == '='    ? operand_error::nothing_before_equals
                            : is_close(c.code) ? extra_parenthesis(c.code)
                                               : operand_error::unexpected,
                            pos);
            }
            const std::size_t term_start = pos;
            value term;
            if (top) { // the first side's first term is recorded, and only it
                // The first two terms of the first side are recorded: a product, or A^2 - B^2.
                if (side > 0) {
                    ++first_side_terms;
                }
                recording = side > 0 && first_side_terms <= 2;
                record_failed = record_failed || (side > 0 && first_side_terms > 2);
                if (recording && first_side_terms == 2) {
                    second_term_start = result.given_count;
                    second_constant = record_constant; // the first term's, kept
                }
                record_constant = recording ? sign : record_constant;
            }
            first = false;
            const bool read = product(top, term);
            recording = recording && !top;
            if (!read) {
                return false;
            }
            if (term.high) {
                high_on_right = high_on_right || (side < 0 && term.p.degree >= 0);
                std::size_t i = 0;
                while (i < high_count && !same(high[i].power, term.power)) {
                    ++i;
                }
                if (i == high.size()) {
                    return fail(operand_error::too_many_high_powers, term_start);
                }
                if (i == high_count) {
                    high[high_count++] = {term.power, polynomial{}};
                }
                if (!add(high[i].sum, term.p, sign * side, high[i].sum)) {
                    return fail(operand_error::exact_limit, term_start);
                }
            } else if (!add(out, term.p, sign, out)) {
                return fail(operand_error::exact_limit, term_start);
            }
        }
    }
};

std::size_t terms_of(const operand_factor& f) {
    std::size_t count = 0;
    for (std::int32_t i = 0; i <= f.degree; ++i) {
        count += f.coefficients[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
    }
    return count;
}

// Whether a - sign b is a constant: A - B or A + B, which a difference of squares needs of
// degree 1 or more.
bool constant_apart(const operand_factor& a, const operand_factor& b, std::int64_t sign) {
    if (a.degree != b.degree) {
        return false;
    }
    for (std::int32_t i = 0; i < a.degree; ++i) {
        if (a.coefficients[static_cast<std::size_t>(i)] != sign * b.coefficients[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

using reading::characters_before;

void read_equation(reader& in, operand_polynomial& result) {
    polynomial left;
    if (!in.sum(true, left, 0, 1)) {
        return;
    }
    character c = in.next();
    polynomial right;
    bool has_right = false;
    if (c.code == '=') {
        const std::size_t equals = in.pos;
        ++in.pos;
        if (!in.sum(true, right, '=', -1)) {
            return;
        }
        has_right = right.degree >= 0 || in.high_on_right;
        c = in.next();
        if (c.code == '=') {
            result.other_position = equals;
            in.fail(operand_error::second_equals, in.pos);
            return;
        }
    }
    if (c.size > 0) {
        in.fail(is_close(c.code) ? in.extra_parenthesis(c.code) : operand_error::unexpected, in.pos);
        return;
    }
    polynomial p;
    if (!add(left, right, -1, p)) {
        in.fail(operand_error::exact_limit, in.pos);
        return;
    }
    if (has_right) {
        result.transformations[result.transformation_count++] = transformation::terms_to_first_side;
    }
    // A product = 0 as written: its factors are said, not developed. A^2 - B^2 as written: the
    // first term A^2 (constant 1), the second -B^2 (constant -1, now in record_constant), at
    // least one of A and B of two terms or more.
    const bool written = !in.record_failed && !has_right && p.denominator == 1 && in.high_count == 0;
    const bool squares_given =
        written && in.first_side_terms == 2 && result.given_count == 2 && in.second_term_start == 1 &&
        in.second_constant == 1 && in.record_constant == -1 && result.given[0].exponent == 2 &&
        result.given[1].exponent == 2 && (terms_of(result.given[0]) > 1 || terms_of(result.given[1]) > 1) &&
        !constant_apart(result.given[0], result.given[1], 1) && !constant_apart(result.given[0], result.given[1], -1);
    const bool product_given = written && in.first_side_terms == 1 && in.top_expanded &&
                               in.record_constant >= INT64_MIN && in.record_constant <= INT64_MAX;
    if (squares_given) {
        result.expanded_inside = in.inner_expanded;
        result.squares_given = true;
    } else if (product_given) {
        result.expanded_inside = in.inner_expanded;
        result.product_given = true;
        result.given_constant = static_cast<std::int64_t>(in.record_constant);
    } else {
        result.given_count = 0;
    }
    if (in.expanded) {
        result.transformations[result.transformation_count++] = transformation::products_expanded;
    }
    const high_power* highest = nullptr;
    for (std::size_t i = 0; i < in.high_count; ++i) {
        if (in.high[i].sum.degree >= 0 && (highest == nullptr || higher(in.high[i].power, highest->power))) {
            highest = &in.high[i];
        }
    }
    if (highest != nullptr) {
        result.error = operand_error::degree_too_high;
        result.detail = highest->power.huge ? highest->power.digits : std::string_view();
        result.degree = highest->power.huge ? -1 : static_cast<std::int64_t>(highest->power.value);
        return;
    }
    result.degree = p.degree < 0 ? 0 : p.degree;
    if (p.degree <= 0) {
        result.error = operand_error::degree_zero;
        return;
    }
    for (int power = p.degree; power >= 0; --power) {
        const int128 c_k = p.numerators[static_cast<std::size_t>(power)];
        if (c_k < INT32_MIN || c_k > INT32_MAX) {
            result.error = operand_error::coefficient_range;
            result.degree = power;
            return;
        }
        result.coefficients[static_cast<std::size_t>(p.degree - power)] = static_cast<std::int32_t>(c_k);
    }
    if (p.denominator > 1) {
        result.transformations[result.transformation_count++] = transformation::multiplied_by_lcm;
        char* end = result.multiplier_digits.data() + result.multiplier_digits.size();
        char* at = end;
        for (int128 d = p.denominator; d > 0; d /= 10) {
            *--at = static_cast<char>('0' + static_cast<int>(d % 10));
        }
        result.multiplier_size = static_cast<std::size_t>(end - at);
        for (std::size_t i = 0; i < result.multiplier_size; ++i) {
            result.multiplier_digits[i] = at[i];
        }
    }
}

} // namespace

// The reader works on `result` by reference, so the errors and message details it sets are already
// in place when read_equation returns.
operand_polynomial parse_operand(std::string_view text) {
    operand_polynomial result;
    reader in{text, 0, result};
    read_equation(in, result);
    // These errors concern the polynomial as a whole, not a place in the text, so their positions
    // are 0. For the others, byte offsets become character positions counted from 1.
    if (result.error != operand_error::none && result.error != operand_error::degree_zero &&
        result.error != operand_error::degree_too_high && result.error != operand_error::coefficient_range) {
        result.position = characters_before(text, result.position) + 1;
        result.other_position = characters_before(text, result.other_position) + 1;
    } else {
        result.position = 0;
        result.other_position = 0;
    }
    return result;
}

// Writes the degree and then the coefficients from the leading one, one per line: x^2 - 1 gives 2,
// 1, 0, -1. It expects an operand parsed without error, since after an error the degree can be -1
// or the power of a single coefficient.
typed_answers answers_for(const operand_polynomial& polynomial) {
    typed_answers answers;
    char* next = answers.bytes.data();
    char* const end = answers.bytes.data() + answers.bytes.size();
    next = std::to_chars(next, end, polynomial.degree).ptr;
    *next++ = '\n';
    for (std::int64_t i = 0; i <= polynomial.degree; ++i) {
        next = std::to_chars(next, end, polynomial.coefficients[static_cast<std::size_t>(i)]).ptr;
        *next++ = '\n';
    }
    answers.size = static_cast<std::size_t>(next - answers.bytes.data());
    return answers;
}

// ---- The polynomial in letters.

namespace {

// A polynomial in letters with rational coefficients: integer numerators over one positive
// denominator. The letters are numbered in the order the text first writes them.
struct rational_literal {
    literal_polynomial p;
    int128 denominator = 1;
};

// p = t alone.
void set_term(literal_polynomial& p, const literal_term& t) {
    p.count = 0;
    add_term(p, t);
}

void set_constant(literal_polynomial& p, int128 value) {
    literal_term t;
    t.coefficient = value;
    set_term(p, t);
}

// The values that a level of parentheses keeps while the one inside it is read: the term of
// its sum and the factor of its product.
struct literal_level {
    rational_literal term;
    rational_literal factor;
};

// The reader's other values, each used between two readings of the text, never across one;
// each made when it is first used.
struct literal_values {
    unset<rational_literal> first, second;
    unset<rational_literal> left, right; // combine
    unset<rational_literal> power;
};

class literal_reader {
public:
    literal_reader(std::string_view text, literal_operand& result, literal_values& values)
        : text_(text), result_(result), values_(values) {}

    void read() {
        rational_literal& first = fresh(values_.first);
        capturing_ = true;
        if (!sum(first, 0)) {
            return;
        }
        capturing_ = false;
        character c = next();
        rational_literal& value = first;
        if (c.code == '=') {
            const std::size_t equals = pos_;
            ++pos_;
            if (next().size == 0) {
                fail(operand_error::missing_term, pos_);
                result_.detail = "=";
                return;
            }
            rational_literal& second = fresh(values_.second);
            if (!sum(second, 0)) {
                return;
            }
            c = next();
            if (c.code == '=') {
                fail(operand_error::second_equals, pos_);
                return;
            }
            result_.equals_position = characters_before(text_, equals) + 1;
            result_.equation = second.p.count != 0;
            typed_whole_ = typed_whole_ && second.p.count == 0;
            if (!combine(value, second, -1, value)) {
                fail(operand_error::exact_limit, equals);
                return;
            }
        }
        if (c.size != 0 && c.code != '=') {
            fail(is_close(c.code) ? operand_error::extra_parenthesis : operand_error::unexpected, pos_);
            if (is_close(c.code)) {
                result_.detail = text_.substr(pos_, 1);
                result_.sign = opening_of(c.code);
            }
            return;
        }
        finish(value);
    }

private:
    bool fail(operand_error error, std::size_t at) {
        if (result_.error == operand_error::none) {
            result_.error = error;
            result_.position = characters_before(text_, at) + 1;
        }
        return false;
    }

    character next() {
        for (character c = decode(text_, pos_); c.size > 0 && is_space(c.code); c = decode(text_, pos_)) {
            pos_ += c.size;
        }
        return decode(text_, pos_);
    }

    bool combine(const rational_literal& a, const rational_literal& b, int sign, rational_literal& out) {
        if (a.denominator == 1 && b.denominator == 1 && b.p.count == 1) {
            // The usual step of a sum typed expanded: one integer term more; nothing to reduce,
            // the gcd of the coefficients with the denominator 1 being 1.
            if (!add_one_term(a.p, b.p.terms[0], sign, out.p)) {
                return false;
            }
            out.denominator = 1;
            return true;
        }
        const int128 g = gcd(a.denominator, b.denominator);
        int128 denominator = 0;
        if (!multiply(a.denominator / g, b.denominator, denominator)) {
            return false;
        }
        // Each side over the common denominator; as it is when that is its own. One term added
        // to a sum goes to its place in the sum's order.
        const literal_polynomial* left = &a.p;
        const literal_polynomial* right = &b.p;
        if (denominator != a.denominator) {
            literal_polynomial& over = fresh(values_.left).p;
            if (!literal_times_term(a.p, scaled(denominator / a.denominator), over)) {
                return false;
            }
            left = &over;
        }
        if (denominator != b.denominator) {
            literal_polynomial& over = fresh(values_.right).p;
            if (!literal_times_term(b.p, scaled(denominator / b.denominator), over)) {
                return false;
            }
            right = &over;
        }
        if (left == &a.p && right == &b.p && b.p.count == 1) {
            if (!add_one_term(a.p, b.p.terms[0], sign, out.p)) {
                return false;
            }
        } else if (!literal_add(*left, *right, sign, out.p)) {
            return false;
        }
        out.denominator = denominator;
        reduce_literal(out);
        return true;
    }

    // literal_add(p, t, sign, out) for p collected in the textbook's order and one term t: its
    // like term found by a binary search, or t put in its place; false where literal_add fails
    // (a coefficient past 10^38, a new term past most_literal_terms).
    static bool add_one_term(const literal_polynomial& p, literal_term t, int sign, literal_polynomial& out) {
        if (&out != &p) {
            out = p;
        }
        t.coefficient = sign < 0 ? -t.coefficient : t.coefficient;
        return add_term_in_order(out, t);
    }

    static literal_term scaled(int128 c) {
        literal_term t;
        t.coefficient = c;
        return t;
    }

    static void reduce_literal(rational_literal& v) {
        int128 common = v.denominator;
        for (std::size_t i = 0; i < v.p.count && common != 1; ++i) {
            common = gcd(common, v.p.terms[i].coefficient);
        }
        if (v.p.count == 0) {
            v.denominator = 1;
            return;
        }
        if (common > 1) {
            for (std::size_t i = 0; i < v.p.count; ++i) {
                v.p.terms[i].coefficient /= common;
            }
            v.denominator /= common;
        }
    }

    bool limits(const rational_literal& v, std::size_t at) {
        for (std::size_t i = 0; i < v.p.count; ++i) {
            for (std::size_t k = 0; k < letter_count_; ++k) {
                if (v.p.terms[i].exponents[k] > most_literal_degree) {
                    result_.detail = letter_in_text(letters_[k]);
                    result_.degree = v.p.terms[i].exponents[k];
                    return fail(operand_error::letter_degree, at);
                }
            }
        }
        return true;
    }

    // The failure of an operation on two values: too many terms, or a number past the limit.
    bool failed_operation(const rational_literal& a, const rational_literal& b, std::size_t at) {
        if (a.p.count * b.p.count > most_literal_terms || a.p.count + b.p.count > most_literal_terms) {
            return fail(operand_error::too_many_terms, at);
        }
        return fail(operand_error::exact_limit, at);
    }

    // The values of the level of parentheses being read, made when it is first reached; null
    // when there is no memory for them (said in the result).
    literal_level* level() {
        allocated<literal_level>& at = levels_[depth_];
        if (at == nullptr) {
            at = allocate<literal_level>();
            result_.out_of_memory = result_.out_of_memory || at == nullptr;
        }
        return at.get();
    }

    bool sum(rational_literal& out, char opened_by) {
        out.p.count = 0;
        out.denominator = 1;
        literal_level* const here = level();
        if (here == nullptr) {
            return false;
        }
        bool first = true;
        for (;;) {
            character c = next();
            int sign = 1;
            char last_sign = opened_by;
            if (!reading::term_signs(pos_, c, first, sign, last_sign, [this] { return next(); })) {
                return true;
            }
            if (!starts(c.code)) {
                if (last_sign != 0) {
                    result_.detail = {};
                    return fail(c.size == 0 || is_close(c.code) || c.code == '=' ? operand_error::missing_term
                                                                                 : operand_error::unexpected,
                                pos_);
                }
                return fail(c.size == 0     ? operand_error::empty
                            : c.code == '=' ? operand_error::nothing_before_equals
                                            : operand_error::unexpected,
                            pos_);
            }
            const std::size_t at = pos_;
            rational_literal& term = here->term;
            if (opened_by == 0 && !first) {
                typed_whole_ = false; // a second term: no longer one product
            }
            if (!(!capturing_ && plain_term(term)) && !product(term)) {
                return false;
            }
            if (opened_by == 0) {
                capturing_ = false;
            }
            if (!combine(out, term, sign, out)) {
                return failed_operation(out, term, at);
            }
            first = false;
        }
    }

    // A term as the exercise book prints an expanded polynomial, read at once: the digits of
    // its coefficient (at most 18), then letters, each with "^" and the digits of its power,
    // nothing between them, no letter past the highest degree; after it, spaces aside, a sign,
    // "=", a closing parenthesis or the end. The value product gives it; any other term (and
    // every error) is left to product, nothing read.
    bool plain_term(rational_literal& out) {
        const std::size_t n = text_.size();
        const auto digit_at = [this, n](std::size_t i) {
            return i < n && is_digit(static_cast<unsigned char>(text_[i]));
        };
        std::size_t at = pos_;
        literal_term t;
        std::int64_t coefficient = 0;
        for (std::size_t digits = 0; digit_at(at); ++at) {
            if (++digits > 18) {
                return false;
            }
            coefficient = coefficient * 10 + (text_[at] - '0');
        }
        if (at < n && (text_[at] == '.' || text_[at] == ',')) {
            return false;
        }
        if (at > pos_ && coefficient == 0) {
            return false;
        }
        t.coefficient = at > pos_ ? coefficient : 1;
        std::array<char, most_literal_letters> letters = letters_;
        std::size_t letter_count = letter_count_;
        while (at < n && is_letter(static_cast<unsigned char>(text_[at]))) {
            const char name = text_[at] == 'X' ? 'x' : text_[at];
            std::size_t k = 0;
            while (k < letter_count && letters[k] != name) {
                ++k;
            }
            if (k == letter_count) {
                if (letter_count == most_literal_letters) {
                    return false;
                }
                letters[letter_count++] = name;
            }
            ++at;
            std::int32_t e = 1;
            if (at < n && text_[at] == '^') {
                ++at;
                if (!digit_at(at)) {
                    return false;
                }
                for (e = 0; digit_at(at); ++at) {
                    e = e * 10 + (text_[at] - '0');
                    if (e > most_literal_degree) {
                        return false;
                    }
                }
            }
            e += t.exponents[k];
            if (e > most_literal_degree) {
                return false;
            }
            t.exponents[k] = static_cast<std::uint8_t>(e);
        }
        if (at == pos_) {
            return false;
        }
        std::size_t after = at;
        character c = decode(text_, after);
        for (; c.size > 0 && is_space(c.code); c = decode(text_, after)) {
            after += c.size;
        }
        if (c.size != 0 && c.code != '+' && !is_minus(c.code) && c.code != '=' && !is_close(c.code)) {
            return false;
        }
        letters_ = letters;
        letter_count_ = letter_count;
        pos_ = at;
        out.p.count = 1;
        out.p.terms[0] = t;
        out.denominator = 1;
        return true;
    }

    // The letter as the text first writes it, for a message.
    std::string_view letter_in_text(char name) const {
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == name || (name == 'x' && text_[i] == 'X')) {
                return text_.substr(i, 1);
            }
        }
        return {};
    }

    static bool starts(std::uint32_t c) { return is_digit(c) || c == '.' || is_open(c) || is_letter(c); }

    bool product(rational_literal& out) {
        const std::size_t start = pos_;
        if (!factor(out)) {
            return false;
        }
        for (;;) {
            const character c = next();
            bool divide = false;
            if (is_times(c.code) && !(c.code == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*')) {
                pos_ += c.size;
                if (!starts(next().code)) {
                    return fail(operand_error::missing_factor, pos_);
                }
            } else if (is_divide(c.code)) {
                pos_ += c.size;
                divide = true;
                if (!starts(next().code)) {
                    return fail(operand_error::missing_factor, pos_);
                }
            } else if (is_digit(c.code) || c.code == '.') {
                return fail(operand_error::number_after, pos_);
            } else if (!is_open(c.code) && !is_letter(c.code)) {
                return true;
            }
            next();
            const std::size_t at = pos_;
            rational_literal& f = levels_[depth_]->factor; // made by sum at this level
            if (!factor(f)) {
                return false;
            }
            if (divide) {
                if (f.p.count > 1 || (f.p.count == 1 && f.p.terms[0].degree() > 0)) {
                    return fail(operand_error::divide_by_polynomial, at);
                }
                if (f.p.count == 0) {
                    return fail(operand_error::divide_by_zero, at);
                }
                const int128 n = f.p.terms[0].coefficient;
                set_constant(f.p, n < 0 ? -f.denominator : f.denominator);
                f.denominator = absolute(n);
            }
            if (f.p.count > 1 && out.p.count > 0) {
                result_.expanded = result_.expanded || out.p.count > 1;
            }
            if (out.p.count == 1 && f.p.count == 1 && out.denominator == 1 && f.denominator == 1) {
                // A monomial times a monomial, the usual step of a term typed expanded: nothing
                // expands, nothing to reduce (the denominator 1).
                if (!term_product(out.p.terms[0], f.p.terms[0], out.p.terms[0])) {
                    return failed_operation(out, f, start);
                }
                if (!limits(out, start)) {
                    return false;
                }
                continue;
            }
            // The product in place of out, which a failure leaves as it was.
            const bool expands = out.p.count > 1 || f.p.count > 1;
            int128 denominator = 0;
            if (!multiply(out.denominator, f.denominator, denominator) || !literal_multiply(out.p, f.p, out.p)) {
                return failed_operation(out, f, start);
            }
            out.denominator = denominator;
            result_.expanded = result_.expanded || expands;
            reduce_literal(out);
            if (!limits(out, start)) {
                return false;
            }
        }
    }

    bool exponent_value(std::uint64_t& e) {
        const character c = next();
        if (is_open(c.code)) {
            const std::size_t open = pos_;
            ++pos_;
            if (!exponent_value(e)) {
                return false;
            }
            const character close = next();
            if (close.code != static_cast<std::uint32_t>(closing_of(static_cast<unsigned char>(text_[open])))) {
                return fail(operand_error::exponent_not_whole, pos_);
            }
            ++pos_;
            return true;
        }
        if (is_minus(c.code)) {
            return fail(operand_error::negative_exponent, pos_);
        }
        if (!is_digit(c.code)) {
            return fail(is_letter(c.code) ? operand_error::exponent_not_whole : operand_error::missing_exponent, pos_);
        }
        e = 0;
        while (pos_ < text_.size() && is_digit(static_cast<unsigned char>(text_[pos_]))) {
            e = std::min<std::uint64_t>(e * 10 + static_cast<std::uint64_t>(text_[pos_] - '0'), 1000000);
            ++pos_;
        }
        return true;
    }

    bool factor(rational_literal& v) {
        const character c = next();
        const std::size_t start = pos_;
        const bool typed = capturing_ && depth_ == 0; // a factor of the operand's product
        v.p.count = 0;
        v.denominator = 1;
        if (is_digit(c.code) || c.code == '.') {
            std::size_t end = pos_;
            while (end < text_.size() && is_digit(static_cast<unsigned char>(text_[end]))) {
                ++end;
            }
            std::size_t decimals_end = end;
            if (end + 1 < text_.size() && (text_[end] == '.' || text_[end] == ',') &&
                is_digit(static_cast<unsigned char>(text_[end + 1]))) {
                decimals_end = end + 1;
                while (decimals_end < text_.size() && is_digit(static_cast<unsigned char>(text_[decimals_end]))) {
                    ++decimals_end;
                }
            } else if (end == pos_) {
                return fail(operand_error::missing_digits, pos_);
            }
            int128 numerator = 0;
            int128 denominator = 1;
            std::size_t significant = 0;
            for (std::size_t i = pos_; i < decimals_end; ++i) {
                if (text_[i] == '.' || text_[i] == ',') {
                    continue;
                }
                if (i > end && !multiply(denominator, 10, denominator)) {
                    return fail(operand_error::number_too_long, start);
                }
                significant += numerator != 0 || text_[i] != '0' ? 1 : 0;
                if (significant > exact_digits || !multiply(numerator, 10, numerator) ||
                    !add(numerator, text_[i] - '0', numerator)) {
                    return fail(operand_error::number_too_long, start);
                }
            }
            pos_ = decimals_end;
            set_constant(v.p, numerator);
            v.denominator = denominator;
            reduce_literal(v);
        } else if (is_letter(c.code)) {
            const char name = c.code == 'X' ? 'x' : static_cast<char>(c.code);
            std::size_t k = 0;
            while (k < letter_count_ && letters_[k] != name) {
                ++k;
            }
            if (k == letter_count_) {
                if (letter_count_ == most_literal_letters) {
                    result_.detail = text_.substr(pos_, 1);
                    return fail(operand_error::too_many_letters, pos_);
                }
                letters_[letter_count_++] = name;
            }
            ++pos_;
            literal_term t;
            t.coefficient = 1;
            t.exponents[k] = 1;
            set_term(v.p, t);
        } else if (is_open(c.code)) {
            if (++depth_ > deepest_parentheses) {
                return fail(operand_error::too_deep, pos_);
            }
            ++pos_;
            if (!sum(v, static_cast<char>(c.code))) {
                return false;
            }
            const character close = next();
            if (close.code != static_cast<std::uint32_t>(closing_of(c.code))) {
                result_.sign = static_cast<char>(c.code);
                result_.other_position = characters_before(text_, start) + 1;
                if (is_close(close.code)) {
                    result_.detail = text_.substr(pos_, 1);
                }
                return fail(
                    is_close(close.code) ? operand_error::wrong_parenthesis : operand_error::missing_parenthesis, pos_);
            }
            ++pos_;
            --depth_;
        } else {
            return fail(operand_error::unexpected, pos_);
        }
        const character after = next();
        std::uint64_t e = 1;
        bool raised = false;
        if (after.code == '^' || (after.code == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*')) {
            pos_ += after.code == '^' ? 1 : 2;
            if (!exponent_value(e)) {
                return false;
            }
            raised = true;
        } else if (superscript_digit(after.code) >= 0) {
            e = 0;
            for (character s = decode(text_, pos_); superscript_digit(s.code) >= 0; s = decode(text_, pos_)) {
                e = std::min<std::uint64_t>(e * 10 + static_cast<std::uint64_t>(superscript_digit(s.code)), 1000000);
                pos_ += s.size;
            }
            raised = true;
        }
        if (raised) {
            const character again = next();
            if (again.code == '^' || superscript_digit(again.code) >= 0) {
                return fail(operand_error::power_of_power, pos_);
            }
            if (v.p.count == 0 && e == 0) {
                return fail(operand_error::zero_to_the_zero, start);
            }
            if (literal_total_degree(v.p) > 0 && e > static_cast<std::uint64_t>(most_literal_degree)) {
                for (std::size_t k = 0; k < letter_count_; ++k) {
                    if (literal_degree_in(v.p, k) > 0) {
                        result_.detail = letter_in_text(letters_[k]);
                        break;
                    }
                }
                result_.degree = static_cast<std::int64_t>(e) * literal_total_degree(v.p);
                return fail(operand_error::letter_degree, start);
            }
            if (e > 4 * exact_digits) {
                return fail(operand_error::exact_limit, start);
            }
            result_.expanded = result_.expanded || (v.p.count > 1 && e > 1);
            if (typed) {
                keep_typed(v.p, e);
            }
            if (e > 0 && v.p.count == 1 && v.denominator == 1 && literal_abs(v.p.terms[0].coefficient) == 1 &&
                power_within_limits(v.p.terms[0], e)) {
                // A letter's power, the usual one: each exponent times e, the coefficient 1 or
                // -1 to the e, as multiplying e times makes them, with no exponent past the limit
                // on the way.
                literal_term& t = v.p.terms[0];
                for (std::uint8_t& x : t.exponents) {
                    x = static_cast<std::uint8_t>(x * e);
                }
                t.coefficient = t.coefficient < 0 && e % 2 == 1 ? -1 : 1;
                return true;
            }
            rational_literal& power = fresh(values_.power);
            set_constant(power.p, 1);
            for (std::uint64_t i = 0; i < e; ++i) {
                // The next power in place, which a failure leaves as it was.
                int128 denominator = 0;
                if (!multiply(power.denominator, v.denominator, denominator) ||
                    !literal_multiply(power.p, v.p, power.p)) {
                    return failed_operation(power, v, start);
                }
                power.denominator = denominator;
                if (!limits(power, start)) {
                    return false;
                }
            }
            v = power;
        } else if (typed) {
            keep_typed(v.p, 1);
        }
        return true;
    }

    // Whether each exponent of t times e stays within most_literal_degree.
    static bool power_within_limits(const literal_term& t, std::uint64_t e) {
        for (const std::uint8_t x : t.exponents) {
            if (x * e > static_cast<std::uint64_t>(most_literal_degree)) {
                return false;
            }
        }
        return true;
    }

    void keep_typed(const literal_polynomial& base, std::uint64_t exponent) {
        typed_whole_ = typed_whole_ && exponent <= static_cast<std::uint64_t>(most_literal_degree) &&
                       add_typed_factor(typed_, base, static_cast<std::int32_t>(exponent));
    }

    // The typed factors in the letters left, when the operand is their product.
    void finish_typed(const std::array<std::size_t, most_literal_letters>& used, std::size_t count) {
        result_.typed.count = 0;
        result_.typed.used = 0;
        if (!typed_whole_) {
            return;
        }
        for (std::size_t f = 0; f < typed_.count; ++f) {
            literal_polynomial base;
            for (std::size_t i = 0; i < typed_.factors[f].count; ++i) {
                const literal_term& from = typed_.terms[typed_.factors[f].start + i];
                literal_term t;
                t.coefficient = from.coefficient;
                std::int32_t kept = 0;
                for (std::size_t j = 0; j < count; ++j) {
                    t.exponents[j] = from.exponents[used[j]];
                    kept += t.exponents[j];
                }
                if (kept != from.degree()) {
                    result_.typed.count = 0; // a letter that is not left
                    result_.typed.used = 0;
                    return;
                }
                base.terms[base.count++] = t;
            }
            if (!add_typed_factor(result_.typed, base, typed_.factors[f].exponent)) {
                return;
            }
        }
    }

    // The letters left, in alphabetical order (a lower-case letter before its upper case).
    void finish(rational_literal& value) {
        std::array<std::size_t, most_literal_letters> used{};
        std::size_t count = 0;
        for (std::size_t k = 0; k < letter_count_; ++k) {
            if (literal_degree_in(value.p, k) > 0) {
                used[count++] = k;
            }
        }
        auto key = [this](std::size_t k) {
            const char c = letters_[k];
            const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            return lower * 2 + (c >= 'A' && c <= 'Z' ? 1 : 0);
        };
        for (std::size_t i = 1; i < count; ++i) { // six at most: by insertion
            for (std::size_t j = i; j > 0 && key(used[j]) < key(used[j - 1]); --j) {
                std::swap(used[j], used[j - 1]);
            }
        }
        // The letters renumbered, those left out of every term: the monomials stay distinct.
        literal_polynomial& remapped = result_.polynomial; // value is not the result's
        remapped.count = 0;
        for (std::size_t i = 0; i < value.p.count; ++i) {
            literal_term t;
            t.coefficient = value.p.terms[i].coefficient;
            for (std::size_t j = 0; j < count; ++j) {
                t.exponents[j] = value.p.terms[i].exponents[used[j]];
            }
            remapped.terms[remapped.count++] = t;
        }
        sort_terms(remapped);
        result_.letters.count = count;
        for (std::size_t j = 0; j < count; ++j) {
            result_.letters.names[j] = letters_[used[j]];
        }
        finish_typed(used, count);
        result_.denominator = value.denominator;
        result_.only_letter = letter_count_ == 1 ? letters_[0] : 0;
        if (remapped.count == 0 || count == 0) {
            result_.error = operand_error::degree_zero;
            result_.position = 0;
        }
    }

    std::string_view text_;
    literal_operand& result_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    std::size_t letter_count_ = 0;
    std::array<char, most_literal_letters> letters_{};
    // The factors of the operand's first term while it is read, and whether the operand is
    // that one product.
    bool capturing_ = false;
    bool typed_whole_ = true;
    literal_typed_factors typed_;
    literal_values& values_;
    std::array<allocated<literal_level>, deepest_parentheses + 1> levels_;
};

} // namespace

void parse_literal_operand(std::string_view text, literal_operand& result) {
    // As a fresh one, without one on the stack to copy; default-initialised, so that the
    // tables of terms are not cleared first (only their first `count` are ever read).
    ::new (static_cast<void*>(&result)) literal_operand;
    const allocated<literal_values> values = allocate<literal_values>(); // about 50 KB, made as used
    if (values == nullptr) {
        result.out_of_memory = true;
        return;
    }
    literal_reader reader(text, result, *values);
    reader.read();
    if (result.error == operand_error::none && result.equation && result.letters.count >= 2) {
        result.error = operand_error::letters_equation;
        result.position = result.equals_position;
    }
}

} // namespace scomponi
