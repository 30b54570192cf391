// The allocation functions given to FLINT and GMP against a model: every live block keeps its
// own bytes whatever is allocated, grown or freed around it, through every size class, the
// blocks past them and the way from one to the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "irreducible/flint_memory.hpp"

namespace scomponi {
namespace {

struct live_block {
    unsigned char* p;
    std::vector<unsigned char> bytes; // what it holds, as the model says
};

std::size_t random_size(std::mt19937_64& random) {
    switch (random() % 8) {
    case 0:
        return random() % 17; // the smallest, 0 included
    case 1:
    case 2:
    case 3:
        return random() % 513; // the classes 16 bytes apart
    case 4:
    case 5:
        return 512 + random() % 32257; // the classes four in each doubling
    case 6:
        return 32768 + random() % 3 - 1; // on either side of the largest class
    default:
        return 32769 + random() % 100000; // malloc's own blocks
    }
}

void fill(live_block& b, std::mt19937_64& random, std::size_t from) {
    for (std::size_t i = from; i < b.bytes.size(); ++i) {
        b.bytes[i] = static_cast<unsigned char>(random());
        b.p[i] = b.bytes[i];
    }
}

bool intact(const live_block& b) {
    for (std::size_t i = 0; i < b.bytes.size(); ++i) {
        if (b.p[i] != b.bytes[i]) {
            return false;
        }
    }
    return true;
}

TEST(FlintMemory, EveryBlockKeepsItsBytes) {
    std::mt19937_64 random(20270104);
    std::vector<live_block> live;
    for (int step = 0; step < 8000; ++step) {
        const unsigned action = static_cast<unsigned>(random() % 10);
        if (action < 4 || live.empty()) {
            const std::size_t size = random_size(random);
            live_block b;
            if (action == 0) {
                const std::size_t count = size / 4 + (size % 4 != 0);
                b.p = static_cast<unsigned char*>(flint_memory::allocate_zeroed(count, 4));
                b.bytes.assign(count * 4, 0);
                ASSERT_TRUE(intact(b)) << "not zeroed: " << count * 4 << " bytes";
            } else {
                b.p = static_cast<unsigned char*>(flint_memory::allocate(size));
                b.bytes.resize(size);
                fill(b, random, 0);
            }
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 16, 0U) << size;
            live.push_back(std::move(b));
        } else if (action < 7) {
            live_block& b = live[random() % live.size()];
            const std::size_t kept = b.bytes.size();
            const std::size_t size = random() % 3 == 0 ? kept / 2 : random_size(random);
            b.p = static_cast<unsigned char*>(flint_memory::reallocate(b.p, size));
            b.bytes.resize(std::min(kept, size)); // the bytes kept
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 16, 0U) << size;
            ASSERT_TRUE(intact(b)) << kept << " bytes grown or cut to " << size;
            b.bytes.resize(size);
            fill(b, random, std::min(kept, size));
        } else {
            const std::size_t k = random() % live.size();
            ASSERT_TRUE(intact(live[k])) << live[k].bytes.size() << " bytes";
            flint_memory::release(live[k].p);
            live[k] = std::move(live.back());
            live.pop_back();
        }
    }
    for (live_block& b : live) {
        ASSERT_TRUE(intact(b)) << b.bytes.size() << " bytes";
        flint_memory::release(b.p);
    }
    flint_memory::release(nullptr);
    void* p = flint_memory::reallocate(nullptr, 40);
    EXPECT_NE(p, nullptr);
    flint_memory::release(p);
}

TEST(FlintMemory, AFreedBlockServesTheNextOfItsClass) {
    // The free lists at work: a block freed is the next one given in its class, and a block
    // grown within its capacity stays where it is.
    void* a = flint_memory::allocate(100);
    flint_memory::release(a);
    void* b = flint_memory::allocate(112);
    EXPECT_EQ(a, b);
    EXPECT_EQ(flint_memory::reallocate(b, 110), b);
    void* c = flint_memory::allocate(100);
    EXPECT_NE(c, b);
    flint_memory::release(b);
    flint_memory::release(c);
}

} // namespace
} // namespace scomponi
