// The primitives of the JSON object of --json, written through the console as UTF-8 whatever
// the locale: objects and arrays with their commas, keys, strings escaped, integers as decimal
// strings (exact past 2^53, where a JSON number is not), polynomials as arrays of their
// coefficients from the highest power down, and numbers for the approximate values. Fixed
// capacity: a nesting of json_writer::deepest levels at most.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.hpp"
#include "core/big_integer.hpp"
#include "core/run_state.hpp"

namespace scomponi {

struct json_writer {
    static constexpr std::size_t deepest = 16;

    console* con = nullptr;
    std::array<bool, deepest> has_element{}; // per open level: an element is written, so a comma comes next
    std::size_t depth = 0;
    bool after_key = false; // the value of a key comes next: no comma
};

inline json_writer make_json_writer(console& con) {
    json_writer json;
    json.con = &con;
    return json;
}

void begin_object(json_writer& json);
void end_object(json_writer& json);
void begin_array(json_writer& json);
void end_array(json_writer& json);
// "name": before the member's value. Names are ASCII, never escaped.
void write_key(json_writer& json, std::string_view name);

// A string of Latin-1 text (the program's texts), as UTF-8 with '"', '\' and the control
// characters escaped.
void write_string(json_writer& json, std::string_view latin1);
// A string of ASCII bytes written by `write(console&)`, which writes no '"', '\' nor control
// character (the notation's "testo").
template <typename Write> void write_string_by(json_writer& json, Write write);
// An integer as a decimal string: "-3".
void write_decimal_string(json_writer& json, std::int64_t value);
void write_decimal_string(json_writer& json, const big_integer& value);
// An integer as a JSON number (counts, exponents, positions: all well below 2^53).
void write_number(json_writer& json, std::int64_t value);
// The shortest text that reads back as `value`; null for a value that is not finite.
void write_number(json_writer& json, double value);
void write_boolean(json_writer& json, bool value);

// The digits of the shortest decimal that reads back as the finite, positive `value`, and its
// exponent: value ~ digits 10^exponent. The double is m 2^e exactly, and every real between
// the midpoints to its neighbours reads back as it; for each number of significant digits up to
// 17 the nearest decimal is tried, all in exact integers, so that no locale nor library
// conversion decides.
struct decimal_digits {
    std::array<char, 24> bytes{};
    std::size_t size = 0;
    int exponent = 0;
};
decimal_digits shortest_digits(double value);
// The search in big integers, for every finite positive double.
decimal_digits shortest_digits_by_big_integers(double value);
// The same search in 128-bit integers, which gives the same digits, or false for a value whose
// numbers do not all fit in them (below about 10^-5, above about 10^21).
bool shortest_digits_in_128_bits(double value, decimal_digits& result);
void write_null(json_writer& json);
// The coefficients from the highest power down, as decimal strings: ["2", "-1", "0", "-1"].
void write_polynomial(json_writer& json, const polynomial& p);

// The comma before an element, when one came before at this level.
void begin_value(json_writer& json);

// The output's bytes from `from` to `to` (positions of output_position), a value written before,
// written again as the next value by copying them, when the console's buffer still holds them
// and has the room: true then; false, with nothing written, otherwise.
bool copy_value(json_writer& json, std::uint64_t from, std::uint64_t to);

template <typename Write> void write_string_by(json_writer& json, Write write) {
    begin_value(json);
    write_ascii(*json.con, "\"");
    write(*json.con);
    write_ascii(*json.con, "\"");
}

} // namespace scomponi
