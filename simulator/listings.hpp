// The three listings. Each is pages of text on which a signal is a row and time runs to the right.
#pragma once

#include "simulator/recorder.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zolt::simulator {

constexpr std::string_view program_name = "ZOLTSIMU";

struct listing_heading {
    const tree::design_header& header;
    std::string_view device_name;
};

/// Every signal at every step, with the check clashes between the pages.
std::string history_listing(const recorder& recorded, const listing_heading& heading);

/// The traced signals; each TRACE_ON begins a new page.
std::string trace_listing(const recorder& recorded, const listing_heading& heading);

/// The trace with one row for each name of a TRACE_ON, a vector in hexadecimal. Nothing when no vector was traced.
std::optional<std::string> vector_trace_listing(const recorder& recorded, const listing_heading& heading);

} // namespace zolt::simulator
