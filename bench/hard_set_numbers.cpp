// Prints the hard set, one number a line (semiprimes, then primes), for the peer tools:
//     ./build/bench/hard_set_numbers > hard_set.txt && HARD_SET=hard_set.txt gp -q bench/pari_factor.gp
#include <cstdio>

#include "support/hard_set.hpp"

int main() {
    for (const std::uint64_t w : scomponi::hard_set::semiprimes()) {
        std::printf("%llu\n", static_cast<unsigned long long>(w));
    }
    for (const std::uint64_t w : scomponi::hard_set::primes_below_2_to_63(100)) {
        std::printf("%llu\n", static_cast<unsigned long long>(w));
    }
    return 0;
}
