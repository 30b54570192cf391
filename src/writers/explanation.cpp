// The text of --explain: each step in the textbook's words, then the factorisation and the
// solutions by the legge di annullamento del prodotto.
#include "writers/explanation.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/big_integer.hpp"
#include "rational/fractions.hpp"
#include "writers/report.hpp"
#include "writers/textbook_notation.hpp"
#include "zeros/divisors.hpp"

namespace scomponi {

// The two quadratic methods share one name, since a split and an irreducible trinomial go by the
// same rule. There is no default, so a value that matches no case drops out of the switch and
// gives an empty view. The views refer to string literals, so they stay valid for the whole run.
std::string_view method_name(method how) {
    switch (how) {
    case method::common_factor:
        return "raccoglimento totale";
    case method::difference_of_squares:
        return "differenza di quadrati";
    case method::sum_of_cubes:
        return "somma di cubi";
    case method::difference_of_cubes:
        return "differenza di cubi";
    case method::square_of_binomial:
        return "quadrato di binomio";
    case method::sum_product_trinomial:
        return "trinomio notevole";
    case method::quadratic_trinomial:
    case method::irreducible_quadratic:
        return "trinomio di secondo grado";
    case method::cube_of_binomial:
        return "cubo di binomio";
    case method::grouping:
        return "raccoglimento parziale";
    case method::ruffini:
        return "regola di Ruffini";
    case method::complete:
        return "fattorizzazione completa";
    case method::sum_of_squares:
        return "somma di quadrati";
    case method::pure_equation:
        return "equazione pura";
    case method::binomial_equation:
        return "equazione binomia";
    case method::biquadratic_equation:
        return "equazione biquadratica";
    case method::trinomial_equation:
        return "equazione trinomia";
    case method::completing_square:
        return "completamento del quadrato";
    case method::square_of_trinomial:
        return "quadrato di trinomio";
    }
    return {};
}

namespace {

// A text with its x written as the unknown's letter.
void write_unknown_text(console& con, std::string_view text) {
    // `start` is the first character not yet written. Each 'x' flushes the run before it and puts
    // the unknown's letter in its place: "P(x) = " goes out as "P(", the letter, ") = ". The
    // replacement is blind to context, so a text passed here must contain no 'x' that belongs to a
    // word.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'x') {
            write_text(con, text.substr(start, i - start));
            write_char(con, con.unknown);
            start = i + 1;
        }
    }
    // The tail after the last 'x', or the whole text if it has none; it is empty for a text that
    // ends in 'x', such as " in t = x".
    write_text(con, text.substr(start));
}

// The factors of a step, or of the factorisation, as the notation's product takes them.
struct factor_table {
    // The table_of overloads fill this without a bound check, so a source with more than
    // max_degree factors must not reach them.
    std::array<factor_power, max_degree> entries{};
    std::size_t count = 0;

    // The span points into this object's own array and covers the filled entries alone, so it must
    // not outlive the table.
    std::span<const factor_power> view() const { return {entries.data(), count}; }
};

// Each entry holds the address of a base, not a copy, so the list must stay alive and unmoved
// while the table is in use. The numeric constant is not part of the table: callers hand it to
// write_product separately.
factor_table table_of(const factor_list& factors) {
    factor_table table;
    for (std::size_t i = 0; i < factors.count; ++i) {
        table.entries[table.count++] = {&factors.entries[i].base, factors.entries[i].exponent};
    }
    return table;
}

// Same borrowing rule as for a step's factors: the bases stay in `given`, and its constant travels
// apart.
factor_table table_of(const given_product& given) {
    factor_table table;
    for (std::size_t i = 0; i < given.count; ++i) {
        table.entries[table.count++] = {&given.factors[i].base, given.factors[i].exponent};
    }
    return table;
}

// Here the multiplicity plays the exponent's part, and the content is what the caller passes as
// the constant.
factor_table table_of(const irreducible_factorisation& factorisation) {
    factor_table table;
    for (std::size_t i = 0; i < factorisation.count; ++i) {
        table.entries[table.count++] = {&factorisation.factors[i].factor, factorisation.factors[i].multiplicity};
    }
    return table;
}

void write_step_factors(console& con, const step& s) {
    // The temporary table lives until the end of this full expression, so the span stays valid
    // during write_product. Storing the view in a variable first would leave it dangling.
    write_product(con, notation_of(con), s.factors.constant, table_of(s.factors).view());
}

// "from = factors\n"
void write_equality(console& con, const step& s) {
    write_polynomial(con, notation_of(con), s.from);
    write_ascii(con, " = ");
    write_step_factors(con, s);
    write_ascii(con, "\n");
}

// A monomial of a product notable: "2x", "3", "-3".
void write_monomial_of(console& con, monomial m) {
    write_monomial(con, notation_of(con), m.coefficient, m.power);
}

// ", con A = 2x e B = 3:\n"
void write_terms(console& con, const binomial_terms& terms) {
    write_text(con, ", con A = ");
    write_monomial_of(con, terms.a);
    write_text(con, " e B = ");
    write_monomial_of(con, terms.b);
    write_text(con, ":\n");
}

// The letters' formula, "A^2 - B^2", with the powers in the notation of the console.
void write_letters(console& con, std::string_view pieces) {
    // '2' and '3' after a letter or a ')' are exponents.
    char before = ' ';
    for (const char c : pieces) {
        // The character before decides what a digit is. In "A3 + 3A2B" the first 3 follows A and
        // becomes a power, the second follows a space and stays a coefficient, and the 2 follows A
        // and is a power again. A formula with another letter or another exponent needs this test
        // extended.
        if ((c == '2' || c == '3') && (before == 'A' || before == 'B' || before == 'C' || before == ')')) {
            write_power(con, notation_of(con), c - '0');
        } else {
            write_char(con, c);
        }
        before = c;
    }
}

// Declared ahead because write_substitution calls it before its definition.
void write_in_t(console& con, const trinomial_details& t);

