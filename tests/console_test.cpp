#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/console.hpp"
#include "dialogue/numbers.hpp"
#include "dialogue/platform_conventions.hpp"
#include "support/harness.hpp"

namespace scomponi {
namespace {

using testing::fake_terminal;

constexpr std::int32_t untouched = 777;

struct read_case {
    const char* input;
    std::vector<std::optional<std::int32_t>> reads; // nullopt: the variable kept its value
    input_state final_state;
};

class ReadInteger : public ::testing::TestWithParam<read_case> {};

TEST_P(ReadInteger, TakesTheBytesAsTheConsoleDoes) {
    const read_case& c = GetParam();
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}}) {
        fake_terminal terminal;
        terminal.input = c.input;
        terminal.chunk = chunk;
        console con = terminal.make();
        std::vector<std::optional<std::int32_t>> got;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            std::int32_t variable = untouched;
            read_integer(con, variable);
            got.push_back(con.state == input_state::good ? std::optional(variable) : std::nullopt);
            if (con.state != input_state::good) {
                EXPECT_EQ(variable, untouched) << "a failed read changed its variable";
            }
        }
        EXPECT_EQ(got, c.reads) << "input \"" << c.input << "\", chunk " << chunk;
        EXPECT_EQ(con.state, c.final_state) << "input \"" << c.input << "\"";
    }
}

constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
constexpr auto ended = input_state::ended;
constexpr auto invalid = input_state::invalid;
constexpr auto good = input_state::good;
const std::nullopt_t none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Table, ReadInteger,
    ::testing::Values(read_case{"  42\n", {42}, good}, read_case{"+5\n", {5}, good}, read_case{"-0\n", {0}, good},
                      read_case{"\t\v\f\r 7\n", {7}, good}, read_case{"010\n", {8}, good},
                      read_case{"-012\n", {-10}, good}, read_case{"0x1A\n", {26}, good},
                      read_case{"0X1a\n", {26}, good}, read_case{"0xff\n", {255}, good},
                      read_case{"-0x10\n", {-16}, good}, read_case{"007\n", {7}, good},
                      // A "0" followed by anything but x or an octal digit is the number 0 on its own.
                      read_case{"08\n", {0, 8}, good}, read_case{"09\n", {0, 9}, good}, read_case{"0\n", {0}, good},
                      read_case{"0a\n", {0, none}, invalid}, read_case{"0178\n", {15, 8}, good},
                      read_case{"12abc\n", {12, none}, invalid}, read_case{"3.5\n", {3, none}, invalid},
                      // Beyond 32 bits the value wraps.
                      read_case{"2147483648\n", {lowest}, good}, read_case{"4294967295\n", {-1}, good},
                      read_case{"4294967296\n", {0}, good}, read_case{"-2147483649\n", {2147483647}, good},
                      read_case{"0x100000001\n", {1}, good}, read_case{"99999999999999999999\n", {1661992959}, good},
                      // Failures, and the state that stays failed even for a number typed afterwards.
                      read_case{"0x\n5\n", {none, none}, invalid}, read_case{"- 5\n", {none, none}, invalid},
                      read_case{"+-5\n", {none}, invalid}, read_case{"abc\n7\n", {none, none}, invalid},
                      read_case{"", {none, none}, ended}, read_case{"   \n\n", {none}, ended},
                      read_case{"-", {none}, invalid}, read_case{"0x", {none}, invalid},
                      // A number right at the end of the input is read; the next read meets the end.
                      read_case{"5", {5, none}, ended}, read_case{"0", {0, none}, ended},
                      read_case{"3 1 2 3 4\n", {3, 1, 2, 3, 4, none}, ended}));

TEST(WriteInteger, DecimalWithSignOnlyWhenNegative) {
    fake_terminal terminal;
    console con = terminal.make();
    for (const std::int32_t v : {0, -7, 2147483647, lowest, 42}) {
        write_integer(con, v);
        write_char(con, '|');
    }
    flush_output(con);
    EXPECT_EQ(terminal.output, "0|-7|2147483647|-2147483648|42|");
}

TEST(WriteReal, GeneralFormatWithSixSignificantDigits) {
    const std::vector<std::pair<double, std::string>> table = {
        {-2.0, "-2"},
        {3.0, "3"},
        {0.5, "0.5"},
        {1e-4, "0.0001"},
        {1e-5, "1e-05"},
        {1e5, "100000"},
        {1e6 - 1, "999999"},
        {1e6, "1e+06"},
        {1.5e6, "1.5e+06"},
        {2147483647.0, "2.14748e+09"},
        {5e6 + 5, "5e+06"},
        {5e6 + 15, "5.00002e+06"},
        {1e7 - 5, "1e+07"},
        {-2147483648.0, "-2.14748e+09"},
        {-1e10, "-1e+10"},
        {-0.0, "0"},
        {0.0, "0"},
        {1e100, "1e+100"},
        {-123456.0, "-123456"},
        {1234567.0, "1.23457e+06"},
    };
    for (const auto& [value, written] : table) {
        fake_terminal terminal;
        console con = terminal.make();
        write_real(con, value);
        flush_output(con);
        EXPECT_EQ(terminal.output, written) << value;
    }
}

