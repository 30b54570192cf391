// The module's loading: where it is looked for and what its file must be, for every build (the
// tests run these rules everywhere), and, in a build whose factoriser is the module, the
// loader itself.
#include "irreducible/factoriser_module.hpp"

#include <algorithm>
#include <initializer_list>

#ifdef SCOMPONI_MODULE_ENTRY
#include <cerrno>
#include <charconv>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "irreducible/irreducible_factors.hpp"
#endif

namespace scomponi {

namespace {

module_path joined(std::initializer_list<std::string_view> parts) {
    module_path path;
    for (const std::string_view part : parts) {
        if (part.size() >= path.text.size() - path.size) {
            return module_path{};
        }
        std::copy(part.begin(), part.end(), path.text.begin() + static_cast<std::ptrdiff_t>(path.size));
        path.size += part.size();
    }
    path.text[path.size] = '\0';
    path.fits = true;
    return path;
}

// A little-endian field of `size` bytes at `offset`.
std::uint64_t field(std::span<const unsigned char> bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | bytes[offset + i];
    }
    return value;
}

} // namespace

std::array<module_path, 2> factoriser_module_paths(std::string_view program, std::string_view installed_folder) {
    const std::size_t slash = program.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view(".") : program.substr(0, slash);
    return {joined({folder, "/", factoriser_module_name}),
            joined({folder, "/", installed_folder, "/", factoriser_module_name})};
}

module_message missing_module_message(std::string_view program, std::string_view installed_folder) {
    module_message message;
    const auto add = [&message](std::string_view piece) {
        const std::size_t size = std::min(piece.size(), message.text.size() - message.size);
        std::copy_n(piece.begin(), size, message.text.begin() + static_cast<std::ptrdiff_t>(message.size));
        message.size += size;
    };
    add(factoriser_module_name);
    if (program.empty()) {
        add(" non si trova: la cartella del programma, dove cercarlo, non e' stata trovata (/proc/self/exe non "
            "si legge)");
        return message;
    }
    const std::array<module_path, 2> looked_in = factoriser_module_paths(program, installed_folder);
    add(" non si trova (cercato in ");
    add(std::string_view(looked_in[0].text.data(), looked_in[0].size));
    add(" e in ");
    add(std::string_view(looked_in[1].text.data(), looked_in[1].size));
    add(")");
    return message;
}

module_file_fault check_module_file(std::span<const unsigned char> start, std::uint64_t file_size) {
    // The ELF header of a 64-bit little-endian shared object: its magic, class 2, data 1,
    // type ET_DYN (3); where its program headers are, each 56 bytes.
    constexpr std::size_t header_size = 64, entry_size = 56;
    constexpr unsigned char magic[] = {0x7F, 'E', 'L', 'F', 2, 1};
    const std::size_t compared = std::min(start.size(), sizeof magic);
    if (!std::equal(magic, magic + compared, start.begin())) {
        return module_file_fault::not_elf;
    }
    if (start.size() < header_size) {
        return module_file_fault::truncated;
    }
    if (field(start, 16, 2) != 3) {
        return module_file_fault::not_elf;
    }
    const std::uint64_t table = field(start, 32, 8);
    const std::uint64_t entries = field(start, 56, 2);
    if (field(start, 54, 2) != entry_size || table > start.size() || entries > (start.size() - table) / entry_size) {
        // A table cut short by the end of the file; or one further on than linkers put it.
        return table + entries * entry_size > file_size ? module_file_fault::truncated : module_file_fault::not_elf;
    }
    for (std::uint64_t k = 0; k < entries; ++k) {
        const std::size_t entry = static_cast<std::size_t>(table + k * entry_size);
        const std::uint64_t offset = field(start, entry + 8, 8);
        const std::uint64_t size = field(start, entry + 32, 8);
        if (field(start, entry, 4) == 1 && (offset > file_size || size > file_size - offset)) { // PT_LOAD
            return module_file_fault::truncated;
        }
    }
    return module_file_fault::none;
}

#ifdef SCOMPONI_MODULE_ENTRY

