// The three listings. Each is pages of text on which a signal is a row and time runs to the right.
#pragma once

#include "lib/files/output.hpp"
#include "simulator/recorder.hpp"

#include <string_view>

namespace zolt::simulator {

constexpr std::string_view program_name = "ZOLTSIMU";

struct listing_heading {
    const tree::design_header& header;
    std::string_view device_name;
};

/// Every signal at every step, with the check clashes between the pages.
void write_history(const recorder& recorded, const listing_heading& heading, const files::text_sink& write);

/// The traced signals; each TRACE_ON begins a new page.
void write_trace(const recorder& recorded, const listing_heading& heading, const files::text_sink& write);

/// The trace with one row for each name of a TRACE_ON, a vector in hexadecimal.
void write_vector_trace(const recorder& recorded, const listing_heading& heading, const files::text_sink& write);

/// How many elements the widest traced name has.
std::size_t widest_traced_name(const recorder& recorded);

} // namespace zolt::simulator
