// The files that a run writes besides its log, each with how it is named, made and kept. The command line names them
// and refuses a name that another file of the run has; at the end the driver stages, commits and reports them in the
// order of the table, and deletes those that the run does not keep; a stopped run deletes them all.
#pragma once

#include "lib/files/output.hpp"
#include "simulator/basics/messages.hpp"
#include "simulator/command_line.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zolt::simulator {

class listing_outputs;
struct listing_heading;
class simulation;

/// What the outputs are made from at the end of a run.
struct finished_run {
    listing_outputs& listings;
    const listing_heading& heading;
    simulation& simulated;
    const file_names& names;
};

/// Which runs keep an output besides a clean one, which keeps every output that it has. A listing shows what led to
/// an error or an oscillation.
enum class kept_after {
    error,       ///< one that oscillated, or that ran a statement and counted errors, but was not stopped
    oscillation, ///< one that oscillated
    clean_run,   ///< none; and a clean one keeps the copy of the fuse map only if it could make one
};

struct output_file {
    output_role role;
    std::string_view option; ///< names it; the default name is the design's base name with `extension`
    std::string_view extension;
    support::message_taking<"s"> written;
    kept_after kept;
    /// Made from the staged file of that output, and so only when that one was staged. Reported after the others, and
    /// after the number of failed checks.
    std::optional<output_role> made_from;
    /// Null when the run has nothing to put in it, as the trace listings of a run that traced nothing. A file that is
    /// made at the end goes into `made`. Throws the `write_error` of a file that cannot be written.
    files::staged_file* (*stage)(finished_run& run, std::optional<files::staged_file>& made);
};

/// In the order in which they are staged and reported, which is that of the roles.
extern const std::array<output_file, output_role_count> output_files;

} // namespace zolt::simulator