TEST(WriteText, BytesUnchangedOrUtf8ForAUtf8Terminal) {
    fake_terminal latin1;
    console plain = latin1.make();
    write_text(plain, "non \xE8 valido\n");
    flush_output(plain);
    EXPECT_EQ(latin1.output, "non \xE8 valido\n");

    fake_terminal utf8;
    console transcoding = utf8.make(true, true);
    write_text(transcoding, "non \xE8 valido\n");
    write_integer(transcoding, -5);
    EXPECT_EQ(utf8.output, "non \xC3\xA8 valido\n-5");
}

TEST(Delivery, BufferedOutputReachesTheSinkBeforeEachReadAndNotAfterFailure) {
    fake_terminal terminal;
    terminal.input = "1\nx";
    console con = terminal.make();
    write_text(con, "prompt: ");
    EXPECT_EQ(terminal.output, "") << "buffered output went out before it had to";
    std::int32_t v = 0;
    read_integer(con, v);
    EXPECT_EQ(terminal.output, "prompt: ");
    write_text(con, "again: ");
    read_integer(con, v); // fails at "x"
    EXPECT_EQ(terminal.output, "prompt: again: ");
    write_text(con, "after");
    read_integer(con, v); // failed already: returns at once, delivers nothing
    EXPECT_EQ(terminal.output, "prompt: again: ");
    flush_output(con);
    EXPECT_EQ(terminal.output, "prompt: again: after");
}

TEST(Delivery, ImmediateOutputReachesTheSinkAtEveryWriteAndAFullBufferIsDelivered) {
    fake_terminal terminal;
    console con = terminal.make(true);
    write_text(con, "a");
    EXPECT_EQ(terminal.output, "a");
    write_real(con, 1e6);
    EXPECT_EQ(terminal.output, "a1e+06");

    fake_terminal buffered;
    console full = buffered.make();
    const std::string block(10000, 'z');
    write_text(full, block);
    EXPECT_GE(buffered.output.size(), 8192u);
    flush_output(full);
    EXPECT_EQ(buffered.output, block);
}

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
        {"\x1bOP", true, 0},
        {"\x1b[A", true, 0},
        {"\x1b[15~", true, 0},
        {"\x1b"
         "a",
         true, 0},
        {"\xc3\xa8", true, 232},
        {"\xc2\xa0", true, 160},
        {"\xe2\x82\xac", true, 0},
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

TEST(RealToInt32, TruncatesThenKeepsTheLow32Bits) {
    EXPECT_EQ(real_to_int32(2.9), 2);
    EXPECT_EQ(real_to_int32(-2.9), -2);
    EXPECT_EQ(real_to_int32(2147483648.0), lowest);
    EXPECT_EQ(real_to_int32(4294967297.0), 1);
    EXPECT_EQ(real_to_int32(-4294967296.0 - 5.0), -5);
    // No 64-bit form: 0.
    EXPECT_EQ(real_to_int32(9223372036854775808.0), 0);
    EXPECT_EQ(real_to_int32(-9223372036854775808.0), 0);
    EXPECT_EQ(real_to_int32(1e300), 0);
    EXPECT_EQ(real_to_int32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(real_to_int32(std::numeric_limits<double>::infinity()), 0);
}

} // namespace
} // namespace scomponi

namespace scomponi {
namespace {

TEST(DecodeConsoleKey, WindowsKeyEventsBecomeKeyCodes) {
    struct event_case {
        console_key_event event;
        std::int32_t code;
    };
    const event_case table[] = {
        {{true, 0x0D, u'\r'}, 13},      {{true, 0x1B, 27}, 27},         {{true, 0x08, 8}, 8},
        {{true, 0x09, u'\t'}, 9},       {{true, 0x20, u' '}, 32},       {{true, 0x41, u'a'}, 97},
        {{true, 0x41, u'A'}, 65},       {{true, 0x35, u'5'}, 53},       {{true, 0x43, 3}, 3},
        {{true, 0x70, 0}, 0},           {{true, 0x26, 0}, 0},           {{true, 0x2D, 0}, 0},
        {{true, 0xDE, u'\xE8'}, 232},   {{true, 0x45, u'\u20AC'}, 0},   {{false, 0x41, u'a'}, passed_over},
        {{true, 0x10, 0}, passed_over}, {{true, 0x11, 0}, passed_over}, {{true, 0x12, 0}, passed_over},
        {{true, 0x14, 0}, passed_over}, {{true, 0xA0, 0}, passed_over}, {{true, 0xA5, 0}, passed_over},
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

TEST(ReadInteger, ASourceThatEndsAfterItsBytesIsNotReadAgain) {
    struct once {
        int reads = 0;
        static read_result read(void* context, unsigned char* buffer, std::size_t) {
            auto& self = *static_cast<once*>(context);
            ++self.reads;
            buffer[0] = '4';
            buffer[1] = '2';
            return {2, true};
        }
    } source;
    testing::fake_terminal terminal;
    console con = make_console(byte_source{&source, once::read}, byte_sink{&terminal, testing::fake_terminal::write},
                               keyboard{&terminal, testing::fake_terminal::wait});
    std::int32_t v = 0;
    read_integer(con, v);
    EXPECT_EQ(v, 42);
    read_integer(con, v);
    EXPECT_EQ(con.state, input_state::ended);
    EXPECT_EQ(source.reads, 1);
}

} // namespace
} // namespace scomponi
