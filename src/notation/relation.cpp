/*
 * Reads an equation or an inequality in x, with x allowed in denominators, and brings it to N/D
 * compared with 0, N and D being integer polynomials. The reading is a recursive descent: sum()
 * calls product(), product() calls factor(), and factor() calls sum() again inside parentheses,
 * all moving one shared byte offset and recording the first error in one shared result. A value
 * travels as a numerator over a denominator, and only numbers are cancelled between the two.
 * read_relation() then subtracts the second side from the first, settles the sign of D and stores
 * both polynomials, which is where degree 19 and 32 bits become the limits. Last, parse_relation()
 * turns byte offsets into character positions.
 */
#include "notation/relation.hpp"

#include <utility>

#include "core/numbers.hpp"
#include "notation/reading.hpp"

namespace scomponi {

namespace {

using reading::absolute;
using reading::add;
using reading::digits;
using reading::gcd;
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

// An integer polynomial on the way, of degree up to 39: c[k] is the coefficient of x^k.
constexpr int most_degree = 39;
struct integer_polynomial {
    // -1 for the zero polynomial. Entries of c above the degree must stay 0: add() and trim() go
    // through the whole array, so a leftover there would come back as a term.
    int degree = -1;
    std::array<int128, most_degree + 1> c{};
};

// Looks for the degree from the top of the array down, since leading terms may have cancelled:
// 0x^2 + x ends with degree 1, and all zeros end with -1.
void trim(integer_polynomial& p) {
    p.degree = most_degree;
    while (p.degree >= 0 && p.c[static_cast<std::size_t>(p.degree)] == 0) {
        --p.degree;
    }
}

integer_polynomial constant(int128 value) {
    integer_polynomial p;
    p.c[0] = value;
    trim(p);
    return p;
}

// Starts from 0 because gcd(0, n) is n: 6x^2 - 4 gives 2. The zero polynomial gives 0, and so
// reduce_numbers() turns 0/6 into 0/1.
int128 content(const integer_polynomial& p) {
    int128 g = 0;
    for (int k = 0; k <= p.degree; ++k) {
        g = gcd(g, p.c[static_cast<std::size_t>(k)]);
    }
    return g;
}

// d must divide every coefficient, or the integer division would drop remainders without a sign of
// it. On the zero polynomial the loop does not run, so its content, 0, is not divided by.
void divide_by_number(integer_polynomial& p, int128 d) {
    for (int k = 0; k <= p.degree; ++k) {
        p.c[static_cast<std::size_t>(k)] /= d;
    }
}

// too_large is a coefficient, or a sum on the way to one, past the exact arithmetic; too_high is a
// product of degree above most_degree. They are kept apart because the reader reports them as
// different errors.
enum class outcome : unsigned char { done, too_large, too_high };

// The product is built in `r` and copied at the end, so `out` may be a or b, as in the repeated
// products of raise(). On failure `out` keeps its old value.
outcome multiply(const integer_polynomial& a, const integer_polynomial& b, integer_polynomial& out) {
    integer_polynomial r;
    if (a.degree < 0 || b.degree < 0) {
        out = r;
        return outcome::done;
    }
    // Checked before the loops, where i + j would otherwise index past the end of the array.
    if (a.degree + b.degree > most_degree) {
        return outcome::too_high;
    }
    for (int i = 0; i <= a.degree; ++i) {
        for (int j = 0; j <= b.degree; ++j) {
            int128 t = 0;
            auto& s = r.c[static_cast<std::size_t>(i + j)];
            if (!multiply(a.c[static_cast<std::size_t>(i)], b.c[static_cast<std::size_t>(j)], t) || !add(s, t, s)) {
                return outcome::too_large;
            }
        }
    }
    trim(r);
    out = r;
    return outcome::done;
}

// a + sign * b, with sign 1 or -1. It goes over all the entries whatever the degrees, the shorter
// polynomial counting as 0 there, and trims because leading terms may cancel.
bool add(const integer_polynomial& a, const integer_polynomial& b, int128 sign, integer_polynomial& out) {
    integer_polynomial r;
    for (std::size_t k = 0; k <= most_degree; ++k) {
        int128 t = 0;
        if (!multiply(b.c[k], sign, t) || !add(a.c[k], t, r.c[k])) {
            return false;
        }
    }
    trim(r);
    out = r;
    return true;
}

// a / b when b divides a over the integers; false otherwise or past the limits.
bool divide_exactly(const integer_polynomial& a, const integer_polynomial& b, integer_polynomial& q) {
    // Long division from the highest power: x^2 - 1 by x - 1 takes x and leaves x - 1, then takes
    // 1 and leaves 0, so q is x + 1. b must not be the zero polynomial, whose degree -1 would be
    // used as an index.
    integer_polynomial rest = a;
    q = integer_polynomial{};
    const int128 lead = b.c[static_cast<std::size_t>(b.degree)];
    for (int i = rest.degree; i >= b.degree; --i) {
        const int128 top = rest.c[static_cast<std::size_t>(i)];
        // One quotient coefficient that is not whole settles the answer, as for 3x by 2x. A top
        // that has already cancelled to 0 passes and gives a factor of 0.
        if (top % lead != 0) {
            return false;
        }
        const int128 factor = top / lead;
        q.c[static_cast<std::size_t>(i - b.degree)] = factor;
        for (int j = 0; j <= b.degree; ++j) {
            int128 t = 0;
            auto& s = rest.c[static_cast<std::size_t>(i - b.degree + j)];
            if (!multiply(factor, b.c[static_cast<std::size_t>(j)], t) || !add(s, -t, s)) {
                return false;
            }
        }
    }
    trim(rest);
    trim(q);
    // Whatever is left must be 0: x^2 + 1 by x - 1 gives x + 1 but leaves 2, so it is not an exact
    // division.
    return rest.degree < 0;
}

// The primitive gcd of a and b (not both 0), with a positive leading coefficient, by
// remainders made primitive at every step.
bool primitive_gcd(integer_polynomial a, integer_polynomial b, integer_polynomial& g) {
    // Euclid's algorithm: a is reduced by b until its degree is lower, then the two change places.
    // It ends when the remainder that moved into b is 0, with the gcd in a.
    while (b.degree >= 0) {
        // A constant other than 0 has no factor with x to share, and numbers do not count in a
        // primitive gcd, so the answer is 1.
        if (b.degree == 0) {
            g = constant(1);
            return true;
        }
        const int128 cb = content(b);
        divide_by_number(b, cb);
        while (a.degree >= b.degree) {
            const int128 la = a.c[static_cast<std::size_t>(a.degree)];
            const int128 lb = b.c[static_cast<std::size_t>(b.degree)];
            // Both sides are scaled so that the leading terms cancel without fractions: for a =
            // 3x^2 + 1 and b = 2x + 1 the next a is 2(3x^2 + 1) - 3x(2x + 1) = -3x + 2. Dividing
            // the multipliers by `common` keeps them as small as they can be.
            const int128 common = gcd(la, lb);
            const int shift = a.degree - b.degree;
            integer_polynomial next;
            for (int k = 0; k <= a.degree; ++k) {
                int128 t = 0;
                if (!multiply(a.c[static_cast<std::size_t>(k)], lb / common, next.c[static_cast<std::size_t>(k)])) {
                    return false;
                }
                if (k >= shift) {
                    if (!multiply(b.c[static_cast<std::size_t>(k - shift)], la / common, t) ||
                        !add(next.c[static_cast<std::size_t>(k)], -t, next.c[static_cast<std::size_t>(k)])) {
                        return false;
                    }
                }
            }
            trim(next);
            // Taking the content out changes the gcd only by a number, and it stops the
            // multipliers of successive steps from piling up in the coefficients. A remainder of 0
            // has nothing to take out.
            if (next.degree >= 0) {
                divide_by_number(next, content(next));
            }
            a = next;
        }
        std::swap(a, b);
    }
    divide_by_number(a, content(a));
    // A gcd is fixed only up to its sign; this picks the one that leads with a positive
    // coefficient.
    if (a.c[static_cast<std::size_t>(a.degree)] < 0) {
        divide_by_number(a, -1);
    }
    g = a;
    return true;
}

// A value of the notation: n / d, d not 0.
struct fraction_value {
    // The value 0 is an n of degree -1. n and d may share a factor with x: (x^2 - 1)/(x - 1) is
    // held as it is, because its denominator still tells that x = 1 is excluded.
    integer_polynomial n;
    integer_polynomial d = constant(1);
};

// n and d divided by the gcd of all their coefficients.
void reduce_numbers(fraction_value& v) {
    // For example 4x / (6x + 2) becomes 2x / (3x + 1).
    const int128 g = gcd(content(v.n), content(v.d));
    if (g > 1) {
        divide_by_number(v.n, g);
        divide_by_number(v.d, g);
    }
}

// ---- Characters.

using reading::character;
using reading::closing_of;
using reading::decode;

bool is_relation_start(std::uint32_t c) {
    return c == '=' || c == '<' || c == '>' || c == 0x2264 || c == 0x2265;
}

// The relation at pos, its kind and its size in bytes; size 0 when there is none.
struct relation_token {
    relation_kind kind = relation_kind::equal;
    std::size_t size = 0;
};
// The two-sign relations are read in either order, "<=" or "=<", when nothing stands between the
// signs. "= <" gives just the '=', and read_relation() then meets the '<' as a second relation.
// The sizes are in bytes, hence c.size for the single characters beyond ASCII.
relation_token relation_at(std::string_view text, std::size_t pos) {
    const character c = decode(text, pos);
    const character after = decode(text, pos + c.size);
    switch (c.code) {
    case '=':
        if (after.code == '<') {
            return {relation_kind::less_equal, 2};
        }
        if (after.code == '>') {
            return {relation_kind::greater_equal, 2};
        }
        return {relation_kind::equal, 1};
    case '<':
        return after.code == '=' ? relation_token{relation_kind::less_equal, 2}
                                 : relation_token{relation_kind::less, 1};
    case '>':
        return after.code == '=' ? relation_token{relation_kind::greater_equal, 2}
                                 : relation_token{relation_kind::greater, 1};
    case 0x2264:
        return {relation_kind::less_equal, c.size};
    case 0x2265:
        return {relation_kind::greater_equal, c.size};
    default:
        return {};
    }
}

// The state of one reading. `result` is a reference and must outlive the reader. A method that
// returns false has recorded an error and may leave pos, depth and its output half done, so its
// caller has to return at once.
struct reader {
    std::string_view text;
    std::size_t pos = 0;
    operand_relation& result;
    // Parentheses open at this point. Its limit bounds the recursion from factor() through sum()
    // and product() back to factor().
    std::size_t depth = 0;

