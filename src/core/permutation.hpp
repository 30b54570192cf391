// A table put in the order of a permutation, in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scomponi {

// items[j] becomes the old items[from[j]] for every j below n (from a permutation of 0 .. n - 1,
// n at most 256), cycle by cycle, each entry moved once; `from` is left as the identity, each
// position marked as placed by pointing at itself. `items` is any table with [] whose first n
// entries are made.
template <typename Table> void apply_permutation(Table& items, std::uint8_t* from, std::size_t n) {
    for (std::size_t start = 0; start < n; ++start) {
        if (from[start] == start) {
            continue;
        }
        const auto first = items[start];
        std::size_t j = start;
        while (from[j] != start) {
            const std::size_t source = from[j];
            items[j] = items[source];
            from[j] = static_cast<std::uint8_t>(j);
            j = source;
        }
        items[j] = first;
        from[j] = static_cast<std::uint8_t>(j);
    }
}

} // namespace scomponi
