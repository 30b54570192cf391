#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/platform_conventions.hpp"

namespace scomponi {
namespace {

TEST(DecodeKey, TerminalBytesBecomeKeyCodes) {
    struct key_case {
        std::string bytes;
        bool utf8;
        std::int32_t code;
    };
    const std::vector<key_case> table = {
        {"\r", true, 13},
        {"a", true, 97},
        {"A", true, 65},
        {"7", true, 55},
        {"\x1b", true, 27},
        {"\x7f", true, 8},
        {"\b", true, 8},
        {"\t", true, 9},
        {" ", true, 32},
        {"\x03", true, 3},
        {"\x1c", true, 28}, // Ctrl+\, next to Esc: a key of its own
        {"\x1d", false, 29},
        {std::string(1, '\0'), true, 0}, // Ctrl+@
        {"\x1bOP", true, 0},
        {"\x1b[A", true, 0},
        {"\x1b[15~", true, 0},
        {"\x1b"
         "a",
         true, 0},
        {"\xc3\xa8", true, 232},
        {"\xc2\xa0", true, 160},
        // Two bytes of a code point past Latin-1: no character code, not a wrapped one.
        {"\xc4\x81", true, 0}, // U+0101
        {"\xc4\xb1", true, 0}, // U+0131
        {"\xdf\xbf", true, 0}, // U+07FF
        {"\xc3\x28", true, 0}, // a lead byte without its continuation
        {"\xe2\x82\xac", true, 0},
        {"\xe0\xa4\x95", true, 0}, // U+0915, three bytes
        {"\xe2\x00\x41", true, 0}, // no UTF-8 at all, taken whole
        {"\xe8", false, 232},
        {"\xe8", true, 0},
        {"\xc3", true, 0},
    };
    for (const auto& c : table) {
        EXPECT_EQ(decode_terminal_key(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), c.utf8),
                  c.code)
            << "bytes of size " << c.bytes.size() << " starting " << static_cast<int>(c.bytes[0]);
    }
}

TEST(Utf8SequenceLength, LeadBytesAnnounceTheirLength) {
    const std::pair<unsigned char, std::size_t> table[] = {
        {0x41, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xC3, 2}, {0xDF, 2},
        {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 1}, {0xFF, 1},
    };
    for (const auto& [first, length] : table) {
        EXPECT_EQ(utf8_sequence_length(first), length) << int(first);
    }
}

TEST(DecodeConsoleKey, WindowsKeyEventsBecomeKeyCodes) {
    struct event_case {
        console_key_event event;
        std::int32_t code;
    };
    const event_case table[] = {
        {{true, 0x0D, u'\r'}, 13},
        {{true, 0x1B, 27}, 27},
        {{true, 0x1B, 0}, 27}, // Wine's console gives Esc no character
        {{true, 0x08, 8}, 8},
        {{true, 0x09, u'\t'}, 9},
        {{true, 0x20, u' '}, 32},
        {{true, 0x41, u'a'}, 97},
        {{true, 0x41, u'A'}, 65},
        {{true, 0x35, u'5'}, 53},
        {{true, 0x43, 3}, 3},
        {{true, 0x70, 0}, 0},
        {{true, 0x26, 0}, 0},
        {{true, 0x2D, 0}, 0},
        {{true, 0xDE, u'\xE8'}, 232},
        {{true, 0x45, u'\u20AC'}, 0},
        {{true, 0x41, u'\u0100'}, 0},
        {{true, 0x41, u'\u00FF'}, 255},
        {{false, 0x41, u'a'}, passed_over},
        {{true, 0x10, 0}, passed_over},
        {{true, 0x11, 0}, passed_over},
        {{true, 0x12, 0}, passed_over},
        {{true, 0x14, 0}, passed_over},
        {{true, 0xA0, 0}, passed_over},
        {{true, 0xA5, 0}, passed_over},
    };
    for (const auto& c : table) {
        EXPECT_EQ(decode_console_key(c.event), c.code)
            << "key " << c.event.virtual_key << " down " << c.event.key_down << " char " << int(c.event.character);
    }
}

TEST(WindowsTextMode, CarriageReturnsDroppedAndCtrlZEndsTheInput) {
    std::string bytes = "12\r\n-3\r\n";
    bool ended = false;
    std::size_t kept = windows_text_input(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), ended);
    EXPECT_EQ(bytes.substr(0, kept), "12\n-3\n");
    EXPECT_FALSE(ended);

    bytes = "4 5\x1a"
            "6\r\n";
    kept = windows_text_input(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), ended);
    EXPECT_EQ(bytes.substr(0, kept), "4 5");
    EXPECT_TRUE(ended);

    const std::string text = "a\nb\n\n\xE8";
    std::array<unsigned char, 16> out{};
    const std::size_t n =
        windows_text_output(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), "a\r\nb\r\n\r\n\xE8");

    std::array<char16_t, 16> wide{};
    const std::size_t w =
        windows_console_output(reinterpret_cast<const unsigned char*>(text.data()), text.size(), wide.data());
    EXPECT_EQ(std::u16string(wide.data(), w), u"a\r\nb\r\n\r\n\u00E8");
}

// The texts on standard error under a UTF-8 locale: each Latin-1 letter as its two bytes.
TEST(Latin1ToUtf8, EachLetterPastAsciiBecomesTwoBytes) {
    const std::string text = "\xE8 a\x7F\xA0\xFF\n";
    std::array<unsigned char, 16> out{};
    const std::size_t n = latin1_to_utf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), "\xC3\xA8 a\x7F\xC2\xA0\xC3\xBF\n");
}

} // namespace
} // namespace scomponi
