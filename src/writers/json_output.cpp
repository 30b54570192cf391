#include "writers/json_output.hpp"

#include <array>
#include <charconv>
#include <cstring>

#include "console/platform_conventions.hpp"
#include "core/big_integer.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

void begin_value(json_writer& json) {
    if (json.after_key) {
        json.after_key = false;
        return;
    }
    if (json.depth > 0) {
        if (json.has_element[json.depth - 1]) {
            write_ascii(*json.con, ",");
        }
        json.has_element[json.depth - 1] = true;
    }
}

namespace {

void open(json_writer& json, std::string_view bracket) {
    begin_value(json);
    write_ascii(*json.con, bracket);
    if (json.depth < json_writer::deepest) {
        json.has_element[json.depth++] = false;
    }
}

void close(json_writer& json, std::string_view bracket) {
    write_ascii(*json.con, bracket);
    if (json.depth > 0) {
        --json.depth;
    }
}

} // namespace

void begin_object(json_writer& json) {
    open(json, "{");
}

void end_object(json_writer& json) {
    close(json, "}");
}

void begin_array(json_writer& json) {
    open(json, "[");
}

void end_array(json_writer& json) {
    close(json, "]");
}

void write_key(json_writer& json, std::string_view name) {
    begin_value(json);
    write_ascii(*json.con, "\"");
    write_ascii(*json.con, name);
    write_ascii(*json.con, "\":");
    json.after_key = true;
}

void write_string(json_writer& json, std::string_view latin1) {
    begin_value(json);
    console& con = *json.con;
    write_ascii(con, "\"");
    std::size_t plain = 0; // the start of the bytes that need no escape, written together
    auto flush_plain = [&](std::size_t end) {
        write_ascii(con, latin1.substr(plain, end - plain));
    };
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        const auto byte = static_cast<unsigned char>(latin1[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            continue;
        }
        flush_plain(i);
        plain = i + 1;
        if (byte == '"' || byte == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(byte)};
            write_ascii(con, std::string_view(escaped, 2));
        } else if (byte == '\n') {
            write_ascii(con, "\\n");
        } else if (byte == '\t') {
            write_ascii(con, "\\t");
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view hex = "0123456789abcdef";
            const char escaped[6] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            write_ascii(con, std::string_view(escaped, 6));
        } else { // Latin-1 0x80-0xFF as two-byte UTF-8
            std::array<unsigned char, 2> utf8;
            latin1_to_utf8(&byte, 1, utf8.data());
            write_ascii(con, std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
        }
    }
    flush_plain(latin1.size());
    write_ascii(con, "\"");
}

void write_decimal_string(json_writer& json, std::int64_t value) {
    begin_value(json);
    write_ascii(*json.con, "\"");
    write_integer(*json.con, value);
    write_ascii(*json.con, "\"");
}

void write_decimal_string(json_writer& json, const big_integer& value) {
    begin_value(json);
    const big_integer_digits digits = digits_of(value);
    if (digits.size == 0) {
        write_ascii(*json.con, "null");
        return;
    }
    write_ascii(*json.con, "\"");
    write_ascii(*json.con, digits.view());
    write_ascii(*json.con, "\"");
}

void write_number(json_writer& json, std::int64_t value) {
    begin_value(json);
    write_integer(*json.con, value);
}

namespace {

// a * 10^k (k >= 0).
big_integer times_power_of_ten(big_integer a, int k) {
    constexpr std::int64_t ten_to_18 = 1000000000000000000;
    for (; k >= 18; k -= 18) {
        a *= big_integer(ten_to_18);
    }
    std::int64_t rest = 1;
    for (; k > 0; --k) {
        rest *= 10;
    }
    return a * big_integer(rest);
}

// floor(a / 10^k) for a >= 0, k >= 0.
big_integer over_power_of_ten(big_integer a, int k) {
    constexpr std::int64_t ten_to_18 = 1000000000000000000;
    for (; k >= 18; k -= 18) {
        a = divide(a, ten_to_18).quotient;
    }
    std::int64_t rest = 1;
    for (; k > 0; --k) {
        rest *= 10;
    }
    return divide(a, rest).quotient;
}

// a 2^two 10^ten, for exponents of either sign, compared exactly: the sign of
// a 2^two 10^ten - b 2^two_b 10^ten_b, each side an integer times powers of 2 and 10.
int compare_scaled(const big_integer& a, int two_a, int ten_a, const big_integer& b, int two_b, int ten_b) {
    // Both sides times 2^-min(two) 10^-min(ten): integers.
    const int two = two_a < two_b ? two_a : two_b;
    const int ten = ten_a < ten_b ? ten_a : ten_b;
    const big_integer left = shifted_left(times_power_of_ten(a, ten_a - ten), two_a - two);
    const big_integer right = shifted_left(times_power_of_ten(b, ten_b - ten), two_b - two);
    return left < right ? -1 : (left == right ? 0 : 1);
}

// The digits of the shortest decimal that reads back as the finite, positive `value`, and its
// exponent: value ~ digits 10^exponent. The double is m 2^e exactly, and every real between
// the midpoints to its neighbours reads back as it; for each number of significant digits from 1 to 17 the nearest
// decimal is tried, all in exact integers, so that no locale nor library conversion is involved.
struct decimal_digits {
    std::array<char, 24> bytes{};
    std::size_t size = 0;
    int exponent = 0;
};

// No decimal of fewer significant digits than the shortest that the C++ library writes for
// `value` (std::to_chars, which reads no locale) reads back as it, so the search for the
// nearest one that does starts there, and finds what it would find from 1: its own exact
// tests decide. Without the library's conversion of doubles (the web build's), from 1.
int fewest_digits([[maybe_unused]] double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    std::array<char, 32> text{};
    const std::to_chars_result written =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific);
    if (written.ec != std::errc{}) {
        return 1;
    }
    int digits = 0;
    for (const char* c = text.data(); c != written.ptr && *c != 'e'; ++c) {
        digits += *c >= '0' && *c <= '9' ? 1 : 0;
    }
    return digits > 0 ? digits : 1;
#else
    return 1;
#endif
}