// " in t = x^2, t^2 - 5t + 4" for a trinomial in x^k, k > 1; nothing for k = 1.
void write_substitution(console& con, const trinomial_details& t) {
    // With k = 1 the trinomial is already in the unknown, so the caller's sentence goes on without
    // a substitution.
    if (t.power == 1) {
        return;
    }
    const notation style = notation_of(con);
    write_unknown_text(con, " in t = x");
    write_power(con, style, t.power);
    write_text(con, ", ");
    write_in_t(con, t);
}

// "t^2 - 5t + 4": the trinomial with t for x^power.
void write_in_t(console& con, const trinomial_details& t) {
    const notation style = notation_of(con);
    polynomial in_t;
    in_t.degree = 2;
    // Coefficients run from the highest degree down, so index i belongs to t^(2 - i).
    in_t.coefficients = {t.a, t.b, t.c};
    // The same terms with t for x.
    bool first = true;
    for (std::int32_t i = 0; i <= 2; ++i) {
        const std::int64_t c = in_t.coefficients[static_cast<std::size_t>(i)];
        // The sign is written by hand and the magnitude after it. The first term gets a bare "-"
        // or nothing, the later ones a spaced operator: 1, -5, 4 gives "t^2", " - 5t", " + 4".
        write_ascii(con, first ? (c < 0 ? "-" : "") : (c < 0 ? " - " : " + "));
        first = false;
        const std::uint64_t m = magnitude(c);
        // A coefficient of 1 is left out before a power of t, but the constant term has no letter
        // to stand for it and is written even when it is 1.
        if (m != 1 || i == 2) {
            write_integer(con, static_cast<std::int64_t>(m));
        }
        if (i < 2) {
            write_ascii(con, "t");
            write_power(con, style, 2 - i);
        }
    }
}

// (x - zero) for a zero p/q: "(x - 1/2)", "(x + 3)".
void write_zero_factor(console& con, fraction zero) {
    // The sign turns over, because the factor subtracts the zero: -3 gives "(x + 3)". Only the
    // numerator is tested and made positive, so the denominator has to be positive already.
    write_unknown_text(con, zero.numerator < 0 ? "(x + " : "(x - ");
    write_fraction(con, {static_cast<std::int64_t>(magnitude(zero.numerator)), zero.denominator});
    write_ascii(con, ")");
}

// The candidates as --rational lists them, then the remainder of each one tried.
void write_search(console& con, const zero_search& z, const explanation& e, candidate_lists& lists) {
    write_text(con, "Candidati (zeri razionali: p divide il termine noto, q il coefficiente direttivo): ");
    write_integer(con, static_cast<std::int64_t>(z.integer_candidates));
    write_text(con, z.integer_candidates == 1 ? " intero" : " interi");
    if (z.fraction_candidates > 0) {
        write_text(con, " e ");
        write_integer(con, static_cast<std::int64_t>(z.fraction_candidates));
        write_text(con, z.fraction_candidates == 1 ? " frazione" : " frazioni");
    }
    write_text(con, ".");
    // This unpacks the stored divisors into `lists` before writing them, so whatever the caller
    // had there is overwritten.
    write_kept_candidate_lists(con, z, e, lists);
    write_text(con, "\n\n");
    // Remainders are stored for the first `kept` candidates only; those tried later are known just
    // by their number.
    for (std::size_t i = 0; i < z.kept; ++i) {
        write_text(con, "P(");
        write_fraction(con, z.tried[i].candidate);
        write_text(con, ") = ");
        write_stored_ratio(con, z.tried[i].remainder.numerator, z.tried[i].remainder.denominator);
        write_text(con, "\n");
    }
    // A zero found beyond the kept candidates gets its own line below, so it is taken out of this
    // count. With 12 tried, 10 kept and a zero found, 1 other is reported; with none found, 2. The
    // extra 1 is subtracted only when tried_count exceeds kept, which keeps the unsigned
    // difference from wrapping.
    const std::uint64_t others = z.tried_count - z.kept - (z.found && z.tried_count > z.kept ? 1 : 0);
    if (others > 0) {
        write_text(con, "... e altri ");
        write_integer(con, static_cast<std::int64_t>(others));
        write_text(con, others == 1 ? " candidato, con resto diverso da 0\n" : " candidati, con resto diverso da 0\n");
    }
    // If the zero is among the kept candidates, the loop above has already shown its remainder of
    // 0, and a second line would repeat it.
    if (z.found && z.tried_count > z.kept) {
        write_text(con, "P(");
        write_fraction(con, z.zero);
        write_text(con, ") = 0\n");
    }
}

// Follows the work in the order a pupil would do it: the search that finds the zero, the
// divisibility it implies, the table, and the resulting product. The zero shown comes from the
// step's table, while the candidates come from its search.
void write_ruffini(console& con, const step& s, const explanation& e, candidate_lists& lists) {
    const notation style = notation_of(con);
    write_unknown_text(con, "Regola di Ruffini su P(x) = ");
    write_polynomial(con, style, s.from);
    write_text(con, ":\n");
    write_search(con, s.search, e, lists);
    const ruffini_table& t = s.table;
    write_unknown_text(con, "x = ");
    write_fraction(con, t.zero);
    // Accented letters in the strings for write_text are single Latin-1 bytes, \xE8 for è; new
    // texts have to follow the same encoding.
    write_unknown_text(con, " \xE8 uno zero: P(x) \xE8 divisibile per ");
    write_zero_factor(con, t.zero);
    write_text(con, ".\n\n");
    // The quotient is not stored whole but read off the table's bottom row. A dividend of degree n
    // leaves n coefficients, sums[0] to sums[n - 1], highest degree first: a cubic takes three of
    // them.
    polynomial quotient;
    quotient.degree = t.dividend.degree - 1;
    for (std::int32_t k = 0; k <= quotient.degree; ++k) {
        quotient.coefficients[static_cast<std::size_t>(k)] = t.sums[static_cast<std::size_t>(k)];
    }
    write_ruffini_table(con, t.dividend, quotient, t.zero);
    write_text(con, "\n");
    write_polynomial(con, style, s.from);
    write_ascii(con, " = ");
    write_zero_factor(con, t.zero);
    // A dividend of degree 1 leaves a plain number as quotient, which is written without the
    // brackets of a factor.
    if (quotient.degree == 0) {
        write_integer(con, quotient.coefficients[0]);
    } else {
        write_factor(con, style, quotient, 1, false);
    }
    // With a fractional zero the product just written has a fraction in its linear factor: 2x^2 +
    // x - 1 with zero 1/2 reads (x - 1/2)(2x + 2). The factors stored in the step then follow as a
    // second form. A whole zero needs no such line.
    if (t.zero.denominator != 1) {
        write_ascii(con, " = ");
        write_step_factors(con, s);
    }
    write_ascii(con, "\n");
}

