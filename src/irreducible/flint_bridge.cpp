// FLINT's calls with the program's handling of memory. FLINT and GMP allocate through the
// functions given to them: here from size classes kept on free lists, the blocks cut from
// pieces that malloc gives, and, where malloc fails, they jump back to run_with_flint, which
// answers out_of_memory (FLINT has no way of its own to say it: it prints a message and
// aborts). The jump crosses only FLINT's C frames and the work's, which hold nothing to
// destroy.
#include "irreducible/flint_bridge.hpp"
#include "irreducible/flint_memory.hpp"

#include <flint/flint.h>
#include <gmp.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <csetjmp>
#include <cstdint>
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

// FLINT allocates and frees thousands of small blocks in one factorisation (its polynomials'
// arrays, a table of 48 polynomials for each variable it splits off, GMP's limbs), most of
// them freed at once in bursts that overflow the C library's caches of free blocks. Its blocks
// come here from size classes: up to 512 bytes every 16, up to 32 KiB four in each doubling,
// each class with a list of its freed blocks; a block is taken from its class's list, or cut
// from the piece of 64 KiB last taken from malloc. Before each block a header says its class
// and its capacity; a larger block is malloc's own, its header saying class 0. What is freed
// stays for the next block of its class: the pieces go back only when the process ends.
// FLINT's and GMP's allocation functions take no context, so the classes are the bridge's
// own, as the place of the jump is.
constexpr std::size_t header_size = 16; // keeps the blocks aligned as malloc's
constexpr std::size_t largest_small = 32768;
constexpr std::size_t piece_size = 65536;
constexpr std::size_t class_count = 57;

struct header {
    std::size_t size_class; // 0: a block of malloc's own
    std::size_t capacity;
};
static_assert(sizeof(header) <= header_size);

struct free_block {
    free_block* next;
};

struct pool {
    std::array<free_block*, class_count> free{};
    unsigned char* next = nullptr; // the rest of the current piece
    unsigned char* end = nullptr;
};
pool blocks;

// The class of a block of `size` bytes (up to largest_small), and its capacity.
std::size_t class_of(std::size_t size, std::size_t& capacity) {
    if (size <= 512) {
        const std::size_t c = size <= 16 ? 1 : (size + 15) / 16;
        capacity = c * 16;
        return c;
    }
    const std::size_t m = size - 1;
    const int width = std::bit_width(m); // 2^(width - 1) <= m < 2^width, width 10 to 15
    const int shift = width - 3;
    const std::size_t quarter = m >> shift; // 4 to 7
    capacity = (quarter + 1) << shift;
    return 33 + static_cast<std::size_t>(width - 10) * 4 + (quarter - 4);
}

void* user_part(void* block, std::size_t size_class, std::size_t capacity) {
    header* h = static_cast<header*>(block);
    h->size_class = size_class;
    h->capacity = capacity;
    return static_cast<unsigned char*>(block) + header_size;
}

header* header_of(void* p) {
    return reinterpret_cast<header*>(static_cast<unsigned char*>(p) - header_size);
}

} // namespace

namespace flint_memory {

void* allocate(std::size_t size) {
    if (size > largest_small) {
        if (size > SIZE_MAX - header_size) {
            out_of_memory();
        }
        void* block = std::malloc(header_size + size);
        if (block == nullptr) {
            out_of_memory();
        }
        return user_part(block, 0, size);
    }
    std::size_t capacity = 0;
    const std::size_t c = class_of(size, capacity);
    if (free_block* f = blocks.free[c]; f != nullptr) {
        blocks.free[c] = f->next;
        return f;
    }
    const std::size_t needed = header_size + capacity;
    if (static_cast<std::size_t>(blocks.end - blocks.next) < needed) {
        // The rest of the piece, too small for this block, is left unused.
        void* piece = std::malloc(piece_size);
        if (piece == nullptr) {
            out_of_memory();
        }
        blocks.next = static_cast<unsigned char*>(piece);
        blocks.end = blocks.next + piece_size;
    }
    void* block = blocks.next;
    blocks.next += needed;
    return user_part(block, c, capacity);
}

void release(void* p) {
    if (p == nullptr) {
        return;
    }
    header* h = header_of(p);
    if (h->size_class == 0) {
        std::free(h);
        return;
    }
    free_block* f = static_cast<free_block*>(p);
    f->next = blocks.free[h->size_class];
    blocks.free[h->size_class] = f;
}

void* allocate_zeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        out_of_memory();
    }
    void* p = allocate(count * size);
    std::memset(p, 0, count * size);
    return p;
}

void* reallocate(void* p, std::size_t size) {
    if (p == nullptr) {
        return allocate(size);
    }
    header* h = header_of(p);
    if (size <= h->capacity) {
        return p;
    }
    if (h->size_class == 0) {
        if (size > SIZE_MAX - header_size) {
            out_of_memory();
        }
        void* block = std::realloc(h, header_size + size);
        if (block == nullptr) {
            out_of_memory();
        }
        return user_part(block, 0, size);
    }
    void* q = allocate(size);
    std::memcpy(q, p, h->capacity);
    release(p);
    return q;
}

} // namespace flint_memory

namespace {

using flint_memory::allocate;
using flint_memory::allocate_zeroed;
using flint_memory::reallocate;
using flint_memory::release;

void* gmp_reallocate(void* p, std::size_t /*old_size*/, std::size_t size) {
    return reallocate(p, size);
}

void gmp_free(void* p, std::size_t /*size*/) {
    release(p);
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
    __flint_set_memory_functions(allocate, allocate_zeroed, reallocate, release);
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
