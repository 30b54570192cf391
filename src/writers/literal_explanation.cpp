/*
 * Turns a solved factoring in one or more letters into output, either as an Italian step-by-step
 * explanation or as one JSON object. Both forms walk the solution in the same order: the starting
 * polynomial, the steps, then the final product. Steps and factors refer to their terms by spans,
 * which list_of resolves against the solution into term_list views. The put_ functions append to a
 * gathered_text, which reaches the console when it is flushed or destroyed, so a direct console
 * write may follow only once the gatherer is empty or gone. The common denominator travels apart
 * from the polynomial and is cancelled against the constant only in the final product.
 */
#include "writers/literal_explanation.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>

#include "writers/explanation.hpp"
#include "writers/json_output.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

namespace {

// A view of consecutive terms, owning nothing: it must not outlive the solution, step or local
// term it points into.
struct term_list {
    const literal_term* terms = nullptr;
    std::size_t count = 0;
};

// A span means something only together with the solution that holds its terms, so the two must
// belong together.
term_list list_of(const literal_solution& s, literal_span span) {
    return {s.terms(span), span.count};
}
// Views a single term as a sum of one. It keeps the address of `t`, so callers pass a term that
// lives at least until the writing is finished.
term_list list_of(const literal_term& t) {
    return {&t, 1};
}

// The UTF-8 superscript digits, as the notation writes the powers: ¹, ² and ³ are Latin-1's,
// the others U+2070 on.
constexpr std::array<std::string_view, 10> superscript_digits = {
    "\xE2\x81\xB0", "\xC2\xB9",     "\xC2\xB2",     "\xC2\xB3",     "\xE2\x81\xB4",
    "\xE2\x81\xB5", "\xE2\x81\xB6", "\xE2\x81\xB7", "\xE2\x81\xB8", "\xE2\x81\xB9"};

// The bytes of the terms gathered and handed to the console a few hundred at a time, rather
// than a piece for each sign, coefficient, letter and power; written when it goes.
class gathered_text {
public:
    explicit gathered_text(console& con) : con_(con) {}
    // A copy would flush the same pending bytes a second time when destroyed, hence neither
    // copying nor assignment.
    gathered_text(const gathered_text&) = delete;
    gathered_text& operator=(const gathered_text&) = delete;
    // The last bytes leave here. A caller that then writes to the console directly must let the
    // object go out of scope first, or its text would land before the gathered one.
    ~gathered_text() { flush(); }

    void put(std::string_view text) {
        // Flushing before the direct write keeps the order of the output. A text longer than the
        // whole buffer would not fit even after a flush, so it goes straight to the console and
        // leaves the buffer empty.
        if (size_ + text.size() > bytes_.size()) {
            flush();
            if (text.size() > bytes_.size()) {
                write_ascii(con_, text);
                return;
            }
        }
        std::memcpy(bytes_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }

    // Room for n bytes (at most the buffer's size) at the end, to be written through the
    // pointer and then kept by advance_to.
    char* room(std::size_t n) {
        // The size does not change here: what is written through the pointer counts only after
        // advance_to, and another put before that would overwrite it. A flush restarts at the
        // first byte, so an n above the 480 of the buffer would run past its end.
        if (size_ + n > bytes_.size()) {
            flush();
        }
        return bytes_.data() + size_;
    }
    // `end` must derive from the pointer of the latest room call, since the new size is its
    // distance from the start of the buffer.
    void advance_to(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.data()); }

    void put(char c) {
        if (size_ == bytes_.size()) {
            flush();
        }
        bytes_[size_++] = c;
    }

    // As write_int128 writes it.
    void put_integer(int128 value) {
        // Beyond 64 bits the digits are written by write_int128 straight to the console, so the
        // gathered bytes must go first to stay ahead of them.
        if (value < INT64_MIN || value > INT64_MAX) {
            flush();
            write_int128(con_, value);
            return;
        }
        // The longest 64-bit value, -9223372036854775808, takes a sign and 19 digits, so to_chars
        // cannot run out of room.
        constexpr std::size_t longest = 20;
        if (size_ + longest > bytes_.size()) {
            flush();
        }
        char* const start = bytes_.data() + size_;
        size_ += static_cast<std::size_t>(std::to_chars(start, start + longest, static_cast<std::int64_t>(value)).ptr -
                                          start);
    }