    // Keeps the first error and ignores later ones. It returns false so that a caller can return
    // the call itself; fields such as `sign` and `detail` are set by the caller beforehand. `at`
    // is a byte offset here.
    bool fail(operand_error error, std::size_t at) {
        if (result.error == relation_error::none) {
            result.error = relation_error::operand;
            result.side_error.error = error;
            result.side_error.position = at;
        }
        return false;
    }
    // The same for errors about the relation itself, whose position goes in the result and not in
    // side_error.
    bool fail_relation(relation_error error, std::size_t at) {
        if (result.error == relation_error::none) {
            result.error = error;
            result.position = at;
        }
        return false;
    }
    // The degree is reported as -1, not said, because an outcome does not carry the degree that
    // was reached.
    bool too_large(outcome o, std::size_t at) {
        if (o == outcome::too_high) {
            result.side_error.degree = -1;
            return fail(operand_error::term_degree, at);
        }
        return fail(operand_error::exact_limit, at);
    }

    // Skips spaces and returns the character after them without consuming it: pos is left on that
    // character, so callers use pos as its position and add c.size to move on. At the end of the
    // text the size is 0.
    character next() {
        for (character c = decode(text, pos); c.size > 0 && is_space(c.code); c = decode(text, pos)) {
            pos += c.size;
        }
        return decode(text, pos);
    }
    // The one-byte sign for a message: the dashes become '-', '×' becomes '*' and '÷' becomes '/',
    // while ':' stays as typed. Other characters are cut to a char, so it suits only signs.
    static char shown(std::uint32_t c) {
        return is_minus(c) ? '-' : is_times(c) ? '*' : is_divide(c) && c != ':' ? '/' : static_cast<char>(c);
    }
    bool starts_factor(std::uint32_t c) { return is_digit(c) || c == '.' || is_x(c) || is_open(c) || is_letter(c); }

