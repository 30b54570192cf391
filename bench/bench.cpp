// The program's routines against the plain trial divisions they replace, and whole
// processes side by side with a C program that writes as much. The literal baselines run
// once each: for values near 2^31 they take seconds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/primes.hpp"
#include "irreducible/irreducible_factors.hpp"
#include "methods/plan.hpp"
#include "quadratic/radical.hpp"
#include "rational/fractions.hpp"
#include "roots/real_roots.hpp"
#include "roots/square_part.hpp"
#include "support/hard_set.hpp"
#include "support/harness.hpp"
#include "support/literal.hpp"
#include "verifica/verifica.hpp"
#include "worst_cases.hpp"
#include "writers/sheet_writers.hpp"
#include "zeros/divisors.hpp"

extern char** environ;

namespace {

using namespace scomponi;

constexpr std::int64_t listing_constants[] = {2147483647, 2147483629, 2095133040, 720720};

void fast_list_divisors(benchmark::State& state) {
    const std::int64_t constant = listing_constants[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(list_divisors(constant).count);
    }
    state.SetLabel(std::to_string(constant));
}
BENCHMARK(fast_list_divisors)->DenseRange(0, 3);

void literal_list_divisors(benchmark::State& state) {
    const std::int64_t constant = listing_constants[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(literal::list_divisors(constant).size());
    }
    state.SetLabel(std::to_string(constant));
}
BENCHMARK(literal_list_divisors)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A prime and a product of two primes near 2^31.5, both near 2^63, and the prime 2^31 - 1.
constexpr std::uint64_t factored[] = {9223372006790004737ULL, 9223371757681901569ULL, 2147483647ULL};

void fast_factorize(benchmark::State& state) {
    const std::uint64_t w = factored[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(factorize(w).count);
    }
    state.SetLabel(std::to_string(w));
}
BENCHMARK(fast_factorize)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The hard set: 201 balanced semiprimes of 62 and 63 bits and 100 primes below 2^63. The
// time is the mean per number; the counters give the median and the maximum over the set
// (each number's best of 5 runs), and the hardest case for rho on its own.
const std::vector<std::uint64_t>& hard_numbers(std::int64_t which) {
    static const std::vector<std::uint64_t> semiprimes = hard_set::semiprimes();
    static const std::vector<std::uint64_t> primes = hard_set::primes_below_2_to_63(100);
    return which == 0 ? semiprimes : primes;
}

double microseconds_to_factorize(std::uint64_t w) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(factorize(w).count);
        best =
            std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void fast_factorize_hard_set(benchmark::State& state) {
    const std::vector<std::uint64_t>& set = hard_numbers(state.range(0));
    for (auto _ : state) {
        for (const std::uint64_t w : set) {
            benchmark::DoNotOptimize(factorize(w).count);
        }
    }
    std::vector<double> times;
    for (const std::uint64_t w : set) {
        times.push_back(microseconds_to_factorize(w));
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["max_us"] = times.back();
    if (state.range(0) == 0) {
        state.counters["hardest_for_rho_us"] = microseconds_to_factorize(hard_set::hardest_for_rho);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.size()));
    state.SetLabel(state.range(0) == 0 ? "semiprimes" : "primes");
}
BENCHMARK(fast_factorize_hard_set)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Trial division from 2 after every hit: 2^31 - 1 only, the others would take centuries.
void literal_factorize(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(literal::factorize(factored[2]).size());
    }
    state.SetLabel(std::to_string(factored[2]));
}
BENCHMARK(literal_factorize)->Iterations(1)->Unit(benchmark::kMillisecond);

// A prime discriminant with a large minus_b and two_a: the literal cancellation loop runs up
// to them.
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

// Whole dialogues in-process.
void fast_whole_run(benchmark::State& state) {
    const bench::worst_case& c = bench::worst_cases()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(testing::run_on(c.input).output.size());
    }
    state.SetLabel(c.name);
}
BENCHMARK(fast_whole_run)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The worst searches of --rational, in-process (bench/pari_factor.gp times PARI/GP's nfroots,
// its rational roots, on the same polynomials): whole dialogues, and the search alone, sieved
// and trying every candidate in turn.
void fast_whole_run_rational(benchmark::State& state) {
    const bench::rational_case& c = bench::rational_cases()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(testing::run_on(c.input(), 13, 0, {false, false, true, false}).output.size());
    }
    state.SetLabel(c.name);
}
BENCHMARK(fast_whole_run_rational)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

