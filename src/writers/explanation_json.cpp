// The JSON object of --json: the same data as the text of --explain, every integer a decimal
// string, every polynomial an array of its coefficients from the highest power down.
#include "core/big_integer.hpp"
#include "writers/explanation.hpp"
#include "writers/json_output.hpp"
#include "writers/relation_writers.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

namespace {

// "fattori": the polynomials whose product is exactly the step's "da": the constant (as a
// polynomial of degree 0) when it is not 1, then each factor as often as its exponent.
void write_factor_polynomials(json_writer& json, const factor_list& factors) {
    // Members are written into an object the caller has already opened, as in several helpers
    // here, so calling this outside one gives a key without a home.
    write_key(json, "fattori");
    begin_array(json);
    // Only 1 is left out: a constant of -1 still gets its own entry, because without it the
    // product of the array would have the wrong sign.
    if (factors.constant != 1) {
        polynomial constant;
        constant.coefficients[0] = factors.constant;
        write_polynomial(json, constant);
    }
    for (std::size_t i = 0; i < factors.count; ++i) {
        // The power is unrolled, not stored: 2(x + 1)^2 becomes [2], [1, 1], [1, 1], here with
        // each coefficient shown as a bare number. A reader multiplies the entries and needs no
        // exponents; write_powers is the form that keeps them.
        for (std::int32_t e = 0; e < factors.entries[i].exponent; ++e) {
            write_polynomial(json, factors.entries[i].base);
        }
    }
    end_array(json);
}

// {"coefficiente": "2", "esponente": 1}
void write_monomial(json_writer& json, monomial m) {
    begin_object(json);
    write_key(json, "coefficiente");
    write_decimal_string(json, m.coefficient);
    write_key(json, "esponente");
    write_number(json, static_cast<std::int64_t>(m.power));
    end_object(json);
}

// The lambda writes through the console it is handed, and write_string_by makes one JSON string of
// that text, so a fraction reads here as write_fraction prints it.
void write_fraction_string(json_writer& json, fraction f) {
    write_string_by(json, [f](console& con) { write_fraction(con, f); });
}

void write_binomial_terms(json_writer& json, const binomial_terms& terms) {
    write_key(json, "A");
    write_monomial(json, terms.a);
    write_key(json, "B");
    write_monomial(json, terms.b);
}

// Writes the trinomial's numbers as members of the step's object. The key "t" holds an exponent,
// the power of x that the trinomial is a quadratic in: for x^4 - 2x^2 - 1 it is 2, with a, b, c =
// 1, -2, -1 and discriminant 8.
void write_trinomial(json_writer& json, const trinomial_details& t) {
    write_key(json, "t");
    write_number(json, static_cast<std::int64_t>(t.power));
    write_key(json, "a");
    write_decimal_string(json, t.a);
    write_key(json, "b");
    write_decimal_string(json, t.b);
    write_key(json, "c");
    write_decimal_string(json, t.c);
    write_key(json, "discriminante");
    write_decimal_string(json, t.discriminant.value());
}

// The formula risolutiva's numbers: Δ/4 for an even b (the formula ridotta), and the note's
// zeros simplified, (meno_b ± fuori √radicando)/denominatore.
void write_formula(json_writer& json, const trinomial_details& t, bool zeros) {
    write_key(json, "ridotta");
    write_boolean(json, t.reduced);
    // The quarter is written only for the reduced formula, and the key is absent otherwise, not
    // null. With x^2 + 4x + 1 the discriminant is 12 and this key gives 3.
    if (t.reduced) {
        write_key(json, "delta_quarti");
        write_decimal_string(json, t.quarter.value());
    }
    // Two conditions guard the object: the caller asks for the zeros, and `outside` is not 0. A
    // reader must take "zeri_radicali" as optional. For x^2 - 2x - 1 the simplified zeros 1 ± √2
    // are the members 1, 1, 2, 1.
    if (zeros && t.outside != 0) {
        write_key(json, "zeri_radicali");
        begin_object(json);
        write_key(json, "meno_b");
        write_decimal_string(json, t.minus_b);
        write_key(json, "fuori");
        write_decimal_string(json, t.outside);
        write_key(json, "radicando");
        // The radicand needs the 128-bit writer, yet it still comes out as a string like the
        // integers beside it, so no digits are lost in a reader that parses numbers as doubles.
        write_string_by(json, [&t](console& con) { write_int128(con, t.radicand); });
        write_key(json, "denominatore");
        write_decimal_string(json, t.denominator);
        end_object(json);
    }
}

// The remainder is a ratio because a fractional candidate can leave a fraction: x^2 + 1 tried at
// 1/2 leaves 5/4.
void write_remainder(json_writer& json, const remainder_value& r) {
    write_string_by(json, [&r](console& con) { write_stored_ratio(con, r.numerator, r.denominator); });
}

// Writes the search without an object of its own: the Ruffini step puts these members straight
// into the step, while the complete factorisation opens "ricerca" around them.
void write_search(json_writer& json, const zero_search& z) {
    write_key(json, "candidati");
    begin_object(json);
    write_key(json, "interi");
    write_number(json, static_cast<std::int64_t>(z.integer_candidates));
    write_key(json, "frazioni");
    write_number(json, static_cast<std::int64_t>(z.fraction_candidates));
    end_object(json);
    write_key(json, "provati");
    begin_array(json);
    // The array runs over the attempts that were kept, while "provati_in_tutto" below gives the
    // separate count of attempts. The length of the array must not be taken for that total.
    for (std::size_t i = 0; i < z.kept; ++i) {
        begin_object(json);
        write_key(json, "candidato");
        write_fraction_string(json, z.tried[i].candidate);
        write_key(json, "resto");
        write_remainder(json, z.tried[i].remainder);
        end_object(json);
    }
    end_array(json);
    write_key(json, "provati_in_tutto");
    write_number(json, static_cast<std::int64_t>(z.tried_count));
    write_key(json, "zero");
    // `zero` is read only after `found` has been checked; a search without success gives null,
    // which stays distinct from the zero "0".
    if (z.found) {
        write_fraction_string(json, z.zero);
    } else {
        write_null(json);
    }
}

// Writes the three rows of Ruffini's scheme from left to right. For x^2 - 3x + 2 with the zero 1
// the coefficients are 1, -3, 2, the products 1, -2 and the sums 1, -2, 0; the last sum is the
// remainder and those before it are the quotient.
void write_table(json_writer& json, const ruffini_table& t) {
    write_key(json, "tabella");
    begin_object(json);
    write_key(json, "coefficienti");
    write_polynomial(json, t.dividend);
    write_key(json, "prodotti");
    begin_array(json);
    // Starts at 1 because the leading coefficient is brought down with nothing added to it. The
    // products are therefore one fewer than the sums, and the first of them belongs under the
    // second coefficient.
    for (std::int32_t k = 1; k <= t.dividend.degree; ++k) {
        write_decimal_string(json, t.products[static_cast<std::size_t>(k)]);
    }
    end_array(json);
    write_key(json, "somme");
    begin_array(json);
    for (std::int32_t k = 0; k <= t.dividend.degree; ++k) {
        write_decimal_string(json, t.sums[static_cast<std::size_t>(k)]);
    }
    end_array(json);
    end_object(json);
}

// {"indice": 3, "fuori": "1", "radicando": "2", "denominatore": "1"}: outside ⁿ√radicand / denominator.
void write_root_members(json_writer& json, const nth_root& r) {
    // The sign is left to the callers, which take it from different places: write_root_equation
    // from the root itself, write_parts from the solution. Adding it here would write "segno"
    // twice.
    write_key(json, "indice");
    write_number(json, static_cast<std::int64_t>(r.index));
    write_key(json, "radicando");
    write_string_by(json, [&r](console& con) { write_int128(con, r.radicand); });
    write_key(json, "fuori");
    write_decimal_string(json, r.outside);
    write_key(json, "denominatore");
    write_decimal_string(json, r.denominator);
}

// The equazione binomia's and the pura's x^n = q and its solutions.
void write_root_equation(json_writer& json, const equation_details& e) {
    write_key(json, "potenza");
    write_number(json, static_cast<std::int64_t>(e.power));
    write_key(json, "termine");
    write_fraction_string(json, e.value);
    write_key(json, "esatta");
    write_boolean(json, e.exact);
    write_key(json, "soluzioni");
    // A count of 0 has two meanings, which "esatta" separates: true with 0 says that no solution
    // is real, as for x^4 = -1, and false says that the root was not made.
    write_number(json, static_cast<std::int64_t>(e.exact ? e.root.count : 0));
    write_key(json, "radice");
    // Null completes the pending "radice" key, so returning here leaves nothing open; the object
    // below is begun and ended only on the other path.
    if (!e.exact || e.root.count == 0) {
        write_null(json); // none real, or not made
        return;
    }
    begin_object(json);
    write_root_members(json, e.root);
    write_key(json, "segno");
    write_number(json, static_cast<std::int64_t>(e.root.sign));
    end_object(json);
}

// The strings returned are values of "esito" in the output, so changing one changes what readers
// of the JSON have to match. A value outside the three cases gives an empty string.
std::string_view outcome_name(factoring status) {
    switch (status) {
    case factoring::done:
        return "riuscita";
    case factoring::unavailable:
        return "non disponibile";
    case factoring::out_of_memory:
        return "memoria esaurita";
    }
    return {};
}

// Writes the members common to all steps first (method, starting polynomial, factors), then those
// that belong to the method. A new method needs its own case here, or its step stops after the
// common members. `given` serves only the difference of squares taken as written.
void write_step(json_writer& json, const step& s, const given_product& given) {
    begin_object(json);
    write_key(json, "metodo");
    write_string(json, method_name(s.how));
    write_key(json, "da");
    write_polynomial(json, s.from);
    write_factor_polynomials(json, s.factors);
    switch (s.how) {
    case method::common_factor:
        write_key(json, "costante");
        write_decimal_string(json, s.common.content);
        write_key(json, "potenza_x");
        write_number(json, static_cast<std::int64_t>(s.common.x_power));
        break;
    case method::difference_of_squares:
        // Here A and B may be whole polynomials, as in (x + 1)^2 - (x - 3)^2, so they cannot go
        // through the monomial writer. They are the first two given factors, under keys of their
        // own, and the break keeps the monomial pair from following them.
        if (s.as_written) { // A^2 - B^2 as written: A and B polynomials
            write_key(json, "scritta");
            write_boolean(json, true);
            write_key(json, "A_polinomio");
            write_polynomial(json, given.factors[0].base);
            write_key(json, "B_polinomio");
            write_polynomial(json, given.factors[1].base);
            break;
        }
        write_binomial_terms(json, s.binomial);
        break;
    case method::sum_of_cubes:
    case method::difference_of_cubes:
    case method::square_of_binomial:
    // These four share one shape, since two monomials fix the identity: 8x^3 + 27 has A = 2x and B
    // = 3, written as coefficient "2" with exponent 1 and "3" with exponent 0.
    case method::cube_of_binomial:
        write_binomial_terms(json, s.binomial);
        break;
    case method::sum_product_trinomial:
        write_trinomial(json, s.trinomial);
        // The two numbers whose sum and product split the trinomial: for x^2 + 5x + 6 they are 2
        // and 3.
        write_key(json, "numeri");
        begin_array(json);
        write_decimal_string(json, s.trinomial.addends[0]);
        write_decimal_string(json, s.trinomial.addends[1]);
        end_array(json);
        break;
    case method::quadratic_trinomial:
        write_trinomial(json, s.trinomial);
        // In this case "radice" is a decimal string, the root of the discriminant: 2x^2 - 5x + 2
        // has discriminant 9, root 3 and zeros 2 and 1/2. write_root_equation uses the same key
        // for an object or null, so the two must not meet in one step.
        write_key(json, "radice");
        write_decimal_string(json, s.trinomial.root);
        write_key(json, "zeri");
        begin_array(json);
        write_fraction_string(json, s.trinomial.zeros[0]);
        write_fraction_string(json, s.trinomial.zeros[1]);
        end_array(json);
        write_key(json, "irriducibile");
        write_boolean(json, false);
        // False, because "zeri" has already given both zeros as fractions and the radical form
        // would repeat them.
        write_formula(json, s.trinomial, false);
        break;
    case method::irreducible_quadratic:
        write_trinomial(json, s.trinomial);
        write_key(json, "irriducibile");
        write_boolean(json, true);
        // Irreducible refers to rational coefficients, so real zeros can still exist: x^2 - 2 does
        // not split, yet its zeros ±√2 are what the flag asks write_formula to add.
        write_formula(json, s.trinomial, true);
        break;
    case method::grouping:
        // With x^3 + x^2 + 2x + 2 the groups are x^3 + x^2 and 2x + 2, the gathered monomials x^2
        // and 2, and the common factor x + 1. Groups and gathered monomials are paired by
        // position, so both arrays must keep the same order.
        write_key(json, "gruppi");
        begin_array(json);
        write_polynomial(json, s.grouping.groups[0]);
        write_polynomial(json, s.grouping.groups[1]);
        end_array(json);
        write_key(json, "raccolti");
        begin_array(json);
        write_monomial(json, s.grouping.gathered[0]);
        write_monomial(json, s.grouping.gathered[1]);
        end_array(json);
        write_key(json, "comune");
        write_polynomial(json, s.grouping.common);
        break;
    case method::ruffini:
        write_search(json, s.search);
        write_table(json, s.table);
        break;
    case method::sum_of_squares:
    case method::pure_equation:
        // The step is shown both ways, as a quadratic with its formula and as x^n = q with its
        // root. The two helpers use different keys, so both can write into the same object.
        write_trinomial(json, s.trinomial);
        write_key(json, "irriducibile");
        write_boolean(json, true);
        write_formula(json, s.trinomial, true);
        write_root_equation(json, s.equation);
        break;
    case method::binomial_equation:
        write_root_equation(json, s.equation);
        break;
    case method::biquadratic_equation:
    case method::trinomial_equation:
        write_trinomial(json, s.trinomial);
        // The zeros given here are those of the quadratic in t, not solutions in x: x^4 - 2x^2 - 1
        // gives t = 1 ± √2.
        write_formula(json, s.trinomial, true);
        // The signs of the two t values tell which of them lead to a real x when the power is
        // even: of 1 ± √2 one is positive and gives two solutions, the other is negative and gives
        // none.
        write_key(json, "segni_t");
        begin_array(json);
        write_number(json, static_cast<std::int64_t>(s.equation.t_signs[0]));
        write_number(json, static_cast<std::int64_t>(s.equation.t_signs[1]));
        end_array(json);
        break;
    case method::completing_square: {
        // The square of αx^(2k) + γ has degree 4k, so k comes back from the degree, which must be
        // a multiple of 4. For x^4 + 4, k is 1: A = x^2, B = 2, and the subtracted square is that
        // of 2x. "sottratto" holds 2x itself, not 4x^2.
        const std::int32_t k = s.from.degree / 4;
        write_key(json, "A");
        write_monomial(json, {s.square.alpha, 2 * k});
        write_key(json, "B");
        write_monomial(json, {s.square.gamma, 0});
        write_key(json, "sottratto");
        write_monomial(json, {s.square.delta, k});
        break;
    }
    case method::square_of_trinomial:
        // These terms carry their own powers, so they are written as stored; in the case above the
        // powers had to be rebuilt from the degree.
        write_key(json, "A");
        write_monomial(json, s.square.terms[0]);
        write_key(json, "B");
        write_monomial(json, s.square.terms[1]);
        write_key(json, "C");
        write_monomial(json, s.square.terms[2]);
        break;
    case method::complete: {
        write_key(json, "ricerca");
        begin_object(json);
        write_search(json, s.search);
        end_object(json);
        write_key(json, "esito");
        write_string(json, outcome_name(s.complete.status));
        write_key(json, "irriducibile");
        // False also covers a factorisation that did not finish, so it means "not established" and
        // not "reducible". A reader has to look at "esito" first.
        write_boolean(json, s.complete.status == factoring::done && s.complete.irreducible);
        write_key(json, "verifica");
        begin_array(json);
        // The verification is a chain: the first dividend is the step's polynomial, and every
        // later one is the quotient before it. For x^4 + 3x^2 + 2, dividing by x^2 + 1 leaves x^2
        // + 2 as the next dividend.
        polynomial dividend = s.from;
        for (std::size_t i = 0; i < s.complete.division_count; ++i) {
            const checking_division& d = s.complete.divisions[i];
            begin_object(json);
            write_key(json, "dividendo");
            write_polynomial(json, dividend);
            write_key(json, "divisore");
            // `factor` is an index into the step's own factor list, so the divisor is looked up
            // there and not stored with the division.
            write_polynomial(json, s.factors.entries[d.factor].base);
            write_key(json, "quoziente");
            if (d.remainder_zero) {
                write_polynomial(json, d.quotient);
            } else {
                write_null(json);
            }
            write_key(json, "resto_nullo");
            write_boolean(json, d.remainder_zero);
            end_object(json);
            // Must come after the object is written, since "dividendo" has to show the polynomial
            // before this division.
            dividend = d.quotient;
        }
        end_array(json);
        break;
    }
    }
    end_object(json);
}

void write_changes(json_writer& json, const equation_changes& changes) {
    write_key(json, "trasformazioni");
    begin_array(json);
    // The order of the array is the order in which the changes were made, and a reader replays
    // them in that order.
    for (std::size_t i = 0; i < changes.count; ++i) {
        switch (changes.changes[i]) {
        case equation_change::terms_to_first_side:
            write_string(json, "Porto tutti i termini al primo membro");
            break;
        case equation_change::products_expanded:
            write_string(json, "Sviluppo i prodotti");
            break;
        case equation_change::multiplied_by_lcm:
            // This sentence contains a run-time number, so it is built piece by piece inside one
            // string; with the multiplier 6 it begins "Moltiplico per 6, il minimo".
            write_string_by(json, [&changes](console& con) {
                write_ascii(con, "Moltiplico per ");
                write_ascii(con, changes.multiplier);
                write_ascii(con, ", il minimo comune multiplo dei denominatori");
            });
            break;
        }
    }
    end_array(json);
}

// {"numeratore": "n", "denominatore": "d"}: the value n / d.
void write_ratio(json_writer& json, const big_integer& numerator, const big_integer& denominator) {
    begin_object(json);
    write_key(json, "numeratore");
    write_decimal_string(json, numerator);
    write_key(json, "denominatore");
    write_decimal_string(json, denominator);
    end_object(json);
}

// The ends of a dyadic interval as two ratios over the same power of 2 (not reduced).
void write_interval(json_writer& json, const dyadic_interval& interval) {
    // The interval goes from numerator / 2^exponent to (numerator + 1) / 2^exponent. With
    // numerator 5 and exponent 2 the ends are 5/4 and 6/4; with exponent -3 they are 40/1 and
    // 48/1. The sign is tested first so that the shifts below receive a count of 0 or more.
    const bool whole = interval.exponent < 0; // the ends are multiples of 2^-exponent
    const big_integer low = whole ? shifted_left(interval.numerator, -interval.exponent) : interval.numerator;
    // One step of the interval in units of the common denominator: 1 while the exponent is 0 or
    // more, 2^-exponent once the numerator itself has been scaled up.
    const big_integer width = shifted_left(big_integer(1), whole ? -interval.exponent : 0);
    const big_integer below = shifted_left(big_integer(1), whole ? 0 : interval.exponent);
    begin_array(json);
    write_ratio(json, low, below);
    write_ratio(json, low + width, below);
    end_array(json);
}

// "parti": the solution's exact data, as the roots layer gives it.
void write_parts(json_writer& json, const real_solutions& solutions, const real_solution& s) {
    write_key(json, "parti");
    begin_object(json);
    write_key(json, "forma");
    // "forma" tells a reader which other keys to expect, and the code likewise reads only the data
    // that belong to that form. The same key can change type between forms: "radicando" is a
    // string for a radical and an object for a nested root.
    switch (s.form) {
    case solution_form::rational:
        write_string(json, "razionale");
        write_key(json, "numeratore");
        write_decimal_string(json, s.exact.numerator);
        write_key(json, "denominatore");
        write_decimal_string(json, s.exact.denominator);
        break;
    case solution_form::surd: {
        // The radical data belong to the factor, not to the solution: both zeros of a quadratic
        // refer to the same numbers, and the solution's sign chooses between them. For x^2 - 2x -
        // 1 the two entries differ only in "segno".
        const surd_zeros& z = solutions.factors[s.factor].surd;
        write_string(json, "radicale");
        write_key(json, "meno_b");
        write_decimal_string(json, z.minus_b);
        write_key(json, "segno");
        write_number(json, static_cast<std::int64_t>(s.sign));
        write_key(json, "fuori");
        write_decimal_string(json, z.outside);
        write_key(json, "radicando");
        write_string_by(json, [&z](console& con) { write_int128(con, z.radicand); });
        write_key(json, "denominatore");
        write_decimal_string(json, z.denominator);
        break;
    }
    case solution_form::radical:
        write_string(json, "radice");
        write_root_members(json, s.root);
        write_key(json, "segno");
        write_number(json, static_cast<std::int64_t>(s.sign));
        break;
    case solution_form::nested: {
        // Two signs are at work: the outer one stands before the whole root, the inner one before
        // the radical under it. √(1 + √2), a solution of x^4 - 2x^2 - 1 = 0, has index 2 and both
        // signs positive.
        const nested_root& n = s.nested;
        write_string(json, "radice_annidata");
        write_key(json, "indice");
        write_number(json, static_cast<std::int64_t>(n.index));
        write_key(json, "segno");
        write_number(json, static_cast<std::int64_t>(s.sign));
        write_key(json, "radicando");
        begin_object(json);
        write_key(json, "forma");
        write_string(json, "radicale");
        write_key(json, "meno_b");
        write_decimal_string(json, n.t.minus_b);
        write_key(json, "segno");
        write_number(json, static_cast<std::int64_t>(n.t_sign));
        write_key(json, "fuori");
        write_decimal_string(json, n.t.outside);
        write_key(json, "radicando");
        write_string_by(json, [&n](console& con) { write_int128(con, n.t.radicand); });
        write_key(json, "denominatore");
        write_decimal_string(json, n.t.denominator);
        end_object(json);
        break;
    }
    case solution_form::approximated:
        write_string(json, "approssimata");
        // Without an exact form the solution is given twice, as decimal digits with an exponent
        // and as an interval whose ends are exact ratios.
        write_key(json, "cifre");
        write_decimal_string(json, s.digits.significand);
        write_key(json, "esponente");
        write_number(json, static_cast<std::int64_t>(s.digits.exponent));
        write_key(json, "intervallo");
        write_interval(json, s.interval);
        break;
    }
    end_object(json);
}

void write_solutions(json_writer& json, const real_solutions& solutions) {
    begin_array(json);
    for (std::size_t k = 0; k < solutions.solution_count; ++k) {
        const real_solution& s = solutions.solutions[k];
        begin_object(json);
        write_key(json, "testo");
        // A default notation is used, so the text does not follow any style chosen for the written
        // solution.
        write_string_by(json, [&](console& con) { write_solution_value(con, notation{}, solutions, s); });
        write_key(json, "valore");
        write_number(json, s.value);
        write_key(json, "molteplicita");
        write_number(json, static_cast<std::int64_t>(s.multiplicity));
        write_key(json, "esatta");
        // Describes the form of the solution, not the number under "valore": it is false for the
        // approximated form and true for the others.
        write_boolean(json, s.form != solution_form::approximated);
        write_key(json, "fattore");
        // Two lookups: `s.factor` selects the entry in the solutions' own factor list, and that
        // entry holds the number to publish. Writing `s.factor` directly would publish an index
        // into the wrong list.
        write_number(json, static_cast<std::int64_t>(solutions.factors[s.factor].factor));
        write_parts(json, solutions, s);
        end_object(json);
    }
    end_array(json);
}

// "fattori": [{"polinomio": [...], "esponente": 1}, ...]
void write_powers(json_writer& json, const power_of_factor* factors, std::size_t count) {
    // Takes a pointer and a count, so that a caller can pass the used part of a larger array.
    write_key(json, "fattori");
    begin_array(json);
    for (std::size_t i = 0; i < count; ++i) {
        begin_object(json);
        write_key(json, "polinomio");
        write_polynomial(json, factors[i].base);
        write_key(json, "esponente");
        write_number(json, static_cast<std::int64_t>(factors[i].exponent));
        end_object(json);
    }
    end_array(json);
}

} // namespace