    // Called when no factor starts after `sign`. The end, a closing parenthesis, a relation or
    // another operator means that something was left out, as in "2*)", and gives `missing`; any
    // other character is itself the error.
    bool term_expected(char sign, operand_error missing) {
        const character c = next();
        if (c.size == 0 || is_close(c.code) || is_relation_start(c.code) || c.code == '+' || is_minus(c.code) ||
            is_times(c.code) || is_divide(c.code) || c.code == '^') {
            result.side_error.sign = sign;
            return fail(missing, pos);
        }
        return fail(operand_error::unexpected, pos);
    }

    bool number(fraction_value& out) {
        const std::size_t start = pos;
        reading::decimal written;
        if (!reading::read_decimal(text, pos, written)) {
            result.side_error.sign = text[written.separator];
            return fail(operand_error::missing_digits, written.separator);
        }
        // Checked before the digits are accumulated: up to 38 digits, and a denominator up to
        // 10^38, fit in 128 bits, so the plain arithmetic below cannot overflow.
        if (reading::significant_digits(written) > exact_digits) {
            return fail(operand_error::number_too_long, start);
        }
        const std::string_view whole = written.whole;
        const std::string_view decimals = written.decimals;
        int128 numerator = 0;
        for (const char c : whole) {
            numerator = numerator * 10 + (c - '0');
        }
        int128 denominator = 1;
        // The decimals continue the numerator while the denominator grows tenfold: "2,50" becomes
        // 250/100, then 5/2 once reduced.
        for (const char c : decimals) {
            numerator = numerator * 10 + (c - '0');
            denominator *= 10;
        }
        out.n = constant(numerator);
        out.d = constant(denominator);
        reduce_numbers(out);
        return true;
    }

