#include "writers/json_output.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>

#include "console/platform_conventions.hpp"
#include "core/big_integer.hpp"
#include "core/numbers.hpp"
#include "writers/textbook_notation.hpp"

namespace scomponi {

namespace {

// Where the next `size` bytes go in the console's buffer, written there by the caller; null when
// they must go through write_ascii (to a terminal, which has every write delivered at once, or
// into a buffer without the room). Most pieces of the JSON are a few bytes, written in place.
unsigned char* room_for(console& con, std::size_t size) {
    return !con.immediate && size <= con.out_buffer.size() - con.out_len ? con.out_buffer.data() + con.out_len
                                                                         : nullptr;
}

void put_char(console& con, char c) {
    if (unsigned char* const out = room_for(con, 1)) {
        *out = static_cast<unsigned char>(c);
        ++con.out_len;
    } else {
        write_char(con, c);
    }
}

constexpr std::size_t longest_integer = 20; // "-9223372036854775808"

// The decimal of `value`, between quotes when `quoted`.
void put_integer(console& con, std::int64_t value, bool quoted) {
    unsigned char* const out = room_for(con, longest_integer + 2);
    if (out == nullptr) {
        write_ascii(con, quoted ? "\"" : "");
        write_integer(con, value);
        write_ascii(con, quoted ? "\"" : "");
        return;
    }
    char* const start = reinterpret_cast<char*>(out);
    char* next = start;
    *next = '"';
    next += quoted ? 1 : 0;
    next = std::to_chars(next, start + longest_integer + 1, value).ptr;
    *next = '"';
    next += quoted ? 1 : 0;
    con.out_len += static_cast<std::size_t>(next - start);
}

} // namespace

void begin_value(json_writer& json) {
    if (json.after_key) {
        json.after_key = false;
        return;
    }
    if (json.depth > 0) {
        if (json.has_element[json.depth - 1]) {
            put_char(*json.con, ',');
        }
        json.has_element[json.depth - 1] = true;
    }
}

bool copy_value(json_writer& json, std::uint64_t from, std::uint64_t to) {
    console& con = *json.con;
    const std::size_t size = static_cast<std::size_t>(to - from);
    if (from < con.delivered || to > output_position(con) || to < from || room_for(con, size + 1) == nullptr) {
        return false;
    }
    begin_value(json); // the room holds its comma too: nothing is delivered in between
    unsigned char* const held = con.out_buffer.data() + (from - con.delivered);
    std::memmove(con.out_buffer.data() + con.out_len, held, size);
    con.out_len += size;
    return true;
}

namespace {

void open(json_writer& json, char bracket) {
    begin_value(json);
    put_char(*json.con, bracket);
    if (json.depth < json_writer::deepest) {
        json.has_element[json.depth++] = false;
    }
}

void close(json_writer& json, char bracket) {
    put_char(*json.con, bracket);
    if (json.depth > 0) {
        --json.depth;
    }
}

} // namespace

void begin_object(json_writer& json) {
    open(json, '{');
}

void end_object(json_writer& json) {
    close(json, '}');
}

void begin_array(json_writer& json) {
    open(json, '[');
}

void end_array(json_writer& json) {
    close(json, ']');
}

void write_key(json_writer& json, std::string_view name) {
    begin_value(json);
    console& con = *json.con;
    const std::size_t size = name.size() + 3;
    if (unsigned char* const out = room_for(con, size)) { // "name": in one move
        out[0] = '"';
        if (!name.empty()) {
            std::memcpy(out + 1, name.data(), name.size());
        }
        out[size - 2] = '"';
        out[size - 1] = ':';
        con.out_len += size;
    } else {
        write_ascii(con, "\"");
        write_ascii(con, name);
        write_ascii(con, "\":");
    }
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
    put_integer(*json.con, value, true);
}

void write_decimal_string(json_writer& json, const big_integer& value) {
    if (const std::optional<std::int64_t> small = to_int64(value)) { // most values: no long division
        write_decimal_string(json, *small);
        return;
    }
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
    put_integer(*json.con, value, false);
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

// The double as m 2^e exactly, the midpoints to its neighbours and the decimal exponent of its
// leading digit, to within one (corrected by the exact tests).
struct binary_value {
    std::uint64_t m = 0;
    int e = 0;
    // value = 4m 2^(e-2); the midpoints (4m + 2) 2^(e-2) above and (4m - 2) 2^(e-2) below, or
    // (4m - 1) 2^(e-2) below a power of two, whose lower neighbour is nearer.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    int leading = 0;
};

binary_value binary_of(double value) {
    std::uint64_t bits = 0; // the web build's C++ library has no std::bit_cast
    std::memcpy(&bits, &value, sizeof bits);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    binary_value b;
    b.m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    b.e = (biased == 0 ? 1 : biased) - 1075;
    b.high = 4 * b.m + 2;
    b.low = fraction == 0 && biased > 1 ? 4 * b.m - 1 : 4 * b.m - 2;
    for (double v = value; v >= 10; v /= 10) {
        ++b.leading;
    }
    for (double v = value; v < 1; v *= 10) {
        --b.leading;
    }
    return b;
}

void strip_trailing_zeros(decimal_digits& result) {
    while (result.size > 1 && result.bytes[result.size - 1] == '0') {
        --result.size;
        ++result.exponent;
    }
}

// The same search in 128-bit integers, for the values whose numbers all fit in them (every
// double from about 10^-5 to 10^21): each integer of the search is the one the big integers
// compute, or the search gives up and says so. A product is made only when the bit lengths of
// its factors add up to at most 128.
struct wide {
    uint128 value = 0;
    bool fits = true;
};

int bit_length(uint128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

constexpr int most_ten_power = 38; // 10^38 < 2^128
constexpr std::array<uint128, most_ten_power + 1> powers_of_ten = [] {
    std::array<uint128, most_ten_power + 1> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) {
        t[i] = t[i - 1] * 10;
    }
    return t;
}();

wide times(wide a, uint128 b) {
    if (!a.fits || (a.value != 0 && b != 0 && bit_length(a.value) + bit_length(b) > 128)) {
        return {0, false};
    }
    return {a.value * b, true};
}

wide times_ten_to(wide a, int k) {
    return k > most_ten_power ? wide{0, false} : times(a, powers_of_ten[static_cast<std::size_t>(k)]);
}

wide over_ten_to(wide a, int k) {
    if (!a.fits) {
        return a;
    }
    return k > most_ten_power ? wide{0, true} : wide{a.value / powers_of_ten[static_cast<std::size_t>(k)], true};
}

wide shifted(wide a, int bits) {
    if (!a.fits || a.value == 0) {
        return a;
    }
    if (bits >= 0) {
        return bits + bit_length(a.value) > 128 ? wide{0, false} : wide{a.value << bits, true};
    }
    return -bits >= 128 ? wide{0, true} : wide{a.value >> -bits, true};
}

// compare_scaled's sign, or nothing when a side does not fit.
std::optional<int> compare_wide(uint128 a, int two_a, int ten_a, uint128 b, int two_b, int ten_b) {
    const int two = two_a < two_b ? two_a : two_b;
    const int ten = ten_a < ten_b ? ten_a : ten_b;
    const wide left = shifted(times_ten_to({a, true}, ten_a - ten), two_a - two);
    const wide right = shifted(times_ten_to({b, true}, ten_b - ten), two_b - two);
    if (!left.fits || !right.fits) {
        return std::nullopt;
    }
    return left.value < right.value ? -1 : (left.value == right.value ? 0 : 1);
}

} // namespace

bool shortest_digits_in_128_bits(double value, decimal_digits& result) {
    const binary_value b = binary_of(value);
    const std::uint64_t m = b.m;
    const int e = b.e;
    result = decimal_digits{};
    for (int digits = fewest_digits(value); digits <= 17; ++digits) {
        const int k = digits - 1 - b.leading;
        wide twice{m, true};
        twice = k >= 0 ? times_ten_to(twice, k) : twice;
        twice = shifted(twice, e + 1);
        twice = k < 0 ? over_ten_to(twice, -k) : twice;
        if (!twice.fits) {
            return false;
        }
        const uint128 down = twice.value >> 1;
        uint128 n = down;
        if ((twice.value & 1) != 0) {
            if (down >> 126 != 0) {
                return false;
            }
            const std::optional<int> tie = compare_wide(2 * down + 1, 0, -k, m, e + 1, 0);
            if (!tie) {
                return false;
            }
            if (*tie != 0 || (down & 1) != 0) {
                n += 1;
            }
        }
        if (n == 0) {
            continue;
        }
        const std::optional<int> below = compare_wide(n, 0, -k, b.low, e - 2, 0);
        const std::optional<int> above = compare_wide(n, 0, -k, b.high, e - 2, 0);
        if (!below || !above || n > UINT64_MAX) {
            return false;
        }
        const bool even = m % 2 == 0;
        if (digits < 17 && (*below < 0 || *above > 0 || (!even && (*below == 0 || *above == 0)))) {
            continue;
        }
        const std::to_chars_result written = std::to_chars(
            result.bytes.data(), result.bytes.data() + result.bytes.size(), static_cast<std::uint64_t>(n));
        result.size = static_cast<std::size_t>(written.ptr - result.bytes.data());
        result.exponent = -k;
        break;
    }
    strip_trailing_zeros(result);
    return true;
}

decimal_digits shortest_digits(double value) {
    decimal_digits result;
    return shortest_digits_in_128_bits(value, result) ? result : shortest_digits_by_big_integers(value);
}

decimal_digits shortest_digits_by_big_integers(double value) {
    const binary_value b = binary_of(value);
    const std::uint64_t m = b.m;
    const int e = b.e;
    const big_integer high(static_cast<std::int64_t>(b.high));
    const big_integer low(static_cast<std::int64_t>(b.low));
    const int leading = b.leading;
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
    strip_trailing_zeros(result);
    return result;
}

namespace {

// As JavaScript writes a number: plainly from 10^-6 to 10^21, otherwise with an exponent.
void write_digits(console& con, const decimal_digits& d) {
    const std::string_view digits(d.bytes.data(), d.size);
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
    write_digits(con, shortest_digits(value < 0 ? -value : value));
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