void write_explanation_json(console& con, const explanation& e, const real_solutions* solutions,
                            const equation_changes& changes, const sign_study* set) {
    json_writer json = make_json_writer(con);
    begin_object(json);
    if (con.unknown != 'x') { // an equation in another letter says it
        write_key(json, "variabili");
        begin_array(json);
        // The view covers exactly one character, because `unknown` is a single char with no
        // terminator after it.
        write_string(json, std::string_view(&con.unknown, 1));
        end_array(json);
    }
    write_key(json, "polinomio");
    write_polynomial(json, e.equation);
    // With no changes the key is left out altogether, so its absence means that the equation was
    // already in the form shown.
    if (changes.count > 0) {
        write_changes(json, changes);
    }
    if (e.squares_given) {
        write_key(json, "quadrati_dati");
        begin_object(json);
        write_key(json, "A");
        // A and B are the bases before squaring, in the first two given factors, the same entries
        // that write_step reads for a difference of squares taken as written.
        write_polynomial(json, e.given.factors[0].base);
        write_key(json, "B");
        write_polynomial(json, e.given.factors[1].base);
        end_object(json);
    }
    if (e.product_given) {
        write_key(json, "fattori_dati");
        begin_object(json);
        write_key(json, "costante");
        write_decimal_string(json, e.given.constant);
        write_powers(json, e.given.factors.data(), e.given.count);
        end_object(json);
    }
    write_plan_json(json, e, "passi", "scomposizione");
    write_key(json, "soluzioni");
    // Null and an empty array differ: null says that the solutions are not available, while []
    // says that they were sought and none is real, as for x^2 + 1 = 0.
    if (solutions != nullptr) {
        write_solutions(json, *solutions);
    } else {
        write_null(json);
    }
    // An equation without denominators: nothing excluded, nothing not acceptable.
    write_comparison_json(json, comparison::equal);
    write_key(json, "esclusi");
    begin_array(json);
    end_array(json);
    // Without a set the output ends after the empty "esclusi"; "non_accettabili" and the solution
    // set appear together or not at all.
    if (set != nullptr) {
        write_key(json, "non_accettabili");
        begin_array(json);
        end_array(json);
        write_solution_set_json(json, *set);
    }
    end_object(json);
    write_ascii(con, "\n");
}