    // A whole exponent: after '^' or "**" digits (or in parentheses), or superscripts.
    bool exponent(std::uint64_t& e) {
        // Expects pos past the '^' or "**". An opening parenthesis is remembered by place and
        // kind, for the match after the digits.
        character c = next();
        std::size_t open = 0;
        std::uint32_t opened = 0;
        if (is_open(c.code)) {
            open = pos;
            opened = c.code;
            pos += c.size;
            c = next();
        }
        if (is_minus(c.code) || c.code == 0x207B) {
            return fail(operand_error::negative_exponent, pos);
        }
        if (!is_digit(c.code)) {
            if (is_letter(c.code) || c.code == '.') {
                return fail(operand_error::exponent_not_whole, pos);
            }
            return fail(operand_error::missing_exponent, pos);
        }
        const std::string_view d = digits(text, pos);
        // A separator counts as part of the exponent only with a digit after it: "x^1.5" is
        // refused here, while in "x^2," the comma is left for the callers to judge.
        if (pos + 1 < text.size() && (text[pos] == '.' || text[pos] == ',') &&
            is_digit(static_cast<unsigned char>(text[pos + 1]))) {
            return fail(operand_error::exponent_not_whole, pos);
        }
        // Up to 18 digits fit in 64 bits, so the loop below needs no overflow check. Leading zeros
        // are not counted, digits() having left them out.
        if (d.size() > 18) {
            result.side_error.degree = -1;
            return fail(operand_error::term_degree, pos);
        }
        e = 0;
        for (const char digit : d) {
            e = e * 10 + static_cast<std::uint64_t>(digit - '0');
        }
        if (opened != 0) {
            const character close = next();
            // Only a plain number may stand in the parentheses: "x^(2+1)" is an exponent that is
            // not whole, while "x^(2" and "x^(2]" lack the right closing parenthesis.
            if (close.code != static_cast<std::uint32_t>(closing_of(opened))) {
                result.side_error.other_position = open;
                result.side_error.sign = static_cast<char>(opened);
                return fail(close.size > 0 && !is_close(close.code) ? operand_error::exponent_not_whole
                                                                    : operand_error::missing_parenthesis,
                            pos);
            }
            pos += close.size;
        }
        return true;
    }

