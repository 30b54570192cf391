#include "dialogue/standard_console.hpp"

#include "dialogue/platform_conventions.hpp"

#include <cerrno>
#include <clocale>
#include <cstring>

#include <array>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace scomponi {

namespace {

read_result read_standard_input(void* /*context*/, unsigned char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
        if (got >= 0) {
            return {static_cast<std::size_t>(got), got == 0};
        }
        if (errno != EINTR) {
            return {0, true}; // an unreadable input counts as its end
        }
    }
}

void write_standard_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return; // nowhere to write: the output is dropped, the dialogue goes on
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

constexpr int escape_timeout_ms = 60;

// The terminal in raw mode for one key wait. The signals that end a process are held back
// while it lasts and read from a descriptor instead, so that the previous mode is always
// restored before the process ends on one of them.
struct raw_terminal {
    int tty = -1;
    int signals = -1;
    termios saved{};
    sigset_t saved_mask{};
    bool mask_saved = false;
    int pending_signal = 0;

    bool enter() {
        tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0 || ::tcgetattr(tty, &saved) != 0) {
            return false;
        }
        sigset_t stop{};
        sigemptyset(&stop);
        for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
            sigaddset(&stop, sig);
        }
        if (::sigprocmask(SIG_BLOCK, &stop, &saved_mask) != 0) {
            return false;
        }
        mask_saved = true;
        signals = ::signalfd(-1, &stop, SFD_CLOEXEC);
        termios raw = saved;
        raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // TCSAFLUSH drops the type-ahead: only a key pressed during the wait ends it.
        return signals >= 0 && ::tcsetattr(tty, TCSAFLUSH, &raw) == 0;
    }

    // One byte from the terminal within `timeout_ms` (-1: no limit); -1 when none came.
    int next_byte(int timeout_ms) {
        std::array<pollfd, 2> watched{{{tty, POLLIN, 0}, {signals, POLLIN, 0}}};
        for (;;) {
            const int ready = ::poll(watched.data(), watched.size(), timeout_ms);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return -1;
            }
            if ((watched[1].revents & POLLIN) != 0) {
                signalfd_siginfo info{};
                if (::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                    pending_signal = static_cast<int>(info.ssi_signo);
                }
                return -1;
            }
            unsigned char byte = 0;
            const ssize_t got = ::read(tty, &byte, 1);
            if (got == 1) {
                return byte;
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return -1; // the terminal hung up
        }
    }

    ~raw_terminal() {
        if (tty >= 0) {
            ::tcsetattr(tty, TCSANOW, &saved);
            ::close(tty);
        }
        if (signals >= 0) {
            ::close(signals);
        }
        if (pending_signal != 0) {
            ::raise(pending_signal); // held back until the mask is restored, then it acts
        }
        if (mask_saved) {
            ::sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
        }
    }
};

std::int32_t wait_for_terminal_key(void* /*context*/) {
    raw_terminal terminal;
    if (!terminal.enter()) {
        return -1;
    }
    std::array<unsigned char, 16> key{};
    std::size_t size = 0;
    const int first = terminal.next_byte(-1);
    if (first < 0) {
        return -1;
    }
    key[size++] = static_cast<unsigned char>(first);
    if (first == 27) {
        // Esc alone, or the start of an escape sequence or of Alt with a key: what follows
        // within a short time belongs to the same key press.
        for (int next = terminal.next_byte(escape_timeout_ms); next >= 0;
             next = terminal.next_byte(escape_timeout_ms)) {
            if (size < key.size()) {
                key[size++] = static_cast<unsigned char>(next);
            }
        }
    } else if (first >= 0xC0 && locale_is_utf8()) {
        const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        while (size < length) {
            const int next = terminal.next_byte(escape_timeout_ms);
            if (next < 0) {
                break;
            }
            key[size++] = static_cast<unsigned char>(next);
        }
    }
    if (terminal.pending_signal != 0) {
        return -1;
    }
    return decode_terminal_key(key.data(), size, locale_is_utf8());
}

} // namespace

console make_standard_console() {
    std::setlocale(LC_CTYPE, ""); // only the character set: numbers never meet the locale
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return make_console(byte_source{nullptr, read_standard_input}, byte_sink{nullptr, write_standard_output},
                        keyboard{nullptr, wait_for_terminal_key}, terminal, terminal && locale_is_utf8());
}

} // namespace scomponi
