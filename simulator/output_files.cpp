#include "simulator/output_files.hpp"

#include "simulator/outputs/listings.hpp"
#include "simulator/simulation.hpp"

namespace zolt::simulator {
namespace {

files::staged_file* stage_history(finished_run& run, std::optional<files::staged_file>&) {
    return &run.listings.history.finished();
}

files::staged_file* stage_trace(finished_run& run, std::optional<files::staged_file>&) {
    auto* const trace = run.listings.trace_if_used();
    return trace ? &trace->finished() : nullptr;
}

files::staged_file* stage_copy(finished_run& run, std::optional<files::staged_file>& made) {
    return &made.emplace(run.names.of(output_role::jedec_copy), run.simulated.copy()->text(), files::durability::cached,
                         files::copy_of{run.names.fuse_map});
}

/// Only when a traced name has two elements or more: the trace itself shows each element on a row of its own.
files::staged_file* stage_vector_trace(finished_run& run, std::optional<files::staged_file>& made) {
    auto& traced = run.simulated.recorded().traces();
    if (traced.widest_name() <= 1)
        return nullptr;
    auto& trace = run.listings.trace_if_used()->finished();
    made.emplace(run.names.of(output_role::vector_trace), "");
    write_vector_trace(traced, run.heading, trace, [&](std::string_view piece) { made->append(piece); });
    made->close();
    return &*made;
}

} // namespace

const std::array<output_file, output_role_count> output_files{{
    // role, option and default extension, message once written, kept after, made from, staging
    {output_role::history, "-hst", ".HST", message::history_written, kept_after::error, std::nullopt, stage_history},
    {output_role::trace, "-trf", ".TRF", message::trace_written, kept_after::oscillation, std::nullopt, stage_trace},
    {output_role::jedec_copy, "-jdc", ".JDC", message::jedec_copy_written, kept_after::clean_run, std::nullopt,
     stage_copy},
    {output_role::vector_trace, "-trv", ".TRV", message::vector_trace_written, kept_after::oscillation,
     output_role::trace, stage_vector_trace},
}};

} // namespace zolt::simulator