    // Multiplies v by itself e times, numerator and denominator apart. `at` is where the power
    // sign stands, for the errors.
    bool raise(fraction_value& v, std::uint64_t e, std::size_t at) {
        if (e == 0) {
            if (v.n.degree < 0) {
                return fail(operand_error::zero_to_the_zero, at);
            }
            v = fraction_value{constant(1), constant(1)};
            return true;
        }
        // The larger of the two degrees decides, since both are raised: 1/(x + 1)^2 to the 20th
        // would need degree 40 below.
        const int degree = v.n.degree > v.d.degree ? v.n.degree : v.d.degree;
        // The first test caps e at 160, which bounds the loop for plain numbers and keeps e *
        // degree from overflowing in the second. Degrees up to 39 are let through because high
        // terms may still cancel: "x^30 - x^30 + x" is read.
        if (e > static_cast<std::uint64_t>(most_degree) * 4 + 4 ||
            (degree > 0 && e * static_cast<std::uint64_t>(degree) > most_degree)) {
            result.side_error.degree = e < 1000000 && degree > 0 ? static_cast<std::int64_t>(e) * degree : -1;
            return degree > 0 ? fail(operand_error::term_degree, at) : fail(operand_error::exact_limit, at);
        }
        fraction_value power{constant(1), constant(1)};
        for (std::uint64_t i = 0; i < e; ++i) {
            const outcome a = multiply(power.n, v.n, power.n);
            const outcome b = a == outcome::done ? multiply(power.d, v.d, power.d) : a;
            if (b != outcome::done) {
                return too_large(b, at);
            }
        }
        v = power;
        return true;
    }

    // Reads a number, x or a sum in parentheses, then the power that may follow. The power binds
    // to this factor alone, so in "2x^2" only x is squared.
    bool factor(fraction_value& out) {
        const character c = next();
        const std::size_t start = pos;
        if (is_digit(c.code) || c.code == '.') {
            if (!number(out)) {
                return false;
            }
        } else if (is_x(c.code)) {
            pos += c.size;
            out.n = integer_polynomial{};
            out.n.c[1] = 1;
            out.n.degree = 1;
            out.d = constant(1);
            // decode() and not next(), so only digits that touch the letter count as a forgotten
            // '^'. With a space, "x 2" goes on to product(), which refuses it as a number after a
            // factor.
            const character after = decode(text, pos);
            if (is_digit(after.code)) {
                const std::size_t digits_start = pos;
                while (pos < text.size() && is_digit(static_cast<unsigned char>(text[pos]))) {
                    ++pos;
                }
                result.side_error.detail = text.substr(digits_start, pos - digits_start);
                result.side_error.sign = static_cast<char>(c.code);
                return fail(operand_error::missing_caret, digits_start);
            }
        } else if (is_letter(c.code)) {
            result.side_error.detail = text.substr(pos, 1);
            return fail(operand_error::other_letter, pos);
        } else if (is_open(c.code)) {
            if (++depth > deepest_parentheses) {
                return fail(operand_error::too_deep, pos);
            }
            pos += c.size;
            if (!sum(out, static_cast<char>(c.code))) {
                return false;
            }
            const character close = next();
            if (close.code != static_cast<std::uint32_t>(closing_of(c.code))) {
                result.side_error.other_position = start;
                result.side_error.sign = static_cast<char>(c.code);
                if (is_close(close.code)) {
                    result.side_error.detail = text.substr(pos, 1);
                    return fail(operand_error::wrong_parenthesis, pos);
                }
                return fail(operand_error::missing_parenthesis, pos);
            }
            pos += close.size;
            --depth;
        } else {
            return fail(operand_error::unexpected, pos);
        }
        // Its power.
        const character p = next();
        const std::size_t at = pos;
        // '*' is a power only when doubled; a single one is left for product().
        if (p.code == '^' || (p.code == '*' && pos + 1 < text.size() && text[pos + 1] == '*')) {
            pos += p.code == '^' ? 1 : 2;
            std::uint64_t e = 0;
            if (!exponent(e) || !raise(out, e, at)) {
                return false;
            }
            // After a power a further '^' is refused and not grouped one way or the other: (2^3)^2
            // is 64 but 2^(3^2) is 512.
            if (next().code == '^') {
                return fail(operand_error::power_of_power, pos);
            }
        } else if (superscript_digit(p.code) >= 0) {
            std::uint64_t e = 0;
            std::size_t count = 0;
            bool leading = true;
            for (character s = decode(text, pos); superscript_digit(s.code) >= 0; s = decode(text, pos)) {
                const int digit = superscript_digit(s.code);
                // Leading zeros do not count towards the 18 digits, the most that e is let to
                // accumulate.
                leading = leading && digit == 0;
                if (!leading && ++count > 18) {
                    return fail(operand_error::superscript_too_long, pos);
                }
                e = e * 10 + static_cast<std::uint64_t>(digit);
                pos += s.size;
            }
            if (!raise(out, e, at)) {
                return false;
            }
        }
        return true;
    }

