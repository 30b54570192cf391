/*
 * Drives a console through in-memory ends and checks how it parses integers, formats numbers and
 * text, holds output and reacts to failing input or output. The ends are plain functions taking a
 * context pointer, so the local structs below can stand in for the fake terminal and record how
 * the bytes were split, held or refused. Two rules run through the tests: once a read has failed,
 * the console's state stays failed for later reads, and held output goes out before the source is
 * read, when the buffer fills or on a flush. The failure tests run the whole dialogue, to see that
 * a broken end also stops its later prompts and its key wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/platform_conventions.hpp"
#include "dialogue/dialogue.hpp"
#include "support/harness.hpp"

namespace scomponi {
namespace {

using testing::fake_terminal;

// Preset before each read, so that a failed read that wrote anything to its variable shows up.
constexpr std::int32_t untouched = 777;

// One input and what successive reads make of it. The length of `reads` is also the number of
// calls made, so a trailing nullopt is what asks for one more read after the last number;
// `final_state` is compared after the last call.
struct read_case {
    std::string_view input;
    std::vector<std::optional<std::int32_t>> reads; // nullopt: the variable kept its value
    input_state final_state;
};

// Only ties the suite to its parameter type. GoogleTest registers the instances as
// Table/ReadInteger, so the plain TEST(ReadInteger, ...) further down is a separate suite and does
// not clash with this fixture class.
class ReadInteger : public ::testing::TestWithParam<read_case> {};

TEST_P(ReadInteger, TakesTheBytesAsTheConsoleDoes) {
    const read_case& c = GetParam();
    // Each case runs under two chunk settings of the fake terminal and must give the same result:
    // where a number is cut between reads of the source may not change its value.
    for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}}) {
        fake_terminal terminal;
        terminal.input = c.input;
        terminal.chunk = chunk;
        console con = terminal.make();
        std::vector<std::optional<std::int32_t>> got;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            std::int32_t variable = untouched;
            read_integer(con, variable);
            // Success is judged by the console's state alone. A number that stops right at the end
            // of the input must therefore leave the state good, and only the following read may
            // report the end.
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

// A read takes the longest prefix that forms a number and leaves the rest for the next: "0178"
// gives octal 017, which is 15, then 8. Wrapping is modulo 2^32, taken as signed: 2147483648
// becomes -2147483648, and 99999999999999999999 leaves the remainder 1661992959. The cases with a
// NUL give their length explicitly, since a string_view built from the literal alone would stop at
// that byte.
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
                      // A NUL byte is a character that starts no number, not the end of the input.
                      read_case{std::string_view("\0 5\n", 4), {none}, invalid},
                      read_case{std::string_view("7\0", 2), {7, none}, invalid}, read_case{"-", {none}, invalid},
                      read_case{"0x", {none}, invalid},
                      // A number right at the end of the input is read; the next read meets the end.
                      read_case{"5", {5, none}, ended}, read_case{"0", {0, none}, ended},
                      read_case{"3 1 2 3 4\n", {3, 1, 2, 3, 4, none}, ended}),
    [](const ::testing::TestParamInfo<read_case>& info) {
        // The index keeps the names distinct, as GoogleTest requires, even where two inputs reduce
        // to the same text.
        return std::to_string(info.index) + "_" + testing::test_name(info.param.input);
    });

TEST(WriteInteger, DecimalWithSignOnlyWhenNegative) {
    const std::string text = testing::written([](console& con) {
        // The lowest 64-bit value is built by a subtraction because its magnitude does not fit a
        // long long literal. For the same reason a writer cannot get its digits by negating it as
        // a signed number.
        for (const std::int64_t v : {0LL, -7LL, 2147483647LL, -2147483648LL, 4294967294LL, 9223372036854775807LL,
                                     -9223372036854775807LL - 1}) {
            write_integer(con, v);
            // The separator makes the end of each number visible and mixes single characters with
            // the integers in the same output.
            write_char(con, '|');
        }
    });
    EXPECT_EQ(text, "0|-7|2147483647|-2147483648|4294967294|9223372036854775807|-9223372036854775808|");
}

// Against std::to_string, on every length of digits, at the 32-bit boundary and past it, in
// a buffer of exactly the room the header asks for (AddressSanitizer sees any byte beyond).
TEST(FormatSignedPairs, EachMagnitudeThenItsNegation) {
    std::vector<std::int64_t> magnitudes = {0, 1, 9, 10, 99, 2147483648, 4294967295, 4294967296, 9223372036854775807};
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i) {
        // A shift of at least 1 clears the sign bit, so no magnitude is negative; shifts up to 63
        // bring the values down to 0 or 1, which spreads them over the digit lengths instead of
        // leaving nearly all at 18 or 19 digits.
        magnitudes.push_back(static_cast<std::int64_t>(random() >> (1 + random() % 63)));
    }
    std::string expected;
    std::vector<std::uint32_t> expected_starts;
    for (const std::int64_t d : magnitudes) {
        // A pair's start is the offset of its leading space. For the magnitudes 0 and 1 the text
        // is " 0 -0 1 -1" and the starts are 0, 5 and 10; zero keeps its minus sign in the second
        // half.
        expected_starts.push_back(static_cast<std::uint32_t>(expected.size()));
        expected += " " + std::to_string(d) + " -" + std::to_string(d);
    }
    // One start more than there are pairs: the last is the total length, so pair i always spans
    // starts[i] to starts[i + 1], and the caller's array needs room for it.
    expected_starts.push_back(static_cast<std::uint32_t>(expected.size()));
    std::vector<char> out(magnitudes.size() * signed_pair_room);
    std::vector<std::uint32_t> starts(magnitudes.size() + 1);
    format_signed_pairs(magnitudes, out.data(), starts.data());
    EXPECT_EQ(std::string(out.data(), starts.back()), expected);
    EXPECT_EQ(starts, expected_starts);

    // With no magnitudes the closing start is still written, so even then the array of starts must
    // hold one element.
    format_signed_pairs({}, out.data(), starts.data());
    EXPECT_EQ(starts[0], 0u);
    const std::int64_t widest = 9223372036854775807;
    std::vector<char> one(signed_pair_room);
    format_signed_pairs(std::span(&widest, 1), one.data(), starts.data());
    // The longest pair there can be: 19 digits twice, two spaces and one minus sign, 41 bytes.
    EXPECT_EQ(starts[1], 2 * 19 + 3u);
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
    // No flush here: this console delivers at each write, unlike the Latin-1 one above.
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
    // The failed state is checked before any delivery, so "after" stays in the buffer until the
    // explicit flush below.
    read_integer(con, v); // failed already: returns at once, delivers nothing
    EXPECT_EQ(terminal.output, "prompt: again: ");
    flush_output(con);
    EXPECT_EQ(terminal.output, "prompt: again: after");
}

// The prompts of typed answers: every prompt is delivered before the byte source is read, which
// may wait for a person, and only then: answers read together (a file, a pipe) do not cost a
// delivery each.
TEST(Delivery, HeldOutputIsDeliveredBeforeEachReadOfTheSourceAndOnlyThen) {
    // Source and sink in one object, so that a read can compare what the test has written with
    // what the sink has received.
    struct watched {
        std::string input;
        std::size_t position = 0;
        std::size_t chunk = 0;
        std::string written; // all the bytes the console was given
        std::string delivered;
        int deliveries = 0;
        std::vector<std::size_t> held_at_read; // bytes written but not delivered, at each read
        static read_result read(void* context, unsigned char* buffer, std::size_t capacity) {
            auto& self = *static_cast<watched*>(context);
            self.held_at_read.push_back(self.written.size() - self.delivered.size());
            const std::size_t n = std::min({self.input.size() - self.position, capacity, self.chunk});
            self.input.copy(reinterpret_cast<char*>(buffer), n, self.position);
            self.position += n;
            // The end is not announced with the last bytes: the console learns of it from a later
            // read that returns zero bytes.
            return {n, false};
        }
        static int write(void* context, const unsigned char* data, std::size_t size) {
            auto& self = *static_cast<watched*>(context);
            self.delivered.append(reinterpret_cast<const char*>(data), size);
            ++self.deliveries;
            return 0;
        }
    };
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        watched io;
        io.input = "12\n-7\n0x1F\n 5\n";
        io.chunk = chunk;
        console con = make_console(byte_source{&io, watched::read}, byte_sink{&io, watched::write}, keyboard{});
        std::vector<std::int32_t> values;
        // Five reads for four numbers: the last one meets the end and leaves `v` at 0, which is
        // the final 0 in the expected values.
        for (int i = 0; i < 5; ++i) {
            const std::string prompt = "valore " + std::to_string(i) + ": ";
            write_text(con, prompt);
            // Must be recorded before the read below, because the source subtracts the delivered
            // size from this one. Recorded later, a prompt already delivered would make the
            // unsigned difference wrap.
            io.written += prompt;
            std::int32_t v = 0;
            read_integer(con, v);
            values.push_back(v);
        }
        flush_output(con);
        EXPECT_EQ(values, (std::vector<std::int32_t>{12, -7, 31, 5, 0}));
        EXPECT_EQ(io.delivered, io.written);
        for (const std::size_t held : io.held_at_read) {
            EXPECT_EQ(held, 0u) << "the source was read with a prompt held, chunk " << chunk;
        }
        // The first prompt goes out alone before the read that fetches all the answers. The other
        // four gather in the buffer and go out together before the read that finds the end, which
        // leaves nothing for the final flush.
        if (chunk == 4096) { // one read for all the answers, one that finds the end: a delivery before each
            EXPECT_EQ(io.held_at_read.size(), 2u);
            EXPECT_EQ(io.deliveries, 2);
        }
    }
}

TEST(Delivery, ImmediateOutputReachesTheSinkAtEveryWriteAndAFullBufferIsDelivered) {
    fake_terminal terminal;
    console con = terminal.make(true);
    write_text(con, "a");
    EXPECT_EQ(terminal.output, "a");
    write_integer(con, -1000000);
    EXPECT_EQ(terminal.output, "a-1000000");

    fake_terminal buffered;
    console full = buffered.make();
    const std::string block(40000, 'z');
    write_text(full, block);
    // Checked before the flush: of the 40000 bytes at most 7232 may still be held.
    EXPECT_GE(buffered.output.size(), 32768u);
    flush_output(full);
    EXPECT_EQ(buffered.output, block);
}

// Each delivery kept apart, as a console that decodes each one on its own sees them.
struct deliveries {
    std::vector<std::string> pieces;
    static int write(void* context, const unsigned char* data, std::size_t size) {
        static_cast<deliveries*>(context)->pieces.emplace_back(reinterpret_cast<const char*>(data), size);
        return 0;
    }
};

TEST(Delivery, AFullBufferNeverCutsAUtf8Character) {
    // "è" from a Latin-1 text, then characters of three and four bytes, across the buffer's end.
    const std::string characters = "\xE8\xE2\x81\xB5\xF0\x9D\x90\x80";
    // The accented letter and the two characters after it take 2 + 3 + 4 = 9 bytes. Each fill
    // moves them one byte further, so the buffer's end falls at a different place among them.
    for (std::size_t fill = 16378; fill <= 16384; ++fill) {
        deliveries sink;
        memory_input nothing;
        console con =
            make_console(memory_source(nothing), byte_sink{&sink, deliveries::write}, keyboard{}, false, true);
        const std::string before(fill, 'a');
        write_ascii(con, before);
        write_text(con, "\xE8");
        // Already UTF-8, so it goes through write_ascii, which passes bytes on unchanged;
        // write_text would take each byte for a Latin-1 letter and encode it a second time.
        write_ascii(con, characters.substr(1));
        write_ascii(con, std::string(20000, 'b'));
        write_text(con, "\xE8");
        flush_output(con);
        std::string all;
        for (const std::string& piece : sink.pieces) {
            // The function gives the length of the part made of whole characters, which equals the
            // piece's size only if the piece does not stop inside one.
            EXPECT_EQ(whole_utf8_characters(reinterpret_cast<const unsigned char*>(piece.data()), piece.size()),
                      piece.size())
                << "a delivery after " << fill << " bytes ends inside a character";
            all += piece;
        }
        EXPECT_EQ(all, before + "\xC3\xA8" + characters.substr(1) + std::string(20000, 'b') + "\xC3\xA8");
    }
}

// Pieces of every size, in both character sets, buffered and immediate: the bytes delivered are
// the pieces', converted as their kind says, and a delivery never ends inside a character.
TEST(Delivery, PiecesOfEverySizeArriveWholeAndInOrder) {
    // A fixed seed, so that a failure comes back with the same pieces.
    std::mt19937_64 random(4507);
    for (const bool utf8 : {false, true}) {
        for (const bool immediate : {false, true}) {
            deliveries sink;
            memory_input nothing;
            console con =
                make_console(memory_source(nothing), byte_sink{&sink, deliveries::write}, keyboard{}, immediate, utf8);
            std::string expected;
            for (int i = 0; i < 3000; ++i) {
                // About one piece in eight may be as long as 19999 bytes, enough to fill the
                // buffer by itself; the others stay under 40, so that many writes share one
                // delivery.
                const std::size_t size = random() % 8 == 0 ? random() % 20000 : random() % 40;
                std::string piece(size, 'a');
                for (char& c : piece) {
                    c = static_cast<char>(' ' + random() % 95);
                }
                switch (random() % 4) {
                case 0:
                    write_ascii(con, piece);
                    expected += piece;
                    break;
                case 1: // a Latin-1 text, some of its letters accented
                    for (char& c : piece) {
                        c = random() % 5 == 0 ? static_cast<char>(0xE0 + random() % 32) : c;
                    }
                    write_text(con, piece);
                    for (const char c : piece) {
                        const auto byte = static_cast<unsigned char>(c);
                        if (utf8 && byte >= 0x80) {
                            // The two-byte form of a Latin-1 letter: 0xE8 gives 0xC0 | 3 = 0xC3,
                            // then 0x80 | 0x28 = 0xA8.
                            expected += static_cast<char>(0xC0 | (byte >> 6));
                            expected += static_cast<char>(0x80 | (byte & 0x3F));
                        } else {
                            expected += c;
                        }
                    }
                    break;
                case 2:
                    write_char(con, piece.empty() ? 'q' : piece[0]);
                    expected += piece.empty() ? 'q' : piece[0];
                    break;
                default: {
                    const auto value = static_cast<std::int64_t>(random());
                    write_integer(con, value);
                    expected += std::to_string(value);
                    break;
                }
                }
                // The position counts bytes after conversion, delivered or still held, so an
                // accented letter moves it by two on a UTF-8 console.
                ASSERT_EQ(output_position(con), expected.size());
                // The invariant behind every write: the first `out_len` bytes of the buffer are
                // exactly the output from offset `delivered` onwards. Checked after each piece, it
                // points at the write that broke it instead of at a wrong total.
                ASSERT_EQ(std::string(reinterpret_cast<const char*>(con.out_buffer.data()), con.out_len),
                          expected.substr(static_cast<std::size_t>(con.delivered)))
                    << "the buffer holds other bytes than those past the delivered ones";
                if (immediate) {
                    std::size_t delivered = 0;
                    for (const std::string& p : sink.pieces) {
                        delivered += p.size();
                    }
                    ASSERT_EQ(delivered, expected.size()) << "a terminal's write was held";
                }
            }
            flush_output(con);
            std::string all;
            for (const std::string& p : sink.pieces) {
                // Only for UTF-8: in Latin-1 output a lone 0xE8 is a complete letter, yet it would
                // look like the start of an unfinished character.
                if (utf8) {
                    ASSERT_EQ(whole_utf8_characters(reinterpret_cast<const unsigned char*>(p.data()), p.size()),
                              p.size());
                }
                all += p;
            }
            EXPECT_EQ(all, expected);
        }
    }
}

TEST(ReadInteger, ASourceThatEndsAfterItsBytesIsNotReadAgain) {
    struct once {
        int reads = 0;
        static read_result read(void* context, unsigned char* buffer, std::size_t) {
            auto& self = *static_cast<once*>(context);
            ++self.reads;
            buffer[0] = '4';
            buffer[1] = '2';
            // The end comes together with the bytes. The console has to remember it, because
            // another call would hand out "42" again and the second read would succeed instead of
            // ending.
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

TEST(MakeConsole, ByDefaultBufferedAndLatin1) {
    fake_terminal terminal;
    console con = make_console(byte_source{&terminal, fake_terminal::read}, byte_sink{&terminal, fake_terminal::write},
                               keyboard{&terminal, fake_terminal::wait});
    EXPECT_FALSE(con.immediate);
    EXPECT_FALSE(con.utf8_texts);
    write_text(con, "\xE8");
    EXPECT_EQ(terminal.output, "") << "delivered before a read or a flush";
    flush_output(con);
    EXPECT_EQ(terminal.output, "\xE8");
}

// A sink that takes `room` bytes and then fails with `error`, and a source that fails at once.
struct failing_ends {
    std::string output;
    std::size_t room = 0;
    int error = 28; // ENOSPC
    int writes = 0;

    static int write(void* context, const unsigned char* data, std::size_t size) {
        auto& self = *static_cast<failing_ends*>(context);
        ++self.writes;
        // A write that does not fit is refused whole: none of its bytes are kept, and the error is
        // returned in place of 0.
        if (self.output.size() + size > self.room) {
            return self.error;
        }
        self.output.append(reinterpret_cast<const char*>(data), size);
        return 0;
    }
    // The end flag is set along with the error code, so a console that looked only at the flag
    // would take this for an ordinary end of input.
    static read_result unreadable(void*, unsigned char*, std::size_t) { return {0, true, 21}; } // EISDIR
};

TEST(Failures, AFailedWriteStopsEveryLaterReadAndWrite) {
    for (const bool immediate : {false, true}) {
        fake_terminal terminal;
        terminal.input = "3 1 -6 11 -6\n";
        failing_ends sink;
        // Both rooms are smaller than the dialogue's opening prompt of 60 bytes, so the first
        // delivery already fails, whether it comes from the write itself or from the delivery that
        // precedes the first read.
        sink.room = immediate ? 20 : 0;
        console con = make_console(byte_source{&terminal, fake_terminal::read}, byte_sink{&sink, failing_ends::write},
                                   keyboard{&terminal, fake_terminal::wait}, immediate);
        EXPECT_EQ(run_dialogue(con), status_failed);
        EXPECT_EQ(con.failure, io_failure::writing);
        EXPECT_EQ(con.failure_code, 28);
        // A state of its own, neither ended nor invalid, so the dialogue does not answer a broken
        // output as if the user had typed something wrong.
        EXPECT_EQ(con.state, input_state::broken);
        EXPECT_EQ(terminal.key_waits, 0) << "the key wait after a failed write";
        EXPECT_EQ(sink.writes, 1) << "writes after the first failure";
        // Nothing was consumed although a full set of answers was waiting: the prompt's delivery
        // comes before the read, and its failure cancels that read.
        EXPECT_EQ(terminal.position, 0u) << "reads after the first failure";
    }
}

TEST(Failures, AReadErrorIsNotTheEndOfTheInput) {
    fake_terminal terminal;
    // The null context is fine here because `unreadable` ignores its arguments.
    console con = make_console(byte_source{nullptr, failing_ends::unreadable},
                               byte_sink{&terminal, fake_terminal::write}, keyboard{&terminal, fake_terminal::wait});
    EXPECT_EQ(run_dialogue(con), status_failed);
    EXPECT_EQ(con.failure, io_failure::reading);
    EXPECT_EQ(con.failure_code, 21);
    // The opening prompt and nothing more: it was delivered before the read that failed, and the
    // dialogue then stopped without its bad-input text or its key wait.
    EXPECT_EQ(terminal.output, "Inserire il grado dell'equazione che si desidera scomporre: ")
        << "a message of the dialogue after the read error";
    EXPECT_EQ(terminal.key_waits, 0);
}

} // namespace
} // namespace scomponi
