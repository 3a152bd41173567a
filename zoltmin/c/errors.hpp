// The two ways in which the engine gives up. It prints no messages; its caller words them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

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

} // namespace zolt::engine