template <typename Search> void fraction_search(benchmark::State& state, Search search) {
    const bench::rational_case& c = bench::rational_cases()[static_cast<std::size_t>(state.range(0))];
    polynomial p;
    p.degree = static_cast<std::int32_t>(c.coefficients.size()) - 1;
    std::copy(c.coefficients.begin(), c.coefficients.end(), p.coefficients.begin());
    fraction_candidates candidates;
    list_fractions(list_divisors(p.constant()), p.leading(), candidates);
    for (auto _ : state) {
        benchmark::DoNotOptimize(search(p, candidates).before);
    }
    state.counters["fractions"] = static_cast<double>(candidates.count);
    state.SetLabel(c.name);
}
void fast_search_fraction_zero(benchmark::State& state) {
    fraction_search(state, search_fraction_zero);
}
BENCHMARK(fast_search_fraction_zero)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
void literal_search_fraction_zero(benchmark::State& state) {
    fraction_search(state, literal::search_fraction_zero);
}
BENCHMARK(literal_search_fraction_zero)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The factoriser alone, in-process, on the primitive polynomials that --complete hands it
// (bench/pari_factor.gp times PARI/GP's factor on the same ones).
void fast_factor_over_integers(benchmark::State& state) {
    const bench::complete_case& c = bench::complete_cases()[static_cast<std::size_t>(state.range(0))];
    polynomial p;
    p.degree = static_cast<std::int32_t>(c.coefficients.size()) - 1;
    std::copy(c.coefficients.begin(), c.coefficients.end(), p.coefficients.begin());
    // Through the run's factoriser: built in, or the module (which the shared build keeps out
    // of the program and of everything linked as it is).
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    if (factoriser.factor == nullptr) {
        state.SkipWithError("no factoriser in this build");
        return;
    }
    for (auto _ : state) {
        irreducible_factorisation result;
        benchmark::DoNotOptimize(factoriser.factor(&p, &result));
    }
    state.SetLabel(c.name);
}
BENCHMARK(fast_factor_over_integers)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The programs timed as whole processes, as a user runs them: copies written in 64 KB blocks,
// as an installer writes a file, in a folder of their own that is removed at the end. Another
// build (SCOMPONI_OTHER_BINARY) is copied with its factoriser module when one is beside it,
// each program in a folder of its own, so that each finds its own module as installed.
class installed_programs {
public:
    installed_programs() {
        std::string folder = std::string(P_tmpdir) + "/scomponi_bench_XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) {
            return; // the built files are timed instead
        }
        folder_ = folder;
        program_ = install(SCOMPONI_BINARY, "scomponi");
        trivial_ = install(TRIVIAL_BINARY, "trivial_line");
        if (const char* other = std::getenv("SCOMPONI_OTHER_BINARY")) {
            const std::string other_folder = folder_ + "/other";
            other_ = other;
            if (mkdir(other_folder.c_str(), 0755) == 0) {
                other_ = install(other, "other/scomponi");
                const std::string from(other);
                const std::size_t slash = from.rfind('/');
                const std::string module =
                    (slash == std::string::npos ? std::string() : from.substr(0, slash + 1)) + "scomponi-flint.so";
                if (access(module.c_str(), R_OK) == 0) {
                    other_module_ = install(module.c_str(), "other/scomponi-flint.so");
                }
            }
        }
    }
    ~installed_programs() {
        if (folder_.empty()) {
            return;
        }
        for (const std::string* path : {&program_, &trivial_, &other_, &other_module_}) {
            if (path->rfind(folder_ + "/", 0) == 0) {
                std::remove(path->c_str());
            }
        }
        rmdir((folder_ + "/other").c_str());
        rmdir(folder_.c_str());
    }
    installed_programs(const installed_programs&) = delete;
    installed_programs& operator=(const installed_programs&) = delete;

    const char* program() const { return program_.c_str(); }
    const char* trivial() const { return trivial_.c_str(); }
    // SCOMPONI_OTHER_BINARY's copy, or nullptr.
    const char* other() const { return other_.empty() ? nullptr : other_.c_str(); }

private:
    // The copy's path, or `from` itself when it cannot be made.
    std::string install(const char* from, const char* name) const {
        const std::string to = folder_ + "/" + name;
        const int in = open(from, O_RDONLY | O_CLOEXEC);
        const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
        bool copied = in >= 0 && out >= 0;
        static char block[1 << 16];
        for (ssize_t n = 0; copied && (n = read(in, block, sizeof block)) != 0;) {
            copied = n > 0 && write(out, block, static_cast<std::size_t>(n)) == n;
        }
        if (in >= 0) {
            close(in);
        }
        if (out >= 0) {
            copied = close(out) == 0 && copied;
        }
        if (!copied) {
            std::remove(to.c_str());
            return from;
        }
        return to;
    }

    std::string folder_;
    std::string program_ = SCOMPONI_BINARY;
    std::string trivial_ = TRIVIAL_BINARY;
    std::string other_;
    std::string other_module_;
};

const installed_programs& installed() {
    static const installed_programs programs;
    return programs;
}

// Whole processes: the program on a worst case against a C program that writes as much, each
// started with the input on a file and its output to a pipe that this process reads to the
// end, as a shell's pipe is read. A run's time is that of the program and of the pipe's
// reader; the C program (bench/trivial_line.c) prints its one line, or, given a count, that
// many bytes of it, so that it pays for the same output through the same pipe. The bytes
// read are returned. A run that fails (one that cannot start, ends by a signal or with the
// program's status of failure, 2: a module missing, memory exhausted, a bad input) ends the
// benchmark with its reason, rather than being timed as if it had done its work.
std::size_t run_process(const char* program, const std::string& input_file, const char* option = nullptr,
                        const char* second_option = nullptr) {
    int out[2];
    if (pipe(out) != 0) {
        return 0;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input_file.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addclose(&files, out[1]);
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(option), const_cast<char*>(second_option),
                          nullptr};
    const bool started = posix_spawn(&pid, program, &files, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    std::size_t bytes = 0;
    static char buffer[1 << 16];
    for (ssize_t n = 0; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            break;
        }
        bytes += static_cast<std::size_t>(n);
    }
    close(out[0]);
    int status = 0;
    if (started) {
        waitpid(pid, &status, 0);
    }
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) == 2) {
        std::fprintf(stderr, "%s %s %s on %s: %s %d\n", program, option ? option : "",
                     second_option ? second_option : "", input_file.c_str(),
                     !started            ? "could not start"
                     : WIFEXITED(status) ? "status"
                                         : "signal",
                     !started            ? 0
                     : WIFEXITED(status) ? WEXITSTATUS(status)
                                         : WTERMSIG(status));
        std::exit(1);
    }
    return bytes;
}

