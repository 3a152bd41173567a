/*
 * Builds errors as exceptions that carry their own lines for printing, with the error last and any
 * notes put in front of it.
 */
#include "jtag/basics/diagnostics.hpp"

#include "lib/support/text.hpp"

#include <unistd.h>

namespace zolt::jtag {

using support::format;

fatal_error::fatal_error(const std::string& text, std::string context)
    : std::runtime_error(text), diagnostics_{{severity::error, text, std::move(context)}} {}

// Works on a copy and leaves this error and its what() text as they were. With repeated calls, the
// line added last is printed first.
fatal_error fatal_error::after(severity level, std::string text) const {
    auto longer = *this;
    longer.diagnostics_.insert(longer.diagnostics_.begin(), {level, std::move(text)});
    return longer;
}

std::string range_note(long value, long lowest, long limit) {
    return format("<%ld:%ld:%ld>", value, lowest, limit);
}

// The limit itself is outside: a value of 8 with the range 0 to 8 throws, and the note "<8:0:8>"
// precedes the label.
void check_range(long value, long lowest, long limit, std::string_view label) {
    if (value < lowest || value >= limit)
        throw fatal_error(std::string(label)).after(severity::note, range_note(value, lowest, limit));
}

fatal_error cannot_open(const std::string& path) {
    return fatal_error(format("(%s) cannot open <%s>", program_name, path.c_str()))
        .after(severity::plain, format("(%s) Memory available [%8lu]", program_name, free_memory()));
}

fatal_error cannot_write(const std::string& path) {
    return fatal_error(format("(%s) cannot write <%s>", program_name, path.c_str()));
}

unsigned long free_memory() {
    return static_cast<unsigned long>(::sysconf(_SC_AVPHYS_PAGES) * ::sysconf(_SC_PAGESIZE));
}

} // namespace zolt::jtag
