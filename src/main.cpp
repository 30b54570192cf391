#include "console/standard_console.hpp"
#include "dialogue/dialogue.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "options/options.hpp"

namespace {

using namespace scomponi;

// A console that could not be read or written ends the run with the system's reason on
// standard error and status 2.
int finish(const console& con, int status) {
    if (con.failure == io_failure::none) {
        return status;
    }
    write_standard_error(con.failure == io_failure::writing ? write_error_prefix : read_error_prefix);
    write_standard_error(describe_system_error(con.failure_code).view());
    write_standard_error("\n");
    return status_failed;
}

int print(std::string_view text) {
    console con = make_standard_console();
    write_text(con, text);
    flush_output(con);
    return finish(con, 0);
}

} // namespace

int main(int argc, char** argv) {
    const command_line line = parse_command_line(argc, argv);
    switch (line.action) {
    case command::help:
        return print(usage_text());
    case command::version:
        return print(version_text(has_integer_factoriser()));
    case command::unrecognised:
        write_standard_error(unrecognised_prefix);
        write_standard_error(line.argument);
        write_standard_error(unrecognised_suffix);
        return 2;
    case command::dialogue:
        break;
    }
    if (line.complete && !has_integer_factoriser()) {
        write_standard_error(integer_factoriser_is_module() ? complete_module_unavailable : complete_unavailable);
        return 2;
    }
    console con = make_standard_console();
    const int status = run_dialogue(con, dialogue_settings{!line.no_wait, line.complete, line.rational, line.ruffini});
    return finish(con, status);
}
