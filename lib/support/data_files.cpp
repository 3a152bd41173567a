#include "lib/support/data_files.hpp"

#include "lib/support/device_table.hpp"

#include "lib/files/input.hpp"
#include "lib/files/path.hpp"

#include <cstdlib>
#include <filesystem>

namespace zolt::support {
namespace {

/// The program makes the name, so another user's pipe in a folder that everyone may write is taken for no file.
std::optional<std::string> read_named_data_file(const std::string& path) {
    try {
        return files::read_text_file(path, files::named_by::program);
    } catch (const files::planted_input&) {
        return std::nullopt;
    }
}

} // namespace

std::string data_file_path(std::string_view name) {
    const char* installation = std::getenv("VORTEN");
    return installation ? files::join(files::join(installation, "dat"), name) : std::string(name);
}

std::optional<std::string> read_data_file(std::string_view name, data_search search) {
    if (search == data_search::everywhere) {
        for (const auto& directory : {std::string(), files::program_directory()})
            if (auto text = read_named_data_file(files::join(directory, name)))
                return text;
    }
    return read_named_data_file(data_file_path(name));
}

std::optional<std::string> installation_problem() {
    constexpr std::string_view wanted =
        " Set VORTEN to the folder that holds dat/: the build folder, or the prefix given to cmake --install.";
    const char* installation = std::getenv("VORTEN");
    // Without VORTEN the data files are looked for in the current folder, and one that holds the device table, which
    // nearly every program reads, is taken for an installation that the user chose: its runs fail for other reasons.
    if (!installation && read_named_data_file(std::string(device_table_file)))
        return std::nullopt;
    if (!installation) {
        std::error_code unknown;
        const auto here = std::filesystem::current_path(unknown).string();
        return "VORTEN is not set, so the data files were looked for in the current folder, " + here + "." +
               std::string(wanted);
    }
    std::error_code error;
    if (std::filesystem::is_directory(files::join(installation, "dat"), error))
        return std::nullopt;
    return "VORTEN is " + std::string(installation) + ", which holds no folder dat/." + std::string(wanted);
}

missing_data_file::missing_data_file(std::string_view name)
    : std::runtime_error("\n %% CANNOT OPEN FILE " + data_file_path(name) + ".\n %% PROGRAM ABNORMALLY TERMINATED.\n") {
}

std::string require_data_file(std::string_view name) {
    auto text = read_data_file(name);
    if (!text)
        throw missing_data_file(name);
    return std::move(*text);
}

} // namespace zolt::support
