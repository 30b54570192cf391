#include "console/console.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "console/platform_conventions.hpp"
#include "core/numbers.hpp"

namespace scomponi {

console make_console(byte_source input, byte_sink output, keyboard keys, bool immediate, bool utf8_texts) {
    console con; // the buffers are left as they are
    con.input = input;
    con.output = output;
    con.keys = keys;
    con.immediate = immediate;
    con.utf8_texts = utf8_texts;
    return con;
}

namespace {

read_result read_memory(void* context, unsigned char* buffer, std::size_t capacity) {
    auto& memory = *static_cast<memory_input*>(context);
    const std::size_t size = std::min(capacity, memory.bytes.size() - memory.position);
    if (size > 0) {
        std::memcpy(buffer, memory.bytes.data() + memory.position, size);
    }
    memory.position += size;
    return {size, memory.position == memory.bytes.size()};
}

} // namespace

byte_source memory_source(memory_input& memory) {
    return {&memory, read_memory};
}

namespace {

// The first failure ends every later read and write.
void fail(console& con, io_failure side, int code) {
    if (con.failure == io_failure::none) {
        con.failure = side;
        con.failure_code = code;
    }
    con.state = input_state::broken;
}

} // namespace

void flush_output(console& con) {
    if (con.out_len > 0 && con.failure == io_failure::none) {
        const int error = con.output.write(con.output.context, con.out_buffer.data(), con.out_len);
        if (error != 0) {
            fail(con, io_failure::writing, error);
        }
    }
    con.delivered += con.out_len;
    con.out_len = 0;
}

namespace {

// Room in a full buffer: what it holds goes out, but for a UTF-8 character whose bytes it does
// not hold whole yet, which stays for the next delivery: a console that shows characters (the
// Windows one) decodes each delivery on its own.
void make_room(console& con) {
    const std::size_t whole = con.utf8_texts ? whole_utf8_characters(con.out_buffer.data(), con.out_len) : con.out_len;
    const std::size_t tail = con.out_len - whole;
    con.out_len = whole;
    flush_output(con);
    std::memmove(con.out_buffer.data(), con.out_buffer.data() + whole, tail);
    con.out_len = tail;
}

void put_byte(console& con, unsigned char byte) {
    if (con.out_len == con.out_buffer.size()) {
        make_room(con);
    }
    con.out_buffer[con.out_len++] = byte;
}

// n bytes (at most 16) from `from` to `to`, in two moves of fixed size that overlap: most
// pieces are a few bytes, for which a call to memcpy costs more than the copy.
void copy_short(unsigned char* to, const char* from, std::size_t n) {
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = static_cast<unsigned char>(from[0]);
        to[n / 2] = static_cast<unsigned char>(from[n / 2]);
        to[n - 1] = static_cast<unsigned char>(from[n - 1]);
    }
}

// put_bytes for a piece that fills the buffer: apart, so that the copy of the others saves no
// register.
[[gnu::noinline]] void put_bytes_delivering(console& con, std::string_view bytes) {
    while (!bytes.empty()) {
        if (con.out_len == con.out_buffer.size()) {
            make_room(con);
        }
        const std::size_t n = std::min(bytes.size(), con.out_buffer.size() - con.out_len);
        std::memcpy(con.out_buffer.data() + con.out_len, bytes.data(), n);
        con.out_len += n;
        bytes.remove_prefix(n);
    }
}

void put_bytes(console& con, std::string_view bytes) {
    if (bytes.size() > con.out_buffer.size() - con.out_len) {
        put_bytes_delivering(con, bytes);
        return;
    }
    unsigned char* const to = con.out_buffer.data() + con.out_len; // most pieces: no delivery
    if (bytes.size() <= 16) {
        copy_short(to, bytes.data(), bytes.size());
    } else {
        std::memcpy(to, bytes.data(), bytes.size());
    }
    con.out_len += bytes.size();
}

void end_write(console& con) {
    if (con.immediate) {
        flush_output(con);
    }
}

// Next input byte without taking it, or -1 at the end of the input. The output held so far (a
// prompt) is delivered before the byte source is read, which may wait for a person: not before a
// read of bytes the buffer holds already (the answers of a file or of a pipe, read together),
// which waits for nothing.
int peek_byte(console& con) {
    if (con.in_pos == con.in_len && !con.in_ended) {
        flush_output(con);
        if (con.failure != io_failure::none) {
            return -1; // the prompt could not be written: nothing more is read
        }
        const read_result got = con.input.read(con.input.context, con.in_buffer.data(), con.in_buffer.size());
        con.in_pos = 0;
        con.in_len = got.size;
        con.in_ended = got.ended || got.size == 0 || got.error != 0;
        if (got.error != 0) {
            fail(con, io_failure::reading, got.error);
        }
    }
    return con.in_pos < con.in_len ? con.in_buffer[con.in_pos] : -1;
}

void take_byte(console& con) {
    ++con.in_pos;
}

bool is_space(int c) {
    return (c >= 9 && c <= 13) || c == ' ';
}

// Value of c as a digit of `base`, or -1.
int digit_value(int c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

} // namespace

void write_text(console& con, std::string_view text) {
    if (!con.utf8_texts) {
        put_bytes(con, text);
    } else {
        while (!text.empty()) {
            // The ASCII bytes, the same in both character sets, together; then one letter.
            std::size_t plain = 0;
            while (plain < text.size() && static_cast<unsigned char>(text[plain]) < 0x80) {
                ++plain;
            }
            put_bytes(con, text.substr(0, plain));
            text.remove_prefix(plain);
            if (text.empty()) {
                break;
            }
            std::array<unsigned char, 2> utf8;
            const std::size_t size =
                latin1_to_utf8(reinterpret_cast<const unsigned char*>(text.data()), 1, utf8.data());
            for (std::size_t i = 0; i < size; ++i) {
                put_byte(con, utf8[i]);
            }
            text.remove_prefix(1);
        }
    }
    end_write(con);
}

namespace {

constexpr std::size_t longest_integer = 20; // "-9223372036854775808"

} // namespace

void write_integer(console& con, std::int64_t value) {
    if (con.out_buffer.size() - con.out_len < longest_integer) {
        make_room(con);
    }
    char* const start = reinterpret_cast<char*>(con.out_buffer.data() + con.out_len);
    const auto result = std::to_chars(start, start + longest_integer, value);
    con.out_len += static_cast<std::size_t>(result.ptr - start);
    end_write(con);
}

void write_ascii(console& con, std::string_view text) {
    put_bytes(con, text);
    end_write(con);
}

void format_signed_pairs(std::span<const std::int64_t> magnitudes, char* const out, std::uint32_t* starts) {
    char* next = out;
    for (const std::int64_t d : magnitudes) {
        *starts++ = static_cast<std::uint32_t>(next - out);
        // The divisor lists hold magnitudes of at most 2^34, almost always below 2^32, for
        // which the 32-bit conversion is the quicker one. The digits are made once and copied twice as a block of fixed
        // size, which the compiler does in a few moves (what follows them is overwritten).
        std::array<char, longest_integer> digits{};
        const char* const end = static_cast<std::uint64_t>(d) <= UINT32_MAX
                                    ? std::to_chars(digits.begin(), digits.end(), static_cast<std::uint32_t>(d)).ptr
                                    : std::to_chars(digits.begin(), digits.end(), d).ptr;
        const auto size = static_cast<std::size_t>(end - digits.begin());
        next[0] = ' ';
        std::memcpy(next + 1, digits.data(), digits.size());
        next[1 + size] = ' ';
        next[2 + size] = '-';
        std::memcpy(next + 3 + size, digits.data(), digits.size());
        next += 3 + 2 * size;
    }
    *starts = static_cast<std::uint32_t>(next - out);
}

void write_char(console& con, char c) {
    put_byte(con, static_cast<unsigned char>(c));
    end_write(con);
}

void read_integer(console& con, std::int32_t& variable) {
    if (con.state != input_state::good) {
        return;
    }
    int c = peek_byte(con); // the prompt is on the screen before a read that may wait
    while (is_space(c)) {
        take_byte(con);
        c = peek_byte(con);
    }
    if (c < 0) {
        if (con.state == input_state::good) {
            con.state = input_state::ended;
        }
        return;
    }

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        take_byte(con);
        c = peek_byte(con);
    }

    int base = 10;
    bool have_digit = false;
    std::int32_t value = 0;
    if (c == '0') {
        take_byte(con);
        c = peek_byte(con);
        if (c == 'x' || c == 'X') {
            take_byte(con);
            c = peek_byte(con);
            base = 16;
        } else if (c >= '0' && c <= '7') {
            base = 8;
        } else {
            have_digit = true; // the number is the lone "0"; what follows stays in the input
            base = 0;
        }
    }
    if (base != 0) {
        for (int digit = digit_value(c, base); digit >= 0; digit = digit_value(c, base)) {
            value = wrap_add(wrap_mul(value, base), digit);
            have_digit = true;
            take_byte(con);
            c = peek_byte(con);
        }
    }
    if (con.state != input_state::good) {
        return; // a read error in the middle of the number
    }
    if (!have_digit) {
        con.state = input_state::invalid;
        return;
    }
    variable = negative ? wrap_neg(value) : value;
    if (con.echo_answers) {
        write_integer(con, variable);
        write_char(con, '\n');
    }
}

std::int32_t wait_for_key(console& con) {
    flush_output(con);
    return con.keys.wait(con.keys.context);
}

} // namespace scomponi
