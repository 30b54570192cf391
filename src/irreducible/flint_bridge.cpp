// FLINT's calls with the program's handling of memory. FLINT and GMP allocate through the
// functions given to them: here they allocate as malloc does and, where it fails, jump back to
// run_with_flint, which answers out_of_memory (FLINT has no way of its own to say it: it
// prints a message and aborts). The jump crosses only FLINT's C frames and the work's, which
// hold nothing to destroy.
#include "irreducible/flint_bridge.hpp"

#include <flint/flint.h>
#include <gmp.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace scomponi {

namespace {

// Where a failed allocation goes: the one call of run_with_flint under way. FLINT's
// allocation functions take no context, so the place is the bridge's own.
std::jmp_buf* escape = nullptr;

[[noreturn]] void out_of_memory() {
    if (escape != nullptr) {
        std::longjmp(*escape, 1);
    }
    constexpr char line[] = "scomponi: memoria esaurita\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1); // nowhere else to say it
    ::_exit(2);
}

void* allocate(std::size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr) {
        out_of_memory();
    }
    return p;
}

void* allocate_zeroed(std::size_t count, std::size_t size) {
    void* p = std::calloc(count, size);
    if (p == nullptr) {
        out_of_memory();
    }
    return p;
}

void* reallocate(void* p, std::size_t size) {
    void* q = std::realloc(p, size);
    if (q == nullptr) {
        out_of_memory();
    }
    return q;
}

void* gmp_reallocate(void* p, std::size_t /*old_size*/, std::size_t size) {
    return reallocate(p, size);
}

void gmp_free(void* p, std::size_t /*size*/) {
    std::free(p);
}

// FLINT's own errors (a precondition broken) end the process, as FLINT would, but say it as
// the program does; FLINT's message goes to stdio's buffer, which the program never flushes.
// (The GNU attribute, as FLINT declares the handler: for clang it is part of the type.)
__attribute__((noreturn)) void flint_error() {
    constexpr char line[] = "scomponi: errore interno della libreria FLINT\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    ::_exit(2);
}

} // namespace

factoring run_with_flint(void (*work)(void* data), void* data) {
    __flint_set_memory_functions(allocate, allocate_zeroed, reallocate, std::free);
    mp_set_memory_functions(allocate, gmp_reallocate, gmp_free);
    flint_set_abort(flint_error);
    std::jmp_buf here;
    if (setjmp(here) != 0) {
        escape = nullptr;
        return factoring::out_of_memory;
    }
    escape = &here;
    work(data);
    escape = nullptr;
    return factoring::done;
}

} // namespace scomponi