namespace {

using module_entry = factoring (*)(const polynomial*, irreducible_factorisation*);

// The program's own path, as /proc/self/exe gives it; empty without /proc.
struct program_path {
    std::array<char, 4096> text{};
    std::size_t size = 0;
    std::string_view view() const { return {text.data(), size}; }
};

program_path own_path() {
    program_path program;
    const ssize_t size = ::readlink("/proc/self/exe", program.text.data(), program.text.size() - 1);
    program.size = size > 0 ? static_cast<std::size_t>(size) : 0;
    return program;
}

// The first of the places to look that holds a file, and what is wrong with that file; `file`
// is that file, open, when locate_module was asked to keep it and it is regular (the caller
// closes it), -1 otherwise.
struct located_module {
    module_path path;
    bool found = false;
    module_file_fault fault = module_file_fault::none;
    int file = -1;
};

ssize_t read_fully(int file, unsigned char* buffer, std::size_t size, off_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(file, buffer + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 && got == 0 ? -1 : static_cast<ssize_t>(got);
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The check of check_module_file on an open regular file.
module_file_fault check_open_file(int file) {
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        return module_file_fault::not_regular;
    }
    std::array<unsigned char, module_start_read> start;
    const ssize_t got = read_fully(file, start.data(), start.size(), 0);
    return check_module_file(std::span(start.data(), got > 0 ? static_cast<std::size_t>(got) : 0),
                             static_cast<std::uint64_t>(status.st_size));
}

located_module locate_module(std::string_view program, bool keep) {
    located_module located;
    if (program.empty()) {
        return located;
    }
    for (const module_path& path : factoriser_module_paths(program, SCOMPONI_MODULE_FOLDER)) {
        // O_NONBLOCK: opening a FIFO does not wait for a writer.
        const int file = path.fits ? ::open(path.text.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        if (file < 0) {
            continue;
        }
        located.path = path;
        located.found = true;
        located.fault = check_open_file(file);
        if (keep && located.fault != module_file_fault::not_regular) {
            located.file = file;
        } else {
            ::close(file);
        }
        return located;
    }
    return located;
}

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U // Linux 6.3: executable even where memfd_noexec makes the default not
#endif

// A private copy of the open module file, sealed so that nothing can change it any more, or -1.
// The loader maps the copy: the file written over in place or cut short while the run waits for
// its answers (a copy over it, a rebuild) then changes nothing that is mapped, where a mapping of
// the file itself would fault at its first use of a changed page.
int sealed_copy(int file) {
    int copy = ::memfd_create("scomponi-flint.so", MFD_CLOEXEC | MFD_ALLOW_SEALING | MFD_EXEC);
    if (copy < 0 && errno == EINVAL) { // a kernel before Linux 6.3
        copy = ::memfd_create("scomponi-flint.so", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    }
    if (copy < 0) {
        return -1;
    }
    std::array<unsigned char, 65536> buffer;
    off_t offset = 0;
    for (;;) {
        const ssize_t got = read_fully(file, buffer.data(), buffer.size(), offset);
        if (got < 0) {
            ::close(copy);
            return -1;
        }
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::write(copy, buffer.data() + put, static_cast<std::size_t>(got - put));
            if (n < 0 && errno != EINTR) {
                ::close(copy);
                return -1;
            }
            put += n > 0 ? n : 0;
        }
        offset += got;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            break;
        }
    }
    if (::fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(copy);
        return -1;
    }
    return copy;
}

// "/proc/self/fd/N", the name by which the loader opens an open file.
struct descriptor_path {
    std::array<char, 32> text{};
    std::size_t size = 0;
};

descriptor_path path_of(int file) {
    descriptor_path path;
    constexpr std::string_view folder = "/proc/self/fd/";
    std::copy(folder.begin(), folder.end(), path.text.begin());
    char* end = std::to_chars(path.text.data() + folder.size(), path.text.data() + path.text.size() - 1, file).ptr;
    *end = '\0';
    path.size = static_cast<std::size_t>(end - path.text.data());
    return path;
}

// The located module, checked again and loaded from its sealed copy; `why` gets the loader's
// reason for a refusal (nullptr for a module of another version: no entry of this version).
// Every symbol is bound at once, so that a module or a library that does not match refuses
// here, not at the end of a run. A module opened is never unloaded (RTLD_NODELETE).
struct opened_module {
    module_entry entry = nullptr;
    module_file_fault fault = module_file_fault::none;
    const char* why = nullptr;
    descriptor_path loaded;
};

opened_module open_module(const located_module& located) {
    opened_module opened;
    const int copy = sealed_copy(located.file);
    // Without a copy (no memfd), the checked file itself, by its descriptor.
    const int file = copy >= 0 ? copy : located.file;
    opened.fault = check_open_file(file);
    if (opened.fault == module_file_fault::none) {
        opened.loaded = path_of(file);
        void* module = ::dlopen(opened.loaded.text.data(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (module == nullptr) {
            opened.why = ::dlerror();
        } else if (void* entry = ::dlsym(module, SCOMPONI_MODULE_ENTRY); entry != nullptr) {
            opened.entry = reinterpret_cast<module_entry>(entry);
        } else {
            ::dlclose(module);
        }
    }
    if (copy >= 0) {
        ::close(copy); // the mapping keeps it
    }
    return opened;
}

struct message_builder {
    factoriser_availability& out;
    void add(std::string_view piece) {
        const std::size_t room = out.text.size() - 1 - out.size; // keep room for the line feed
        const std::size_t size = std::min(piece.size(), room);
        std::copy_n(piece.begin(), size, out.text.begin() + static_cast<std::ptrdiff_t>(out.size));
        out.size += size;
    }
};

void add_fault(message_builder& message, std::string_view path, module_file_fault fault) {
    message.add(path);
    switch (fault) {
    case module_file_fault::not_regular:
        message.add(" non e' un file regolare");
        break;
    case module_file_fault::not_elf:
        message.add(" non e' una libreria ELF a 64 bit");
        break;
    case module_file_fault::truncated:
    case module_file_fault::none:
        message.add(" e' troncato");
        break;
    }
}

} // namespace

bool has_polynomial_factoriser() {
    const located_module located = locate_module(own_path().view(), false);
    return located.found && located.fault == module_file_fault::none;
}

bool polynomial_factoriser_is_module() {
    return true;
}

factoriser_availability open_polynomial_factoriser() {
    factoriser_availability availability;
    message_builder message{availability};
    const program_path program = own_path();
    const located_module located = locate_module(program.view(), true);
    const std::string_view path(located.path.text.data(), located.path.size);
    message.add("scomponi: --complete non disponibile: il modulo ");
    if (!located.found) {
        const module_message missing = missing_module_message(program.view(), SCOMPONI_MODULE_FOLDER);
        message.add(missing.view());
    } else if (located.fault != module_file_fault::none) {
        add_fault(message, path, located.fault);
    } else {
        const opened_module opened = open_module(located);
        if (opened.entry != nullptr) {
            ::close(located.file);
            availability.usable = true;
            availability.factoriser.factor = opened.entry;
            return availability;
        }
        if (opened.fault != module_file_fault::none) {
            add_fault(message, path, opened.fault); // changed since the first check
        } else if (opened.why != nullptr) {
            // The loader names the module by the path it opened: the copy's, "/proc/self/fd/N".
            std::string_view why(opened.why);
            const std::string_view loaded(opened.loaded.text.data(), opened.loaded.size);
            if (why.starts_with(loaded) && why.substr(loaded.size()).starts_with(": ")) {
                why.remove_prefix(loaded.size() + 2);
            }
            message.add(path);
            message.add(" non si apre: ");
            message.add(why);
        } else {
            message.add(path);
            message.add(" e' di un'altra versione di scomponi");
        }
    }
    if (located.file >= 0) {
        ::close(located.file);
    }
    availability.text[availability.size++] = '\n';
    return availability;
}

#endif

} // namespace scomponi