// The C program, writing `bytes` bytes.
std::size_t run_c_program(const std::string& input_file, std::size_t bytes) {
    return run_process(installed().trivial(), input_file, std::to_string(bytes).c_str());
}

std::string input_file(const char* name, const std::string& input) {
    const std::string path = std::string(P_tmpdir) + "/scomponi_bench_" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(input.data(), 1, input.size(), f);
        std::fclose(f);
    }
    return path;
}

void process(benchmark::State& state, bool c_program) {
    const bench::worst_case& c = bench::worst_cases()[static_cast<std::size_t>(state.range(0))];
    const std::string path = input_file(c.name, c.input);
    const std::size_t bytes = run_process(installed().program(), path);
    for (auto _ : state) {
        if (c_program) {
            run_c_program(path, bytes);
        } else {
            run_process(installed().program(), path);
        }
    }
    std::remove(path.c_str());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(c.name);
}

// --complete on the cases above: the dialogue, then the factoriser on what it leaves.
void process_scomponi_complete(benchmark::State& state) {
    const bench::complete_case& c = bench::complete_cases()[static_cast<std::size_t>(state.range(0))];
    const std::string path = input_file(c.name, c.input());
    for (auto _ : state) {
        run_process(installed().program(), path, "--complete");
    }
    std::remove(path.c_str());
    state.SetLabel(c.name);
}
// The hard set as whole runs: each number the discriminant of a typed quadratic. The time
// is the mean per process; the counters give the median and the maximum over the set (each
// number's best of 3 runs), beside the median of the C program that writes as much.
double microseconds_to_run(const std::string& path, bool c_program) {
    const std::size_t bytes = c_program ? run_process(installed().program(), path) : 0;
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (c_program) {
            run_c_program(path, bytes);
        } else {
            run_process(installed().program(), path);
        }
        best =
            std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void process_scomponi_hard_set(benchmark::State& state) {
    std::vector<std::string> paths;
    for (const std::uint64_t w : hard_numbers(state.range(0))) {
        if (const auto q = hard_set::quadratic_with_discriminant(w)) {
            const std::string name = "hard_" + std::to_string(w);
            paths.push_back(input_file(name.c_str(), testing::typed({2, (*q)[0], (*q)[1], (*q)[2]})));
        }
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            run_process(installed().program(), path);
        }
    }
    std::vector<double> times, trivial;
    for (const std::string& path : paths) {
        times.push_back(microseconds_to_run(path, false));
        trivial.push_back(microseconds_to_run(path, true));
        std::remove(path.c_str());
    }
    std::sort(times.begin(), times.end());
    std::sort(trivial.begin(), trivial.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["max_us"] = times.back();
    state.counters["trivial_median_us"] = trivial[trivial.size() / 2];
    state.counters["quadratics"] = static_cast<double>(paths.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paths.size()));
    state.SetLabel(state.range(0) == 0 ? "semiprimes" : "primes");
}
BENCHMARK(process_scomponi_hard_set)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK(process_scomponi_complete)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->UseRealTime();

void process_scomponi(benchmark::State& state) {
    process(state, false);
}
void process_c_program(benchmark::State& state) {
    process(state, true);
}
BENCHMARK(process_c_program)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(process_scomponi)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Side by side: each iteration runs the C program that writes as many bytes as the program
// does on the input, the program, then (when SCOMPONI_OTHER_BINARY names one, such as the
// shared build's) another build of it, and the C program that writes one line, on the same
// input, so that all see the same state of the machine; every other iteration in the
// opposite order, as a process runs faster or slower for its place in the turn. The counters give the medians over
// the iterations, and the median of each iteration's ratio to the C program's time (which
// follows the machine's load less than a ratio of medians): `ratio` to the one that writes
// as much, the yardstick, and `one_line_ratio` to the one-line program, which adds the cost
// of the output itself; with --complete as the option, the --complete cases; with
// --rational, its worst searches.
struct paired_times {
    std::vector<double> trivial, program, other, one_line;
};

template <typename Run> double time_of(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double median_ratio(const std::vector<double>& times, const std::vector<double>& trivial) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < times.size(); ++i) {
        ratios.push_back(times[i] / trivial[i]);
    }
    return median(ratios);
}