    // Takes factors from left to right, so a division applies only to the factor after it: "1/2x"
    // is (1/2) times x. It stops without consuming at the first character that cannot continue a
    // product and leaves it to the caller.
    bool product(fraction_value& out) {
        if (!factor(out)) {
            return false;
        }
        for (;;) {
            const character c = next();
            const std::size_t at = pos;
            bool divide = false;
            if (is_times(c.code) && !(c.code == '*' && pos + 1 < text.size() && text[pos + 1] == '*')) {
                pos += c.size;
                if (!starts_factor(next().code)) {
                    return term_expected(shown(c.code), operand_error::missing_factor);
                }
            } else if (is_divide(c.code)) {
                pos += c.size;
                divide = true;
                if (!starts_factor(next().code)) {
                    return term_expected(shown(c.code), operand_error::missing_factor);
                }
            } else if (is_digit(c.code) || c.code == '.') {
                return fail(operand_error::number_after, pos);
            } else if (!is_x(c.code) && !is_open(c.code) && !is_letter(c.code)) {
                return true;
            }
            next();
            const std::size_t factor_start = pos;
            fraction_value f;
            if (!factor(f)) {
                return false;
            }
            if (divide) {
                // A divisor typed as a number, as in "1/0", and an expression that comes to 0, as
                // in "1/(x - x)", get different errors. The first character of the factor tells
                // them apart.
                if (f.n.degree < 0) {
                    if (is_digit(static_cast<unsigned char>(text[factor_start])) || text[factor_start] == '.') {
                        return fail(operand_error::divide_by_zero, factor_start);
                    }
                    return fail_relation(relation_error::zero_denominator, factor_start);
                }
                // Divided by n/d: times d/n, with d kept in the denominator too when it has x,
                // so that its zeros stay excluded.
                fraction_value inverse{f.d, f.n};
                // Dividing by 1/x gives x^2 / x and not x: the value is the same, but the
                // denominator still shows that 0 is excluded.
                if (f.d.degree > 0) {
                    const outcome a = multiply(inverse.n, f.d, inverse.n);
                    const outcome b = a == outcome::done ? multiply(inverse.d, f.d, inverse.d) : a;
                    if (b != outcome::done) {
                        return too_large(b, at);
                    }
                }
                f = inverse;
            }
            const outcome a = multiply(out.n, f.n, out.n);
            const outcome b = a == outcome::done ? multiply(out.d, f.d, out.d) : a;
            if (b != outcome::done) {
                return too_large(b, at);
            }
            // Done after each factor so that numbers which cancel do not build up towards the
            // limit of the exact arithmetic.
            reduce_numbers(out);
        }
    }

