// In-process console over given bytes: typed input from a string, output into a string,
// and a keyboard that answers with a chosen code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace scomponi::testing {

struct fake_terminal {
    std::string input;
    std::size_t position = 0;
    std::size_t chunk = 1; // bytes handed out per read; 0 hands out one line per read
    std::string output;
    std::int32_t key = 13;
    int key_waits = 0;
    std::size_t output_at_key_wait = 0;
    bool echo_typed = false; // the bytes handed out are shown, as a terminal echoes what is typed

    static read_result read(void* context, unsigned char* buffer, std::size_t capacity) {
        auto& self = *static_cast<fake_terminal*>(context);
        std::size_t n = self.input.size() - self.position;
        if (self.chunk == 0) {
            const std::size_t line_end = self.input.find('\n', self.position);
            if (line_end != std::string::npos) {
                n = line_end + 1 - self.position;
            }
        } else if (n > self.chunk) {
            n = self.chunk;
        }
        if (n > capacity) {
            n = capacity;
        }
        self.input.copy(reinterpret_cast<char*>(buffer), n, self.position);
        if (self.echo_typed) {
            self.output.append(self.input, self.position, n);
        }
        self.position += n;
        return {n, false};
    }

    static int write(void* context, const unsigned char* data, std::size_t size) {
        static_cast<fake_terminal*>(context)->output.append(reinterpret_cast<const char*>(data), size);
        return 0;
    }

    static std::int32_t wait(void* context) {
        auto& self = *static_cast<fake_terminal*>(context);
        ++self.key_waits;
        self.output_at_key_wait = self.output.size();
        return self.key;
    }

    console make(bool immediate = false, bool utf8 = false) {
        return make_console(byte_source{this, read}, byte_sink{this, write}, keyboard{this, wait}, immediate, utf8);
    }
};

struct transcript {
    std::string output;
    std::int32_t status;
    int key_waits;
    std::size_t output_at_key_wait;
};

inline transcript run_on(std::string_view input, std::int32_t key = 13, std::size_t chunk = 0,
                         const dialogue_settings& settings = {}, const polynomial_factoriser& factoriser = {}) {
    fake_terminal terminal;
    terminal.input = std::string(input);
    terminal.key = key;
    terminal.chunk = chunk;
    console con = terminal.make();
    const std::int32_t status = run_dialogue(con, settings, factoriser);
    return {terminal.output, status, terminal.key_waits, terminal.output_at_key_wait};
}

// A run with the settings of the command line's options (and the factoriser of --complete).
inline transcript run_with(std::string_view input, const dialogue_settings& settings,
                           const polynomial_factoriser& factoriser = {}) {
    return run_on(input, 13, 0, settings, factoriser);
}

// What a console writes for `write`, a function of the console.
template <typename Write> std::string written(Write write) {
    fake_terminal terminal;
    console con = terminal.make();
    write(con);
    flush_output(con);
    return terminal.output;
}

// The prompts of a dialogue that answers `degree` at once and then types each coefficient.
inline std::string prompts_for(int degree) {
    std::string text = "Inserire il grado dell'equazione che si desidera scomporre: ";
    for (int e = degree; e >= 0; --e) {
        text += "Inserire il coefficente della x^" + std::to_string(e) + ": ";
    }
    return text;
}

// What a run wrote after the echo of the equation: the extraction, then the final report.
inline std::string after_echo(const std::string& output) {
    const std::size_t echo_end = output.find(" = 0\n");
    return echo_end == std::string::npos ? std::string() : output.substr(echo_end + 5);
}

inline const std::string final_heading = "\n\n\nLa scomposizione finale e':\n";

// A readable test name from any text: letters and digits kept, the rest as '_'.
inline std::string test_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += keep ? c : '_';
    }
    return name.empty() ? "empty" : name;
}

} // namespace scomponi::testing
