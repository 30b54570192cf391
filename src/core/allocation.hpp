// The run's large tables, allocated once, off the stack: an object of its own memory, freed
// with it, and none when there is no memory for it. From malloc, which says so by a null
// pointer: the nothrow operator new catches the exception of the throwing one, whose own
// allocation can fail as well and end the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace scomponi {

// What malloc's memory lacks for a T aligned beyond it (a 128-bit integer on WebAssembly): room
// for the alignment and for the pointer that malloc gave, kept just below the object.
template <typename T>
inline constexpr std::size_t alignment_room = alignof(T) > alignof(std::max_align_t) ? alignof(T) + sizeof(void*) : 0;

struct free_object {
    template <typename T> void operator()(T* object) const {
        std::destroy_at(object);
        if constexpr (alignment_room < T >> 0) {
            void* given = nullptr;
            std::memcpy(&given, reinterpret_cast<unsigned char*>(object) - sizeof(void*), sizeof given);
            std::free(given);
        } else {
            std::free(object);
        }
    }
};

template <typename T> using allocated = std::unique_ptr<T, free_object>;

// A new T, initialised as `T t;` is, or null when the memory is exhausted.
template <typename T> allocated<T> allocate() {
    void* const memory = std::malloc(sizeof(T) + alignment_room<T>);
    if (memory == nullptr) {
        return nullptr;
    }
    void* place = memory;
    if constexpr (alignment_room < T >> 0) {
        const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(memory) + sizeof(void*);
        const std::uintptr_t aligned = (after + alignof(T) - 1) / alignof(T) * alignof(T);
        place = reinterpret_cast<void*>(aligned);
        std::memcpy(static_cast<unsigned char*>(place) - sizeof(void*), &memory, sizeof memory);
    }
    return allocated<T>(::new (place) T);
}

} // namespace scomponi
