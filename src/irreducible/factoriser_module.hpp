// Where a build with a loadable factoriser finds it. A shared build keeps NTL out of the
// program: the factoriser is a module, opened only when --complete needs it, so that every
// other run starts with the C library alone. The module sits next to the program in the
// build tree, and in the program's library folder once installed.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace scomponi {

// The module's file name, and the one symbol it exports: a function with the signature of
// factor_over_integers taking pointers, bool (const polynomial*, irreducible_factorisation*).
// The symbol carries the program's version, so that a module of another build, whose types
// may differ, is never called.
inline constexpr std::string_view factoriser_module_name = "scomponi-ntl.so";

struct module_path {
    std::array<char, 4096> text{}; // NUL-terminated
    std::size_t size = 0;
    bool fits = false;
};

// The places to look, in order, for a program at `program` (an absolute path, as
// /proc/self/exe gives it): its own folder, then `installed_folder` (a path relative to the
// program's folder, "../lib/scomponi"). A path that does not fit is marked so.
std::array<module_path, 2> factoriser_module_paths(std::string_view program, std::string_view installed_folder);

} // namespace scomponi
