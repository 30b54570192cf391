// The module's loading: where it is looked for and what its file must be, for every build (the
// tests run these rules everywhere), and, in a build whose factoriser is the module, the
// loader itself.
#include "irreducible/factoriser_module.hpp"

#include <algorithm>
#include <initializer_list>

#ifdef SCOMPONI_MODULE_ENTRY
#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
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

// The first of the places to look that holds a file, and what is wrong with that file.
struct located_module {
    module_path path;
    bool found = false;
    module_file_fault fault = module_file_fault::none;
    std::array<module_path, 2> looked_in;
};

located_module locate_module() {
    located_module located;
    std::array<char, 4096> program{};
    const ssize_t size = ::readlink("/proc/self/exe", program.data(), program.size() - 1);
    if (size <= 0) {
        return located;
    }
    located.looked_in = factoriser_module_paths(std::string_view(program.data(), static_cast<std::size_t>(size)),
                                                SCOMPONI_MODULE_FOLDER);
    for (const module_path& path : located.looked_in) {
        // O_NONBLOCK: opening a FIFO does not wait for a writer.
        const int file = path.fits ? ::open(path.text.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        if (file < 0) {
            continue;
        }
        located.path = path;
        located.found = true;
        struct stat status {};
        if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
            located.fault = module_file_fault::not_regular;
        } else {
            std::array<unsigned char, module_start_read> start;
            ssize_t got = 0;
            do {
                got = ::read(file, start.data(), start.size());
            } while (got < 0 && errno == EINTR);
            located.fault = check_module_file(std::span(start.data(), got > 0 ? static_cast<std::size_t>(got) : 0),
                                              static_cast<std::uint64_t>(status.st_size));
        }
        ::close(file);
        return located;
    }
    return located;
}

// Opening it again once it is open only counts one more reference. Every symbol is bound at
// once, so that a module or a library that does not match refuses here, not in the middle of
// a run. `why`, when given, gets the loader's reason for a refusal.
module_entry open_module(const located_module& located, const char** why) {
    void* module = ::dlopen(located.path.text.data(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        if (why != nullptr) {
            *why = ::dlerror();
        }
        return nullptr;
    }
    void* entry = ::dlsym(module, SCOMPONI_MODULE_ENTRY);
    if (entry == nullptr) {
        ::dlclose(module);
    }
    return reinterpret_cast<module_entry>(entry);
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

} // namespace

bool has_polynomial_factoriser() {
    const located_module located = locate_module();
    return located.found && located.fault == module_file_fault::none;
}

bool polynomial_factoriser_is_module() {
    return true;
}

factoriser_availability polynomial_factoriser_availability() {
    factoriser_availability availability;
    message_builder message{availability};
    const located_module located = locate_module();
    const std::string_view path(located.path.text.data(), located.path.size);
    const char* why = nullptr;
    message.add("scomponi: --complete non disponibile: il modulo ");
    if (!located.found) {
        message.add(factoriser_module_name);
        message.add(" non si trova (cercato in ");
        message.add(std::string_view(located.looked_in[0].text.data(), located.looked_in[0].size));
        message.add(" e in ");
        message.add(std::string_view(located.looked_in[1].text.data(), located.looked_in[1].size));
        message.add(")");
    } else if (located.fault == module_file_fault::not_regular) {
        message.add(path);
        message.add(" non e' un file regolare");
    } else if (located.fault == module_file_fault::not_elf) {
        message.add(path);
        message.add(" non e' una libreria ELF a 64 bit");
    } else if (located.fault == module_file_fault::truncated) {
        message.add(path);
        message.add(" e' troncato");
    } else if (open_module(located, &why) == nullptr) {
        message.add(path);
        if (why != nullptr) {
            message.add(" non si apre: ");
            message.add(why);
        } else {
            message.add(" e' di un'altra versione di scomponi");
        }
    } else {
        availability.usable = true;
        availability.size = 0;
        return availability;
    }
    availability.text[availability.size++] = '\n';
    return availability;
}

factoring factor_over_integers(const polynomial& p, irreducible_factorisation& result) {
    const located_module located = locate_module();
    const module_entry factor =
        located.found && located.fault == module_file_fault::none ? open_module(located, nullptr) : nullptr;
    return factor != nullptr ? factor(&p, &result) : factoring::unavailable;
}

#endif

} // namespace scomponi