// "Δ = b² - 4ac = 8", or for an even b "Δ/4 = (b/2)² - ac = 2": the discriminant that the
// formula uses.
void write_discriminant(console& con, const trinomial_details& t) {
    const notation style = notation_of(con);
    write_delta(con, style);
    // Both forms describe the same trinomial: for x^2 - 2x - 1 the full one gives 4 + 4 = 8, the
    // reduced one 1 + 1 = 2. write_formula tests the same flag, so the number shown here is the
    // one that appears under its root.
    if (t.reduced) {
        write_ascii(con, "/4 = (b/2)");
        write_power(con, style, 2);
        write_ascii(con, " - ac = ");
        write_big_integer(con, t.quarter.value());
    } else {
        write_ascii(con, " = b");
        write_power(con, style, 2);
        write_ascii(con, " - 4ac = ");
        write_big_integer(con, t.discriminant.value());
    }
}

// The formula with the trinomial's numbers: "(2 ± √8)/2", for an even b "(-b/2 ± √(Δ/4))/a",
// "1 ± √2"; with a whole root, the root itself: "(-1 ± 5)/4".
void write_formula(console& con, const trinomial_details& t) {
    const notation style = notation_of(con);
    // The reduced formula divides numerator and denominator by 2. For x^2 - 2x - 1 that makes
    // minus_b 1 and the denominator 1, hence "1 ± √2" in place of "(2 ± √8)/2". Halving b loses
    // nothing because the reduced form is for an even b.
    const std::int64_t minus_b = t.reduced ? -(t.b / 2) : -t.b;
    const std::int64_t denominator = t.reduced ? t.a : 2 * t.a;
    // A root of 0 is ambiguous: it stands for a discriminant that is not a perfect square, but it
    // is also the true root of a zero discriminant. The sign test tells the two apart.
    const bool whole = t.root != 0 || t.discriminant.value().sign() == 0;
    // Brackets are needed only if a sum stands over a denominator; "±√3/2" has a single term and
    // reads correctly without them.
    const bool bracket = denominator != 1 && minus_b != 0;
    write_ascii(con, bracket ? "(" : "");
    if (minus_b != 0) {
        write_integer(con, minus_b);
        write_ascii(con, " ");
    }
    write_plus_minus(con, style);
    write_ascii(con, minus_b != 0 ? " " : "");
    if (whole) {
        // `root` belongs to the full discriminant, so the reduced formula takes half of it. For
        // 2x^2 + 2x - 12 the discriminant is 100 and the root 10, and the line reads "(-1 ± 5)/2".
        write_integer(con, t.reduced ? t.root / 2 : t.root);
    } else {
        write_root_start(con, style, 2, false);
        write_big_integer(con, t.reduced ? t.quarter.value() : t.discriminant.value());
        write_root_end(con, style, 2, false);
    }
    write_ascii(con, bracket ? ")" : "");
    if (denominator != 1) {
        write_ascii(con, "/");
        write_integer(con, denominator);
    }
}

// "1 ± √2", "(-1 ± 3√5)/2", "±√3": the note's zeros simplified.
void write_simplified_zeros(console& con, const trinomial_details& t) {
    // Reads the simplified fields, (minus_b ± outside√radicand)/denominator, where write_formula
    // starts from a, b and the discriminant. For x^2 - 2x - 7 the formula gives "1 ± √8" and this
    // one "1 ± 2√2".
    const notation style = notation_of(con);
    const bool bracket = t.denominator != 1 && t.minus_b != 0;
    write_ascii(con, bracket ? "(" : "");
    if (t.minus_b != 0) {
        write_integer(con, t.minus_b);
        write_ascii(con, " ");
    }
    write_plus_minus(con, style);
    write_ascii(con, t.minus_b != 0 ? " " : "");
    // An outside factor of 1 is understood, as in "√2".
    if (t.outside != 1) {
        write_integer(con, t.outside);
    }
    write_root_start(con, style, 2, false);
    write_int128(con, t.radicand);
    write_root_end(con, style, 2, false);
    write_ascii(con, bracket ? ")" : "");
    if (t.denominator != 1) {
        write_ascii(con, "/");
        write_integer(con, t.denominator);
    }
}

