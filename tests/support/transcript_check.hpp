// Every mathematical claim of a run's transcript, checked by routes of its own: the typed
// polynomial is read back from the echo, and then, in exact integer and rational arithmetic,
// - each candidate list holds divisors of the constant term, d before -d by increasing d
//   (and is complete, by trial division, when asked or when the constant is small);
// - with the search for rational zeros, each list of fractions is the one made by trial
//   division and gcds, in order, or its length when it is too long to be written; a
//   constant term of 0 makes 0 the zero, and the echo has no warning for it;
// - each reported zero is a zero of the current polynomial, by exact division from the
//   constant end, and no candidate before it is;
// - "Nessuno zero trovato." comes only when no candidate is a zero;
// - each Ruffini table, when asked for, is aligned in its columns, its rows are the
//   polynomial, the products of the zero and the sums, and its sums are the next quotient
//   and the remainder 0;
// - each running factorisation is the zeros found times the exact quotient;
// - the final factors multiply back: the last quadratic's two zeros have the sum -b/a and
//   the product c/a (for a radical form, its minimal polynomial is the quadratic), the
//   fractions are reduced, the radicand is square-free;
// - the 64-bit message comes exactly when b^2 - 4ac does not fit in 64 bits.
// Used by the property test and by the fuzz target.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "core/numbers.hpp"
#include "core/primes.hpp"
#include "support/exact.hpp"
#include "support/harness.hpp"

namespace scomponi::check {

enum class ending { unchecked, not_of_degree, report, no_zero, beyond_64_bits };

// The options of the run that shape its text.
struct run_options {
    bool rational = false;
    bool ruffini = false;
};

struct verdict {
    ending end = ending::unchecked;
    std::string fault; // empty when every claim holds
};

// A cursor over a run's text.
struct reader {
    const std::string& text;
    std::size_t pos = 0;

