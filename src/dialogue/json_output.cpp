/*
 * Writes JSON text straight to the console piece by piece, building no document in memory. The
 * json_writer carries the state between calls: for each open bracket, whether it already holds
 * something, and whether a key has just been written. Each value passes through begin_value, which
 * settles the comma, so a caller emits keys and values in order and closes what it opened. Strings
 * come in as Latin-1 and go out as UTF-8 with escapes.
 */
#include "dialogue/json_output.hpp"

#include <charconv>

#include "core/big_integer.hpp"

namespace scomponi {

// The comma goes before an element, so the last one needs no special case. In {"a":1,"b":2} the
// key b brings the comma and the 2 brings none, because write_key left after_key set. At depth 0
// nothing is written.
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
    // The bracket is itself an element of its parent, so the comma must be settled before the new
    // level is pushed.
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

// The name is written unescaped, so it must hold no quote, backslash or control character.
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
            // The top two bits go in the first byte and the low six in the second: 0xE8 becomes
            // 0xC3 0xA8.
            const char utf8[2] = {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
            write_ascii(con, std::string_view(utf8, 2));
        }
    }
    // After an escaped last byte, plain equals the size, which substr accepts as an empty piece.
    flush_plain(latin1.size());
    write_ascii(con, "\"");
}

// Quoted, so a reader that keeps JSON numbers as doubles loses no digits beyond 2^53.
void write_decimal_string(json_writer& json, std::int64_t value) {
    begin_value(json);
    write_ascii(*json.con, "\"");
    write_integer(*json.con, value);
    write_ascii(*json.con, "\"");
}

void write_decimal_string(json_writer& json, const big_integer& value) {
    begin_value(json);
    std::array<char, 240> digits; // a step's stored values: 768 bits, 232 digits
    const std::to_chars_result result = to_chars(digits.data(), digits.data() + digits.size(), value);
    // Tested before the opening quote is written, so a failed conversion gives a bare null and not
    // a broken string.
    if (result.ec != std::errc{}) {
        write_ascii(*json.con, "null");
        return;
    }
    write_ascii(*json.con, "\"");
    write_ascii(*json.con, std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data())));
    write_ascii(*json.con, "\"");
}

void write_number(json_writer& json, std::int64_t value) {
    begin_value(json);
    write_integer(*json.con, value);
}

void write_number(json_writer& json, double value) {
    begin_value(json);
    if (!(value - value == 0)) { // infinite or NaN
        write_ascii(*json.con, "null");
        return;
    }
    // The shortest text that reads back as the same double takes at most 24 characters, so the
    // result's error code needs no test.
    std::array<char, 32> text;
    const char* const end = std::to_chars(text.begin(), text.end(), value).ptr;
    write_ascii(*json.con, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

void write_boolean(json_writer& json, bool value) {
    begin_value(json);
    write_ascii(*json.con, value ? "true" : "false");
}

void write_null(json_writer& json) {
    begin_value(json);
    write_ascii(*json.con, "null");
}

// Zero coefficients are kept, so the position gives the power: x^2 - 4 becomes ["1","0","-4"].
void write_polynomial(json_writer& json, const polynomial& p) {
    begin_array(json);
    for (std::int32_t i = 0; i <= p.degree; ++i) {
        write_decimal_string(json, p.coefficients[static_cast<std::size_t>(i)]);
    }
    end_array(json);
}

} // namespace scomponi