void write_value_object(json_writer& json, const real_solutions& solutions, const real_solution& s,
                        std::int32_t multiplicity, std::int64_t factor) {
    begin_object(json);
    write_key(json, "testo");
    write_string_by(json, [&](console& con) { write_solution_value(con, notation{}, solutions, s); });
    write_key(json, "valore");
    write_number(json, s.value);
    // The multiplicity comes from the argument and not from the solution's own field, so a caller
    // that wants it shown has to pass it; 0 leaves the key out.
    if (multiplicity > 0) {
        write_key(json, "molteplicita");
        write_number(json, static_cast<std::int64_t>(multiplicity));
    }
    write_key(json, "esatta");
    write_boolean(json, s.form != solution_form::approximated);
    // 0 is a valid factor index, which is why the mark for "no factor" is negative and the test
    // includes 0.
    if (factor >= 0) {
        write_key(json, "fattore");
        write_number(json, factor);
    }
    write_parts(json, solutions, s);
    end_object(json);
}

void write_plan_json(json_writer& json, const explanation& e, std::string_view steps_key,
                     std::string_view factorisation_key) {
    // Both members go into the caller's open object, and the keys are parameters so that one
    // object can hold more than one plan without a name clash.
    write_key(json, steps_key);
    begin_array(json);
    for (std::size_t i = 0; i < e.step_count; ++i) {
        write_step(json, e.steps[i], e.given);
    }
    end_array(json);
    write_key(json, factorisation_key);
    begin_object(json);
    write_key(json, "costante");
    // Written even when it is 1, unlike the constant in a step's factors: 2x^2 - 2 gives "2" with
    // the factors x - 1 and x + 1, and x^2 - 1 gives "1" with the same two.
    write_decimal_string(json, e.factorisation.content);
    write_key(json, "fattori");
    begin_array(json);
    for (std::size_t i = 0; i < e.factorisation.count; ++i) {
        begin_object(json);
        write_key(json, "polinomio");
        write_polynomial(json, e.factorisation.factors[i].factor);
        write_key(json, "esponente");
        write_number(json, static_cast<std::int64_t>(e.factorisation.factors[i].multiplicity));
        end_object(json);
    }
    end_array(json);
    write_key(json, "completa");
    write_boolean(json, e.complete);
    end_object(json);
}

void write_json_refusal(console& con, std::string_view message, std::size_t position) {
    // A refusal makes its own writer and a whole object with its line feed, so it has to stand in
    // place of the solution's object and not inside it.
    json_writer json = make_json_writer(con);
    begin_object(json);
    write_key(json, "errore");
    write_string(json, message);
    write_key(json, "posizione");
    if (position == 0) {
        write_null(json);
    } else {
        write_number(json, static_cast<std::int64_t>(position));
    }
    end_object(json);
    write_ascii(con, "\n");
}

} // namespace scomponi
