// The run's large tables, allocated once, off the stack: an object of its own memory, freed
// with it, and none when there is no memory for it. From malloc, which says so by a null
// pointer: the nothrow operator new catches the exception of the throwing one, whose own
// allocation can fail as well and end the process.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace scomponi {

struct free_object {
    template <typename T> void operator()(T* object) const {
        std::destroy_at(object);
        std::free(object);
    }
};

template <typename T> using allocated = std::unique_ptr<T, free_object>;

// A new T, initialised as `T t;` is, or null when the memory is exhausted.
template <typename T> allocated<T> allocate() {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* const memory = std::malloc(sizeof(T));
    return allocated<T>(memory == nullptr ? nullptr : ::new (memory) T);
}

} // namespace scomponi
