#include "writers/report.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/numbers.hpp"
#include "quadratic/quadratic_factors.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

namespace {

// The decimal text of a value; of a fraction, numerator, or numerator "/" denominator for a
// denominator other than 1.
struct number_text {
    std::array<char, 2 * 20 + 1> bytes; // past `size` not set
    std::size_t size = 0;

    std::string_view view() const { return {bytes.data(), size}; }
};

number_text text_of(std::int64_t value) {
    number_text text;
    text.size =
        static_cast<std::size_t>(std::to_chars(text.bytes.begin(), text.bytes.end(), value).ptr - text.bytes.begin());
    return text;
}

number_text text_of(fraction zero) {
    number_text text = text_of(zero.numerator);
    if (zero.denominator != 1) {
        text.bytes[text.size++] = '/';
        text.size = static_cast<std::size_t>(
            std::to_chars(text.bytes.data() + text.size, text.bytes.end(), zero.denominator).ptr - text.bytes.begin());
    }
    return text;
}

// "(x-" zero ")": a negative zero gives "(x--1)".
void write_fraction_factor(console& con, fraction zero) {
    write_text(con, "(x-");
    write_fraction(con, zero);
    write_text(con, ")");
}

// A factor for each zero found, in the order found.
void write_found_factors(console& con, const run_state& state) {
    for (std::int32_t i = 0; i < state.root_count; ++i) {
        write_fraction_factor(con, state.roots[static_cast<std::size_t>(i)]);
    }
}

// A line of ASCII text built in place, for the texts made of many small pieces: written with
// one call, so that a terminal gets it as one write.
struct line_builder {
    std::array<char, 1024> bytes; // past `size` not set
    std::size_t size = 0;

    void repeat(char c, std::size_t count) {
        std::memset(bytes.data() + size, c, count);
        size += count;
    }
    void append(std::string_view text) {
        for (const char c : text) { // a few bytes each: no call to memcpy
            bytes[size++] = c;
        }
    }
    // `text` after as many spaces as make it `width` long.
    void right_aligned(std::string_view text, std::size_t width) {
        repeat(' ', width - text.size());
        append(text);
    }
    std::string_view view() const { return {bytes.data(), size}; }
};

// "(x-(" C "(" minus_b sign O "i*" "sqrt" R ")" ")" "/" two_a ")": C with its brackets, O
// and "/" two_a are left out when they are 1, "sqrt" when R is 1 (R itself is always
// written), and "i*" stands only before an imaginary root.
void write_radical_factor(console& con, const radical_form& form, bool imaginary, std::string_view sign) {
    write_text(con, "(x-(");
    if (form.common_factor != 1) {
        write_integer(con, form.common_factor);
        write_text(con, "(");
    }
    write_integer(con, form.minus_b);
    write_text(con, sign);
    if (form.outside_factor != 1) {
        write_integer(con, form.outside_factor);
    }
    if (imaginary) {
        write_text(con, "i*");
    }
    if (form.radicand != 1) {
        write_text(con, "sqrt");
    }
    write_integer(con, form.radicand);
    if (form.common_factor != 1) {
        write_text(con, ")");
    }
    write_text(con, ")");
    if (form.two_a != 1) {
        write_text(con, "/");
        write_integer(con, form.two_a);
    }
    write_text(con, ")");
}

// Highest power first, terms of 0 left out: "x^k", "x", the constant alone; a coefficient of
// 1 or -1 only as its sign, "+" or "-" between terms and none before the leading one.
void write_polynomial(console& con, const polynomial& p) {
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        const std::int64_t c = p.coefficients[static_cast<std::size_t>(i)];
        const std::int32_t power = p.degree - i;
        if (c == 0) {
            continue;
        }
        if (c < 0) {
            write_char(con, '-');
        } else if (i > 0) {
            write_char(con, '+');
        }
        if (magnitude(c) != 1 || power == 0) {
            write_integer(con, static_cast<std::int64_t>(magnitude(c))); // coefficients stay below 2^63
        }
        if (power >= 2) {
            write_text(con, "x^");
            write_integer(con, power);
        } else if (power == 1) {
            write_char(con, 'x');
        }
    }
}