void write_irreducible_quadratic(console& con, const step& s) {
    write_polynomial(con, notation_of(con), s.from);
    const trinomial_details& t = s.trinomial;
    const big_integer d = t.discriminant.value();
    // Only two cases are told apart, because a zero discriminant would make the trinomial a square
    // and thus factorable; such a step must not come here.
    write_text(con, d.sign() < 0 ? " non \xE8 scomponibile: discriminante negativo ("
                                 : " non \xE8 scomponibile: discriminante positivo ma non quadrato (");
    write_big_integer(con, d);
    write_text(con, ").\n");
    // The formula risolutiva all the same: the equation's solutions, or none.
    write_text(con, t.reduced ? "Formula ridotta: " : "Formula risolutiva: ");
    write_discriminant(con, t);
    // With a negative discriminant the formula has no real value, so the text ends before any root
    // is written.
    if (d.sign() < 0) {
        write_text(con, " < 0, nessuna soluzione reale.\n");
        return;
    }
    write_unknown_text(con, " > 0, x = ");
    write_formula(con, t);
    // These repeat the choice made in write_formula, to know what it has just printed. A change to
    // the reduced form there has to be made here as well.
    const std::int64_t minus_b = t.reduced ? -(t.b / 2) : -t.b;
    const std::int64_t denominator = t.reduced ? t.a : 2 * t.a;
    const bool as_written = t.outside == 1 && t.minus_b == minus_b && t.denominator == denominator;
    // The simplified zeros are added only if they differ from the formula: x^2 - 2x - 1 stops at
    // "1 ± √2", while x^2 - 2x - 7 goes on with " = 1 ± 2√2". An outside factor of 0 also
    // suppresses them, since the root of a nonzero discriminant cannot have one.
    if (t.outside != 0 && !as_written) {
        write_ascii(con, " = ");
        write_simplified_zeros(con, t);
    }
    write_text(con, "\n");
}

// Shows first that the search for rational zeros failed, which is why a complete factorisation is
// tried. It then ends in one of four ways: no factoriser, no memory, irreducible, or factors with
// the divisions that check them.
void write_complete(console& con, const step& s, const explanation& e, candidate_lists& lists) {
    const notation style = notation_of(con);
    write_unknown_text(con, "Regola di Ruffini su P(x) = ");
    write_polynomial(con, style, s.from);
    write_text(con, ":\n");
    write_search(con, s.search, e, lists);
    write_unknown_text(con,
                       "Nessun candidato \xE8 uno zero: P(x) non ha zeri razionali.\n\nFattorizzazione completa:\n");
    const complete_details& c = s.complete;
    // The two failures are handled before `irreducible` and the divisions are read, so that a
    // polynomial nobody factored is reported as left whole and not as irreducible.
    if (c.status == factoring::unavailable) {
        write_text(con, polynomial_factoriser_is_module()
                            ? "il modulo che la fa (scomponi-flint.so) non si pu\xF2 usare: "
                            : "questa versione non la comprende (compilata senza la libreria FLINT): ");
        write_polynomial(con, style, s.from);
        write_text(con, " resta non scomposto.\n");
        return;
    }
    if (c.status == factoring::out_of_memory) {
        write_text(con, "memoria esaurita: ");
        write_polynomial(con, style, s.from);
        write_text(con, " resta non scomposto.\n");
        return;
    }
    if (c.irreducible) {
        write_polynomial(con, style, s.from);
        write_text(con, " \xE8 irriducibile sugli interi.\n");
        return;
    }
    write_text(con, "nessun metodo scolastico trova questi fattori, che la divisione verifica.\n");
    write_equality(con, s);
    // The chain of divisions: the polynomial by the first factor, its quotient by the next...
    polynomial dividend = s.from;
    for (std::size_t i = 0; i < c.division_count; ++i) {
        const checking_division& d = c.divisions[i];
        write_text(con, "(");
        write_polynomial(con, style, dividend);
        write_text(con, ") : ");
        // The factor is found through the division's own index and not through i, so a repeated
        // factor can be divided out more than once.
        write_factor(con, style, s.factors.entries[d.factor].base, 1, false);
        // After a remainder the quotient is no exact cofactor and cannot serve as the next
        // dividend, so the chain stops here.
        if (!d.remainder_zero) {
            write_text(con, ": resto diverso da 0\n");
            return;
        }
        write_text(con, " = ");
        write_polynomial(con, style, d.quotient);
        write_text(con, ", resto 0\n");
        dividend = d.quotient;
    }
}

// "x^n = q, x = ⁿ√q" and the simplified root, or that there is none: the equazione binomia's
// and the pura's solutions.
void write_root_equation(console& con, const step& s) {
    const notation style = notation_of(con);
    const equation_details& e = s.equation;
    write_ascii(con, style.unknown());
    write_power(con, style, e.power);
    write_ascii(con, " = ");
    write_fraction(con, e.value);
    // An even power is never negative over the reals, so x^2 = -3 ends here. An odd power goes on,
    // since a negative number has a real odd root.
    if (e.value.numerator < 0 && e.power % 2 == 0) {
        write_text(con, e.power == 2 ? ": nessuna soluzione reale, un quadrato non \xE8 negativo\n"
                                     : ": nessuna soluzione reale, una potenza di esponente pari non \xE8 negativa\n");
        return;
    }
    write_unknown_text(con, ", x = ");
    const bool two = e.power % 2 == 0;
    if (two) {
        write_plus_minus(con, style);
    }
    // Tells the notation that a fraction stands under the root. The start and end calls must be
    // given the same value so that what one opens the other closes.
    const bool fraction_value = e.value.denominator != 1;
    // ⁿ√q as written: for an odd n and q < 0, -ⁿ√|q|.
    if (!two && e.value.numerator < 0) {
        write_ascii(con, "-");
    }
    write_root_start(con, style, e.power, fraction_value);
    write_fraction(con, {static_cast<std::int64_t>(magnitude(e.value.numerator)), e.value.denominator});
    write_root_end(con, style, e.power, fraction_value);
    // Without an exact root the equation ends with the unsimplified form, and e.root is not read.
    if (!e.exact) {
        write_ascii(con, "\n");
        return;
    }
    const nth_root& r = e.root;
    // The simplified root is skipped if it would repeat the one above. x^2 = 2 ends with "±√2",
    // but x^2 = 8 has outside 2 and radicand 2 and goes on with " = ±2√2".
    const bool as_written =
        r.outside == 1 && r.denominator == 1 && r.radicand == static_cast<int128>(magnitude(e.value.numerator));
    if (!as_written) {
        write_ascii(con, " = ");
        if (two) {
            write_plus_minus(con, style);
        } else if (r.sign < 0) {
            // The root's own sign is written here, before the call; write_solution_value does the
            // same with its radical solutions.
            write_ascii(con, "-");
        }
        write_nth_root(con, style, r);
    }
    write_ascii(con, "\n");
}

