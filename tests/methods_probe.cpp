// The textbook plan's data on lines of standard input, for the test that checks it against
// Python's integers and SymPy (tests/binary_methods_test.py): each line holds a polynomial's
// coefficients, highest power first; for each, one line of JSON with every step, its factors
// and what it shows, and the final factorisation.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "core/big_integer.hpp"
#include "methods/plan.hpp"

namespace {

using namespace scomponi;

// A JSON string rather than a JSON number, because a remainder can have far more digits than 64
// bits hold. fits is looked at before value() is called; an integer that was not stored is written
// as the text "too large", so the output line stays valid JSON.
std::string text(const stored_integer& v) {
    if (!v.fits) {
        return "\"too large\"";
    }
    // The buffer is shared by all calls; that works because its digits are copied into out before
    // the function returns, so two results used in one expression do not disturb each other.
    static char buffer[400];
    const big_integer value = v.value();
    std::string out = "\"";
    out.append(buffer, to_chars(buffer, buffer + sizeof buffer, value).ptr);
    out += '"';
    return out;
}

// Zero coefficients are written too, so the position alone gives the power: x^2-1 becomes
// [1,0,-1]. A degree of -1 gives [].
std::string list(const polynomial& p) {
    std::ostringstream out; // GCC 12 warns falsely of a chain of string additions
    out << '[';
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        out << (i > 0 ? "," : "") << p.coefficients[static_cast<std::size_t>(i)];
    }
    out << ']';
    return out.str();
}

// The switch has no default, so a compiler that checks switches over enums can report a method
// added without a name here. "?" is returned for a value that matches no case.
const char* name(method m) {
    switch (m) {
    case method::common_factor:
        return "common_factor";
    case method::difference_of_squares:
        return "difference_of_squares";
    case method::sum_of_cubes:
        return "sum_of_cubes";
    case method::difference_of_cubes:
        return "difference_of_cubes";
    case method::square_of_binomial:
        return "square_of_binomial";
    case method::sum_product_trinomial:
        return "sum_product_trinomial";
    case method::quadratic_trinomial:
        return "quadratic_trinomial";
    case method::cube_of_binomial:
        return "cube_of_binomial";
    case method::grouping:
        return "grouping";
    case method::ruffini:
        return "ruffini";
    case method::irreducible_quadratic:
        return "irreducible_quadratic";
    case method::complete:
        return "complete";
    case method::sum_of_squares:
        return "sum_of_squares";
    case method::pure_equation:
        return "pure_equation";
    case method::binomial_equation:
        return "binomial_equation";
    case method::biquadratic_equation:
        return "biquadratic_equation";
    case method::trinomial_equation:
        return "trinomial_equation";
    case method::completing_square:
        return "completing_square";
    case method::square_of_trinomial:
        return "square_of_trinomial";
    }
    return "?";
}

std::string fraction_text(fraction f) {
    std::ostringstream out;
    out << '[' << f.numerator << ',' << f.denominator << ']';
    return out.str();
}

