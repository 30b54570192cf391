// The console: every text and number the program shows or takes passes through here. It
// is one small type over a byte source, a byte sink and a keyboard, so that a whole
// dialogue runs in-process on given bytes; standard_console.hpp builds the real one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace scomponi {

// What one read of the byte source gave: `size` bytes, and whether the input ended after
// them, for good (a size of 0 always means the end). `error` is the system's error code of a
// read that failed for another reason than the end of the input (an I/O error, a directory),
// 0 otherwise.
struct read_result {
    std::size_t size;
    bool ended;
    int error = 0;
};

// Where typed bytes come from. `read` fills up to `capacity` bytes.
struct byte_source {
    void* context;
    read_result (*read)(void* context, unsigned char* buffer, std::size_t capacity);
};

// Where output bytes go. `write` delivers all the bytes and returns 0, or returns the
// system's error code of the write that failed (a full disk, a closed descriptor, EPIPE).
struct byte_sink {
    void* context;
    int (*write)(void* context, const unsigned char* data, std::size_t size);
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
    broken,  // the input could not be read or the output could not be written: see `failure`
};

// Which side of the console failed, for good: after the first failure nothing more is read or
// written, and `failure_code` keeps the system's error code. A run that ran out of memory
// (in the factoriser), or whose factoriser gave no factorisation, fails the same way, once
// what it wrote is delivered.
enum class io_failure : std::uint8_t { none, reading, writing, out_of_memory, incomplete };

struct console {
    byte_source input;
    byte_sink output;
    keyboard keys;
    bool immediate = false; // a terminal: every write is delivered at once
    // Texts go out as UTF-8, not Latin-1: under a UTF-8 locale, and to the Windows console,
    // which shows the UTF-8 as its wide characters. A full buffer then never cuts a character.
    bool utf8_texts = false;
    // The answers come from the command line, not from a person: each number read is
    // written after its prompt, as a terminal would have shown it typed.
    bool echo_answers = false;
    // A line feed after the final key, so that what the terminal shows next starts on a line
    // of its own: the real consoles' choice.
    bool line_feed_after_key = false;
    // The letter of the unknown, as the writers name it: x, or the one letter of an equation
    // given in another ("y^2 - 4 = 0").
    char unknown = 'x';

    input_state state = input_state::good;
    io_failure failure = io_failure::none;
    int failure_code = 0;
    // Bytes past in_len and out_len are not set: a console is made once per run, and its
    // buffers are filled as they are used.
    std::array<unsigned char, 4096> in_buffer;
    std::size_t in_pos = 0;
    std::size_t in_len = 0;
    bool in_ended = false;
    std::array<unsigned char, 16384> out_buffer;
    std::size_t out_len = 0;
    // The bytes delivered (or dropped after a failed write) so far: out_buffer[i] is the output's
    // byte number delivered + i.
    std::uint64_t delivered = 0;
};

// The number of bytes written so far, delivered or not.
inline std::uint64_t output_position(const console& con) {
    return con.delivered + con.out_len;
}

console make_console(byte_source input, byte_sink output, keyboard keys, bool immediate = false,
                     bool utf8_texts = false);

// A byte source over bytes in memory (the answers made from the command line's polynomial):
// `memory` lives as long as the source is read.
struct memory_input {
    std::string_view bytes;
    std::size_t position = 0;
};
byte_source memory_source(memory_input& memory);

// Texts are single-byte Latin-1 strings ("\xE8" is the letter e with grave accent).
void write_text(console& con, std::string_view text);
// Decimal, "-" only for a negative value.
void write_integer(console& con, std::int64_t value);
void write_char(console& con, char c);
// Bytes that need no conversion of the character set (digits, signs, spaces), as they are.
void write_ascii(console& con, std::string_view text);

// The room format_signed_pairs needs per magnitude: " d -d" takes at most 2 * 19 + 3 bytes,
// and the digits are copied as blocks of 20.
constexpr std::size_t signed_pair_room = 2 * 20 + 3;
// " d -d" for each magnitude d (0 to 2^63 - 1), as write_char and write_integer would write
// it, each d formatted once, into `out`, which has room for signed_pair_room bytes per
// magnitude: the divisor lists run to thousands of numbers. starts[i] is where the text of
// magnitude i starts, and starts[n] (n + 1 entries in all) the size of the whole text.
void format_signed_pairs(std::span<const std::int64_t> magnitudes, char* out, std::uint32_t* starts);

// Reads one integer: white space skipped, one sign, then a decimal, octal ("0" and an octal
// digit) or hexadecimal ("0x") number, accumulated with 32-bit wrapping. On failure the
// variable keeps its value and every later read returns at once. With echo_answers, the
// value read is written, in decimal, and a line feed.
void read_integer(console& con, std::int32_t& variable);

// Waits for one key press and returns its code. Delivers pending output first.
std::int32_t wait_for_key(console& con);

// Delivers all output held so far; after a failed write, drops it.
void flush_output(console& con);

} // namespace scomponi