// "t = 2 - √3 > 0: x = ±√(2 - √3)" for each t of the biquadratica and the trinomia.
void write_t_solutions(console& con, const step& s) {
    const notation style = notation_of(con);
    const trinomial_details& t = s.trinomial;
    const equation_details& e = s.equation;
    // The minus of the ± comes first, then the plus. e.t_signs is indexed in the same order and
    // holds the sign of each t.
    for (std::size_t i = 0; i < 2; ++i) {
        const std::int32_t t_sign = i == 0 ? -1 : 1;
        write_ascii(con, "t = ");
        write_surd(con, style, t.minus_b, t.outside, t.radicand, t.denominator, t_sign);
        const std::int32_t sign = e.t_signs[i];
        // For an even power x^n = t has no real solution when t is negative. The other t may still
        // have some, so the loop goes on.
        if (e.power % 2 == 0 && sign < 0) {
            write_text(con, " < 0: nessuna soluzione reale\n");
            continue;
        }
        write_unknown_text(con, sign > 0 ? " > 0: x = " : " < 0: x = -");
        if (e.power % 2 == 0) {
            write_plus_minus(con, style);
        }
        // An odd root of a negative t as -ⁿ√(-t).
        write_root_start(con, style, e.power, true);
        // For an odd power and a negative t both terms change sign to give -t under the root. With
        // t = 2 - √5 < 0, minus_b turns from 2 to -2 and the minus before the root to a plus: x =
        // -∛(-2 + √5).
        write_surd(con, style, sign < 0 ? -t.minus_b : t.minus_b, t.outside, t.radicand, t.denominator,
                   sign < 0 ? -t_sign : t_sign);
        write_root_end(con, style, e.power, true);
        write_ascii(con, "\n");
    }
}

// Solves first for t = x^k with the quadratic formula, then goes back to the unknown through
// write_t_solutions. The two equation kinds differ only in the opening words.
void write_trinomial_equation(console& con, const step& s) {
    const notation style = notation_of(con);
    const trinomial_details& t = s.trinomial;
    write_text(con, s.how == method::biquadratic_equation ? "Equazione biquadratica, " : "Equazione trinomia, ");
    write_polynomial(con, style, s.from);
    write_text(con, " non scomponibile sugli interi, con t = x");
    write_power(con, style, t.power);
    write_text(con, ":\n");
    write_in_t(con, t);
    write_ascii(con, " = 0, ");
    write_discriminant(con, t);
    // No real t means no real x, so neither the formula nor the return to the unknown is written.
    if (t.discriminant.value().sign() < 0) {
        write_text(con, " < 0: nessuna soluzione reale\n");
        return;
    }
    write_ascii(con, " > 0, t = ");
    write_formula(con, t);
    write_ascii(con, "\n");
    // If the solutions have no exact form, the text stops at the formula for t.
    if (s.equation.exact) {
        write_t_solutions(con, s);
    }
}

void write_completing_square(console& con, const step& s) {
    const notation style = notation_of(con);
    const square_details& q = s.square;
    // The polynomial has the form αα x^4k + ... + γγ, so its degree must be a multiple of 4 for
    // this division to be exact.
    const std::int32_t k = s.from.degree / 4;
    write_text(con, "Completamento del quadrato, con A = ");
    write_monomial(con, style, q.alpha, 2 * k);
    write_text(con, " e B = ");
    write_integer(con, q.gamma);
    write_text(con, ": aggiungo e tolgo ");
    // The term added and taken away is δ²x^2k. For x^4 + 4, with α = 1, γ = 2 and δ = 2, it is
    // 4x^2: x^4 + 4x^2 + 4 - 4x^2 = (x^2 + 2)^2 - (2x)^2.
    const std::int64_t delta_squared = q.delta * q.delta;
    write_monomial(con, style, delta_squared, 2 * k);
    write_text(con, "\n");
    // p = (A + B)^2 - δ²x^2k = (A + B)^2 - (δx^k)^2 = the two factors.
    polynomial square; // α x^2k + γ
    square.degree = 2 * k;
    // Index 0 is the highest degree, so the constant γ sits at index 2k.
    square.coefficients[0] = q.alpha;
    square.coefficients[static_cast<std::size_t>(2 * k)] = q.gamma;
    polynomial expanded;
    expanded.degree = 4 * k;
    // The square multiplied out, α²x^4k + 2αγx^2k + γ², with its terms at indices 0, 2k and 4k
    // because the coefficients run downwards.
    expanded.coefficients[0] = q.alpha * q.alpha;
    expanded.coefficients[static_cast<std::size_t>(2 * k)] = 2 * q.alpha * q.gamma;
    expanded.coefficients[static_cast<std::size_t>(4 * k)] = q.gamma * q.gamma;
    write_polynomial(con, style, s.from);
    write_ascii(con, " = ");
    write_polynomial(con, style, expanded);
    write_ascii(con, " - ");
    write_monomial(con, style, delta_squared, 2 * k);
    write_ascii(con, " = ");
    write_factor(con, style, square, 2, false);
    write_ascii(con, " - ");
    // With δ = 1 the subtracted square is written directly: x^4 + x^2 + 1 gives (x^2 + 1)^2 - x^2,
    // not - (x)^2.
    if (q.delta == 1) {
        write_monomial(con, style, 1, 2 * k);
    } else {
        write_ascii(con, "(");
        write_monomial(con, style, q.delta, k);
        write_ascii(con, ")");
        write_power(con, style, 2);
    }
    write_ascii(con, " = ");
    write_step_factors(con, s);
    write_ascii(con, "\n");
}

// "Differenza di quadrati, A^2 - B^2 = (A - B)(A + B), con A = 2x e B = 3:\n" and the equality.
void write_notable_product(console& con, const step& s, std::string_view name, std::string_view letters) {
    write_text(con, name);
    write_letters(con, letters);
    write_terms(con, s.binomial);
    write_equality(con, s);
}

