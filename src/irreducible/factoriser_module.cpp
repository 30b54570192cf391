#include "irreducible/factoriser_module.hpp"

#include <algorithm>
#include <initializer_list>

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

} // namespace

std::array<module_path, 2> factoriser_module_paths(std::string_view program, std::string_view installed_folder) {
    const std::size_t slash = program.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view(".") : program.substr(0, slash);
    return {joined({folder, "/", factoriser_module_name}),
            joined({folder, "/", installed_folder, "/", factoriser_module_name})};
}

} // namespace scomponi