    // As write_power writes it: "^7" or "⁷", nothing for 1.
    void put_power(notation style, std::int64_t exponent) {
        if (exponent == 1) {
            return;
        }
        // One digit is the quick path. An exponent of 0 is written too, as "^0" or its
        // superscript; only 1 is left out.
        if (exponent >= 0 && exponent < 10) {
            if (style.unicode) {
                put(superscript_digits[static_cast<std::size_t>(exponent)]);
            } else {
                put('^');
                put(static_cast<char>('0' + exponent));
            }
            return;
        }
        if (!style.unicode) {
            put('^');
            put_integer(exponent);
            return;
        }
        // The exponent is first written in ASCII, then each character is mapped to its
        // superscript: 12 becomes "¹²", and a minus sign becomes U+207B.
        std::array<char, 20> digits;
        const char* const end = std::to_chars(digits.begin(), digits.end(), exponent).ptr;
        for (const char* d = digits.data(); d != end; ++d) {
            put(*d == '-' ? std::string_view("\xE2\x81\xBB") : superscript_digits[static_cast<std::size_t>(*d - '0')]);
        }
    }

    void flush() {
        if (size_ > 0) {
            write_ascii(con_, std::string_view(bytes_.data(), size_));
            size_ = 0;
        }
    }

private:
    console& con_;
    std::array<char, 480> bytes_;
    std::size_t size_ = 0;
};

// The letters of a monomial with their powers: "a²b".
// A power as put_power writes it, "^12" or "¹²", for the exponents up to the letters' highest
// degree: its bytes (at most two superscript digits, 6 bytes) and their number.
struct written_power {
    // Eight bytes although six are enough, so that put_letters can copy the whole array with a
    // fixed size and advance by `size` alone.
    std::array<char, 8> bytes{};
    std::uint8_t size = 0;
};
using written_powers = std::array<written_power, most_literal_degree + 1>;

// Builds the table at compile time, indexed by exponent. Entries 0 and 1 stay empty: put_letters
// skips a letter with exponent 0, and writes one with exponent 1 without a power. Two digits are
// the most an entry can hold, so the highest degree must stay below 100.
constexpr written_powers make_written_powers(bool unicode) {
    written_powers table{};
    for (std::size_t e = 2; e < table.size(); ++e) {
        written_power& w = table[e];
        const std::array<std::size_t, 2> digits{e / 10, e % 10};
        if (!unicode) {
            w.bytes[w.size++] = '^';
        }
        // Below 10 the tens digit is skipped: 7 splits into {0, 7} and starts from index 1, while
        // 12 splits into {1, 2} and writes both, four bytes as "¹²" and three as "^12".
        for (std::size_t i = e < 10 ? 1 : 0; i < 2; ++i) {
            if (!unicode) {
                w.bytes[w.size++] = static_cast<char>('0' + digits[i]);
                continue;
            }
            for (const char c : superscript_digits[digits[i]]) {
                w.bytes[w.size++] = c;
            }
        }
    }
    return table;
}

constexpr written_powers ascii_powers = make_written_powers(false);
constexpr written_powers unicode_powers = make_written_powers(true);

// In one piece, as put and put_power write them: a letter and at most three digits of its power.
void put_letters(gathered_text& out, notation style, const literal_letters& letters, const literal_term& t) {
    const written_powers& powers = style.unicode ? unicode_powers : ascii_powers;
    // Ten bytes a letter cover the worst case: one for the letter and three superscript digits of
    // three bytes each. letters.count must not exceed most_literal_letters.
    char* at = out.room(most_literal_letters * 10);
    for (std::size_t k = 0; k < letters.count; ++k) {
        const std::uint8_t e = t.exponents[k];
        if (e == 0) {
            continue;
        }
        *at++ = letters.names[k];
        // Exponents past the table do occur, because put_parenthesised multiplies those of a
        // monomial by the power of the factor. The code below handles them up to the 255 of a
        // std::uint8_t.
        if (e < powers.size()) {
            // Eight bytes are copied whatever the length of the power; those past its size are
            // overwritten by the next letter or dropped by advance_to. Letter and copy take nine
            // of the ten bytes reserved.
            std::memcpy(at, powers[e].bytes.data(), powers[e].bytes.size()); // the room's size allows it
            at += powers[e].size;
            continue;
        }
        if (!style.unicode) {
            *at++ = '^';
            at = std::to_chars(at, at + 3, e).ptr;
            continue;
        }
        std::array<char, 3> digits;
        const char* const end = std::to_chars(digits.begin(), digits.end(), e).ptr;
        for (const char* d = digits.data(); d != end; ++d) {
            const std::string_view s = superscript_digits[static_cast<std::size_t>(*d - '0')];
            std::memcpy(at, s.data(), s.size());
            at += s.size();
        }
    }
    out.advance_to(at);
}

// The gatherer is destroyed on return, so the letters are already with the console when the caller
// writes its next piece.
void write_letters(console& con, notation style, const literal_letters& letters, const literal_term& t) {
    gathered_text out(con);
    put_letters(out, style, letters, t);
}

// "3a²b", "-xy", "1", "-2".
void put_term(gathered_text& out, notation style, const literal_letters& letters, const literal_term& t, bool sign) {
    const int128 c = t.coefficient;
    const int128 m = c < 0 ? -c : c;
    // With `sign` false only the magnitude is written, because the caller has already put the
    // minus in its separator.
    if (sign && c < 0) {
        out.put('-');
    }
    // A coefficient of 1 is left out before letters but kept for a term without any: -1 with ab
    // gives "-ab", and -1 alone gives "-1".
    if (m != 1 || t.degree() == 0) {
        out.put_integer(m);
    }
    put_letters(out, style, letters, t);
}

void write_term(console& con, notation style, const literal_letters& letters, const literal_term& t, bool sign) {
    gathered_text out(con);
    put_term(out, style, letters, t, sign);
}

// The first term carries its own sign; for the later ones the sign is in the separator and only
// the magnitude follows. The terms 3a and -2b give "3a", " - " and "2b". An empty list is the zero
// polynomial, "0".
void put_sum(gathered_text& out, notation style, const literal_letters& letters, term_list p) {
    for (std::size_t i = 0; i < p.count; ++i) {
        const literal_term& t = p.terms[i];
        if (i > 0) {
            out.put(t.coefficient < 0 ? " - " : " + ");
        }
        put_term(out, style, letters, t, i == 0);
    }
    if (p.count == 0) {
        out.put('0');
    }
}

void write_sum(console& con, notation style, const literal_letters& letters, term_list p) {
    gathered_text out(con);
    put_sum(out, style, letters, p);
}

void put_parenthesised(gathered_text& out, notation style, const literal_letters& letters, term_list p,
                       std::int32_t exponent) {
    // A single term with coefficient 1 needs no parentheses, as the power goes onto its letters:
    // ab² to the third becomes a³b⁶. Any other coefficient keeps them, as in (2a)², since the
    // number would have to be raised too.
    if (p.count == 1 && p.terms[0].coefficient == 1) {
        literal_term t = p.terms[0];
        for (auto& e : t.exponents) {
            // The product is narrowed back to std::uint8_t, so exponent times power must not
            // exceed 255.
            e = static_cast<std::uint8_t>(e * exponent);
        }
        put_letters(out, style, letters, t);
        return;
    }
    out.put('(');
    put_sum(out, style, letters, p);
    out.put(')');
    out.put_power(style, exponent);
}

void write_parenthesised(console& con, notation style, const literal_letters& letters, term_list p,
                         std::int32_t exponent) {
    gathered_text out(con);
    put_parenthesised(out, style, letters, p, exponent);
}

// A monomial times the step's or the solution's factors: "3ab(a - 2b)", "(x - 2y)(x - 3y)".
void write_product(console& con, notation style, const literal_solution& s, const literal_term& front,
                   const literal_factor_power* factors, std::size_t count, int128 denominator = 1) {
    gathered_text out(con);
    const int128 c = front.coefficient;
    const int128 m = c < 0 ? -c : c;
    if (c < 0) {
        out.put('-');
    }
    // Over a denominator the numerator is written even when it is 1, and a space keeps the
    // fraction apart from what follows: 3 over 2 before a²b gives "3/2 a²b", and 1 over 2 with
    // nothing after it gives "1/2".
    if (denominator > 1) {
        out.put_integer(m);
        out.put('/');
        out.put_integer(denominator);
        if (front.degree() > 0 || count > 0) {
            out.put(' ');
        }
    } else if (m != 1 || (front.degree() == 0 && count == 0)) {
        // A 1 is written only when neither letters nor factors follow, where the product would
        // otherwise show nothing.
        out.put_integer(m);
    }
    put_letters(out, style, s.letters, front);
    if (count == 1 && factors[0].exponent == 1 && front.degree() == 0 && m == 1 && denominator == 1) {
        put_sum(out, style, s.letters, list_of(s, factors[0].base)); // the product is this factor alone
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        put_parenthesised(out, style, s.letters, list_of(s, factors[i].base), factors[i].exponent);
    }
}

void write_step_product(console& con, notation style, const literal_solution& s, const literal_step& step) {
    literal_term front;
    front.coefficient = step.constant;
    if (step.how == method::common_factor) {
        // For a common factor the monomial replaces the whole front, coefficient included, so
        // step.constant plays no part in the line.
        front = step.monomial;
    }
    write_product(con, style, s, front, step.factors.data(), step.factor_count);
}

void write_capitalised(console& con, std::string_view name) {
    // The name must not be empty, as its first character is read unchecked. Only a to z are
    // raised; another first character passes unchanged.
    const char first = name[0];
    write_char(con, first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first);
    write_text(con, name.substr(1));
}

void write_named(console& con, notation style, const literal_letters& letters, std::string_view name,
                 const literal_term& t) {
    write_text(con, name);
    write_term(con, style, letters, t, true);
}

// A product notable's formula, "A2 - B2 = (A - B)(A + B)", a '2' or '3' after a letter or a
// ')' its exponent.
void write_formula(console& con, notation style, std::string_view pieces) {
    // The previous character decides what a digit means. In "3A2B" the 3 follows a space and stays
    // a coefficient, while the 2 follows A and becomes its power. Starting from a space makes a
    // leading digit a coefficient.
    char before = ' ';
    for (const char c : pieces) {
        if ((c == '2' || c == '3') && (before == 'A' || before == 'B' || before == 'C' || before == ')')) {
            write_power(con, style, c - '0');
        } else {
            write_char(con, c);
        }
        before = c;
    }
}

std::string_view formula_of(method how) {
    switch (how) {
    case method::difference_of_squares:
        return "A2 - B2 = (A - B)(A + B)";
    case method::sum_of_cubes:
        return "A3 + B3 = (A + B)(A2 - AB + B2)";
    case method::difference_of_cubes:
        return "A3 - B3 = (A - B)(A2 + AB + B2)";
    case method::square_of_binomial:
        return "A2 + 2AB + B2 = (A + B)2";
    case method::cube_of_binomial:
        return "A3 + 3A2B + 3AB2 + B3 = (A + B)3";
    default:
        // Reached here for the square of a trinomial, the only other method for which write_step
        // asks a formula. A new method with a formula needs its own case, or it would be given
        // this one.
        return "A2 + B2 + C2 + 2AB + 2AC + 2BC = (A + B + C)2";
    }
}

// Writes one step as a heading with the method and its data, then the line "from = ... = product".
// Three cases return before that product: the note on a polynomial left whole, a complete
// factoring that is not available, and one that finds the polynomial irreducible. Each path ends
// with a blank line, which separates the steps.
void write_step(console& con, const literal_solution& s, const literal_step& step) {
    const notation style = notation_of(con);
    const literal_letters& L = s.letters;
    if (step.how == method::sum_of_squares || step.how == method::irreducible_quadratic) {
        // The note on an irreducible quadratic in a letter, with the others as parameters.
        literal_term d;
        // The delta is shown as a term: its letters come from the product of step.b with itself,
        // and its coefficient is then replaced by the discriminant. With a step.b of y and a
        // discriminant of -3 it reads -3y².
        term_product(step.b, step.b, d);
        d.coefficient = step.discriminant;
        write_capitalised(con, method_name(step.how));
        write_text(con, step.how == method::sum_of_squares ? ", " : " in ");
        if (step.how == method::irreducible_quadratic) {
            write_letters(con, style, L, step.a);
            write_text(con, ", ");
        }
        write_sum(con, style, L, list_of(s, step.from));
        write_text(con, " non scomponibile sugli interi: ");
        write_delta(con, style);
        write_named(con, style, L, " = ", d);
        // A discriminant that is not negative is announced as not a square without any test here;
        // the step must have been recorded for that reason.
        write_text(con, step.discriminant < 0 ? " < 0\n\n" : ", non un quadrato\n\n");
        return;
    }
    write_capitalised(con, method_name(step.how));
    switch (step.how) {
    case method::common_factor:
        write_named(con, style, L, ", MCD = ", step.monomial);
        break;
    case method::difference_of_squares:
    case method::sum_of_cubes:
    case method::difference_of_cubes:
    case method::square_of_binomial:
    case method::cube_of_binomial:
        write_text(con, ", ");
        write_formula(con, style, formula_of(step.how));
        write_named(con, style, L, ", con A = ", step.a);
        write_named(con, style, L, " e B = ", step.b);
        break;
    case method::square_of_trinomial:
        write_text(con, ", ");
        write_formula(con, style, formula_of(step.how));
        write_named(con, style, L, ", con A = ", step.a);
        write_named(con, style, L, ", B = ", step.b);
        write_named(con, style, L, " e C = ", step.c);
        break;
    case method::completing_square: {
        write_named(con, style, L, ", con A = ", step.a);
        write_named(con, style, L, " e B = ", step.b);
        literal_term added;
        // In this method step.monomial is the term whose square is added and taken away, not a
        // common factor: 2xy is announced as 4x²y².
        term_product(step.monomial, step.monomial, added);
        write_named(con, style, L, ": aggiungo e tolgo ", added);
        break;
    }
    case method::sum_product_trinomial:
        write_text(con, " in ");
        write_letters(con, style, L, step.a);
        write_named(con, style, L, ": somma ", step.sum);
        write_named(con, style, L, " e prodotto ", step.product);
        write_named(con, style, L, ", i termini ", step.m);
        write_named(con, style, L, " e ", step.n);
        break;
    case method::quadratic_trinomial: {
        write_text(con, " in ");
        write_letters(con, style, L, step.a);
        write_text(con, ": ");
        write_delta(con, style);
        literal_term d;
        // As in the note above: letters from the product, coefficient from the discriminant.
        term_product(step.b, step.b, d);
        d.coefficient = step.discriminant;
        write_named(con, style, L, " = ", d);
        break;
    }
    case method::ruffini:
        write_text(con, " in ");
        write_text(con, L.name(step.letter));
        write_text(con, ", le altre lettere come parametri");
        break;
    case method::complete:
        // A factoring that was not done leaves the heading bare, because the line written further
        // down says that no school method applies.
        write_text(con, step.done ? ", nessun metodo scolastico la scompone" : "");
        break;
    // Grouping has no data in its heading: its groups appear in the chain of equalities below.
    default:
        break;
    }
    write_text(con, step.how == method::completing_square ? "\n" : ":\n"); // as in x: "aggiungo e tolgo D2"
    if (step.how == method::ruffini) {
        write_text(con, "P(");
        write_text(con, L.name(step.letter));
        write_text(con, " = ");
        write_term(con, style, L, step.zero, true);
        write_text(con, ") = 0: P \xE8 divisibile per ");
        // The first factor is presented as the divisor that belongs to the zero, so a Ruffini step
        // must store it in first place.
        write_sum(con, style, L, list_of(s, step.factors[0].base));
        write_text(con, "\n");
        // Writes one row of the table. For x² - 5xy + 6y² and the zero 2y the rows are "1 | -5y |
        // 6y²", "2y | -6y²" and "1 | -3y | 0". The products start from 1, as nothing is added
        // under the leading coefficient, and an entry without terms shows as 0.
        const auto row = [&](std::string_view name, const std::array<literal_span, most_literal_degree + 1>& entries,
                             std::size_t from) {
            write_text(con, name);
            for (std::size_t k = from; k < step.table_size; ++k) {
                write_text(con, k > from ? " | " : "");
                write_sum(con, style, L, list_of(s, entries[k]));
            }
            write_text(con, "\n");
        };
        write_text(con, "Tabella di Ruffini in ");
        write_text(con, L.name(step.letter));
        write_text(con, ":\n");
        row("coefficienti: ", step.coefficients, 0);
        // The label of this row contains the zero, so it is written in pieces and the row itself
        // is named only ": ".
        write_text(con, "prodotti per ");
        write_term(con, style, L, step.zero, true);
        row(": ", step.products, 1);
        row("somme: ", step.sums, 0);
    }
    // With no factors to show, the step must end before the " = " below.
    if (step.how == method::complete && !step.done) {
        write_sum(con, style, L, list_of(s, step.from));
        write_text(con,
                   ": nessun metodo scolastico la scompone, e la fattorizzazione completa non \xE8 disponibile\n\n");
        return;
    }
    // A single factor to the first power means that nothing was split, so the polynomial is
    // declared irreducible rather than equated to itself.
    if (step.how == method::complete && step.factor_count == 1 && step.factors[0].exponent == 1) {
        write_sum(con, style, L, list_of(s, step.from));
        write_text(con, ": irriducibile sugli interi\n\n");
        return;
    }
    write_sum(con, style, L, list_of(s, step.from));
    write_text(con, " = ");
    // The middle of the chain for two groups of three terms: a difference of two squares, with the
    // bases in step.common and step.second, as in (a + b)² - (c + d)².
    if (step.how == method::grouping && step.three_and_three) {
        write_parenthesised(con, style, L, list_of(s, step.common), 2);
        write_text(con, " - ");
        write_parenthesised(con, style, L, list_of(s, step.second), 2);
        write_text(con, " = ");
    } else if (step.how == method::grouping && step.three_and_one) {
        write_parenthesised(con, style, L, list_of(s, step.common), 2);
        // The first term of the second group stands alone beside the square, so that group must
        // hold at least one. Its sign goes in the separator, and write_term is told to leave it
        // out.
        const literal_term& lone = s.terms(step.groups[1])[0];
        write_text(con, lone.coefficient < 0 ? " - " : " + ");
        write_term(con, style, L, lone, false);
        write_text(con, " = ");
    } else if (step.how == method::grouping) {
        // Each group is shown as its gathered monomial times the common polynomial: ax + ay + bx +
        // by gives "a(x + y) + b(x + y)", and the product (x + y)(a + b) follows after the equals
        // sign.
        for (std::size_t g = 0; g < step.group_count; ++g) {
            const literal_term& m = step.gathered[g];
            if (g > 0) {
                write_text(con, m.coefficient < 0 ? " - " : " + ");
            } else if (m.coefficient < 0) {
                write_text(con, "-");
            }
            // A copy with the sign removed, as the sign is already written. A magnitude of 1 is
            // not written, so a group gathered by 1 shows just the parentheses, as in "x(x + 1) +
            // (x + 1)".
            literal_term shown = m;
            shown.coefficient = m.coefficient < 0 ? -m.coefficient : m.coefficient;
            if (shown.coefficient != 1 && shown.degree() == 0) {
                write_int128(con, shown.coefficient);
            } else if (shown.coefficient != 1) {
                write_int128(con, shown.coefficient);
            }
            write_letters(con, style, L, shown);
            write_parenthesised(con, style, L, list_of(s, step.common), 1);
        }
        write_text(con, " = ");
    } else if (step.how == method::completing_square) {
        literal_term aa, ac, cc, dd;
        term_product(step.a, step.a, aa);
        term_product(step.a, step.b, ac);
        ac.coefficient *= 2;
        term_product(step.b, step.b, cc);
        term_product(step.monomial, step.monomial, dd);
        write_text(con, "(");
        // The base is built as a polynomial and sorted, so that its terms appear in the usual
        // order whichever of the two comes first. For x⁴ + 4y⁴ the chain reads "(x² + 2y²)² -
        // (2xy)²".
        literal_polynomial square;
        add_term(square, step.a);
        add_term(square, step.b);
        sort_terms(square);
        write_sum(con, style, L, {square.terms.data(), square.count});
        write_text(con, ")");
        write_power(con, style, 2);
        write_text(con, " - ");
        // A monomial with coefficient 1 loses the parentheses here: xy is shown as x²y².
        write_parenthesised(con, style, L, list_of(step.monomial), 2);
        write_text(con, " = ");
    }
    write_step_product(con, style, s, step);
    // Only a complete factoring with something to multiply gets this far. The sentence repeats
    // step.from; no product is computed here.
    if (step.how == method::complete) {
        write_text(con, "\nVerifica: moltiplicando i fattori si ritrova ");
        write_sum(con, style, L, list_of(s, step.from));
    }
    write_text(con, "\n\n");
}

} // namespace

