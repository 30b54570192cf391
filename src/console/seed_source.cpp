#include "console/seed_source.hpp"

#include <chrono>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace scomponi {

namespace {

// The clock's nanoseconds, mixed (splitmix64's finaliser) so that close times give far seeds.
std::uint64_t from_clock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    std::uint64_t z = ticks + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

std::uint64_t draw_seed() {
    std::uint64_t bits = 0;
#if !defined(_WIN32)
    // /dev/urandom on POSIX, and in the page (emscripten reads the browser's crypto for it).
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    bool read_all = false;
    if (fd >= 0) {
        unsigned char bytes[8];
        read_all = ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
        ::close(fd);
        for (const unsigned char b : bytes) {
            bits = (bits << 8) | b;
        }
    }
    if (!read_all) {
        bits = from_clock();
    }
#else
    bits = from_clock();
#endif
    return 1 + bits % 999999u;
}

} // namespace scomponi
