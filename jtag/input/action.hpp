// What an action of the chain file is: its letter, its heading, its handlers, and what it reads and writes. Each
// action is one row of the table that the actions themselves define (flows/actions.cpp); every other layer reads
// the row of a part and names no action.
#pragma once

#include "jtag/basics/console.hpp"

#include <optional>

namespace zolt::jtag {

struct part_job;
struct pattern;
enum class outcome;

/// What an action does. It is given the pattern when it loads one, and nothing otherwise.
using handler = outcome (*)(part_job&, std::optional<pattern>);

/// What an action does with the JEDEC file of its entry.
enum class jedec_use {
    none,       ///< the entry ends with its width: the action touches no file and no chip, and has no results
    names_only, ///< it may be named, only to name the results file after it
    read,       ///< required, and read
    pattern,    ///< required: the fuses to program or verify, loaded before the chip is touched; with -c or -g the
                ///< action writes its condensed map, and with -u reads that in its place
    written,    ///< required: the chip is read into it
};

/// What the heading of an action goes on to name.
enum class heading_names {
    nothing,
    jedec_file, ///< " [counter.jed]"
    conversion, ///< " (part) JEDEC map to (device)"
};

struct action_row {
    char letter;
    const char* heading;
    heading_names names = heading_names::nothing;
    framing heading_framing = framing::ends;
    jedec_use jedec = jedec_use::none;
    bool checks_id = false;
    bool tests_function = false; ///< applies the test vectors of the JEDEC file
    bool touches_chip = true;    ///< means nothing without chips on the cable, or in an SVF file
    handler perform;
    handler when_condensing; ///< in place of `perform` with -c or -g

    bool does_nothing() const { return jedec == jedec_use::none; }
    bool loads_pattern() const { return jedec == jedec_use::pattern; }
    bool writes_jedec_file() const { return jedec == jedec_use::written; }
};

} // namespace zolt::jtag