    bool take(const std::string& piece) {
        if (text.compare(pos, piece.size(), piece) != 0) {
            return false;
        }
        pos += piece.size();
        return true;
    }
    bool number(std::int64_t& value) {
        const char* start = text.c_str() + pos;
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(start, &end, 10);
        if (end == start || errno != 0 || (*start != '-' && (*start < '0' || *start > '9'))) {
            return false;
        }
        value = v;
        pos += static_cast<std::size_t>(end - start);
        return true;
    }
    bool at_end() const { return pos == text.size(); }
};

inline const std::string no_zero = "\nNessuno zero trovato.";
inline const std::string beyond_64_bits =
    "\n\n\nScomposizione finale non calcolabile: il discriminante supera l'intervallo degli interi a 64 bit.";
inline const std::string running = "La scomposizione allo stato corrente e':\n";

inline const std::string warning = "\nL'equazione inserita non \xE8 valida. Raccogliere e riprovare.";
inline const std::string zero_constant = "\n\nDIV(0): il termine noto e' nullo, quindi x = 0 e' uno zero.";

// A zero as the run writes it: an integer converts to one.
struct zero {
    zero(std::int64_t n, std::int64_t d = 1) : numerator(n), denominator(d) {}
    std::int64_t numerator;
    std::int64_t denominator;
};

inline std::string text_of(zero z) {
    return std::to_string(z.numerator) + (z.denominator == 1 ? "" : "/" + std::to_string(z.denominator));
}

inline std::string zero_report(zero z) {
    return "\nIl risultato finale e': 0\nLo zero della funzione e': " + text_of(z) + "\n";
}

inline std::string factors_of(const std::vector<zero>& roots) {
    std::string text;
    for (const zero r : roots) {
        text += "(x-" + text_of(r) + ")";
    }
    return text;
}

inline std::string terms_of(const std::vector<std::int64_t>& q) {
    std::string text = "(";
    for (std::size_t k = 0; k < q.size(); ++k) {
        text += std::to_string(q[k]) + "x^" + std::to_string(q.size() - 1 - k) + (k + 1 < q.size() ? "+" : ") = 0");
    }
    return text;
}

inline bool reduced(std::int64_t n, std::int64_t d) {
    return n == 0 || d == -1 || d == 0 || d == 1 || std::gcd(n, d) == 1;
}

// a * x == y, exactly, for x and y that fit in 128 bits.
inline bool times_equals(std::int64_t a, int128 x, int128 y) {
    return a != 0 && y % a == 0 && y / a == x;
}

// "(x-N)" or "(x-N/D)": N / D, D 1 when not written.
inline bool fraction_factor(reader& in, std::int64_t& n, std::int64_t& d) {
    d = 1;
    return in.take("(x-") && in.number(n) && (!in.take("/") || in.number(d)) && in.take(")");
}

// "(x-([C(]MB SIGN [O][i*][sqrt]R[)])[/T])"
struct radical_factor {
    std::int64_t common = 1, minus_b = 0, outside = 1, radicand = 0, two_a = 1;
    bool imaginary = false;
};

inline bool radical_text(reader& in, const std::string& sign, radical_factor& f) {
    if (!in.take("(x-(") || !in.number(f.minus_b)) {
        return false;
    }
    const bool has_common = in.take("(");
    if (has_common) {
        f.common = f.minus_b;
        if (!in.number(f.minus_b)) {
            return false;
        }
    }
    if (!in.take(sign)) {
        return false;
    }
    std::int64_t first = 0;
    const bool has_number = in.number(first);
    f.imaginary = in.take("i*");
    const bool has_sqrt = in.take("sqrt");
    if (has_number && !f.imaginary && !has_sqrt) {
        f.radicand = first; // a radicand of 1 alone
    } else {
        f.outside = has_number ? first : 1;
        if (!in.number(f.radicand)) {
            return false;
        }
    }
    if (has_sqrt == (f.radicand == 1) || (has_common && !in.take(")")) || !in.take(")")) {
        return false;
    }
    if (in.take("/") && !in.number(f.two_a)) {
        return false;
    }
    return in.take(")");
}

// What is wrong with the text at `in` as the two zeros of a x^2 + b x + c; empty if nothing.
inline std::string quadratic_fault(reader& in, std::int64_t a, std::int64_t b, std::int64_t c) {
    const std::size_t start = in.pos;
    std::int64_t n1 = 0, d1 = 1, n2 = 0, d2 = 1;
    if (fraction_factor(in, n1, d1) && fraction_factor(in, n2, d2)) {
        if (!reduced(n1, d1) || !reduced(n2, d2)) {
            return "a fraction not reduced";
        }
        // a (x - n1/d1)(x - n2/d2): the sum and the product of the zeros.
        const int128 sum = static_cast<int128>(n1) * d2 + static_cast<int128>(n2) * d1;
        const int128 d = static_cast<int128>(d1) * d2;
        if (d == 0 || static_cast<int128>(a) * sum != -static_cast<int128>(b) * d) {
            return "the sum of the rational zeros";
        }
        if (!times_equals(a, static_cast<int128>(n1) * n2, static_cast<int128>(c) * d)) {
            return "the product of the rational zeros";
        }
        return {};
    }
    in.pos = start;
    radical_factor plus, minus;
    if (!radical_text(in, " + ", plus) || !radical_text(in, " - ", minus)) {
        return "the factors of the quadratic cannot be read";
    }
    if (plus.common != minus.common || plus.minus_b != minus.minus_b || plus.outside != minus.outside ||
        plus.radicand != minus.radicand || plus.two_a != minus.two_a || plus.imaginary != minus.imaginary) {
        return "the two radical factors differ but for the sign";
    }
    // A square-free radicand (by the factorisation that its own tests check); a real root
    // that is not whole.
    const prime_factorization radicand_primes = factorize(static_cast<std::uint64_t>(plus.radicand));
    for (std::size_t i = 0; i < radicand_primes.count; ++i) {
        if (radicand_primes.entries[i].exponent != 1) {
            return "a radicand with a square factor";
        }
    }
    if (!plus.imaginary && plus.radicand <= 1) {
        return "a real radical form of a whole root";
    }
    // The zeros (S +- P root(+-R)) / T with S = C MB and P = C O: their sum 2S/T is -b/a, and
    // their product (S^2 -+ P^2 R) / T^2 is c/a.
    const int128 s = static_cast<int128>(plus.common) * plus.minus_b;
    const int128 p = static_cast<int128>(plus.common) * plus.outside;
    const int128 t = plus.two_a;
    if (t == 0 || 2 * s * a != -static_cast<int128>(b) * t) {
        return "the sum of the radical zeros";
    }
    int128 p2r = 0;
    if (__builtin_mul_overflow(p * p, static_cast<int128>(plus.radicand), &p2r)) {
        return "a radical form past 128 bits";
    }
    const int128 product_numerator = s * s + (plus.imaginary ? p2r : -p2r);
    if (!times_equals(a, product_numerator, static_cast<int128>(c) * t * t)) {
        return "the product of the radical zeros";
    }
    return {};
}

// The list "\n\nDIV(K) = { d -d ... }" at `in`, as the candidates in order.
inline std::string list_fault(reader& in, std::int64_t constant, bool complete, std::vector<std::int64_t>& list) {
    std::int64_t listed_constant = 0;
    if (!in.take("\n\nDIV(") || !in.number(listed_constant) || !in.take(") = {")) {
        return "no candidate list";
    }
    if (listed_constant != constant) {
        return "the list of another constant";
    }
    list.clear();
    std::int64_t d = 0;
    while (in.take(" ") && in.number(d)) {
        list.push_back(d);
    }
    if (!in.take("}")) {
        return "the candidate list cannot be read";
    }
    const std::uint64_t m = magnitude(constant);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::int64_t positive = list[i - i % 2];
        if (positive <= 0 || m % static_cast<std::uint64_t>(positive) != 0 || (i % 2 == 1 && list[i] != -positive) ||
            (i >= 2 && i % 2 == 0 && positive <= list[i - 2])) {
            return "a candidate that is not the next divisor, or out of order";
        }
    }
    if (list.size() % 2 != 0 || (m == 0 && !list.empty())) {
        return "a candidate list of the wrong shape";
    }
    if (complete || m < (1u << 20)) {
        const std::vector<std::int64_t> divisors = exact::divisors(constant);
        if (list.size() != 2 * divisors.size()) {
            return "a divisor missing from the list";
        }
    }
    return {};
}