// (leading x + constant), primitive, with a positive leading coefficient.
polynomial linear_factor(std::int64_t leading, std::int64_t constant) {
    polynomial p;
    p.degree = 1;
    p.coefficients[0] = leading;
    p.coefficients[1] = constant;
    return primitive_part(p);
}

void write_quadratic_factors(console& con, const quadratic_factors& factors) {
    if (factors.form == quadratic_form::rational) {
        write_fraction_factor(con, factors.first);
        write_fraction_factor(con, factors.second);
    } else {
        write_radical_factor(con, factors.radical, factors.imaginary, " + ");
        write_radical_factor(con, factors.radical, factors.imaginary, " - ");
    }
}

} // namespace

void make_candidate_text(const divisor_list& list, candidate_text& text) {
    format_signed_pairs(std::span(list.divisors.data(), list.count), text.bytes.data(), text.starts.data());
    text.size = text.starts[list.count];
}

void narrow_candidate_text(candidate_text& text, const std::array<std::uint16_t, max_divisors>& kept_from,
                           std::size_t count) {
    // In place, as the list: each part moves toward the start, and its start is read before
    // the entry is overwritten. A part that moves far enough to overlap nothing still to be
    // read goes as a whole block, which the compiler does in a few moves; one that moves
    // less, as long as it is.
    constexpr auto block = static_cast<std::uint32_t>(signed_pair_room);
    std::uint32_t size = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t start = text.starts[kept_from[k]];
        const std::uint32_t length = text.starts[kept_from[k] + 1u] - start;
        if (start - size >= block) {
            std::memcpy(text.bytes.data() + size, text.bytes.data() + start, block);
        } else if (start != size) {
            std::memmove(text.bytes.data() + size, text.bytes.data() + start, length);
        }
        text.starts[k] = size;
        size += length;
    }
    text.starts[count] = size;
    text.size = size;
}

void write_divisor_list(console& con, std::int64_t constant, const candidate_text& text) {
    write_text(con, "\n\nDIV(");
    write_integer(con, constant);
    write_text(con, ") = {");
    write_ascii(con, std::string_view(text.bytes.data(), text.size));
    write_text(con, " }");
}

void write_zero_constant(console& con) {
    write_text(con, "\n\nDIV(0): il termine noto e' nullo, quindi x = 0 e' uno zero.");
}

void write_fraction_list(console& con, std::int64_t constant, std::int64_t leading,
                         const fraction_candidates& candidates, const candidate_text& numerators) {
    if (candidates.count == 0) {
        return;
    }
    write_text(con, "\n\nDIV(");
    write_integer(con, constant);
    write_text(con, ")/DIV(");
    write_integer(con, leading);
    if (candidates.count > longest_fraction_list) {
        write_text(con, "): ");
        write_integer(con, static_cast<std::int64_t>(candidates.count));
        write_text(con, " frazioni candidate, non elencate.");
        return;
    }
    write_text(con, ") = {");
    // " p/q -p/q" for each numerator p in lowest terms with q, its digits taken from the
    // candidate list's text (" p -p") and q formatted once; written in chunks of whole
    // fractions. The digits are copied as blocks of 20 bytes, which the compiler does in a
    // few moves: the list's text has room for a part after its end, a number_text holds
    // more than 20 bytes, and what follows the digits in the chunk is overwritten.
    line_builder chunk;
    constexpr std::size_t digits_block = 20;
    constexpr std::size_t longest_pair = 2 * (3 + 2 * digits_block);
    for (std::size_t j = 1; j < candidates.denominators.count; ++j) {
        const number_text q = text_of(candidates.denominators.divisors[j]);
        for (std::size_t k = 0; k < candidates.numerators.count; ++k) {
            if (!in_lowest_terms(candidates, k, j)) {
                continue;
            }
            if (chunk.bytes.size() - chunk.size < longest_pair) {
                write_ascii(con, chunk.view());
                chunk.size = 0;
            }
            const std::uint32_t start = numerators.starts[k];
            const char* const p = numerators.bytes.data() + start + 1;
            const std::size_t p_size = (numerators.starts[k + 1] - start - 3) / 2;
            for (const bool negative : {false, true}) {
                char* at = chunk.bytes.data() + chunk.size;
                *at++ = ' ';
                if (negative) {
                    *at++ = '-';
                }
                std::memcpy(at, p, digits_block);
                at += p_size;
                *at++ = '/';
                std::memcpy(at, q.bytes.data(), digits_block);
                chunk.size = static_cast<std::size_t>(at - chunk.bytes.data()) + q.size;
            }
        }
    }
    write_ascii(con, chunk.view());
    write_text(con, " }");
}

