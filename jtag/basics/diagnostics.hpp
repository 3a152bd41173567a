// The programmer's findings. Every error ends the run, so an error is an exception that carries all there is to say.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::jtag {

constexpr const char* program_name = "zoltpro";

enum class severity { plain, note, warning, error };

struct diagnostic {
    severity level = severity::plain;
    std::string text;
    std::string context; ///< the place in an input file, ready to print; may be empty
};

class fatal_error : public std::runtime_error {
public:
    explicit fatal_error(const std::string& text, std::string context = {});

    /// This error with one more line in front of it.
    fatal_error after(severity level, std::string text) const;

    /// In the order of printing; the error itself is the last.
    const std::vector<diagnostic>& diagnostics() const { return diagnostics_; }

private:
    std::vector<diagnostic> diagnostics_;
};

/// The note that tells which value was outside which range.
std::string range_note(long value, long lowest, long limit);

/// Fatal, with `label` for its text, unless lowest <= value < limit.
void check_range(long value, long lowest, long limit, std::string_view label);

fatal_error cannot_open(const std::string& path);
/// For an output that was opened, but could not take all that was written to it.
fatal_error cannot_write(const std::string& path);

/// The machine's free memory in bytes.
unsigned long free_memory();

} // namespace zolt::jtag
