// The options, and the names of the files that a run reads and writes.
#pragma once

#include "lib/files/input.hpp"
#include "lib/options/registry.hpp"
#include "lib/support/program.hpp"
#include "lib/support/reporter.hpp"
#include "lib/tree/file_names.hpp"
#include "simulator/basics/logic.hpp"
#include "simulator/outputs/test_vectors.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace zolt::simulator {

/// The files that a run writes besides its log, in the order of the table of outputs (output_files.hpp).
enum class output_role { history, trace, jedec_copy, vector_trace };
constexpr std::size_t output_role_count = 4;

/// An empty name stands for a file that this run does without.
struct file_names {
    files::named_by stimulus_named_by = files::named_by::program;
    std::string stimulus;
    std::string placement;
    std::string signal_list; ///< always named after the design
    std::string fuse_map;
    files::named_by fuse_map_named_by = files::named_by::program;

    std::array<std::string, output_role_count> outputs; ///< by role
    std::string log;

    std::string& of(output_role role) { return outputs[static_cast<std::size_t>(role)]; }
    const std::string& of(output_role role) const { return outputs[static_cast<std::size_t>(role)]; }
};

class command_line {
public:
    /// Stops the run when two options name the same file.
    command_line(const support::arguments& words, support::reporter& log);

    bool has_unknown_option() const { return options_.saw_unknown_option(); }
    bool wants_usage() const { return options_.given("-?"); }
    bool full_history() const { return options_.given("-fullhistory"); }
    bool exchanges_set_and_reset() const { return options_.given("-c"); }
    logic initial_value() const;
    vector_options vectors();

    std::string tree_file();
    files::named_by tree_named_by() { return tree::tree_named_by(options_.value("-in")); }

    /// Names that are not given are made from the design's. Stops the run when an output would replace another file
    /// of the run, so nothing may be written or deleted before this.
    file_names files(const std::string& design_name);

private:
    std::string stimulus_tree(const std::string& base);

    options::registry options_;
    support::reporter& log_;
};

} // namespace zolt::simulator