decimal_digits shortest_digits(double value) {
    std::uint64_t bits = 0; // the web build's C++ library has no std::bit_cast
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    // value = 4m 2^(e-2); the midpoints (4m + 2) 2^(e-2) above and (4m - 2) 2^(e-2) below, or
    // (4m - 1) 2^(e-2) below a power of two, whose lower neighbour is nearer.
    const big_integer high(static_cast<std::int64_t>(4 * m + 2));
    const big_integer low(static_cast<std::int64_t>(fraction == 0 && biased > 1 ? 4 * m - 1 : 4 * m - 2));
    // The decimal exponent of the leading digit, to within one: corrected by the exact tests.
    int leading = 0;
    for (double v = value; v >= 10; v /= 10) {
        ++leading;
    }
    for (double v = value; v < 1; v *= 10) {
        --leading;
    }
    decimal_digits result;
    for (int digits = fewest_digits(value); digits <= 17; ++digits) {
        // n = round(value 10^k), k = digits - 1 - leading, from floor(2 m 2^e 10^k).
        const int k = digits - 1 - leading;
        big_integer twice(static_cast<std::int64_t>(m));
        twice = k >= 0 ? times_power_of_ten(twice, k) : twice;
        twice = e + 1 >= 0 ? shifted_left(twice, e + 1) : shifted_right(twice, -(e + 1));
        twice = k < 0 ? over_power_of_ten(twice, -k) : twice;
        // Halved to the nearest, a tie (2 value 10^k odd and whole) to the even one.
        const big_integer down = shifted_right(twice, 1);
        big_integer n = down;
        if (divide(twice, 2).remainder != 0) {
            const bool tie = compare_scaled(shifted_left(down, 1) + big_integer(1), 0, -k,
                                            big_integer(static_cast<std::int64_t>(m)), e + 1, 0) == 0;
            if (!tie || divide(down, 2).remainder != 0) {
                n += big_integer(1);
            }
        }
        if (n.is_zero()) {
            continue;
        }
        // Between the midpoints: n 10^-k against them, times 2^(e-2). A midpoint itself reads
        // back as the double with the even m (rounding to even), so it counts for an even m.
        const int below = compare_scaled(n, 0, -k, low, e - 2, 0);
        const int above = compare_scaled(n, 0, -k, high, e - 2, 0);
        const bool even = m % 2 == 0;
        if (digits < 17 && (below < 0 || above > 0 || (!even && (below == 0 || above == 0)))) {
            continue;
        }
        const std::to_chars_result written =
            to_chars(result.bytes.data(), result.bytes.data() + result.bytes.size(), n);
        result.size = static_cast<std::size_t>(written.ptr - result.bytes.data());
        result.exponent = -k;
        break;
    }
    while (result.size > 1 && result.bytes[result.size - 1] == '0') {
        --result.size;
        ++result.exponent;
    }
    return result;
}

} // namespace

void write_number(json_writer& json, double value) {
    begin_value(json);
    console& con = *json.con;
    if (!(value - value == 0)) { // infinite or NaN
        write_ascii(con, "null");
        return;
    }
    if (value == 0) {
        write_ascii(con, "0");
        return;
    }
    write_ascii(con, value < 0 ? "-" : "");
    const decimal_digits d = shortest_digits(value < 0 ? -value : value);
    const std::string_view digits(d.bytes.data(), d.size);
    // As JavaScript writes a number: plainly from 10^-6 to 10^21, otherwise with an exponent.
    const int point = static_cast<int>(d.size) + d.exponent; // digits before the decimal point
    if (point > 0 && point <= 21) {
        if (d.exponent >= 0) {
            write_ascii(con, digits);
            for (int i = 0; i < d.exponent; ++i) {
                write_ascii(con, "0");
            }
        } else {
            write_ascii(con, digits.substr(0, static_cast<std::size_t>(point)));
            write_ascii(con, ".");
            write_ascii(con, digits.substr(static_cast<std::size_t>(point)));
        }
        return;
    }
    if (point <= 0 && point > -6) {
        write_ascii(con, "0.");
        for (int i = point; i < 0; ++i) {
            write_ascii(con, "0");
        }
        write_ascii(con, digits);
        return;
    }
    write_ascii(con, digits.substr(0, 1));
    if (d.size > 1) {
        write_ascii(con, ".");
        write_ascii(con, digits.substr(1));
    }
    write_ascii(con, "e");
    write_integer(con, point - 1);
}

void write_boolean(json_writer& json, bool value) {
    begin_value(json);
    write_ascii(*json.con, value ? "true" : "false");
}

void write_null(json_writer& json) {
    begin_value(json);
    write_ascii(*json.con, "null");
}

void write_polynomial(json_writer& json, const polynomial& p) {
    begin_array(json);
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        write_decimal_string(json, p.coefficients[static_cast<std::size_t>(i)]);
    }
    end_array(json);
}

} // namespace scomponi