// The steps deal with the polynomial before division by `denominator`, shown once as "(...)/d" at
// the top and brought back in the last line. A denominator of 1 leaves no trace in either place.
void write_literal_explanation(console& con, const literal_solution& s, int128 denominator) {
    const notation style = notation_of(con);
    write_text(con, "Polinomio: ");
    if (denominator > 1) {
        write_ascii(con, "(");
    }
    write_sum(con, style, s.letters, list_of(s, s.polynomial));
    if (denominator > 1) {
        write_ascii(con, ")/");
        write_int128(con, denominator);
    }
    write_text(con, "\n\n");
    for (std::size_t i = 0; i < s.step_count; ++i) {
        write_step(con, s, s.steps[i]);
    }
    write_text(con, s.outcome == literal_outcome::factored ? "Scomposizione: " : "Scomposizione (incompleta): ");
    // The fraction is reduced before it is written: a coefficient of 6 over a denominator of 4 has
    // g = 2 and shows as 3/2. If the denominator cancels entirely, write_product receives 1 and
    // writes no fraction.
    const int128 g = literal_gcd(s.monomial.coefficient, denominator);
    literal_term front = s.monomial;
    front.coefficient /= g;
    write_product(con, style, s, front, s.factors.data(), s.factor_count, denominator / g);
    write_text(con, "\n");
}