void run_paired(benchmark::State& state, const std::string& name, const std::string& input, const char* option,
                const char* second_option = nullptr) {
    const std::string path = input_file(name.c_str(), input);
    const char* const other = installed().other();
    const std::size_t bytes = run_process(installed().program(), path, option, second_option);
    paired_times times;
    const auto run_each = [&](bool forward) {
        const std::array<std::function<void()>, 4> runs = {
            [&] { times.trivial.push_back(time_of([&] { run_c_program(path, bytes); })); },
            [&] {
                times.program.push_back(
                    time_of([&] { run_process(installed().program(), path, option, second_option); }));
            },
            [&] {
                if (other != nullptr) {
                    times.other.push_back(time_of([&] { run_process(other, path, option, second_option); }));
                }
            },
            [&] { times.one_line.push_back(time_of([&] { run_process(installed().trivial(), path); })); },
        };
        for (std::size_t i = 0; i < runs.size(); ++i) {
            runs[forward ? i : runs.size() - 1 - i]();
        }
    };
    bool forward = true;
    for (auto _ : state) {
        run_each(forward);
        forward = !forward;
    }
    std::remove(path.c_str());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["trivial_us"] = median(times.trivial);
    state.counters["scomponi_us"] = median(times.program);
    state.counters["ratio"] = median_ratio(times.program, times.trivial);
    state.counters["one_line_us"] = median(times.one_line);
    state.counters["one_line_ratio"] = median_ratio(times.program, times.one_line);
    if (other != nullptr) {
        state.counters["other_us"] = median(times.other);
        state.counters["other_ratio"] = median_ratio(times.other, times.trivial);
    }
    state.SetLabel(name);
}

void paired_process(benchmark::State& state) {
    const bench::worst_case& c = bench::worst_cases()[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.name, c.input, "--no-wait");
}
BENCHMARK(paired_process)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(400);

void paired_process_rational(benchmark::State& state) {
    const bench::rational_case& c = bench::rational_cases()[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.name, c.input(), "--no-wait", "--rational");
}
BENCHMARK(paired_process_rational)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(400);

void paired_process_complete(benchmark::State& state) {
    const bench::complete_case& c = bench::complete_cases()[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.name, c.input(), "--complete");
}
BENCHMARK(paired_process_complete)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

// ---------------------------------------------------------------------------------------
// The textbook's solution: the plan of methods/plan.hpp in-process, every step's data made
// (the candidates' remainders in big integers, Ruffini's tables, the factoriser's factors
// and the divisions that check them), on the inputs that cost it most.
struct explain_case {
    const char* name;
    std::vector<std::int64_t> coefficients; // highest power first
};

// The plan's own worst cases, then the factoriser's hardest and the worst searches of
// --rational (bench/worst_cases.hpp).
const std::vector<explain_case>& explain_cases() {
    static const std::vector<explain_case> cases = [] {
        std::vector<explain_case> all = {
            // (x-1)^2 (x+1)^2 (x-2)^2 (x+2)(x-3)(x+3)...(x-7)(x+7)(x^2+2): 17 zeros, one Ruffini
            // step each, from a constant with 1,296 candidates.
            {"seventeen_zeros_degree_19", {1,        -2,        -139,       278,       7320,     -14640,    -183878,
                                           367756,   2268929,   -4537858,   -12432927, 24865854, 18159478,  -36318956,
                                           43583744, -87167488, -102205728, 204411456, 50803200, -101606400}},
            // (x-1)(x+1)(x-2)(x+2)(x-3)(x+3)(x-4)(7x^12 + 9699690): seven Ruffini steps of degree
            // 19 down to 13, each with 20 remainders of large candidates, then a search without a
            // zero and the factoriser.
            {"growing_zeros_degree_19",
             {7, -28, -98,     392,       343,        -1372,     -252,      1008,        0,          0,
              0, 0,   9699690, -38798760, -135795660, 543182640, 475284810, -1901139240, -349188840, 1396755360}},
            // 2095133040 (x^19 + ... + 1): the raccoglimento totale, then x^19 + ... + 1.
            {"most_divisors_degree_19", std::vector<std::int64_t>(20, 2095133040)},
            // 2147483647 (x^19 + ... + 1), whose remainders at +-2147483647 have 590 bits.
            {"prime_constant_degree_19", std::vector<std::int64_t>(20, 2147483647)},
            // (2^20 x + 3^4 5^4 7^4 11)(x^2 + x + 1): 10,000 fractions, the zero the last of them
            // (the worst searches' own case of 10,000 fractions is a raccoglimento parziale).
            {"ten_thousand_fractions_ruffini", {1048576, 1338105451, 1338105451, 1337056875}},
            // x^19 + x + 2095133040: a search through the 1,600 divisors of the most divisible
            // 32-bit constant without a zero, then the factoriser on an irreducible of degree 19.
            {"monic_most_divisors_degree_19", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2095133040}},
        };
        all.push_back({bench::complete_cases()[0].name, bench::complete_cases()[0].coefficients});
        for (const bench::rational_case& c : bench::rational_cases()) {
            all.push_back({c.name, c.coefficients});
        }
        return all;
    }();
    return cases;
}

void fast_explain(benchmark::State& state) {
    const explain_case& c = explain_cases()[static_cast<std::size_t>(state.range(0))];
    polynomial p;
    p.degree = static_cast<std::int32_t>(c.coefficients.size()) - 1;
    std::copy(c.coefficients.begin(), c.coefficients.end(), p.coefficients.begin());
    static explanation result; // 300 KB: kept off the benchmark's stack
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    for (auto _ : state) {
        explain_factorisation(p, factoriser, result);
        benchmark::DoNotOptimize(result.step_count);
    }
    state.counters["steps"] = static_cast<double>(result.step_count);
    state.SetLabel(c.name);
}
BENCHMARK(fast_explain)->DenseRange(0, static_cast<int>(explain_cases().size()) - 1)->Unit(benchmark::kMicrosecond);

