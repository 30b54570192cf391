// The real console on Windows: standard input and output in text mode, and the console's
// own keyboard events for the key wait.
#include "console/standard_console.hpp"

#include <algorithm>
#include <array>

#include <windows.h>

#include "console/platform_conventions.hpp"

namespace scomponi {

namespace {

read_result read_standard_input(void* /*context*/, unsigned char* buffer, std::size_t capacity) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
            const DWORD error = GetLastError();
            // A pipe whose writer has closed it has ended, like an end of file.
            const bool ended = error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
            return {0, true, ended ? 0 : static_cast<int>(error)};
        }
        if (got == 0) {
            return {0, true};
        }
        bool ended = false;
        const std::size_t kept = windows_text_input(buffer, got, ended);
        if (kept > 0 || ended) {
            return {kept, ended};
        }
        // Only carriage returns came: read on.
    }
}

constexpr std::size_t output_piece = 2048;

// A file or a pipe: the bytes, each LF as CR LF.
int write_to_file(void* /*context*/, const unsigned char* data, std::size_t size) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::array<unsigned char, 2 * output_piece> translated{};
    while (size > 0) {
        const std::size_t piece = size < output_piece ? size : output_piece;
        const std::size_t n = windows_text_output(data, piece, translated.data());
        DWORD put = 0;
        for (std::size_t done = 0; done < n; done += put) {
            if (!WriteFile(out, translated.data() + done, static_cast<DWORD>(n - done), &put, nullptr)) {
                return static_cast<int>(GetLastError());
            }
            if (put == 0) {
                return ERROR_WRITE_FAULT; // a write that takes nothing would repeat for ever
            }
        }
        data += piece;
        size -= piece;
    }
    return 0;
}

// A console: its wide characters, so that every text shows right in any code page. Its texts
// are UTF-8 (utf8_texts), as the JSON is by definition: the Latin-1 texts, the notation's
// superscripts and the JSON all decoded to the characters they are; each delivery holds
// whole characters, and so does each piece of it.
int write_to_console(void* /*context*/, const unsigned char* data, std::size_t size) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::array<char16_t, 2 * output_piece> wide{};
    while (size > 0) {
        const std::size_t piece = size <= output_piece ? size : whole_utf8_characters(data, output_piece);
        const std::size_t n = windows_console_output_utf8(data, piece, wide.data());
        DWORD put = 0;
        for (std::size_t done = 0; done < n; done += put) {
            if (!WriteConsoleW(out, reinterpret_cast<const wchar_t*>(wide.data()) + done, static_cast<DWORD>(n - done),
                               &put, nullptr)) {
                return static_cast<int>(GetLastError());
            }
            if (put == 0) {
                return ERROR_WRITE_FAULT;
            }
        }
        data += piece;
        size -= piece;
    }
    return 0;
}

std::int32_t wait_for_console_key(void* /*context*/) {
    // The console's own input, also when standard input is redirected.
    const HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        return -1;
    }
    DWORD saved = 0;
    const DWORD raw_off = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    if (!GetConsoleMode(in, &saved) || !SetConsoleMode(in, saved & ~raw_off)) {
        CloseHandle(in);
        return -1;
    }
    FlushConsoleInputBuffer(in); // only a key pressed during the wait ends it
    std::int32_t code = passed_over;
    while (code == passed_over) {
        INPUT_RECORD record{};
        DWORD count = 0;
        if (!ReadConsoleInputW(in, &record, 1, &count)) {
            code = -1;
        } else if (count == 1 && record.EventType == KEY_EVENT) {
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            code = decode_console_key(
                {key.bKeyDown != FALSE, key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar)});
        }
    }
    SetConsoleMode(in, saved);
    CloseHandle(in);
    return code;
}

} // namespace

system_message describe_system_error(int code) {
    system_message message;
    const DWORD size =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code), 0,
                       message.text.data(), static_cast<DWORD>(message.text.size()), nullptr);
    message.size = size;
    // The system's messages end with ".\r\n"; the line end is the caller's.
    while (message.size > 0 && (message.text[message.size - 1] == '\n' || message.text[message.size - 1] == '\r' ||
                                message.text[message.size - 1] == ' ')) {
        --message.size;
    }
    if (message.size == 0) {
        const char unknown[] = "errore di sistema";
        std::copy(unknown, unknown + sizeof unknown - 1, message.text.data());
        message.size = sizeof unknown - 1;
    }
    return message;
}

command_arguments arguments_in_utf8(int argc, char** argv) {
    // An ASCII command line is the same in every code page: the usual case costs no more.
    // Otherwise shell32, which splits the wide command line, is loaded for this only: linked,
    // it would be loaded by every run.
    const wchar_t* line = GetCommandLineW();
    while (*line != 0 && *line < 0x80) {
        ++line;
    }
    if (*line == 0) {
        return {argc, argv};
    }
    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    using splitter = wchar_t** (*)(const wchar_t*, int*);
    const auto split =
        shell == nullptr
            ? nullptr
            : reinterpret_cast<splitter>(reinterpret_cast<void (*)()>(GetProcAddress(shell, "CommandLineToArgvW")));
    int count = 0;
    wchar_t** wide = split == nullptr ? nullptr : split(GetCommandLineW(), &count);
    if (wide == nullptr || count != argc) {
        return {argc, argv}; // the ANSI arguments, as a last resort
    }
    // One block for the pointers and the bytes, kept for the run.
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr));
    }
    const std::size_t pointers = (static_cast<std::size_t>(count) + 1) * sizeof(char*);
    auto* block = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, pointers + bytes));
    if (block == nullptr) {
        LocalFree(wide);
        return {argc, argv};
    }
    auto** utf8 = reinterpret_cast<char**>(block);
    char* next = block + pointers;
    for (int i = 0; i < count; ++i) {
        utf8[i] = next;
        next += WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, next, static_cast<int>(block + pointers + bytes - next),
                                    nullptr, nullptr);
    }
    utf8[count] = nullptr;
    LocalFree(wide);
    return {count, utf8};
}

void write_standard_error(std::string_view text) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    deliver_in_pieces<unsigned char, 512>(text, windows_text_output, [err](const unsigned char* bytes, std::size_t n) {
        DWORD put = 0;
        return WriteFile(err, bytes, static_cast<DWORD>(n), &put, nullptr) != FALSE; // else nowhere left to say it
    });
}

void write_standard_error_text(std::string_view text) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(err, &mode)) {
        write_standard_error(text); // a file or a pipe: Latin-1, as standard output there
        return;
    }
    deliver_in_pieces<char16_t, 512>(text, windows_console_output, [err](const char16_t* wide, std::size_t n) {
        DWORD put = 0;
        return WriteConsoleW(err, reinterpret_cast<const wchar_t*>(wide), static_cast<DWORD>(n), &put, nullptr) !=
               FALSE;
    });
}

console make_standard_console() {
    DWORD mode = 0;
    const bool on_console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != FALSE;
    console con = make_console(byte_source{nullptr, read_standard_input},
                               byte_sink{nullptr, on_console ? write_to_console : write_to_file},
                               keyboard{nullptr, wait_for_console_key}, on_console, on_console);
    con.line_feed_after_key = true;
    return con;
}

} // namespace scomponi
