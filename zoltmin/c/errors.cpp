#include "zoltmin/c/errors.hpp"

#include "lib/support/text.hpp"

#include <filesystem>
#include <ostream>

namespace zolt::engine {

namespace {

/// Where in the engine's folder, whatever the folder was built from.
std::string source_path(const std::source_location& where) {
    return "zoltmin/c/" + std::filesystem::path(where.file_name()).filename().string();
}

int source_line(const std::source_location& where) {
    return static_cast<int>(where.line());
}

} // namespace

internal_error internal_error::assertion(std::string_view condition, std::source_location where) {
    return internal_error(support::format("Assertion failed: %s, file %s, line %d\n", std::string(condition).c_str(),
                                          source_path(where).c_str(), source_line(where)));
}

internal_error internal_error::fatal(std::string_view complaint, std::source_location where) {
    return internal_error(support::format("Fatal error: file %s, line %d\n%s\n", source_path(where).c_str(),
                                          source_line(where), std::string(complaint).c_str()));
}

int report_internal_error(const internal_error& failure, std::ostream& errors, std::ostream& output) {
    errors << failure.text() << std::flush;
    output.flush();
    return internal_error_status;
}

} // namespace zolt::engine
