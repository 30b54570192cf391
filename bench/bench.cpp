// The program's routines against the plain trial divisions they replace. The literal
// baselines run once each: for values near 2^31 they take seconds.
#include <benchmark/benchmark.h>

#include <chrono>

#include "quadratic/quadratic_factors.hpp"
#include "quadratic/radical.hpp"
#include "support/harness.hpp"
#include "support/literal.hpp"
#include "support/worst_cases.hpp"
#include "zeros/divisors.hpp"

namespace {

using namespace scomponi;

constexpr std::int32_t listing_constants[] = {2147483647, 2147483629, 2095133040, 720720};

void fast_list_divisors(benchmark::State& state) {
    const std::int32_t constant = listing_constants[state.range(0)];
    divisor_table table;
    for (auto _ : state) {
        list_divisors(constant, table);
        benchmark::DoNotOptimize(table.divisor_count);
    }
    state.SetLabel(std::to_string(constant));
}
BENCHMARK(fast_list_divisors)->DenseRange(0, 3);

void literal_list_divisors(benchmark::State& state) {
    const std::int32_t constant = listing_constants[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(literal::list_divisors(constant).size());
    }
    state.SetLabel(std::to_string(constant));
}
BENCHMARK(literal_list_divisors)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr std::int32_t prime_discriminants[] = {2147483629, 2147483647};

void fast_factorize(benchmark::State& state) {
    const std::int32_t w = prime_discriminants[state.range(0)];
    prime_power_table table;
    for (auto _ : state) {
        factorize(static_cast<std::uint32_t>(w), table);
        benchmark::DoNotOptimize(table.count);
    }
    state.SetLabel(std::to_string(w));
}
BENCHMARK(fast_factorize)->DenseRange(0, 1);

void literal_factorize(benchmark::State& state) {
    const std::int32_t w = prime_discriminants[state.range(0)];
    prime_power_table table;
    for (auto _ : state) {
        literal::factorize(w, table);
        benchmark::DoNotOptimize(table.count);
    }
    state.SetLabel(std::to_string(w));
}
BENCHMARK(literal_factorize)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A large coprime fraction: the trial runs up to the smaller magnitude.
void fast_reduce_fraction(benchmark::State& state) {
    for (auto _ : state) {
        std::int32_t n = 2147483646, d = 2147483645;
        benchmark::DoNotOptimize(n);
        reduce_fraction(n, d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(fast_reduce_fraction);

void literal_reduce_fraction(benchmark::State& state) {
    for (auto _ : state) {
        std::int32_t n = 2147483646, d = 2147483645;
        benchmark::DoNotOptimize(n);
        literal::reduce_fraction(n, d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(literal_reduce_fraction)->Iterations(1)->Unit(benchmark::kMillisecond);

// A prime discriminant with a large minus_b and two_a: the cancellation loop is bounded by
// them, not by the common factor.
void fast_simplify_radical(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(simplify_radical(2147483645, 2147483629, 2147483646));
    }
}
BENCHMARK(fast_simplify_radical);

void literal_simplify_radical(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(literal::simplify_radical(2147483645, 2147483629, 2147483646));
    }
}
BENCHMARK(literal_simplify_radical)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole degree-19 run whose constant stays 2^31 - 1 through seventeen passes.
void fast_whole_prime_constant_run(benchmark::State& state) {
    const std::string input = testing::prime_constant_run();
    for (auto _ : state) {
        benchmark::DoNotOptimize(testing::run_on(input).output.size());
    }
}
BENCHMARK(fast_whole_prime_constant_run)->Unit(benchmark::kMicrosecond);

// Its baseline: the literal listing of the same constant once per pass (the listing is
// what costs; one is timed and counted seventeen times).
void literal_whole_prime_constant_run(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(literal::list_divisors(testing::prime_near_2_to_31).size());
        const std::chrono::duration<double> one_pass = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(one_pass.count() * 17);
    }
}
BENCHMARK(literal_whole_prime_constant_run)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