namespace {

// {"coefficiente": "3", "esponenti": [2, 1]}, as begin_object, write_key and the others write
// it, in one piece.
void put_json_term(gathered_text& out, const literal_letters& letters, const literal_term& t) {
    constexpr std::string_view head = "{\"coefficiente\":\"";
    constexpr std::string_view middle = "\",\"esponenti\":[";
    // Outside 64 bits the term is put together from pieces, since put_integer may have to flush
    // and write to the console itself. Both paths must give the same layout.
    if (t.coefficient < INT64_MIN || t.coefficient > INT64_MAX) {
        out.put(head);
        out.put_integer(t.coefficient);
    } else {
        // The usual term in one piece: its coefficient in 64 bits, each exponent below 256.
        constexpr std::size_t longest = head.size() + 20 + middle.size() + most_literal_letters * 4 + 2;
        // The room counts 20 bytes for the coefficient, four for each letter (three digits and a
        // comma) and two for the closing brackets. The total must stay within the buffer of
        // gathered_text.
        char* at = out.room(longest);
        std::memcpy(at, head.data(), head.size());
        at += head.size();
        const std::int64_t c = static_cast<std::int64_t>(t.coefficient);
        // One-digit coefficients skip to_chars with the same result: for -7 the minus is followed
        // by '0' + 7.
        if (c >= 0 && c < 10) {
            *at++ = static_cast<char>('0' + c);
        } else if (c < 0 && c > -10) {
            *at++ = '-';
            *at++ = static_cast<char>('0' - c);
        } else {
            at = std::to_chars(at, at + 20, c).ptr;
        }
        std::memcpy(at, middle.data(), middle.size());
        at += middle.size();
        // One exponent for each letter, zeros included, because the position alone tells which
        // letter it belongs to: with a, b and c, the term 3a²c has [2,0,1].
        for (std::size_t k = 0; k < letters.count; ++k) {
            if (k > 0) {
                *at++ = ',';
            }
            const std::uint8_t e = t.exponents[k];
            if (e < 10) {
                *at++ = static_cast<char>('0' + e);
            } else {
                at = std::to_chars(at, at + 3, e).ptr;
            }
        }
        *at++ = ']';
        *at++ = '}';
        out.advance_to(at);
        return;
    }
    out.put(middle);
    for (std::size_t k = 0; k < letters.count; ++k) {
        if (k > 0) {
            out.put(',');
        }
        out.put_integer(t.exponents[k]);
    }
    out.put("]}");
}

void write_json_term(json_writer& json, const literal_letters& letters, const literal_term& t) {
    // begin_value may write a comma directly to the console, so it comes before anything is
    // gathered. The gatherer is gone on return, before the next key or bracket is written.
    begin_value(json);
    gathered_text out(*json.con);
    put_json_term(out, letters, t);
}

// The terms as an array, as begin_array and the elements write it.
void write_json_terms(json_writer& json, const literal_letters& letters, term_list p) {
    // The writer sees the whole array as one value: brackets and inner commas are put by hand, and
    // its depth and comma flags do not change. That is why begin_array must not be mixed in here.
    begin_value(json);
    gathered_text out(*json.con);
    out.put('[');
    for (std::size_t i = 0; i < p.count; ++i) {
        if (i > 0) {
            out.put(',');
        }
        put_json_term(out, letters, p.terms[i]);
    }
    out.put(']');
}

// {"polinomio": [...], "esponente": n}
void write_json_factor(json_writer& json, const literal_letters& letters, term_list p, std::int64_t exponent) {
    begin_object(json);
    write_key(json, "polinomio");
    write_json_terms(json, letters, p);
    write_key(json, "esponente");
    write_number(json, exponent);
    end_object(json);
}

} // namespace

