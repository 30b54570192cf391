// How each platform's console turns key presses into codes and lines into bytes: pure
// functions, so that both platforms' rules are tested on either.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scomponi {

// The bytes one key press sent to a terminal, as its code: Enter 13, Backspace (127) 8, a
// Latin-1 character its code (decoded from UTF-8 when `utf8` is set), an escape sequence or
// Alt with a key 0, any other character 0. `size` is at least 1; a lone 27 is Esc.
std::int32_t decode_terminal_key(const unsigned char* bytes, std::size_t size, bool utf8);

// How many bytes a UTF-8 character that starts with `first` has: 2 to 4 for a lead byte,
// 1 for any other byte.
std::size_t utf8_sequence_length(unsigned char first);

// Whether the locale that setlocale(LC_CTYPE, "") takes from the environment has UTF-8 as its
// character set, by its name: the first set and non-empty of LC_ALL, LC_CTYPE and LANG (null
// when unset; none is "C"), read as POSIX writes a locale's name,
// language[_territory][.codeset][@modifier]. The codeset, from the first "." before any "@"
// to the "@" or the end, must be "UTF-8" or "utf8", letters in either case: the spellings that
// glibc takes for its UTF-8 locales ("C.U-T-F-8", "C.UTF_8" and "C.UTF-8z" it refuses, and a
// "." inside the modifier starts no codeset). The modifier ("@euro", "@latin", an empty one)
// names a variant of the locale and leaves its codeset as it is. A name without a codeset
// ("C", "POSIX", "it_IT", "aa_ER@saaho") is not UTF-8, whatever the installed locale's
// character set; a UTF-8 name is UTF-8 whether or not it is installed.
bool locale_names_utf8(const char* lc_all, const char* lc_ctype, const char* lang);

// A keyboard event of the Windows console, reduced to what the key wait looks at.
struct console_key_event {
    bool key_down;
    std::uint16_t virtual_key;
    char16_t character; // the UTF-16 unit the key gives, 0 for none
};

// The wait goes on past this event.
constexpr std::int32_t passed_over = -2;

// Releases, and Shift, Ctrl, Alt or Caps Lock pressed alone, are passed over; Esc is 27 (with
// or without its character, which Wine's console leaves out); any other press gives its
// character's code when that is Latin-1, otherwise 0 (function keys, arrows, ...).
std::int32_t decode_console_key(const console_key_event& event);

// Windows text-mode input in place: carriage returns are dropped and a byte 26 (Ctrl+Z)
// ends the input for good, what follows it ignored. Returns the bytes kept.
std::size_t windows_text_input(unsigned char* buffer, std::size_t size, bool& ended);

// Windows text-mode output: each LF goes out as CR LF. `out` holds 2 * size bytes.
std::size_t windows_text_output(const unsigned char* data, std::size_t size, unsigned char* out);

// Latin-1 text as UTF-8: each byte past ASCII as two bytes. `out` holds 2 * size bytes.
std::size_t latin1_to_utf8(const unsigned char* data, std::size_t size, unsigned char* out);

// The same for a console, as its wide characters: Latin-1 bytes are their own code points.
std::size_t windows_console_output(const unsigned char* data, std::size_t size, char16_t* out);

// UTF-8 for a console, as its wide characters (UTF-16, a surrogate pair past U+FFFF), each LF
// as CR LF; a byte that starts no whole character (a stray continuation byte, a sequence cut
// short) as U+FFFD. `out` holds 2 * size units.
std::size_t windows_console_output_utf8(const unsigned char* data, std::size_t size, char16_t* out);

// `text` in pieces of at most `Piece` bytes, each converted by convert(bytes, size, out), which
// writes at most 2 * size units to `out` and returns how many (one of the conversions above),
// then given to deliver(units, count), which returns false to stop: a text for standard
// error, converted for where it goes there.
template <typename Unit, std::size_t Piece, typename Convert, typename Deliver>
void deliver_in_pieces(std::string_view text, Convert convert, Deliver deliver) {
    std::array<Unit, 2 * Piece> converted{};
    while (!text.empty()) {
        const std::size_t piece = text.size() < Piece ? text.size() : Piece;
        const std::size_t n = convert(reinterpret_cast<const unsigned char*>(text.data()), piece, converted.data());
        if (!deliver(converted.data(), n)) {
            return;
        }
        text.remove_prefix(piece);
    }
}

// How many of the `size` bytes at `data` end with a whole UTF-8 character: all of them but a
// last character whose lead byte is there and not all of its continuation bytes.
std::size_t whole_utf8_characters(const unsigned char* data, std::size_t size);

} // namespace scomponi
