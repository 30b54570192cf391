#include "quadratic/quadratic_factors.hpp"

#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>

#include "dialogue/numbers.hpp"
#include "quadratic/radical.hpp"

namespace scomponi {

void reduce_fraction(std::int32_t& numerator, std::int32_t& denominator) {
    // Dividing by common trial divisors from 2 up, again and again, ends at the division by
    // the greatest common divisor; -2147483648, whose 32-bit magnitude is negative, and 0
    // stop the trial before it starts.
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    if (numerator == 0 || denominator == 0 || numerator == lowest || denominator == lowest) {
        return;
    }
    const std::int32_t divisor = std::gcd(numerator, denominator);
    numerator /= divisor;
    denominator /= divisor;
}

void print_fraction_factor(console& con, std::int32_t numerator, std::int32_t denominator) {
    reduce_fraction(numerator, denominator);
    write_text(con, "(x-");
    write_integer(con, numerator);
    if (denominator != 1) {
        write_text(con, "/");
        write_integer(con, denominator);
    }
    write_text(con, ")");
}

namespace {

void write_radical_factor(console& con, const radical_form& form, std::int16_t complex_flag, std::string_view sign) {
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
    if (complex_flag != 0) {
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

} // namespace

void print_quadratic_factors(console& con, std::int32_t minus_b, std::int32_t discriminant, std::int16_t complex_flag,
                             std::int32_t two_a) {
    const form_choice choice = choose_form(discriminant, complex_flag);
    if (choice.form == quadratic_form::rational) {
        const double root = std::sqrt(static_cast<double>(choice.working_discriminant));
        print_fraction_factor(con, real_to_int32(static_cast<double>(minus_b) + root), two_a);
        print_fraction_factor(con, real_to_int32(static_cast<double>(minus_b) - root), two_a);
        return;
    }
    const radical_form form = simplify_radical(minus_b, choice.working_discriminant, two_a);
    write_radical_factor(con, form, complex_flag, " + ");
    write_radical_factor(con, form, complex_flag, " - ");
}

} // namespace scomponi