// Every step gets method, from, constant and factors; the keys after them depend on the method, so
// a reader of the output has to look at "method" before asking for "search", "table", "trinomial",
// "grouping" or "complete".
std::string step_text(const step& s) {
    std::ostringstream out;
    out << "{\"method\":\"" << name(s.how) << "\",\"from\":" << list(s.from) << ",\"constant\":" << s.factors.constant
        << ",\"factors\":[";
    for (std::size_t i = 0; i < s.factors.count; ++i) {
        out << (i > 0 ? "," : "") << "[" << list(s.factors.entries[i].base) << "," << s.factors.entries[i].exponent
            << "]";
    }
    out << "]";
    // Both methods go through the candidates for a rational zero: ruffini ends with one found,
    // complete follows a search that found none.
    if (s.how == method::ruffini || s.how == method::complete) {
        const zero_search& z = s.search;
        out << ",\"search\":{\"constant\":" << z.constant << ",\"leading\":" << z.leading
            << ",\"integers\":" << z.integer_candidates << ",\"fractions\":" << z.fraction_candidates
            << ",\"tried_count\":" << z.tried_count << ",\"found\":" << (z.found ? "true" : "false")
            << ",\"zero\":" << fraction_text(z.zero) << ",\"tried\":[";
        // kept can be smaller than tried_count, as remainders are stored up to a limit; with 23
        // candidates tried, 20 may be listed here.
        for (std::size_t i = 0; i < z.kept; ++i) {
            out << (i > 0 ? "," : "") << "[" << fraction_text(z.tried[i].candidate) << ","
                << text(z.tried[i].remainder.numerator) << "," << text(z.tried[i].remainder.denominator) << "]";
        }
        out << "]}";
    }
    if (s.how == method::ruffini) {
        const auto n = static_cast<std::size_t>(s.table.dividend.degree);
        out << ",\"table\":{\"zero\":" << fraction_text(s.table.zero) << ",\"dividend\":" << list(s.table.dividend)
            << ",\"products\":[";
        // Products start at column 1, since the leading coefficient is brought down with nothing
        // added to it. For 2x^3+x^2+x-1 at 1/2 the output is products [1,1,1] and sums [2,2,2,0],
        // the last sum being the remainder.
        for (std::size_t k = 1; k <= n; ++k) {
            out << (k > 1 ? "," : "") << s.table.products[k];
        }
        out << "],\"sums\":[";
        for (std::size_t k = 0; k <= n; ++k) {
            out << (k > 0 ? "," : "") << s.table.sums[k];
        }
        out << "]}";
    }
    if (s.how == method::sum_product_trinomial || s.how == method::quadratic_trinomial ||
        s.how == method::irreducible_quadratic) {
        const trinomial_details& t = s.trinomial;
        out << ",\"trinomial\":{\"power\":" << t.power << ",\"a\":" << t.a << ",\"b\":" << t.b << ",\"c\":" << t.c
            << ",\"discriminant\":" << text(t.discriminant) << ",\"root\":" << t.root << ",\"zeros\":["
            << fraction_text(t.zeros[0]) << "," << fraction_text(t.zeros[1]) << "]}";
    }
    if (s.how == method::grouping) {
        // For 2x^3-x^2+2x-1 the groups are 2x^3-x^2 and 2x-1, the monomials gathered from them x^2
        // and 1, written [[1,2],[1,0]] as coefficient and power, and the common factor [2,-1].
        const grouping_details& g = s.grouping;
        out << ",\"grouping\":{\"groups\":[" << list(g.groups[0]) << "," << list(g.groups[1]) << "],\"gathered\":[["
            << g.gathered[0].coefficient << "," << g.gathered[0].power << "],[" << g.gathered[1].coefficient << ","
            << g.gathered[1].power << "]],\"common\":" << list(g.common) << "}";
    }
    if (s.how == method::complete) {
        const complete_details& c = s.complete;
        out << ",\"complete\":{\"done\":" << (c.status == factoring::done ? "true" : "false")
            << ",\"irreducible\":" << (c.irreducible ? "true" : "false") << ",\"divisions\":[";
        // factor is an index into this step's own factors list, not a polynomial; quotient is the
        // dividend of the next division.
        for (std::size_t i = 0; i < c.division_count; ++i) {
            out << (i > 0 ? "," : "") << "[" << c.divisions[i].factor << "," << list(c.divisions[i].quotient) << ","
                << (c.divisions[i].remainder_zero ? "true" : "false") << "]";
        }
        out << "]}";
    }
    out << "}";
    return out.str();
}

} // namespace

int main() {
    static explanation e; // 260 KB
    const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        polynomial p;
        // Starting from -1 lets the pre-increment below put the first number at index 0 and leave
        // degree one less than the count of numbers: "3 -2" gives degree 1.
        p.degree = -1;
        std::int64_t c = 0;
        while (in >> c) {
            p.coefficients[static_cast<std::size_t>(++p.degree)] = c;
        }
        explain_factorisation(p, factoriser, e);
        std::cout << "{\"steps\":[";
        for (std::size_t i = 0; i < e.step_count; ++i) {
            std::cout << (i > 0 ? "," : "") << step_text(e.steps[i]);
        }
        // A false here tells the reader that some factor was left whole without being shown
        // irreducible, as happens without a factoriser.
        std::cout << "],\"complete\":" << (e.complete ? "true" : "false") << ",\"content\":" << e.factorisation.content
                  << ",\"factorisation\":[";
        for (std::size_t i = 0; i < e.factorisation.count; ++i) {
            std::cout << (i > 0 ? "," : "") << "[" << list(e.factorisation.factors[i].factor) << ","
                      << e.factorisation.factors[i].multiplicity << "]";
        }
        std::cout << "]}\n";
    }
    return 0;
}
