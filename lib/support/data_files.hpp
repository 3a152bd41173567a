// The installation's data files: message texts, the device table and the device descriptions.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zolt::support {

enum class data_search {
    installation, ///< only `data_file_path`
    everywhere,   ///< the current directory, then the program's own, then the installation
};

/// `$VORTEN/dat/<name>`, or the bare name when VORTEN is not set.
std::string data_file_path(std::string_view name);

/// The text of a data file; nothing when it cannot be read.
std::optional<std::string> read_data_file(std::string_view name, data_search search = data_search::installation);

/// Ends a run that cannot even report through its messages. `program_main` prints `what()` and gives status 1.
class missing_data_file : public std::runtime_error {
public:
    explicit missing_data_file(std::string_view name);
};

/// What is wrong with the installation when VORTEN is not set or names a folder without `dat/`, in one line that
/// says what VORTEN must name; nothing when it names such a folder. A program's own message for a missing data file
/// knows only the file, so this is told beside it.
std::optional<std::string> installation_problem();

/// The text of a data file that the run cannot do without. Throws `missing_data_file`.
std::string require_data_file(std::string_view name);

} // namespace zolt::support
