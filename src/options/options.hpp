// The command line: a few GNU-style long options, read before the dialogue starts, and the
// texts that answer them. Without options the program is the plain dialogue.
#pragma once

#include <string_view>

namespace scomponi {

enum class command : unsigned char {
    dialogue,     // run the dialogue with the settings below
    help,         // print usage_text() on standard output, status 0
    version,      // print version_text() on standard output, status 0
    unrecognised, // print the unrecognised argument between the texts below on standard error, status 2
};

struct command_line {
    command action = command::dialogue;
    bool no_wait = false;
    bool complete = false;
    bool rational = false;
    bool ruffini = false;
    std::string_view argument; // the unrecognised argument
};

// Reads the arguments in order, as getopt_long does for long options: --help and
// --version act where they stand, so "--help --bogus" prints the usage and "--bogus --help"
// the error. Each option may be repeated. There are no operands and no abbreviations.
command_line parse_command_line(int argc, const char* const* argv);

// What --help prints (Latin-1, like the dialogue's texts).
std::string_view usage_text();
// What --version prints; `with_ntl` adds the line on the libraries that --complete links.
std::string_view version_text(bool with_ntl);

// The lines for standard error, each ending in a line feed. Errors are ASCII, since they
// do not pass through the console's character-set conversion.
constexpr std::string_view unrecognised_prefix = "scomponi: opzione non riconosciuta: '";
constexpr std::string_view unrecognised_suffix = "'\nPer maggiori informazioni usare 'scomponi --help'.\n";
constexpr std::string_view complete_unavailable =
    "scomponi: --complete non disponibile: questa versione e' stata compilata senza la libreria NTL\n";
constexpr std::string_view complete_module_unavailable =
    "scomponi: --complete non disponibile: il modulo scomponi-ntl.so non si trova o non si apre\n";
constexpr std::string_view write_error_prefix = "scomponi: errore di scrittura: ";
constexpr std::string_view read_error_prefix = "scomponi: errore di lettura: ";

} // namespace scomponi