// "Equazione pura, x^2 - 2 non scomponibile sugli interi:\n" and the equation solved.
void write_not_factorable(console& con, const step& s, std::string_view name) {
    write_text(con, name);
    write_polynomial(con, notation_of(con), s.from);
    write_text(con, " non scomponibile sugli interi:\n");
    write_root_equation(con, s);
}

// "(x^2 - 1)^2 - (x + 1)^2": A^2 - B^2 as written.
void write_squares(console& con, const given_product& given) {
    const notation style = notation_of(con);
    // Reads the first two given factors as A and B without looking at the count or their
    // exponents, so it is meant only for a given difference of two squares.
    write_factor(con, style, given.factors[0].base, 2, false);
    write_ascii(con, " - ");
    write_factor(con, style, given.factors[1].base, 2, false);
}

// Picks the wording from the method and the numbers from the part of the step that the method
// fills. Each case returns and there is no default, so a new method without a case here would
// print nothing.
void write_step(console& con, const step& s, const explanation& e, candidate_lists& lists) {
    // Tested before the method because here A and B can be whole polynomials: they come from
    // e.given, not from the monomials in s.binomial that the usual case reads.
    if (s.as_written) {
        // The differenza di quadrati of A^2 - B^2 as written.
        const notation style = notation_of(con);
        write_text(con, "Differenza di quadrati, ");
        write_letters(con, "A2 - B2 = (A - B)(A + B)");
        write_text(con, ", con A = ");
        write_polynomial(con, style, e.given.factors[0].base);
        write_text(con, " e B = ");
        write_polynomial(con, style, e.given.factors[1].base);
        write_text(con, ":\n");
        write_squares(con, e.given);
        write_ascii(con, " = ");
        write_step_factors(con, s);
        write_ascii(con, "\n");
        return;
    }
    switch (s.how) {
    case method::common_factor:
        write_text(con, "Raccoglimento totale:\n");
        write_equality(con, s);
        return;
    case method::difference_of_squares:
        write_notable_product(con, s, "Differenza di quadrati, ", "A2 - B2 = (A - B)(A + B)");
        return;
    case method::sum_of_cubes:
        write_notable_product(con, s, "Somma di cubi, ", "A3 + B3 = (A + B)(A2 - AB + B2)");
        return;
    case method::difference_of_cubes:
        write_notable_product(con, s, "Differenza di cubi, ", "A3 - B3 = (A - B)(A2 + AB + B2)");
        return;
    case method::square_of_binomial:
        write_notable_product(con, s, "Quadrato di binomio, ", "A2 + 2AB + B2 = (A + B)2");
        return;
    case method::cube_of_binomial:
        write_notable_product(con, s, "Cubo di binomio, ", "A3 + 3A2B + 3AB2 + B3 = (A + B)3");
        return;
    // For t^2 - 5t + 4 the addends are -1 and -4: their sum is -5 and their product 4. The sum and
    // product rule reads b and c directly, so it applies to a leading coefficient of 1.
    case method::sum_product_trinomial:
        write_text(con, "Trinomio notevole");
        write_substitution(con, s.trinomial);
        write_text(con, ": somma ");
        write_integer(con, s.trinomial.b);
        write_text(con, " e prodotto ");
        write_integer(con, s.trinomial.c);
        write_text(con, ", i numeri ");
        write_integer(con, s.trinomial.addends[0]);
        write_text(con, " e ");
        write_integer(con, s.trinomial.addends[1]);
        write_text(con, ":\n");
        write_equality(con, s);
        return;
    case method::quadratic_trinomial:
        write_text(con, "Trinomio di secondo grado");
        write_substitution(con, s.trinomial);
        write_text(con, ": ");
        write_discriminant(con, s.trinomial);
        write_text(con, " = ");
        // Shows the discriminant as a square, the reduced one with half the root: "25 = 5^2" where
        // the full discriminant is 100. Half is exact, because an even b makes the discriminant a
        // multiple of 4 and its root even.
        write_integer(con, s.trinomial.reduced ? s.trinomial.root / 2 : s.trinomial.root);
        write_power(con, notation_of(con), 2);
        // After a substitution the formula and the zeros are values of t, not of the unknown.
        write_unknown_text(con, s.trinomial.power == 1 ? ", x = " : ", t = ");
        write_formula(con, s.trinomial);
        write_text(con, ", zeri ");
        write_fraction(con, s.trinomial.zeros[0]);
        write_text(con, " e ");
        write_fraction(con, s.trinomial.zeros[1]);
        write_text(con, ":\n");
        write_equality(con, s);
        return;
    case method::grouping: {
        const notation style = notation_of(con);
        const grouping_details& g = s.grouping;
        write_text(con, "Raccoglimento parziale:\n");
        write_polynomial(con, style, s.from);
        write_ascii(con, " = ");
        for (std::size_t i = 0; i < 2; ++i) {
            const monomial m = g.gathered[i];
            // The sign of the second group serves as the operator between the two, so the monomial
            // below is written by magnitude.
            if (i > 0) {
                write_ascii(con, m.coefficient < 0 ? " - " : " + ");
            } else if (m.coefficient < 0) {
                write_ascii(con, "-");
            }
            // A gathered 1 or -1 has nothing to show but its sign: x^3 + x^2 + x + 1 becomes x^2(x
            // + 1) + (x + 1).
            if (magnitude(m.coefficient) != 1 || m.power != 0) {
                write_monomial(con, style, static_cast<std::int64_t>(magnitude(m.coefficient)), m.power);
            }
            write_factor(con, style, g.common, 1, false);
        }
        write_ascii(con, " = ");
        write_step_factors(con, s);
        write_ascii(con, "\n");
        return;
    }
    case method::ruffini:
        write_ruffini(con, s, e, lists);
        return;
    case method::irreducible_quadratic:
        write_irreducible_quadratic(con, s);
        return;
    case method::complete:
        write_complete(con, s, e, lists);
        return;
    case method::sum_of_squares:
        write_not_factorable(con, s, "Somma di quadrati, ");
        return;
    case method::pure_equation:
        write_not_factorable(con, s, "Equazione pura, ");
        return;
    case method::binomial_equation:
        write_not_factorable(con, s, "Equazione binomia, ");
        return;
    case method::biquadratic_equation:
    case method::trinomial_equation:
        write_trinomial_equation(con, s);
        return;
    case method::completing_square:
        write_completing_square(con, s);
        return;
    case method::square_of_trinomial:
        write_text(con, "Quadrato di trinomio, ");
        write_letters(con, "A2 + B2 + C2 + 2AB + 2AC + 2BC = (A + B + C)2");
        // The terms are monomials that carry their own signs, so the one formula with plus signs
        // also serves squares with negative terms.
        write_text(con, ", con A = ");
        write_monomial_of(con, s.square.terms[0]);
        write_text(con, ", B = ");
        write_monomial_of(con, s.square.terms[1]);
        write_text(con, " e C = ");
        write_monomial_of(con, s.square.terms[2]);
        write_text(con, ":\n");
        write_equality(con, s);
        return;
    }
}