    // out + sign * term over the lcm of the two denominators.
    bool add_term(fraction_value& out, const fraction_value& term, int sign, std::size_t at) {
        integer_polynomial g;
        if (!primitive_gcd(out.d, term.d, g)) {
            return fail(operand_error::exact_limit, at);
        }
        integer_polynomial common = g;
        // primitive_gcd() leaves numbers out, so their gcd is put back. For 1/(6x) + 1/(4x^2) g is
        // x and numbers is 2, so common is 2x; the multipliers are 2x and 3, and the sum is (2x +
        // 3)/(12x^2).
        const int128 numbers = gcd(content(out.d), content(term.d));
        for (int k = 0; k <= common.degree; ++k) {
            common.c[static_cast<std::size_t>(k)] *= numbers;
        }
        integer_polynomial for_out;
        integer_polynomial for_term;
        // common divides both denominators, a primitive polynomial times the gcd of their
        // contents, so a false here means a value past the limits.
        if (!divide_exactly(term.d, common, for_out) || !divide_exactly(out.d, common, for_term)) {
            return fail(operand_error::exact_limit, at);
        }
        fraction_value r;
        integer_polynomial left;
        integer_polynomial right;
        outcome o = multiply(out.d, for_out, r.d);
        o = o == outcome::done ? multiply(out.n, for_out, left) : o;
        o = o == outcome::done ? multiply(term.n, for_term, right) : o;
        if (o != outcome::done) {
            return too_large(o, at);
        }
        if (!add(left, right, sign, r.n)) {
            return fail(operand_error::exact_limit, at);
        }
        reduce_numbers(r);
        out = r;
        return true;
    }