// The typed polynomial, read back from the echo "\n\n[warning]C x^n+...+C = 0\n" that follows
// the last coefficient prompt, and where the text after the echo starts.
struct echo {
    bool shown = false;    // the run echoed an equation (no read failed before)
    bool readable = false; // ... and the echo reads as one
    bool warned = false;   // ... with the warning for a constant term of 0
    std::vector<std::int64_t> polynomial;
    std::size_t end = 0;
};

inline echo echoed_polynomial(const std::string& output) {
    const std::string last_prompt = "Inserire il coefficente della x^0: ";
    const std::size_t at = output.find(last_prompt);
    echo result;
    reader in{output, at + last_prompt.size()};
    result.shown = at != std::string::npos && in.take("\n\n"); // not a failed read of the constant
    if (!result.shown) {
        return result;
    }
    result.warned = in.take(warning);
    std::int64_t value = 0, power = 0;
    while (in.number(value)) {
        result.polynomial.push_back(value);
        if (in.take(" = 0\n")) {
            result.readable = true;
            result.end = in.pos;
            return result;
        }
        if (!in.take("x^") || !in.number(power) || !in.take("+")) {
            break;
        }
    }
    return result;
}

// The list of fractions at `in` for the constant c and the leading coefficient a, as made by
// trial division (written out, or counted past 10,000), and its first zero of p.
inline std::string fraction_list_fault(reader& in, const std::vector<std::int64_t>& p, bool& found, zero& first) {
    const std::int64_t c = p.back(), a = p[0];
    std::uint64_t count = 0;
    exact::for_each_fraction(c, a, [&](std::int64_t, std::int64_t) {
        ++count;
        return true;
    });
    found = false;
    if (count == 0) {
        return {};
    }
    const std::string head = "\n\nDIV(" + std::to_string(c) + ")/DIV(" + std::to_string(a) + ")";
    bool listed = true;
    if (count > 10000) {
        if (!in.take(head + ": " + std::to_string(count) + " frazioni candidate, non elencate.")) {
            return "no count of the fractions";
        }
    } else if (!in.take(head + " = {")) {
        return "no list of fractions";
    }
    exact::for_each_fraction(c, a, [&](std::int64_t n, std::int64_t d) {
        if (count <= 10000) {
            listed = listed && in.take(" " + std::to_string(n) + "/" + std::to_string(d));
        }
        if (!found && exact::divided(p, n, d)) {
            found = true;
            first = {n, d};
        }
        return listed && (count <= 10000 || !found);
    });
    if (!listed || (count <= 10000 && !in.take(" }"))) {
        return "a fraction missing from the list, or out of order, or not in lowest terms";
    }
    return {};
}