// "doppia", "tripla", "molteplicità 4".
void write_multiplicity(console& con, std::int32_t multiplicity) {
    // A multiplicity of 1 is the normal case and adds nothing.
    if (multiplicity == 2) {
        write_text(con, " (doppia)");
    } else if (multiplicity == 3) {
        write_text(con, " (tripla)");
    } else if (multiplicity > 3) {
        write_text(con, " (molteplicit\xE0 ");
        write_integer(con, multiplicity);
        write_text(con, ")");
    }
}

} // namespace

// Sits outside the unnamed namespaces, so it can be called from other sources. `s` must belong to
// `solutions`: the surd form stores only a factor index and a sign, and its numbers are looked up
// there. The other forms carry their whole value in `s`.
void write_solution_value(console& con, notation style, const real_solutions& solutions, const real_solution& s) {
    switch (s.form) {
    case solution_form::rational:
        write_fraction(con, s.exact);
        return;
    case solution_form::surd: {
        const surd_zeros& z = solutions.factors[s.factor].surd;
        write_surd(con, style, z.minus_b, z.outside, z.radicand, z.denominator, s.sign);
        return;
    }
    case solution_form::approximated:
        write_decimal(con, style, s.digits.significand, s.digits.exponent);
        return;
    case solution_form::radical:
        write_ascii(con, s.sign < 0 ? "-" : "");
        write_nth_root(con, style, s.root);
        return;
    case solution_form::nested: {
        const nested_root& n = s.nested;
        // Two signs are at work: s.sign stands before the outer root, and t_sign chooses the t
        // inside it. With both negative the result is -√(2 - √3).
        write_ascii(con, s.sign < 0 ? "-" : "");
        write_root_start(con, style, n.index, true);
        write_surd(con, style, n.t.minus_b, n.t.outside, n.t.radicand, n.t.denominator, n.t_sign);
        write_root_end(con, style, n.index, true);
        return;
    }
    }
}

namespace {

// "x = 1/2 (doppia)", "x ≈ 1,25992"; with an `index` from 1, "x₁ = 1/2" ("x1" in ASCII).
void write_solution(console& con, const real_solutions& solutions, const real_solution& s, std::size_t index = 0) {
    const notation style = notation_of(con);
    write_ascii(con, style.unknown());
    // Index 0 means a solution without a subscript; numbered ones count from 1.
    if (index > 0) {
        write_subscript(con, style, static_cast<std::int64_t>(index));
    }
    write_ascii(con, " ");
    if (s.form == solution_form::approximated) {
        write_approximately(con, style);
    } else {
        write_ascii(con, "=");
    }
    write_ascii(con, " ");
    write_solution_value(con, style, solutions, s);
    write_multiplicity(con, s.multiplicity);
}

// Writes three parts: the equation of each factor, the real solutions in order, and the set S.
// `solutions` must have been worked out from `f`, since its entries refer to the factors of `f` by
// index.
void write_solutions(console& con, const irreducible_factorisation& f, const real_solutions& solutions) {
    const notation style = notation_of(con);
    write_text(con, "\nSoluzioni (legge di annullamento del prodotto):\n");
    for (std::size_t i = 0; i < solutions.factor_count; ++i) {
        const factor_entry& entry = solutions.factors[i];
        const irreducible_factor& factor = f.factors[entry.factor];
        const polynomial& base = factor.factor;
        // Written the general way, this would read "x = 0: x = 0". A repeated factor x^2 still
        // takes the long form, so that its multiplicity appears.
        if (base.degree == 1 && base.constant() == 0 && factor.multiplicity == 1) {
            write_unknown_text(con, "x = 0\n"); // the factor's equation is its solution
            continue;
        }
        write_factor(con, style, base, factor.multiplicity, true);
        write_ascii(con, " = 0: ");
        if (entry.solution_count == 0) {
            write_text(con, "nessuna soluzione reale");
        }
        for (std::size_t k = 0; k < entry.solution_count; ++k) {
            write_ascii(con, k > 0 ? ", " : "");
            // A factor entry holds indices into the common solutions array, so the values are
            // stored once and both lists below read the same ones.
            write_solution(con, solutions, solutions.solutions[entry.solutions[k]]);
        }
        write_ascii(con, "\n");
    }
    if (solutions.solution_count == 0) {
        write_text(con, "\nL'equazione non ha soluzioni reali.\n");
        // The empty set sign is given as its three UTF-8 bytes, and only if the notation allows
        // Unicode.
        write_ascii(con, style.unicode ? "S = \xE2\x88\x85\n" : "S = {}\n");
        return;
    }
    write_text(con, solutions.solution_count == 1 ? "\nSoluzione reale: " : "\nSoluzioni reali in ordine crescente: ");
    // Nothing is sorted here: the array must already be in increasing order for the heading to be
    // true.
    for (std::size_t k = 0; k < solutions.solution_count; ++k) {
        write_ascii(con, k > 0 ? ", " : "");
        // A lone solution gets index 0 and so no subscript; several are numbered from 1.
        write_solution(con, solutions, solutions.solutions[k], solutions.solution_count == 1 ? 0 : k + 1);
    }
    write_ascii(con, "\nS = {");
    for (std::size_t k = 0; k < solutions.solution_count; ++k) {
        // Decimals are written with a comma, as in 1,25992, so the members of the set are
        // separated by semicolons.
        write_ascii(con, k > 0 ? "; " : "");
        write_solution_value(con, style, solutions, solutions.solutions[k]);
    }
    write_ascii(con, "}\n");
}

// The changes are told in the order in which they are stored. The multiplier is read only for the
// entry that multiplies by it.
void write_changes(console& con, const equation_changes& changes) {
    for (std::size_t i = 0; i < changes.count; ++i) {
        switch (changes.changes[i]) {
        case equation_change::terms_to_first_side:
            write_text(con, "Porto tutti i termini al primo membro.\n");
            break;
        case equation_change::products_expanded:
            write_text(con, "Sviluppo i prodotti.\n");
            break;
        case equation_change::multiplied_by_lcm:
            write_text(con, "Moltiplico per ");
            write_ascii(con, changes.multiplier);
            write_text(con, ", il minimo comune multiplo dei denominatori.\n");
            break;
        }
    }
}

// The steps, then the factorisation reached (complete or not), ended by `ending`.
void write_steps_and_factorisation(console& con, const explanation& e, candidate_lists& lists,
                                   std::string_view ending) {
    for (std::size_t i = 0; i < e.step_count; ++i) {
        write_text(con, "\n");
        write_step(con, e.steps[i], e, lists);
    }
    write_text(con, e.complete ? "\nScomposizione: " : "\nScomposizione non completa: ");
    // A named table, since its view is used in the next statement and a temporary would be gone by
    // then.
    const factor_table factors = table_of(e.factorisation);
    write_product(con, notation_of(con), e.factorisation.content, factors.view());
    write_text(con, ending);
}

} // namespace