    // Adds up signed terms until no '+' or '-' follows, and leaves that next character for the
    // caller to check. `opened_by` is the sign just before the sum, named if no term comes, as in
    // "()"; 0 means there is none to name.
    bool sum(fraction_value& out, char opened_by) {
        out = fraction_value{integer_polynomial{}, constant(1)};
        bool first = true;
        for (;;) {
            character c = next();
            int sign = 1;
            char last_sign = opened_by;
            if (!reading::term_signs(pos, c, first, sign, last_sign, [this] { return next(); })) {
                return true;
            }
            if (!starts_factor(c.code)) {
                // last_sign is 0 only at the start of a side with no sign before it. There an
                // empty operand, a relation with nothing before it and a stray closing parenthesis
                // each get an error of their own; elsewhere the missing term is reported after the
                // last sign.
                if (last_sign != 0) {
                    return term_expected(last_sign, operand_error::missing_term);
                }
                if (is_relation_start(c.code)) {
                    return fail_relation(relation_error::nothing_before, pos);
                }
                if (is_close(c.code)) {
                    result.side_error.sign = c.code == ']' ? '[' : c.code == '}' ? '{' : '(';
                    result.side_error.detail = text.substr(pos, 1);
                    return fail(operand_error::extra_parenthesis, pos);
                }
                return fail(c.size == 0 ? operand_error::empty : operand_error::unexpected, pos);
            }
            first = false;
            // The sign is applied to the whole term once it has been read, so "-x^2" is -(x^2).
            const std::size_t at = pos;
            fraction_value term;
            if (!product(term) || !add_term(out, term, sign, at)) {
                return false;
            }
        }
    }
};

using reading::characters_before;

// p as the result's polynomial, highest power first; false past 19 or 32 bits.
bool store(const integer_polynomial& p, relation_polynomial& out, bool in_denominator, operand_relation& result) {
    // Written before the checks, and -1 for a zero polynomial, for which no coefficient is stored.
    out.degree = p.degree;
    if (p.degree > 19) {
        result.error = relation_error::degree_too_high;
        result.degree = p.degree;
        result.in_denominator = in_denominator;
        return false;
    }
    for (int k = p.degree; k >= 0; --k) {
        const int128 v = p.c[static_cast<std::size_t>(k)];
        if (v < INT32_MIN || v > INT32_MAX) {
            result.error = relation_error::coefficient_range;
            result.degree = k;
            result.in_denominator = in_denominator;
            return false;
        }
        // c runs from the constant up and the result from the highest power down: x^2 - 3 is
        // stored as 1, 0, -3.
        out.coefficients[static_cast<std::size_t>(p.degree - k)] = static_cast<std::int32_t>(v);
    }
    return true;
}

void read_relation(reader& in, operand_relation& result) {
    fraction_value left;
    if (!in.sum(left, 0)) {
        return;
    }
    // Stays 0/1 when no relation is written, so the subtraction below leaves the first side as it
    // is.
    fraction_value right{integer_polynomial{}, constant(1)};
    character c = in.next();
    if (c.size > 0 && is_relation_start(c.code)) {
        const std::size_t at = in.pos;
        const relation_token token = relation_at(in.text, in.pos);
        result.relation = token.kind;
        result.written_relation = true;
        in.pos += token.size;
        const character after = in.next();
        if (after.size == 0) {
            in.fail_relation(relation_error::nothing_after, at);
            return;
        }
        // Caught before sum() is called, so that "x < = 3" is reported as a second relation, with
        // the place of the first in other_position.
        if (is_relation_start(after.code)) {
            result.other_position = at;
            in.fail_relation(relation_error::second_relation, in.pos);
            return;
        }
        if (!in.sum(right, token.kind == relation_kind::equal ? '=' : 0)) {
            if (result.error == relation_error::nothing_before) {
                // A relation right after the relation: a second one.
                result.error = relation_error::second_relation;
                result.other_position = at;
            }
            return;
        }
        // Tells a second side that comes to 0, as in "x > 0" or "x = 1 - 1", from one that had to
        // be brought over.
        result.second_side = right.n.degree >= 0;
        c = in.next();
        if (c.size > 0 && is_relation_start(c.code)) {
            result.other_position = at;
            in.fail_relation(relation_error::second_relation, in.pos);
            return;
        }
    }
    // sum() stops at what it cannot use, so anything still here belongs to no term.
    if (c.size > 0) {
        if (is_close(c.code)) {
            in.result.side_error.sign = c.code == ']' ? '[' : c.code == '}' ? '{' : '(';
            in.result.side_error.detail = in.text.substr(in.pos, 1);
            in.fail(operand_error::extra_parenthesis, in.pos);
        } else {
            in.fail(operand_error::unexpected, in.pos);
        }
        return;
    }
    // The sides are subtracted and not cross-multiplied, because the sign of a denominator with x
    // is not known: "1/x > 2" becomes (1 - 2x)/x > 0.
    fraction_value form = left;
    if (!in.add_term(form, right, -1, in.pos)) {
        return;
    }
    // A constant D folded into N, with its sign; a D with x made to lead with a positive
    // coefficient, N with it.
    if (form.d.degree == 0) {
        // The size of a constant D does not matter in a comparison with 0, but its sign does:
        // "x/(-2) > 0" becomes -x > 0, with the relation unchanged.
        if (form.d.c[0] < 0) {
            divide_by_number(form.n, -1);
        }
        form.d = constant(1);
    } else if (form.d.c[static_cast<std::size_t>(form.d.degree)] < 0) {
        // Changing both signs leaves the fraction and the relation as they were: 1/(1 - x) becomes
        // -1/(x - 1).
        divide_by_number(form.n, -1);
        divide_by_number(form.d, -1);
    }
    result.has_denominator = form.d.degree > 0;
    if (!store(form.n, result.numerator, false, result)) {
        return;
    }
    store(form.d, result.denominator, true, result);
}

} // namespace

// Looks only for the characters and does not check the rest of the text. "=<" counts through its
// '<', a lone '=' does not. Text is decoded so that '≤' and '≥' are seen; a malformed byte has
// size 1, so the loop still advances.
bool has_inequality(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const character c = decode(text, pos);
        if (c.code == '<' || c.code == '>' || c.code == 0x2264 || c.code == 0x2265) {
            return true;
        }
        pos += c.size;
    }
    return false;
}

operand_relation parse_relation(std::string_view text) {
    operand_relation result;
    reader in{text, 0, result};
    read_relation(in, result);
    if (result.error == relation_error::operand) {
        operand_polynomial& e = result.side_error;
        // From byte offset to 1-based character: in "x² + y" the y is at byte 6, because '²' takes
        // two, with five characters before it, so its position is 6. An other_position that was
        // not set comes out as 1.
        e.position = characters_before(text, e.position) + 1;
        e.other_position = characters_before(text, e.other_position) + 1;
    } else if (result.error != relation_error::none && result.error != relation_error::degree_too_high &&
               result.error != relation_error::coefficient_range) {
        // The two errors left out above come from store() and concern the collected polynomial,
        // not a place in the text, so they have no offset to convert.
        result.position = characters_before(text, result.position) + 1;
        result.other_position = characters_before(text, result.other_position) + 1;
    }
    return result;
}

} // namespace scomponi