void write_zero_report(console& con, fraction zero) {
    write_text(con, "\nIl risultato finale e': 0\nLo zero della funzione e': ");
    write_fraction(con, zero);
    write_char(con, '\n');
}

void write_ruffini_table(console& con, const polynomial& dividend, const polynomial& quotient, fraction zero) {
    // Column k holds a_k, m_k = zero * b_(k-1) and b_k; since b_k = a_k + m_k, m_k is
    // b_k - a_k, and the last column's sum b_n is the remainder, 0, so m_n is -a_n.
    const auto n = static_cast<std::size_t>(dividend.degree);
    std::array<number_text, max_degree + 1> a, m, b;
    std::array<std::size_t, max_degree + 1> width;
    for (std::size_t k = 0; k <= n; ++k) {
        const std::int64_t sum = k < n ? quotient.coefficients[k] : 0;
        a[k] = text_of(dividend.coefficients[k]);
        b[k] = text_of(sum);
        width[k] = std::max(a[k].size, b[k].size);
        if (k > 0) {
            m[k] = text_of(sum - dividend.coefficients[k]);
            width[k] = std::max(width[k], m[k].size);
        }
    }
    const number_text label = text_of(zero);
    // Each row: the label column, " |", the columns of the quotient, " |", the remainder's.
    auto row = [&](std::string_view first, const std::array<number_text, max_degree + 1>& cells, bool products) {
        line_builder line;
        line.right_aligned(first, label.size);
        line.append(" |");
        for (std::size_t k = 0; k <= n; ++k) {
            if (k == n) {
                line.append(" |");
            }
            line.append(" ");
            line.right_aligned(products && k == 0 ? std::string_view() : cells[k].view(), width[k]);
        }
        line.append("\n");
        write_ascii(con, line.view());
    };
    row({}, a, false);
    row(label.view(), m, true);
    line_builder rule;
    rule.repeat('-', label.size + 1);
    rule.append("+");
    std::size_t quotient_width = 1;
    for (std::size_t k = 0; k < n; ++k) {
        quotient_width += width[k] + 1;
    }
    rule.repeat('-', quotient_width);
    rule.append("+");
    rule.repeat('-', width[n] + 1);
    rule.append("\n");
    write_ascii(con, rule.view());
    row({}, b, false);
}

void write_no_zero(console& con) {
    write_text(con, "\nNessuno zero trovato.");
}

void write_running_factorisation(console& con, const run_state& state) {
    const polynomial& quotient = state.current;
    write_text(con, "La scomposizione allo stato corrente e':\n");
    write_found_factors(con, state);
    write_text(con, "(");
    for (std::int32_t k = 0; k <= quotient.degree; ++k) {
        write_integer(con, quotient.coefficients[static_cast<std::size_t>(k)]);
        write_text(con, "x^");
        write_integer(con, quotient.degree - k);
        write_text(con, k < quotient.degree ? "+" : ") = 0");
    }
}

