#include "dialogue/report.hpp"

#include <cstring>
#include <string_view>

#include "core/numbers.hpp"
#include "quadratic/quadratic_factors.hpp"

namespace scomponi {

namespace {

// "(x-" zero ")" for each zero found: a negative zero gives "(x--1)".
void write_found_factors(console& con, const run_state& state) {
    for (std::int32_t i = 0; i < state.root_count; ++i) {
        write_text(con, "(x-");
        write_integer(con, state.roots[static_cast<std::size_t>(i)]);
        write_text(con, ")");
    }
}

// "(x-" numerator ")", or "(x-" numerator "/" denominator ")" for a denominator other than 1.
void write_fraction_factor(console& con, fraction zero) {
    write_text(con, "(x-");
    write_integer(con, zero.numerator);
    if (zero.denominator != 1) {
        write_text(con, "/");
        write_integer(con, zero.denominator);
    }
    write_text(con, ")");
}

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

void write_zero_report(console& con, std::int64_t zero) {
    write_text(con, "\nIl risultato finale e': 0\nLo zero della funzione e': ");
    write_integer(con, zero);
    write_char(con, '\n');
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

std::optional<irreducible_factorisation> complete_factorisation(const run_state& state) {
    const polynomial& rest = state.current;
    irreducible_factorisation result;
    // The zeros' factors (x - r) are primitive, so the typed polynomial's content is the rest's.
    result.content = content_of(rest);
    for (std::int32_t i = 0; i < state.root_count; ++i) {
        add_factor(result, linear_factor(1, -state.roots[static_cast<std::size_t>(i)]));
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
    } else if (!factor_over_integers(primitive_part(rest), result)) {
        return std::nullopt;
    }
    order_factors(result);
    return result;
}

bool write_complete_factorisation(console& con, const run_state& state) {
    const std::optional<irreducible_factorisation> result = complete_factorisation(state);
    if (!result) {
        return false;
    }
    write_text(con, "\n\n\nLa scomposizione in fattori irriducibili e':\n");
    if (result->content == -1) {
        write_char(con, '-');
    } else if (result->content != 1) {
        write_integer(con, result->content);
    }
    for (std::size_t i = 0; i < result->count; ++i) {
        const irreducible_factor& entry = result->factors[i];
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

} // namespace scomponi
