/*
 * Words the messages of internal errors and reports such an error on the program's way out.
 */
#include "zoltmin/c/errors.hpp"

#include "lib/support/text.hpp"

#include <filesystem>
#include <ostream>

namespace zolt::engine {

namespace {

/// Where in the engine's folder, whatever the folder was built from.
std::string source_path(const source_place& where) {
    // Only the file name survives, so /tmp/build/exact.cpp becomes zoltmin/c/exact.cpp and the
    // message does not depend on the build folder.
    return "zoltmin/c/" + std::filesystem::path(where.file).filename().string();
}

} // namespace

internal_error internal_error::assertion(std::string_view condition, source_place where) {
    // A string_view need not end in a null character, which %s relies on, so the condition is
    // copied into a string first.
    return internal_error(support::format("Assertion failed: %s, file %s, line %d\n", std::string(condition).c_str(),
                                          source_path(where).c_str(), where.line));
}

internal_error internal_error::fatal(std::string_view complaint, source_place where) {
    return internal_error(support::format("Fatal error: file %s, line %d\n%s\n", source_path(where).c_str(), where.line,
                                          std::string(complaint).c_str()));
}

int report_internal_error(const internal_error& failure, std::ostream& errors, std::ostream& output) {
    errors << failure.text() << std::flush;
    output.flush();
    return internal_error_status;
}

} // namespace zolt::engine
