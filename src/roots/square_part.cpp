#include "roots/square_part.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/ecm.hpp"
#include "core/montgomery.hpp"
#include "core/primes.hpp"
#include "core/quadratic_sieve.hpp"

namespace scomponi {

namespace {

constexpr uint128 two_to_64 = uint128{1} << 64;

// The primes below 2^10 lead the table of small primes.
constexpr std::size_t primes_below_2_to_10 = 172;
static_assert(small_primes[primes_below_2_to_10 - 1] == 1021 && small_primes[primes_below_2_to_10] > 1024);

// The primes of w with their exponents, then the split.
struct splitter {
    std::array<uint128, 128> primes{}; // with repetition (at most 127), in no order
    std::size_t count = 0;

    void add(uint128 p) { primes[count++] = p; }

    void add_all(std::uint64_t n) {
        const prime_factorization found = factorize(n);
        for (std::size_t i = 0; i < found.count; ++i) {
            for (int e = 0; e < found.entries[i].exponent; ++e) {
                add(found.entries[i].prime);
            }
        }
    }

    // The primes of n, which has none below 2^10; false past the prime test.
    bool add_large(uint128 n) {
        if (n < two_to_64) {
            add_all(static_cast<std::uint64_t>(n));
            return true;
        }
        const uint128 root = integer_square_root_128(n);
        if (root * root == n) {
            return add_large(root) && add_large(root);
        }
        const std::optional<bool> prime = is_prime_128(n);
        if (!prime) {
            return false;
        }
        if (*prime) {
            add(n);
            return true;
        }
        // The sieve first: its time hardly depends on the factors' sizes; the curves and rho
        // only where it found none. Each factor is checked by division.
        uint128 d = quadratic_sieve_factor(n);
        if (d == 0 || n % d != 0) {
            d = ecm_factor_128(n, 0, 400);
        }
        if (d == 0 || n % d != 0) {
            d = find_factor_128(n);
        }
        return add_large(d) && add_large(n / d);
    }

    square_split split() {
        std::sort(primes.begin(), primes.begin() + static_cast<std::ptrdiff_t>(count));
        square_split result;
        for (std::size_t i = 0; i < count;) {
            std::size_t j = i;
            while (j < count && primes[j] == primes[i]) {
                ++j;
            }
            const std::size_t e = j - i;
            for (std::size_t k = 0; k < e / 2; ++k) {
                result.outside *= static_cast<std::uint64_t>(primes[i]); // at most the root of w, below 2^51
            }
            if (e % 2 != 0) {
                result.radicand *= primes[i];
            }
            i = j;
        }
        return result;
    }
};

} // namespace

std::optional<square_split> split_square(uint128 w) {
    splitter primes;
    for (std::size_t i = 0; i < primes_below_2_to_10 && w >= two_to_64; ++i) {
        const std::uint64_t d = small_primes[i];
        while (w % d == 0) {
            w /= d;
            primes.add(d);
        }
    }
    if (w != 1 && !primes.add_large(w)) {
        return std::nullopt;
    }
    return primes.split();
}

} // namespace scomponi