// The typed answers of a case: the degree, then each coefficient, one a line.
std::string typed_input(const explain_case& c) {
    std::string input = std::to_string(c.coefficients.size() - 1) + "\n";
    for (const std::int64_t v : c.coefficients) {
        input += std::to_string(v) + "\n";
    }
    return input;
}

// The whole solution in-process: the answers read, the plan, the real solutions and the text
// of --explain or the JSON of --json, written to memory.
void fast_explain_run(benchmark::State& state, bool json) {
    const explain_case& c = explain_cases()[static_cast<std::size_t>(state.range(0))];
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    const std::string input = typed_input(c);
    dialogue_settings settings;
    settings.wait_for_key = false;
    settings.explain = true;
    settings.json = json;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = testing::run_on(input, 13, 0, settings, factoriser).output.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(c.name);
}
void fast_explain_text(benchmark::State& state) {
    fast_explain_run(state, false);
}
void fast_explain_json(benchmark::State& state) {
    fast_explain_run(state, true);
}
BENCHMARK(fast_explain_text)
    ->DenseRange(0, static_cast<int>(explain_cases().size()) - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(fast_explain_json)
    ->DenseRange(0, static_cast<int>(explain_cases().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// The same cases as whole processes, --explain (its text written after the typed answers'
// prompts) and --json, side by side with the C program (see run_paired).
void paired_process_explain(benchmark::State& state) {
    const explain_case& c = explain_cases()[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.name, typed_input(c), "--explain", "--no-wait");
}
BENCHMARK(paired_process_explain)
    ->DenseRange(0, static_cast<int>(explain_cases().size()) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

// --complete on the same cases, in the same turns as the C programs: the default dialogue, then
// the factoriser on what it leaves, which costs a fresh process what it costs the solution
// where the solution calls it (NTL's tables and code, first touched by the call).
void paired_process_explain_complete(benchmark::State& state) {
    const explain_case& c = explain_cases()[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.name, typed_input(c), "--complete", "--no-wait");
}
BENCHMARK(paired_process_explain_complete)
    ->DenseRange(0, static_cast<int>(explain_cases().size()) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

// The six-letter worst cases below typed expanded, as an exercise book prints them: the
// power's 126 terms in the textbook's order, the product's 168 by the letters' order of each
// monomial rather than by degree.
constexpr const char* six_letters_power_expanded =
    "a^4 + 4a^3b + 4a^3c + 4a^3d + 4a^3e + 4a^3f + 6a^2b^2 + 12a^2bc + 12a^2bd + 12a^2be + 12a^2bf + "
    "6a^2c^2 + 12a^2cd + 12a^2ce + 12a^2cf + 6a^2d^2 + 12a^2de + 12a^2df + 6a^2e^2 + 12a^2ef + "
    "6a^2f^2 + 4ab^3 + 12ab^2c + 12ab^2d + 12ab^2e + 12ab^2f + 12abc^2 + 24abcd + 24abce + 24abcf + "
    "12abd^2 + 24abde + 24abdf + 12abe^2 + 24abef + 12abf^2 + 4ac^3 + 12ac^2d + 12ac^2e + 12ac^2f + "
    "12acd^2 + 24acde + 24acdf + 12ace^2 + 24acef + 12acf^2 + 4ad^3 + 12ad^2e + 12ad^2f + 12ade^2 + "
    "24adef + 12adf^2 + 4ae^3 + 12ae^2f + 12aef^2 + 4af^3 + b^4 + 4b^3c + 4b^3d + 4b^3e + 4b^3f + "
    "6b^2c^2 + 12b^2cd + 12b^2ce + 12b^2cf + 6b^2d^2 + 12b^2de + 12b^2df + 6b^2e^2 + 12b^2ef + "
    "6b^2f^2 + 4bc^3 + 12bc^2d + 12bc^2e + 12bc^2f + 12bcd^2 + 24bcde + 24bcdf + 12bce^2 + 24bcef + "
    "12bcf^2 + 4bd^3 + 12bd^2e + 12bd^2f + 12bde^2 + 24bdef + 12bdf^2 + 4be^3 + 12be^2f + 12bef^2 + "
    "4bf^3 + c^4 + 4c^3d + 4c^3e + 4c^3f + 6c^2d^2 + 12c^2de + 12c^2df + 6c^2e^2 + 12c^2ef + 6c^2f^2 "
    "+ 4cd^3 + 12cd^2e + 12cd^2f + 12cde^2 + 24cdef + 12cdf^2 + 4ce^3 + 12ce^2f + 12cef^2 + 4cf^3 + "
    "d^4 + 4d^3e + 4d^3f + 6d^2e^2 + 12d^2ef + 6d^2f^2 + 4de^3 + 12de^2f + 12def^2 + 4df^3 + e^4 + "
    "4e^3f + 6e^2f^2 + 4ef^3 + f^4";
constexpr const char* six_letters_product_expanded =
    "a^4bce - a^4bcf - a^4bde + a^4bdf - a^3b^2ce + a^3b^2cf + a^3b^2de - a^3b^2df + a^3c^2de - "
    "a^3c^2df - a^3cd^2e + a^3cd^2f + a^3ce^2f - a^3cef^2 + a^3ce - a^3cf - a^3de^2f + a^3def^2 - "
    "a^3de + a^3df + a^2b^3ce - a^2b^3cf - a^2b^3de + a^2b^3df + a^2bc^3e - a^2bc^3f - 2a^2bc^2de + "
    "2a^2bc^2df + 2a^2bcd^2e - 2a^2bcd^2f + a^2bce^3 - 2a^2bce^2f + 2a^2bcef^2 - a^2bce - a^2bcf^3 + "
    "a^2bcf - a^2bd^3e + a^2bd^3f - a^2bde^3 + 2a^2bde^2f - 2a^2bdef^2 + a^2bde + a^2bdf^3 - a^2bdf "
    "- ab^4ce + ab^4cf + ab^4de - ab^4df - ab^2c^3e + ab^2c^3f + 2ab^2c^2de - 2ab^2c^2df - "
    "2ab^2cd^2e + 2ab^2cd^2f - ab^2ce^3 + 2ab^2ce^2f - 2ab^2cef^2 + ab^2ce + ab^2cf^3 - ab^2cf + "
    "ab^2d^3e - ab^2d^3f + ab^2de^3 - 2ab^2de^2f + 2ab^2def^2 - ab^2de - ab^2df^3 + ab^2df + ac^4de "
    "- ac^4df - ac^3d^2e + ac^3d^2f + ac^3e^2f - ac^3ef^2 + ac^3e - ac^3f + ac^2d^3e - ac^2d^3f + "
    "ac^2de^3 - 2ac^2de^2f + 2ac^2def^2 - ac^2de - ac^2df^3 + ac^2df - acd^4e + acd^4f - acd^2e^3 + "
    "2acd^2e^2f - 2acd^2ef^2 + acd^2e + acd^2f^3 - acd^2f + ace^4f - ace^3f^2 + ace^3 + ace^2f^3 - "
    "ace^2f - acef^4 + acef^2 - acf^3 - ad^3e^2f + ad^3ef^2 - ad^3e + ad^3f - ade^4f + ade^3f^2 - "
    "ade^3 - ade^2f^3 + ade^2f + adef^4 - adef^2 + adf^3 - b^3c^2de + b^3c^2df + b^3cd^2e - b^3cd^2f "
    "- b^3ce^2f + b^3cef^2 - b^3ce + b^3cf + b^3de^2f - b^3def^2 + b^3de - b^3df - bc^4de + bc^4df + "
    "bc^3d^2e - bc^3d^2f - bc^3e^2f + bc^3ef^2 - bc^3e + bc^3f - bc^2d^3e + bc^2d^3f - bc^2de^3 + "
    "2bc^2de^2f - 2bc^2def^2 + bc^2de + bc^2df^3 - bc^2df + bcd^4e - bcd^4f + bcd^2e^3 - 2bcd^2e^2f "
    "+ 2bcd^2ef^2 - bcd^2e - bcd^2f^3 + bcd^2f - bce^4f + bce^3f^2 - bce^3 - bce^2f^3 + bce^2f + "
    "bcef^4 - bcef^2 + bcf^3 + bd^3e^2f - bd^3ef^2 + bd^3e - bd^3f + bde^4f - bde^3f^2 + bde^3 + "
    "bde^2f^3 - bde^2f - bdef^4 + bdef^2 - bdf^3";
// Polynomials in several letters as whole processes, the operand their only argument, beside
// the C program: textbook exercises (raccoglimenti parziali, the second then a difference of
// squares), then the six-letter worst cases: the fourth power of a sum of six letters (126
// terms: no school method, then the fattorizzazione completa through the typed factor) and a
// product of six factors in six letters, split by the methods and the typed factors; then the
// same two expanded: read term by term, the power given to the fattorizzazione completa whole,
// the product split by Ruffini's rule three times and its 24 terms left by the fattorizzazione
// completa.
const std::array<std::pair<const char*, const char*>, 6> letter_cases = {{
    {"letters_grouping", "ax + ay + bx + by"},
    {"letters_grouping_squares", "a^3 - 2a^2b - ab^2 + 2b^3"},
    {"six_letters_power", "(a + b + c + d + e + f)^4"},
    {"six_letters_product", "(a^2 + b^2 + c^2 + d^2 + e^2 + f^2)(a - b)(c - d)(e - f)(ab + cd + ef + 1)"},
    {"six_letters_power_expanded", six_letters_power_expanded},
    {"six_letters_product_expanded", six_letters_product_expanded},
}};

void paired_process_letters(benchmark::State& state) {
    const auto& c = letter_cases[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.first, "", c.second);
}
BENCHMARK(paired_process_letters)
    ->DenseRange(0, static_cast<int>(letter_cases.size()) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

void paired_process_json(benchmark::State& state) {
    const explain_case& c = explain_cases()[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.name, typed_input(c), "--json");
}
BENCHMARK(paired_process_json)
    ->DenseRange(0, static_cast<int>(explain_cases().size()) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

// Inequalities and fractional equations as whole processes, side by side with the C
// program (see run_paired): the operand alone, which the dialogue answers as --explain, and
// --json; the last a numerator of degree 19 over a denominator of degree 19.
const std::array<std::pair<const char*, const char*>, 4> relation_cases = {{
    {"inequality_over_x_plus_1", "(x - 3)/(x + 1) >= 0"},
    {"fractional_equation", "x/(x - 2) + 1/(x + 2) = 8/(x^2 - 4)"},
    {"degree_19_over_degree_19", "(x^2 - 1)^9 (x - 2) / ((x^2 - 4)^9 (x + 3)) >= 0"},
    {"irreducible_degree_19_over_19", "(x^19 - 2)/(x^19 - 2x + 1) < 0"},
}};

void paired_process_relation(benchmark::State& state) {
    const auto& c = relation_cases[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.first, "", "--no-wait", c.second);
}
BENCHMARK(paired_process_relation)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

void paired_process_relation_json(benchmark::State& state) {
    const auto& c = relation_cases[static_cast<std::size_t>(state.range(0))];
    run_paired(state, c.first, "", "--json", c.second);
}
BENCHMARK(paired_process_relation_json)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

} // namespace

// The real solutions from a complete factorisation (src/roots), in-process, on the hardest
// factorisations: the time per call.
namespace real_solutions_bench {

using namespace scomponi;

struct roots_case {
    const char* name;
    std::vector<std::pair<std::vector<std::int64_t>, std::int32_t>> factors; // highest power first, multiplicity
};

const std::vector<roots_case>& roots_cases() {
    static const std::vector<roots_case> cases = {
        // 3 T_19(x) + 1: irreducible, 19 real zeros in (-1, 1).
        {"chebyshev_19_real_zeros",
         {{{786432,   0, -3735552, 0, 7471104, 0, -8171520, 0, 5311488, 0,
            -2086656, 0, 481536,   0, -60192,  0, 3420,     0, -57,     1},
           1}}},
        // Swinnerton-Dyer's polynomial of 2, 3, 5, 7: irreducible, 16 real zeros.
        {"swinnerton_dyer_16",
         {{{1, 0, -136, 0, 6476, 0, -141912, 0, 1513334, 0, -7453176, 0, 13950764, 0, -5596840, 0, 46225}, 1}}},
        // x^19 - 2 (32767 x - 1)^2: two zeros 2^-157 apart near 1/32767.
        {"mignotte_19", {{{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2147352578, 131068, -2}, 1}}},
        // (x - 1)(x^2 - 2)(x^2 - 3)...(x^2 - 14): 19 real zeros over 10 factors, to be ordered.
        {"surds_19_real_zeros",
         {{{1, -1}, 1},
          {{1, 0, -2}, 1},
          {{1, 0, -3}, 1},
          {{1, 0, -5}, 1},
          {{1, 0, -6}, 1},
          {{1, 0, -7}, 1},
          {{1, 0, -10}, 1},
          {{1, 0, -11}, 1},
          {{1, 0, -13}, 1},
          {{1, 0, -14}, 1}}},
        // Dense, with random coefficients up to 2^31: irreducible, 3 real zeros.
        {"dense_random_19",
         {{{1337671203, 129020197,   1461784063, -1473812339, -550643329,  1582461184,  -1076616359,
            992926496,  -394488212,  -474863119, -1838539192, -236928898,  -1579513480, -2124663886,
            1175076011, -1432438260, 540007073,  -501551273,  -2054840292, -365472879},
           1}}},
        // x^19 - 1 = (x - 1)(x^18 + ... + 1): no real zero in the second factor.
        {"x19_minus_1", {{{1, -1}, 1}, {std::vector<std::int64_t>(19, 1), 1}}},
        // The worst cases of degree 19 (bench/worst_cases.hpp), factored: c (x^20 - 1) / (x - 1),
        // one zero and four factors without one;
        {"worst_all_coefficients_19",
         {{{1, 1}, 1},
          {{1, 0, 1}, 1},
          {{1, 1, 1, 1, 1}, 1},
          {{1, -1, 1, -1, 1}, 1},
          {{1, 0, -1, 0, 1, 0, -1, 0, 1}, 1}}},
        // (x - 1)(x + 1)(x - 2)(x + 2)(x - 3)(x + 3)(x - 4)(7 x^12 + 9699690);
        {"worst_growing_zeros_19",
         {{{1, -1}, 1},
          {{1, 1}, 1},
          {{1, -2}, 1},
          {{1, 2}, 1},
          {{1, -3}, 1},
          {{1, 3}, 1},
          {{1, -4}, 1},
          {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9699690}, 1}}},
        // (x - 1)(x + 1)(x - 2)(7 x^16 + 698377680).
        {"worst_three_zeros_19",
         {{{1, -1}, 1}, {{1, 1}, 1}, {{1, -2}, 1}, {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 698377680}, 1}}},
    };
    return cases;
}

irreducible_factorisation factorisation_of(const roots_case& c) {
    irreducible_factorisation f;
    for (const auto& [coefficients, multiplicity] : c.factors) {
        irreducible_factor& entry = f.factors[f.count++];
        entry.multiplicity = multiplicity;
        entry.factor.degree = static_cast<std::int32_t>(coefficients.size()) - 1;
        std::copy(coefficients.begin(), coefficients.end(), entry.factor.coefficients.begin());
    }
    return f;
}

void fast_solve_real(benchmark::State& state) {
    const roots_case& c = roots_cases()[static_cast<std::size_t>(state.range(0))];
    const irreducible_factorisation f = factorisation_of(c);
    static real_roots_room room; // kept off the benchmark's stack, as the dialogue keeps it
    static real_solutions solutions;
    for (auto _ : state) {
        solve_real(f, solutions, &room);
        benchmark::DoNotOptimize(solutions.solution_count);
    }
    state.SetLabel(c.name);
}
BENCHMARK(fast_solve_real)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

} // namespace real_solutions_bench

// The square part of a quadratic's discriminant (src/roots/square_part.cpp) on its hardest
// values below 2^69: products of two primes of the same size (34 and 31 bits), squares of a
// large prime times another, and primes. The time is the mean per value; the counters give
// the median and the maximum over the set (each value's best of 5 runs).
namespace square_part_bench {

using namespace scomponi;

uint128 next_prime_128(uint128 x) {
    for (x |= 1; !*is_prime_128(x); x += 2) {
    }
    return x;
}

std::uint64_t prime_of_bits(hard_set::splitmix64& random, int bits) {
    return static_cast<std::uint64_t>(
        next_prime_128((uint128{1} << (bits - 1)) + random.next() % (std::uint64_t{1} << (bits - 1))));
}

const std::vector<uint128>& square_part_set(std::int64_t which) {
    static const std::vector<std::vector<uint128>> sets = [] {
        hard_set::splitmix64 random{69};
        std::vector<std::vector<uint128>> result(4);
        for (int i = 0; i < 40; ++i) {
            // p q of 67 to 69 bits, p q of 62 to 63 bits, p^2 q with p of 29 bits or of 23
            // bits, and primes near 2^68.
            result[0].push_back(uint128{prime_of_bits(random, 34 + i % 2)} * prime_of_bits(random, 34));
            result[1].push_back(uint128{prime_of_bits(random, 31 + i % 2)} * prime_of_bits(random, 31));
            const uint128 p = prime_of_bits(random, i % 2 == 0 ? 29 : 23);
            result[2].push_back(p * p * prime_of_bits(random, i % 2 == 0 ? 10 : 22));
            result[3].push_back(next_prime_128((uint128{1} << 68) + random.next()));
        }
        return result;
    }();
    return sets[static_cast<std::size_t>(which)];
}

double microseconds_to_split(uint128 w) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(split_square(w));
        best =
            std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void fast_split_square(benchmark::State& state) {
    const std::vector<uint128>& set = square_part_set(state.range(0));
    for (auto _ : state) {
        for (const uint128 w : set) {
            benchmark::DoNotOptimize(split_square(w));
        }
    }
    std::vector<double> times;
    for (const uint128 w : set) {
        times.push_back(microseconds_to_split(w));
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["max_us"] = times.back();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.size()));
    constexpr const char* labels[] = {"pq_34_bits", "pq_31_bits", "p2q", "primes_2_to_68"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(fast_split_square)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace square_part_bench

BENCHMARK_MAIN();

// The teacher's sheet of 40 exercises in 3 versions, on seeds that change with each
// iteration: made and checked in-process (range 0: the textbook's mix; 1: Ruffini's rule
// alone, whose exercises are the plan's longest), then made and written to memory as text,
// JSON and LaTeX, and as whole processes.
void fast_verifica_sheet(benchmark::State& state) {
    static exercise_solution work; // 300 KB: kept off the benchmark's stack
    static sheet result;
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    sheet_request request;
    request.exercise_count = 40;
    request.version_count = 3;
    request.methods = state.range(0) == 0 ? 0 : method_bit(method::ruffini);
    for (auto _ : state) {
        ++request.seed;
        make_sheet(request, factoriser, work, result);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetLabel(state.range(0) == 0 ? "mix" : "regola di Ruffini");
}
BENCHMARK(fast_verifica_sheet)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

int count_bytes(void* context, const unsigned char*, std::size_t size) {
    *static_cast<std::size_t*>(context) += size;
    return 0;
}

void fast_verifica_written(benchmark::State& state) {
    static exercise_solution work;
    static sheet result;
    static console con;
    static const polynomial_factoriser factoriser = open_polynomial_factoriser().factoriser;
    sheet_request request;
    request.exercise_count = 40;
    request.version_count = 3;
    std::size_t bytes = 0;
    for (auto _ : state) {
        ++request.seed;
        bytes = 0;
        make_sheet(request, factoriser, work, result);
        con = make_console(byte_source{}, byte_sink{&bytes, count_bytes}, keyboard{}, false, true);
        switch (state.range(0)) {
        case 0:
            write_sheet_text(con, result, nullptr, factoriser, work);
            break;
        case 1:
            write_sheet_json(con, result, factoriser, work);
            break;
        default:
            write_sheet_latex(con, result, factoriser, work);
            break;
        }
        flush_output(con);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(state.range(0) == 0 ? "text" : state.range(0) == 1 ? "json" : "latex");
}
BENCHMARK(fast_verifica_written)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The program run with these arguments, its output read to the end through a pipe.
void run_with_arguments(const std::vector<const char*>& arguments) {
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addclose(&files, out[1]);
    std::vector<char*> argv = {const_cast<char*>(installed().program())};
    for (const char* a : arguments) {
        argv.push_back(const_cast<char*>(a));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    static char buffer[1 << 16];
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

void process_verifica(benchmark::State& state) {
    const char* format = state.range(0) == 0 ? "--explain" : state.range(0) == 1 ? "--json" : "--latex";
    int seed = 0;
    for (auto _ : state) {
        const std::string seed_text = std::to_string(++seed);
        run_with_arguments({"--verifica", "--esercizi", "40", "--versioni", "3", "--seme", seed_text.c_str(), format});
    }
    state.SetLabel(format);
}
BENCHMARK(process_verifica)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
