// The real solutions and the big integers on lines of standard input, for the tests that
// check them against Python's integers and SymPy (tests/binary_roots_test.py):
//   solve MULTIPLICITY DEGREE COEFFICIENTS... [MULTIPLICITY DEGREE COEFFICIENTS...]
//     (the factors, primitive, irreducible, with a positive leading coefficient, highest
//     power first) writes "status done|too_large", a line per factor, a line per solution;
//   big OPERATION A B  writes the result of +, -, *, divide, divide_exactly, gcd, shifts,
//     to_int64 and to_double on the decimal values A and B (B a count of bits for a shift).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "core/big_integer.hpp"
#include "roots/real_roots.hpp"

namespace {

using namespace scomponi;

// Gives the word "overflowed" in place of digits when the value carries its overflow mark, so it
// shows up in the output as an ordinary field.
std::string text(const big_integer& a) {
    if (a.overflowed()) {
        return "overflowed";
    }
    std::string buffer(6000, '\0');
    // to_chars returns the end of what it wrote; its distance from the start is the length kept,
    // which drops the zero padding.
    buffer.resize(
        static_cast<std::size_t>(to_chars(buffer.data(), buffer.data() + buffer.size(), a).ptr - buffer.data()));
    return buffer;
}

// Builds the value digit by digit from the left and applies the sign last: "-120" goes through 1,
// 12, 120, then -120. Characters after an optional minus must be decimal digits, as none is
// checked; an empty string gives 0.
big_integer read_big(const std::string& digits) {
    big_integer v = 0;
    const bool negative = digits[0] == '-';
    for (std::size_t i = negative ? 1 : 0; i < digits.size(); ++i) {
        v = v * 10 + (digits[i] - '0');
    }
    return negative ? -v : v;
}

// Without a precision, to_chars writes the shortest decimal that reads back as the same double. It
// adds no terminating zero, hence the string made from two pointers.
std::string double_text(double x) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

void big(std::istringstream& line) {
    std::string operation;
    std::string a_text;
    std::string b_text;
    line >> operation >> a_text >> b_text;
    // Both operands are converted before the operation is looked at; when B is absent, as it may
    // be for int64 or double, b is 0.
    const big_integer a = read_big(a_text);
    const big_integer b = read_big(b_text);
    if (operation == "add") {
        std::cout << text(a + b);
    } else if (operation == "sub") {
        std::cout << text(a - b);
    } else if (operation == "mul") {
        std::cout << text(a * b);
    } else if (operation == "divide") {
        // The divisor goes in as a 64-bit integer and the optional is dereferenced directly, so B
        // must fit in 64 bits.
        const big_division d = divide(a, *to_int64(b));
        std::cout << text(d.quotient) << ' ' << d.remainder;
    } else if (operation == "exact") {
        const std::optional<big_integer> q = divide_exactly(a, b);
        std::cout << (q ? text(*q) : "none");
    } else if (operation == "gcd") {
        std::cout << text(gcd(a, b));
    } else if (operation == "shl") {
        std::cout << text(shifted_left(a, static_cast<int>(*to_int64(b))));
    } else if (operation == "shr") {
        std::cout << text(shifted_right(a, static_cast<int>(*to_int64(b))));
    } else if (operation == "int64") {
        const std::optional<std::int64_t> v = to_int64(a);
        std::cout << (v ? std::to_string(*v) : "none");
    } else if (operation == "double") {
        std::cout << double_text(to_double(a));
    } else if (operation == "compare") {
        // The result of <=> cannot be printed itself, so it is mapped to -1, 0 or 1.
        const auto order = a <=> b;
        std::cout << (order < 0 ? -1 : order > 0 ? 1 : 0);
    }
    std::cout << '\n';
}

void solve(std::istringstream& line) {
    irreducible_factorisation factorisation;
    std::int32_t multiplicity = 0;
    // Reading stops when no further multiplicity can be extracted. For example "1 2 1 0 -2" is one
    // factor of multiplicity 1 and degree 2, with coefficients 1, 0, -2.
    while (line >> multiplicity) {
        irreducible_factor& entry = factorisation.factors[factorisation.count++];
        entry.multiplicity = multiplicity;
        line >> entry.factor.degree;
        for (std::int32_t i = 0; i <= entry.factor.degree; ++i) {
            line >> entry.factor.coefficients[static_cast<std::size_t>(i)];
        }
    }
    // Static storage keeps both objects off the stack and shares them between calls, so solve_real
    // has to refill result for each line.
    static real_roots_room room;
    static real_solutions result;
    solve_real(factorisation, result, &room);
    std::cout << "status " << (result.status == solving::done ? "done" : "too_large") << '\n';
    if (result.status != solving::done) {
        return;
    }
    for (std::size_t i = 0; i < result.factor_count; ++i) {
        const factor_entry& f = result.factors[i];
        // Enumerations are written as their numbers, so reordering the enumerators changes this
        // format. The 128-bit fields become big integers because text can print those.
        std::cout << "factor " << f.factor << ' ' << static_cast<int>(f.kind) << ' '
                  << text(from_int128(f.discriminant)) << ' ' << f.surd.minus_b << ' ' << f.surd.outside << ' '
                  << text(from_int128(f.surd.radicand)) << ' ' << f.surd.denominator;
        for (std::size_t k = 0; k < f.solution_count; ++k) {
            std::cout << ' ' << static_cast<int>(f.solutions[k]);
        }
        std::cout << '\n';
    }
    for (std::size_t i = 0; i < result.solution_count; ++i) {
        const real_solution& s = result.solutions[i];
        std::cout << "solution " << static_cast<int>(s.form) << ' ' << s.factor << ' ' << s.multiplicity << ' '
                  << s.exact.numerator << ' ' << s.exact.denominator << ' ' << s.sign << ' '
                  << text(s.digits.significand) << ' ' << s.digits.exponent << ' ' << s.digits.count << ' '
                  << double_text(s.value) << ' ' << text(s.interval.numerator) << ' ' << s.interval.exponent << '\n';
    }
}

} // namespace

int main() {
    std::string text_line;
    while (std::getline(std::cin, text_line)) {
        std::istringstream line(text_line);
        std::string command;
        line >> command;
        if (command == "solve") {
            solve(line);
        } else if (command == "big") {
            big(line);
        }
        // Written for every input line, even a blank or unknown one, to close the answer;
        // std::endl also flushes, so a reader on a pipe gets it at once.
        std::cout << "end" << std::endl;
    }
}
