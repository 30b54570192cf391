// The real console on POSIX systems: standard input and output, and the controlling
// terminal, in raw mode, for the key wait.
#include "console/standard_console.hpp"

#include "console/platform_conventions.hpp"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <array>

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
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
            return {0, true, errno};
        }
    }
}

// All `size` bytes to the file `fd`: 0, or the error that stopped the writes. With SIGPIPE at
// its default a broken pipe ends the process here, as for any Unix tool; with SIGPIPE ignored
// the write fails with EPIPE like any other.
int write_all(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return errno;
        }
        if (put == 0) {
            return EIO; // a write that takes nothing would repeat for ever
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

int write_standard_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    return write_all(STDOUT_FILENO, data, size);
}

// The character set of the texts and of the keys, by the locale's name (setlocale itself
// costs a run a fifth of its start, reading the locale's files and aliases).
bool locale_is_utf8() {
    return locale_names_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

// What follows an Esc within this time belongs to the same key press.
constexpr int escape_timeout_ms = 60;
// How often a wait looks for a pending signal.
constexpr int signal_check_ms = 50;
// The signals that end a process, held back during the wait.
constexpr std::array<int, 4> ending_signals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The terminal in raw mode for one key wait. The signals that end a process are blocked
// while it lasts, and looked for between short waits for input: when one is pending, the
// previous mode is restored and then the signal is let through, so that the process still
// ends by it. (A signal that the process ignores is discarded, blocked or not.)
class raw_terminal {
public:
    raw_terminal() {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int sig : ending_signals) {
            sigaddset(&blocked, sig);
        }
        mask_saved_ = ::sigprocmask(SIG_BLOCK, &blocked, &saved_mask_) == 0;
        tty_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (!mask_saved_ || tty_ < 0 || ::tcgetattr(tty_, &saved_) != 0) {
            return;
        }
        termios raw = saved_;
        raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        // TCSAFLUSH drops the type-ahead: only a key pressed during the wait ends it.
        raw_ = ::tcsetattr(tty_, TCSAFLUSH, &raw) == 0;
    }

    raw_terminal(const raw_terminal&) = delete;
    raw_terminal& operator=(const raw_terminal&) = delete;

    ~raw_terminal() {
        if (raw_) {
            ::tcsetattr(tty_, TCSANOW, &saved_);
        }
        if (tty_ >= 0) {
            ::close(tty_);
        }
        if (mask_saved_) {
            ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr); // a pending signal acts here
        }
    }

    bool usable() const { return raw_; }
    bool interrupted() const { return interrupted_; }

    // One byte from the terminal within `timeout_ms` (-1: no limit); -1 when none came, the
    // terminal hung up or an ending signal is pending.
    int next_byte(int timeout_ms) {
        for (int waited = 0; timeout_ms < 0 || waited < timeout_ms; waited += signal_check_ms) {
            if (signal_pending()) {
                interrupted_ = true;
                return -1;
            }
            const int slice = timeout_ms < 0 ? signal_check_ms : std::min(signal_check_ms, timeout_ms - waited);
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(tty_, &readable);
            timeval limit{0, static_cast<suseconds_t>(slice) * 1000};
            const int ready = ::select(tty_ + 1, &readable, nullptr, nullptr, &limit);
            if (ready < 0 && errno != EINTR) {
                return -1;
            }
            if (ready > 0) {
                unsigned char byte = 0;
                const ssize_t got = ::read(tty_, &byte, 1);
                if (got == 1) {
                    return byte;
                }
                if (got == 0 || errno != EINTR) {
                    return -1; // the terminal hung up
                }
            }
        }
        return -1;
    }

private:
    bool signal_pending() const {
        sigset_t pending;
        sigemptyset(&pending);
        if (::sigpending(&pending) != 0) {
            return false;
        }
        for (const int sig : ending_signals) {
            if (sigismember(&pending, sig) == 1) {
                return true;
            }
        }
        return false;
    }

    sigset_t saved_mask_{};
    bool mask_saved_ = false;
    int tty_ = -1;
    termios saved_{};
    bool raw_ = false;
    bool interrupted_ = false;
};

std::int32_t wait_for_terminal_key(void* /*context*/) {
    raw_terminal terminal;
    if (!terminal.usable()) {
        return -1;
    }
    std::array<unsigned char, 16> key{};
    std::size_t size = 0;
    const int first = terminal.next_byte(-1);
    if (first < 0) {
        return -1;
    }
    key[size++] = static_cast<unsigned char>(first);
    const bool utf8 = locale_is_utf8();
    if (first == 27) {
        // Esc alone, or the start of an escape sequence or of Alt with a key.
        for (int next = terminal.next_byte(escape_timeout_ms); next >= 0;
             next = terminal.next_byte(escape_timeout_ms)) {
            if (size < key.size()) {
                key[size++] = static_cast<unsigned char>(next);
            }
        }
    } else if (utf8) {
        // The rest of a multi-byte character, as many bytes as its first one announces.
        for (std::size_t length = utf8_sequence_length(key[0]); size < length; ++size) {
            const int next = terminal.next_byte(escape_timeout_ms);
            if (next < 0) {
                break;
            }
            key[size] = static_cast<unsigned char>(next);
        }
    }
    if (terminal.interrupted()) {
        return -1;
    }
    return decode_terminal_key(key.data(), size, utf8);
}

} // namespace

system_message describe_system_error(int code) {
    // The reason in the user's language: the locale's messages are loaded only when there is
    // a reason to give (they cost a run that never fails a tenth of its start).
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    system_message message;
    const char* text = std::strerror(code);
    const std::size_t size = std::min(std::strlen(text), message.text.size());
    std::memcpy(message.text.data(), text, size);
    message.size = size;
    return message;
}

command_arguments arguments_in_utf8(int argc, char** argv) {
    return {argc, argv};
}

void write_standard_error(std::string_view text) {
    // An error here leaves nowhere to say it.
    write_all(STDERR_FILENO, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void write_standard_error_text(std::string_view text) {
    if (!locale_is_utf8()) {
        write_standard_error(text);
        return;
    }
    deliver_in_pieces<unsigned char, 256>(text, latin1_to_utf8, [](const unsigned char* utf8, std::size_t n) {
        write_all(STDERR_FILENO, utf8, n);
        return true;
    });
}

console make_standard_console() {
    // The texts in the locale's character set on every output, a terminal, a pipe or a file:
    // numbers never meet the locale.
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    console con = make_console(byte_source{nullptr, read_standard_input}, byte_sink{nullptr, write_standard_output},
                               keyboard{nullptr, wait_for_terminal_key}, terminal, locale_is_utf8());
    con.line_feed_after_key = true;
    return con;
}

} // namespace scomponi