// States the equation, then the steps, then the solutions. `solutions` may be null, and the text
// then ends with the factorisation.
void write_explanation(console& con, const explanation& e, const real_solutions* solutions,
                       const equation_changes& changes, candidate_lists& lists) {
    const notation style = notation_of(con);
    write_changes(con, changes);
    write_text(con, "Equazione: ");
    // The left side is repeated as it was given. e.given serves two purposes, the factors of a
    // product or the bases of two squares, and the flags say which; without either, the polynomial
    // is written out.
    if (e.product_given) {
        write_product(con, style, e.given.constant, table_of(e.given).view());
        write_text(con, " = 0\nIl primo membro \xE8 un prodotto: scompongo ciascun fattore.\n");
    } else if (e.squares_given) {
        write_squares(con, e.given);
        write_text(con, " = 0\n");
    } else {
        write_polynomial(con, style, e.equation);
        write_text(con, " = 0\n");
    }
    write_steps_and_factorisation(con, e, lists, " = 0\n");
    // Checked before the solutions, even if some were passed: the zeros of a factor left whole are
    // unknown, so a list could be incomplete.
    if (!e.complete) {
        write_text(con, "Un fattore resta non scomposto: le soluzioni non sono determinate.\n");
        return;
    }
    if (solutions != nullptr) {
        write_solutions(con, e.factorisation, *solutions);
    }
}

void write_kept_candidate_lists(console& con, const zero_search& z, const explanation& e, candidate_lists& lists) {
    // Ensures that a fraction list short enough to be printed is also short enough to have been
    // kept, so the branch that skips the denominators below concerns only lists too long to write.
    static_assert(longest_kept_fraction_list >= longest_fraction_list, "a list written out is kept");
    const search_lists& kept = e.lists;
    fraction_candidates& fractions = lists.fractions;
    // `at` walks through the packed words: first all the numerators, then, if they were kept, the
    // denominators. Both loops advance it, so their order must match the order of storage.
    std::size_t at = z.lists_at;
    fractions.numerators.count = z.numerator_count;
    for (std::size_t k = 0; k < z.numerator_count; ++k) {
        std::uint64_t d = kept.words[at++];
        // A wide search stores each numerator in two words, the high half first: words 1 and 5
        // give 2^32 + 5 = 4294967301. Denominators take one word each in either case.
        if (z.wide) {
            d = d << 32 | kept.words[at++];
        }
        fractions.numerators.divisors[k] = static_cast<std::int64_t>(d);
    }
    // The total is set even when the fractions themselves were not kept, since it does not depend
    // on the stored denominators.
    fractions.count = z.fraction_candidates;
    if (z.fractions_kept) {
        fractions.denominators.count = z.denominator_count;
        for (std::size_t j = 0; j < z.denominator_count; ++j) {
            fractions.denominators.divisors[j] = kept.words[at++];
        }
        // The primes lie in a separate array with an offset of its own: first one entry for each
        // numerator, then one for each denominator.
        const auto primes = kept.primes.begin() + static_cast<std::ptrdiff_t>(z.primes_at);
        std::copy_n(primes, z.numerator_count, fractions.numerator_primes.begin());
        std::copy_n(primes + static_cast<std::ptrdiff_t>(z.numerator_count), z.denominator_count,
                    fractions.denominator_primes.begin());
    }
    write_candidate_lists(con, z.constant, z.leading, lists, z.fraction_candidates > 0);
}

// The steps and the factorisation alone, with no equation before them and no solutions after. The
// ending is a bare line break because a polynomial, unlike an equation, has no " = 0".
void write_explanation_steps(console& con, const explanation& e, candidate_lists& lists) {
    write_steps_and_factorisation(con, e, lists, "\n");
}

} // namespace scomponi
