// The real console in a web page (the program compiled to WebAssembly with emscripten): the
// page gives the polynomial as the operand, so there is no typed input; the output goes to
// the page's script, which shows it; there is no key to wait for. The texts are UTF-8, as a
// page shows them.
#include "console/standard_console.hpp"

#include <emscripten.h>

#include <cstring>

#include "console/platform_conventions.hpp"

namespace scomponi {

namespace {

// The page's Module object holds the two receivers: scomponiOutput and scomponiError take the
// bytes written (a Uint8Array that is theirs to keep).
EM_JS(void, send_to_page, (int to_error, const unsigned char* data, std::size_t size), {
    const receiver = to_error ? Module.scomponiError : Module.scomponiOutput;
    if (receiver) {
        receiver(HEAPU8.slice(data, data + size));
    }
});

read_result no_input(void* /*context*/, unsigned char* /*buffer*/, std::size_t /*capacity*/) {
    return {0, true};
}

int write_to_page(void* /*context*/, const unsigned char* data, std::size_t size) {
    send_to_page(0, data, size);
    return 0;
}

std::int32_t no_key(void* /*context*/) {
    return -1;
}

} // namespace

system_message describe_system_error(int code) {
    system_message message;
    const char* text = std::strerror(code);
    message.size = std::min(std::strlen(text), message.text.size());
    std::memcpy(message.text.data(), text, message.size);
    return message;
}

command_arguments arguments_in_utf8(int argc, char** argv) {
    return {argc, argv};
}

void write_standard_error(std::string_view text) {
    send_to_page(1, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void write_standard_error_text(std::string_view text) {
    deliver_in_pieces<unsigned char, 256>(text, latin1_to_utf8, [](const unsigned char* utf8, std::size_t n) {
        send_to_page(1, utf8, n);
        return true;
    });
}

console make_standard_console() {
    return make_console(byte_source{nullptr, no_input}, byte_sink{nullptr, write_to_page}, keyboard{nullptr, no_key},
                        false, true);
}

} // namespace scomponi