// The four lines of a Ruffini table at `in`: columns aligned, the rows the coefficients of p,
// the products of the zero and the sum of the column before, and the sums, which are the
// quotient and 0.
inline std::string table_fault(reader& in, const std::vector<std::int64_t>& p, zero z,
                               const std::vector<std::int64_t>& quotient) {
    std::string lines[4];
    for (auto& line : lines) {
        const std::size_t end = in.text.find('\n', in.pos);
        if (end == std::string::npos) {
            return "no Ruffini table";
        }
        line = in.text.substr(in.pos, end - in.pos);
        in.pos = end + 1;
    }
    const std::size_t bar = lines[0].find('|');
    const std::size_t second_bar = bar == std::string::npos ? bar : lines[0].find('|', bar + 1);
    if (second_bar == std::string::npos) {
        return "the bars of the Ruffini table";
    }
    for (const std::size_t k : {0, 1, 3}) {
        if (lines[k].size() != lines[0].size() || lines[k].find('|') != bar ||
            lines[k].find('|', bar + 1) != second_bar || lines[k].find('|', second_bar + 1) != std::string::npos) {
            return "the bars of the Ruffini table";
        }
    }
    const std::string rule = std::string(bar, '-') + "+" + std::string(second_bar - bar - 1, '-') + "+" +
                             std::string(lines[0].size() - second_bar - 1, '-');
    if (lines[2] != rule || lines[1].substr(0, bar) != text_of(z) + " " ||
        lines[0].substr(0, bar) != std::string(bar, ' ') || lines[3].substr(0, bar) != std::string(bar, ' ')) {
        return "the label or the rule of the Ruffini table";
    }
    // Each row's numbers with where each ends; the columns are right-aligned, and the widest
    // entry of each has one space before it.
    const std::size_t n = p.size() - 1;
    std::vector<std::int64_t> rows[3];
    std::vector<std::size_t> ends[3], starts[3];
    for (int r = 0; r < 3; ++r) {
        const std::string& line = lines[r == 2 ? 3 : r];
        for (std::size_t i = bar + 1; i < line.size();) {
            if (line[i] == ' ' || line[i] == '|') {
                ++i;
                continue;
            }
            const std::size_t begin = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '|') {
                ++i;
            }
            const std::string token = line.substr(begin, i - begin);
            std::int64_t value = 0;
            reader number_in{token};
            if (!number_in.number(value) || !number_in.at_end() || std::to_string(value) != token) {
                return "a number of the Ruffini table cannot be read";
            }
            rows[r].push_back(value);
            starts[r].push_back(begin);
            ends[r].push_back(i);
        }
    }
    if (rows[0].size() != n + 1 || rows[1].size() != n || rows[2].size() != n + 1) {
        return "the shape of the Ruffini table";
    }
    std::size_t column_start = bar + 2;
    for (std::size_t k = 0; k <= n; ++k) {
        if (k == n) {
            column_start += 2; // " |"
        }
        std::size_t first = starts[0][k];
        for (int r = 0; r < 3; ++r) {
            if (r == 1 && k == 0) {
                continue;
            }
            const std::size_t at = r == 1 ? k - 1 : k;
            if (ends[r][at] != ends[0][k]) {
                return "a column of the Ruffini table is not aligned";
            }
            first = std::min(first, starts[r][at]);
        }
        if (first != column_start || (k + 1 == n && ends[0][k] + 1 != second_bar) ||
            (k == n && ends[0][k] != lines[0].size())) {
            return "the spacing of the Ruffini table";
        }
        column_start = ends[0][k] + 1;
    }
    for (std::size_t k = 0; k <= n; ++k) {
        const std::int64_t sum = k < n ? quotient[k] : 0;
        if (rows[0][k] != p[k] || rows[2][k] != sum) {
            return "the coefficients or the sums of the Ruffini table";
        }
        if (k > 0 &&
            (static_cast<int128>(rows[1][k - 1]) * z.denominator != static_cast<int128>(z.numerator) * rows[2][k - 1] ||
             rows[0][k] + rows[1][k - 1] != rows[2][k])) {
            return "a product or a sum of the Ruffini table";
        }
    }
    return {};
}

