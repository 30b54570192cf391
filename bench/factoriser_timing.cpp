// The factoriser alone, in-process, on the polynomials of the --complete benchmark: a plain
// program (no Google Benchmark, which has no MinGW build), so that the Windows build's NTL,
// run under Wine, is timed beside the Linux one on the same polynomials:
//     ./build/bench/factoriser_timing
//     wine build-windows/factoriser_timing.exe
// Each line: the case, then the best time of a call over 5 rounds of at least 50 ms each.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "irreducible/irreducible_factors.hpp"
#include "worst_cases.hpp"

int main() {
    using namespace scomponi;
    // The run's factoriser: built in, or the module of the shared build.
    const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    if (factoriser.factor == nullptr) {
        std::puts("this build has no factoriser");
        return 1;
    }
    for (const bench::complete_case& c : bench::complete_cases()) {
        polynomial p;
        p.degree = static_cast<std::int32_t>(c.coefficients.size()) - 1;
        std::copy(c.coefficients.begin(), c.coefficients.end(), p.coefficients.begin());
        double best = 1e300;
        for (int round = 0; round < 5; ++round) {
            const auto start = std::chrono::steady_clock::now();
            long calls = 0;
            std::chrono::duration<double, std::micro> spent{};
            do {
                irreducible_factorisation result;
                if (factoriser.factor(&p, &result) != factoring::done) {
                    std::printf("%s: not factored\n", c.name);
                    return 1;
                }
                ++calls;
                spent = std::chrono::steady_clock::now() - start;
            } while (spent.count() < 50000);
            best = std::min(best, spent.count() / static_cast<double>(calls));
        }
        std::printf("%-28s %10.1f us\n", c.name, best);
    }
    return 0;
}
