/*
 * Converts key presses to codes, text between line-end and character-set conventions, and a
 * locale's name to a yes or no on UTF-8. The functions share no state and make no system call:
 * each result depends on the arguments alone. The output conversions do not check their room, so
 * the caller must size `out` for the worst case. Long UTF-8 text has to be cut with
 * whole_utf8_characters before windows_console_output_utf8 sees it, or a character split between
 * two pieces would come out as replacement characters.
 */
#include "console/platform_conventions.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace scomponi {

std::int32_t decode_terminal_key(const unsigned char* bytes, std::size_t size, bool utf8) {
    const unsigned char first = bytes[0];
    if (first == 27) {
        return size == 1 ? 27 : 0;
    }
    if (first == 127) {
        return 8;
    }
    if (first < 0x80 || !utf8) {
        return size == 1 ? first : 0;
    }
    // UTF-8: a two-byte sequence of a code point up to 0xFF is a Latin-1 character.
    if (size == 2 && (first == 0xC2 || first == 0xC3) && (bytes[1] & 0xC0) == 0x80) {
        // For 0xC3 0xA8: 3 << 6 is 192, plus 0x28 gives 232, the Latin-1 code of e with grave
        // accent.
        return ((first & 0x1F) << 6) | (bytes[1] & 0x3F);
    }
    return 0;
}

std::size_t utf8_sequence_length(unsigned char first) {
    if (first >= 0xF0 && first <= 0xF7) {
        return 4;
    }
    if (first >= 0xE0 && first <= 0xEF) {
        return 3;
    }
    return first >= 0xC0 && first <= 0xDF ? 2 : 1;
}

std::int32_t decode_console_key(const console_key_event& event) {
    if (!event.key_down) {
        return passed_over;
    }
    switch (event.virtual_key) {
    // These keys are sorted out before the character is looked at: with character 0 they would
    // reach the default case and end the wait with code 0.
    case 0x10: // Shift
    case 0x11: // Ctrl
    case 0x12: // Alt
    case 0x14: // Caps Lock
    case 0xA0: // left and right Shift, Ctrl and Alt
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
        return passed_over;
    case 0x1B: // Esc, which Wine's console sends with no character
        return 27;
    default:
        return event.character <= 0xFF ? static_cast<std::int32_t>(event.character) : 0;
    }
}

std::size_t windows_text_input(unsigned char* buffer, std::size_t size, bool& ended) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (buffer[i] == 26) {
            // Set only here and never cleared, so the caller passes it in as false.
            ended = true;
            break;
        }
        if (buffer[i] != '\r') {
            // `kept` never passes `i`, so no byte is overwritten before it is read.
            buffer[kept++] = buffer[i];
        }
    }
    return kept;
}

std::size_t windows_text_output(const unsigned char* data, std::size_t size, unsigned char* out) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            out[n++] = '\r';
        }
        out[n++] = data[i];
    }
    return n;
}

std::size_t latin1_to_utf8(const unsigned char* data, std::size_t size, unsigned char* out) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0x80) {
            // 0xE8 becomes 0xC3 0xA8: the top two bits go into the lead byte, the low six into the
            // continuation byte.
            out[n++] = static_cast<unsigned char>(0xC0 | (data[i] >> 6));
            out[n++] = static_cast<unsigned char>(0x80 | (data[i] & 0x3F));
        } else {
            out[n++] = data[i];
        }
    }
    return n;
}

std::size_t windows_console_output(const unsigned char* data, std::size_t size, char16_t* out) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            out[n++] = u'\r';
        }
        out[n++] = static_cast<char16_t>(data[i]);
    }
    return n;
}

std::size_t windows_console_output_utf8(const unsigned char* data, std::size_t size, char16_t* out) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char first = data[i];
        if (first < 0x80) {
            if (first == '\n') {
                out[n++] = u'\r';
            }
            out[n++] = static_cast<char16_t>(first);
            ++i;
            continue;
        }
        const std::size_t length = utf8_sequence_length(first);
        // The length is checked against `size` first, so the loop below never reads past the end.
        bool whole = length > 1 && i + length <= size;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for a length of 2, 3 or
        // 4.
        char32_t code = first & (0x7F >> length);
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (data[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (!whole || code > 0x10FFFF) {
            out[n++] = u'\uFFFD';
            // Only one byte is skipped, so a good character right after a broken sequence is still
            // shown: 0xE2 then "A" gives U+FFFD and "A".
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            code -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (code >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(code);
        }
        i += length;
    }
    return n;
}

std::size_t whole_utf8_characters(const unsigned char* data, std::size_t size) {
    // The last lead byte is at most 3 bytes back.
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const unsigned char byte = data[size - back];
        if ((byte & 0xC0) != 0x80) {
            // An ending 0xE2 0x82 announces 3 bytes but has 2, so both are left for the next
            // piece. With `size` below 4 the result can be 0, and a loop over pieces would then
            // not advance.
            return utf8_sequence_length(byte) > back ? size - back : size;
        }
    }
    return size;
}

namespace {

// Equal, ASCII letters in either case (not the locale's notion of case); `lower` is in lower case.
bool same_letters(std::string_view text, std::string_view lower) {
    // Given both ends, std::equal also compares the lengths, so a mere prefix does not match.
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(), [](char c, char l) {
        return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == l;
    });
}

} // namespace

bool locale_names_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
    const char* name = "C";
    for (const char* variable : {lc_all, lc_ctype, lang}) {
        if (variable != nullptr && *variable != '\0') {
            // The first non-empty variable decides alone: LC_ALL "C" gives false even when LANG
            // names UTF-8.
            name = variable;
            break;
        }
    }
    const std::string_view whole(name);
    const std::string_view before_modifier = whole.substr(0, whole.find('@'));
    const std::size_t dot = before_modifier.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    const std::string_view codeset = before_modifier.substr(dot + 1);
    return same_letters(codeset, "utf-8") || same_letters(codeset, "utf8");
}

} // namespace scomponi
