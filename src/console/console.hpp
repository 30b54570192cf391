// The console: every text and number the program shows or takes passes through here. It
// is one small type over a byte source, a byte sink and a keyboard, so that a whole
// dialogue runs in-process on given bytes; standard_console.hpp builds the real one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scomponi {

// What one read of the byte source gave: `size` bytes, and whether the input ended after
// them, for good (a size of 0 always means the end).
struct read_result {
    std::size_t size;
    bool ended;
};

// Where typed bytes come from. `read` fills up to `capacity` bytes.
struct byte_source {
    void* context;
    read_result (*read)(void* context, unsigned char* buffer, std::size_t capacity);
};

// Where output bytes go.
struct byte_sink {
    void* context;
    void (*write)(void* context, const unsigned char* data, std::size_t size);
};

// The keyboard of the final wait: returns the code of one key press, or -1 when there is
// no keyboard to read.
struct keyboard {
    void* context;
    std::int32_t (*wait)(void* context);
};

// good until the first read that yields no number; then it stays failed for the rest of
// the run, remembering why.
enum class input_state : std::uint8_t {
    good,
    ended,   // the input ended before any character of a number
    invalid, // a character that starts no number, or a sign or "0x" with no digit after it
};

struct console {
    byte_source input;
    byte_sink output;
    keyboard keys;
    bool immediate = false;  // a terminal: every write is delivered at once
    bool utf8_texts = false; // the terminal reads UTF-8: texts go out as UTF-8, not Latin-1

    input_state state = input_state::good;
    std::array<unsigned char, 4096> in_buffer{};
    std::size_t in_pos = 0;
    std::size_t in_len = 0;
    bool in_ended = false;
    std::array<unsigned char, 16384> out_buffer{};
    std::size_t out_len = 0;
};

console make_console(byte_source input, byte_sink output, keyboard keys, bool immediate = false,
                     bool utf8_texts = false);

// Texts are single-byte Latin-1 strings ("\xE8" is the letter e with grave accent).
void write_text(console& con, std::string_view text);
// Decimal, "-" only for a negative value.
void write_integer(console& con, std::int64_t value);
void write_char(console& con, char c);

// Reads one integer: white space skipped, one sign, then a decimal, octal ("0" and an octal
// digit) or hexadecimal ("0x") number, accumulated with 32-bit wrapping. On failure the
// variable keeps its value and every later read returns at once.
void read_integer(console& con, std::int32_t& variable);

// Waits for one key press and returns its code. Delivers pending output first.
std::int32_t wait_for_key(console& con);

// Delivers all output held so far.
void flush_output(console& con);

} // namespace scomponi