bool write_final_factorisation(console& con, const run_state& state) {
    const polynomial& rest = state.current;
    const std::int64_t a = rest.coefficients[0];
    const std::int64_t b = rest.coefficients[1];
    quadratic_factors factors;
    if (rest.degree == 2) {
        factors = factor_quadratic(a, b, rest.coefficients[2]);
        if (factors.form == quadratic_form::out_of_range) {
            write_text(con, "\n\n\nScomposizione finale non calcolabile: il discriminante supera l'intervallo degli "
                            "interi a 64 bit.");
            return false;
        }
    }
    write_text(con, "\n\n\nLa scomposizione finale e':\n");
    if (a != 1) {
        write_integer(con, a);
    }
    write_found_factors(con, state);
    if (rest.degree == 2) {
        write_quadratic_factors(con, factors);
    } else {
        write_fraction_factor(con, linear_zero(a, b)); // a x + b
    }
    write_text(con, " = 0");
    return true;
}

complete_result complete_factorisation(const run_state& state, const polynomial_factoriser& factoriser) {
    const polynomial& rest = state.current;
    complete_result complete;
    irreducible_factorisation& result = complete.factors;
    // The typed polynomial is the product of the zeros' primitive factors (qx - p) and the
    // rest divided by the product of their denominators q (the rest is that product times an
    // integer polynomial), so its content is the rest's divided by those denominators.
    result.content = content_of(rest);
    for (std::int32_t i = 0; i < state.root_count; ++i) {
        const fraction zero = state.roots[static_cast<std::size_t>(i)];
        result.content /= zero.denominator;
        add_factor(result, linear_factor(zero.denominator, -zero.numerator));
    }
    const quadratic_factors factors =
        rest.degree == 2 ? factor_quadratic(rest.coefficients[0], rest.coefficients[1], rest.coefficients[2])
                         : quadratic_factors{};
    if (rest.degree == 1 || factors.form == quadratic_form::radical) {
        add_factor(result, primitive_part(rest)); // no rational zero: irreducible
    } else if (factors.form == quadratic_form::rational) {
        for (const fraction zero : {factors.first, factors.second}) {
            add_factor(result, linear_factor(zero.denominator, -zero.numerator));
        }
    } else {
        const polynomial primitive = primitive_part(rest);
        complete.status =
            factoriser.factor != nullptr ? factoriser.factor(&primitive, &result) : factoring::unavailable;
    }
    order_factors(result);
    return complete;
}

bool write_complete_factorisation(console& con, const run_state& state, const polynomial_factoriser& factoriser) {
    flush_output(con); // delivered before the factoriser runs, which may run out of memory
    const complete_result complete = complete_factorisation(state, factoriser);
    if (complete.status != factoring::done) {
        if (con.failure == io_failure::none) {
            con.failure =
                complete.status == factoring::out_of_memory ? io_failure::out_of_memory : io_failure::incomplete;
            con.state = input_state::broken;
        }
        return false;
    }
    const irreducible_factorisation& result = complete.factors;
    write_text(con, "\n\n\nLa scomposizione in fattori irriducibili e':\n");
    if (result.content == -1) {
        write_char(con, '-');
    } else if (result.content != 1) {
        write_integer(con, result.content);
    }
    for (std::size_t i = 0; i < result.count; ++i) {
        const irreducible_factor& entry = result.factors[i];
        write_char(con, '(');
        write_polynomial(con, entry.factor);
        write_char(con, ')');
        if (entry.multiplicity > 1) {
            write_char(con, '^');
            write_integer(con, entry.multiplicity);
        }
    }
    write_text(con, " = 0");
    return true;
}

void write_candidate_lists(console& con, std::int64_t constant, std::int64_t leading, candidate_lists& lists,
                           bool with_fractions) {
    make_candidate_text(lists.fractions.numerators, lists.text);
    write_divisor_list(con, constant, lists.text);
    if (with_fractions) {
        write_fraction_list(con, constant, leading, lists.fractions, lists.text);
    }
}

} // namespace scomponi