// Checks a whole run's output, with or without the line feed that ends a run without the key
// wait. `complete_lists`: every candidate list is checked against trial division, not only
// those of small constants.
inline verdict check_transcript(const std::string& whole_output, bool complete_lists, run_options options = {}) {
    const std::string output =
        whole_output.ends_with('\n') ? whole_output.substr(0, whole_output.size() - 1) : whole_output;
    const echo typed = echoed_polynomial(output);
    if (!typed.shown) {
        return {};
    }
    if (!typed.readable) {
        return {ending::unchecked, "the echo cannot be read"};
    }
    std::vector<std::int64_t> p = typed.polynomial;
    if (typed.warned != (p.back() == 0 && !options.rational)) {
        return {ending::unchecked, "the warning for a constant term of 0"};
    }
    const std::string text = output.substr(typed.end);
    reader in{text};
    if (p[0] == 0) {
        const bool said = in.take("\nL'equazione non \xE8 di grado " + std::to_string(p.size() - 1) +
                                  ": il termine di grado massimo \xE8 nullo.") &&
                          in.at_end();
        return {ending::not_of_degree, said ? "" : "a leading coefficient of 0 not said so"};
    }
    std::vector<zero> roots;
    std::vector<std::int64_t> list;
    while (p.size() > 3) {
        zero first{0};
        bool found = false;
        if (options.rational && p.back() == 0) {
            if (!in.take(zero_constant)) {
                return {ending::unchecked, "a constant term of 0 not taken as the zero"};
            }
            found = true;
        } else {
            if (std::string fault = list_fault(in, p.back(), complete_lists, list); !fault.empty()) {
                return {ending::unchecked, fault};
            }
            for (const std::int64_t candidate : list) {
                if (!found && exact::is_zero(p, candidate)) {
                    first = {candidate};
                    found = true;
                }
            }
            if (!found && options.rational) {
                if (std::string fault = fraction_list_fault(in, p, found, first); !fault.empty()) {
                    return {ending::unchecked, fault};
                }
            }
        }
        if (in.take(no_zero)) {
            return {ending::no_zero, found         ? "no zero found where a candidate is one"
                                     : in.at_end() ? ""
                                                   : "text after the search"};
        }
        if (!found || !in.take(zero_report(first))) {
            return {ending::unchecked, "the zero reported is not the first candidate that is one"};
        }
        const std::vector<std::int64_t> quotient = *exact::divided(p, first.numerator, first.denominator);
        if (options.ruffini) {
            if (std::string fault = table_fault(in, p, first, quotient); !fault.empty()) {
                return {ending::unchecked, fault};
            }
        }
        p = quotient;
        roots.push_back(first);
        if (!in.take(running + factors_of(roots) + terms_of(p))) {
            return {ending::unchecked, "the running factorisation"};
        }
    }
    if (p.size() == 3 && !exact::discriminant(p[0], p[1], p[2])) {
        return {ending::beyond_64_bits, in.take(beyond_64_bits) && in.at_end() ? "" : "no 64-bit message"};
    }
    if (!in.take(testing::final_heading + (p[0] == 1 ? "" : std::to_string(p[0])) + factors_of(roots))) {
        return {ending::report, "the final factorisation's leading coefficient and zeros"};
    }
    std::string fault;
    if (p.size() == 3) {
        fault = quadratic_fault(in, p[0], p[1], p[2]);
    } else {
        std::int64_t n = 0, d = 1;
        if (!fraction_factor(in, n, d) || !reduced(n, d) || d == 0 ||
            static_cast<int128>(p[0]) * n != -static_cast<int128>(p[1]) * d) {
            fault = "the linear factor";
        }
    }
    if (fault.empty() && (!in.take(" = 0") || !in.at_end())) {
        fault = "the end of the final factorisation";
    }
    return {ending::report, fault};
}

} // namespace scomponi::check