// The object is written as it goes, so the order of the calls is the order of the keys, and each
// begin needs its end on every path. The coefficients and constants are strings, since they may
// exceed what a JSON number holds exactly; the exponents are numbers.
void write_literal_json(console& con, const literal_solution& s, int128 denominator) {
    json_writer json = make_json_writer(con);
    const literal_letters& L = s.letters;
    begin_object(json);
    write_key(json, "variabili");
    begin_array(json);
    // The order of this list gives the meaning of the positions in every "esponenti" array that
    // follows.
    for (std::size_t k = 0; k < L.count; ++k) {
        write_string(json, L.name(k));
    }
    end_array(json);
    write_key(json, "polinomio");
    write_json_terms(json, L, list_of(s, s.polynomial));
    // The key is present only when there is a denominator to speak of; a reader takes its absence
    // as 1.
    if (denominator > 1) {
        write_key(json, "denominatore");
        // The decimal-string functions take 64-bit or big integers, so a 128-bit value is written
        // between the quotes by write_int128. Its digits and minus sign need no escape.
        write_string_by(json, [denominator](console& c) { write_int128(c, denominator); });
    }
    write_key(json, "passi");
    begin_array(json);
    for (std::size_t i = 0; i < s.step_count; ++i) {
        const literal_step& step = s.steps[i];
        begin_object(json);
        write_key(json, "metodo");
        write_string(json, method_name(step.how));
        write_key(json, "da");
        write_json_terms(json, L, list_of(s, step.from));
        write_key(json, "costante");
        write_string_by(json, [&step](console& c) { write_int128(c, step.constant); });
        write_key(json, "fattori");
        begin_array(json);
        for (std::size_t f = 0; f < step.factor_count; ++f) {
            write_json_factor(json, L, list_of(s, step.factors[f].base), step.factors[f].exponent);
        }
        end_array(json);
        // Each case adds the keys of its method to the step's object, which stays open until after
        // the switch. A method without a case keeps just the four keys above.
        switch (step.how) {
        case method::common_factor:
            write_key(json, "MCD");
            write_json_term(json, L, step.monomial);
            break;
        case method::difference_of_squares:
        case method::sum_of_cubes:
        case method::difference_of_cubes:
        case method::square_of_binomial:
        case method::cube_of_binomial:
        case method::square_of_trinomial:
        case method::completing_square:
            write_key(json, "A");
            write_json_term(json, L, step.a);
            write_key(json, "B");
            write_json_term(json, L, step.b);
            // The cases share A and B; only the trinomial has a C, and only completing the square
            // a D, taken from step.monomial.
            if (step.how == method::square_of_trinomial) {
                write_key(json, "C");
                write_json_term(json, L, step.c);
            }
            if (step.how == method::completing_square) {
                write_key(json, "D");
                write_json_term(json, L, step.monomial);
            }
            break;
        case method::sum_product_trinomial:
        case method::quadratic_trinomial:
        case method::irreducible_quadratic:
        case method::sum_of_squares:
            write_key(json, "lettera");
            write_json_term(json, L, step.a);
            write_key(json, "parametro");
            write_json_term(json, L, step.b);
            write_key(json, "delta");
            write_string_by(json, [&step](console& c) { write_int128(c, step.discriminant); });
            // The sum and the product are recorded only for this method; the other three stop at
            // the delta.
            if (step.how == method::sum_product_trinomial) {
                write_key(json, "somma");
                write_json_term(json, L, step.sum);
                write_key(json, "prodotto");
                write_json_term(json, L, step.product);
            }
            break;
        case method::grouping:
            write_key(json, "gruppi");
            begin_array(json);
            for (std::size_t g = 0; g < step.group_count; ++g) {
                write_json_terms(json, L, list_of(s, step.groups[g]));
            }
            end_array(json);
            // Two squared groups have two bases and no common polynomial, so this branch leaves
            // the switch before "raccolti" and "comune".
            if (step.three_and_three) {
                write_key(json, "basi_dei_quadrati");
                begin_array(json);
                write_json_terms(json, L, list_of(s, step.common));
                write_json_terms(json, L, list_of(s, step.second));
                end_array(json);
                break;
            }
            if (!step.three_and_one) {
                write_key(json, "raccolti");
                begin_array(json);
                for (std::size_t g = 0; g < step.group_count; ++g) {
                    write_json_term(json, L, step.gathered[g]);
                }
                end_array(json);
            }
            // step.common has two roles: the base of the square when three terms stand against
            // one, otherwise the polynomial shared by the groups.
            write_key(json, step.three_and_one ? "base_del_quadrato" : "comune");
            write_json_terms(json, L, list_of(s, step.common));
            break;
        case method::ruffini:
            write_key(json, "lettera");
            write_string(json, L.name(step.letter));
            write_key(json, "zero");
            write_json_term(json, L, step.zero);
            write_key(json, "quoziente");
            write_json_terms(json, L, list_of(s, step.quotient));
            write_key(json, "tabella");
            begin_object(json);
            // The list needs three tuples of one type: the names decay to const char*, the arrays
            // have the same type, and the starts are spelled std::size_t. As in the text, the
            // products begin at 1 and have one entry fewer than the other rows.
            for (const auto& [name, entries, from] : {std::tuple{"coefficienti", &step.coefficients, std::size_t{0}},
                                                      std::tuple{"prodotti", &step.products, std::size_t{1}},
                                                      std::tuple{"somme", &step.sums, std::size_t{0}}}) {
                write_key(json, name);
                begin_array(json);
                for (std::size_t k = from; k < step.table_size; ++k) {
                    write_json_terms(json, L, list_of(s, (*entries)[k]));
                }
                end_array(json);
            }
            end_object(json);
            break;
        case method::complete:
            write_key(json, "fatta");
            write_boolean(json, step.done);
            break;
        default:
            break;
        }
        end_object(json);
    }
    end_array(json);
    write_key(json, "scomposizione");
    begin_object(json);
    write_key(json, "costante");
    // The same reduction as in the explanation, so that both forms show the same constant.
    const int128 g = literal_gcd(s.monomial.coefficient, denominator);
    // The constant is one string, such as "3/2", or "-4" when the denominator cancels. Capturing
    // by reference is fine, as write_string_by calls the function before it returns.
    write_string_by(json, [&](console& c) {
        write_int128(c, s.monomial.coefficient / g);
        if (denominator / g > 1) {
            write_ascii(c, "/");
            write_int128(c, denominator / g);
        }
    });
    write_key(json, "fattori");
    begin_array(json);
    // The letters of the monomial become factors of their own, ahead of the others: 3a²b gives the
    // constant "3", then a with exponent 2 and b with exponent 1. A letter with exponent 0 is left
    // out.
    for (std::size_t k = 0; k < L.count; ++k) {
        if (s.monomial.exponents[k] > 0) {
            literal_term letter;
            letter.coefficient = 1;
            letter.exponents[k] = 1;
            // list_of points at the local `letter`, which lives until the factor has been written.
            write_json_factor(json, L, list_of(letter), s.monomial.exponents[k]);
        }
    }
    for (std::size_t f = 0; f < s.factor_count; ++f) {
        write_json_factor(json, L, list_of(s, s.factors[f].base), s.factors[f].exponent);
    }
    end_array(json);
    write_key(json, "completa");
    // The same test that picks "Scomposizione (incompleta)" in the text.
    write_boolean(json, s.outcome == literal_outcome::factored);
    end_object(json);
    write_key(json, "soluzioni");
    // The key is written for every literal polynomial, with null as its value.
    write_null(json);
    end_object(json);
    // The line end comes after the outermost object is closed and does not pass through the JSON
    // writer.
    write_ascii(con, "\n");
}

} // namespace scomponi
