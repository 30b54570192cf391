#include <array>
#include <charconv>

#include "console/standard_console.hpp"
#include "dialogue/dialogue.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "options/options.hpp"

namespace {

using namespace scomponi;

// A console that could not be read or written ends the run with the system's reason on
// standard error and status 2.
int finish(const console& con, int status) {
    switch (con.failure) {
    case io_failure::none:
        return status;
    case io_failure::out_of_memory:
        write_standard_error(out_of_memory);
        return status_failed;
    case io_failure::incomplete:
        write_standard_error(complete_failed);
        return status_failed;
    case io_failure::reading:
    case io_failure::writing:
        break;
    }
    write_standard_error(con.failure == io_failure::writing ? write_error_prefix : read_error_prefix);
    write_standard_error(describe_system_error(con.failure_code).view());
    write_standard_error("\n");
    return status_failed;
}

int print(std::string_view text, std::string_view more = {}) {
    console con = make_standard_console();
    write_text(con, text);
    write_text(con, more);
    flush_output(con);
    return finish(con, 0);
}

int refuse(const error_lines& lines) {
    write_error_lines(lines, write_standard_error_text);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const command_arguments arguments = arguments_in_utf8(argc, argv);
    const command_line line = parse_command_line(arguments.argc, arguments.argv);
    switch (line.action) {
    case command::help:
        return print(usage_text(), usage_build_text(has_polynomial_factoriser()));
    case command::version:
        return print(version_text(has_polynomial_factoriser()));
    case command::refused:
        return refuse(describe_refusal(line));
    case command::dialogue:
        break;
    }
    operand_polynomial polynomial;
    if (line.has_operand) {
        polynomial = parse_operand(line.operand);
        if (polynomial.error != operand_error::none) {
            std::array<char, 64> numbers;
            return refuse(describe_operand_error(polynomial, numbers));
        }
    }
    // Opened once, before the first prompt: a factoriser that cannot run is said here.
    factoriser_availability factoriser;
    if (line.complete) {
        factoriser = open_polynomial_factoriser();
        if (!factoriser.usable) {
            write_standard_error(factoriser.problem());
            return 2;
        }
    }
    console con = make_standard_console();
    const typed_answers answers = answers_for(polynomial);
    memory_input memory{answers.view()};
    if (line.has_operand) {
        con.input = memory_source(memory);
        con.echo_answers = true;
    }
    const int status = run_dialogue(con, dialogue_settings{!line.no_wait, line.complete, line.rational, line.ruffini},
                                    factoriser.factoriser);
    return finish(con, status);
}
