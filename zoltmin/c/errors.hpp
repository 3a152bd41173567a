// The ways in which the engine gives up. It prints nothing itself.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zolt::engine {

/// A cover outgrew the size guard. Nothing is damaged, and the next problem can be started.
class cover_too_large : public std::runtime_error {
public:
    explicit cover_too_large(std::int64_t bytes) : std::runtime_error("cover too large"), bytes_(bytes) {}

    /// The size that was asked for, by the guard's measure.
    std::int64_t bytes() const { return bytes_; }

private:
    std::int64_t bytes_;
};

/// The problem makes no sense, for instance because its on-set meets its off-set. `what()` is the text to report.
class engine_failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Families of different widths were put together.
class width_mismatch : public engine_failure {
public:
    width_mismatch() : engine_failure("set families of different widths") {}
};

/// A line of the engine's source, as `__FILE__` and `__LINE__` give it where a check fails.
struct source_place {
    std::string_view file;
    int line;
};

/// One of the engine's checks on its own work failed. No problem can cause this, only a fault of the engine, so the
/// program stops at once: its `main` writes `text()` to the error stream and ends with `internal_error_status`. It is
/// no `std::exception`, so that nothing on the way catches it by chance.
class internal_error {
public:
    /// A condition that must hold, in the words that the message gives it.
    static internal_error assertion(std::string_view condition, source_place where);
    /// A result that fails its own verification.
    static internal_error fatal(std::string_view complaint, source_place where);

    const std::string& text() const { return text_; }

private:
    explicit internal_error(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

inline constexpr int internal_error_status = 3;

/// What `main` does with one: the text to `errors`, whatever `output` holds flushed, and the status to end with.
int report_internal_error(const internal_error& failure, std::ostream& errors, std::ostream& output);

} // namespace zolt::engine
