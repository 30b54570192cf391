// Where a build with a loadable factoriser finds it, and what it checks before it opens it. A
// shared build keeps FLINT out of the program: the factoriser is a module, opened only when
// --complete or --explain may need it (once, before the dialogue starts, from a sealed private
// copy of its file; for --explain with the operand, only when a factor needs it), so that every
// other run starts with the C library alone. The module
// sits next to the program in the build tree, and in the program's library folder once
// installed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace scomponi {

// The module's file name, and the one symbol it exports: a function with the signature of
// factor_over_integers taking pointers, factoring (const polynomial*, irreducible_factorisation*).
// The symbol carries the program's version, so that a module of another build, whose types
// may differ, is never called.
inline constexpr std::string_view factoriser_module_name = "scomponi-flint.so";

struct module_path {
    std::array<char, 4096> text{}; // NUL-terminated
    std::size_t size = 0;
    bool fits = false;
};

// The places to look, in order, for a program at `program` (an absolute path, as
// /proc/self/exe gives it): its own folder, then `installed_folder` (a path relative to the
// program's folder, "../lib/scomponi"). A path that does not fit is marked so.
std::array<module_path, 2> factoriser_module_paths(std::string_view program, std::string_view installed_folder);

// What the line about a module that is not there says after "il modulo ": the places looked
// in for the program at `program`; without the program's path (no /proc to read it from),
// that its folder, where the module is looked for, could not be found.
struct module_message {
    std::array<char, 1024> text{};
    std::size_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
};
module_message missing_module_message(std::string_view program, std::string_view installed_folder);

// What is wrong with a file as a module to open: the loader maps each load segment of an
// ELF file, and a segment past the end of the file (a truncated copy) faults inside it; a
// file that is not regular (a FIFO) may block it for ever.
enum class module_file_fault : std::uint8_t {
    none,
    not_regular,
    not_elf,   // no 64-bit little-endian ELF shared object header
    truncated, // the program headers, or a load segment, lie past the end of the file
};

// The check of a regular file of `file_size` bytes whose first bytes are `start` (at least
// its first 4 KiB, or all of it): the program headers must lie within `start`, as linkers
// put them right after the ELF header.
module_file_fault check_module_file(std::span<const unsigned char> start, std::uint64_t file_size);

// The bytes of the check that are read from the file.
constexpr std::size_t module_start_read = 4096;

} // namespace scomponi
