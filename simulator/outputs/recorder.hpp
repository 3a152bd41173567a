// Records what the listings show: every signal at every step, the traced signals, and the check clashes. Each page
// goes into its listing as it fills, so a run holds no more of them than the page of each that is being filled.
#pragma once

#include "simulator/network/circuit.hpp"
#include "simulator/outputs/listings.hpp"
#include "simulator/prepared/statement.hpp"

namespace zolt::simulator {

class recorder {
public:
    /// Without `outputs` nothing is written, and only the steps are counted.
    explicit recorder(const circuit& model, listing_outputs* outputs = nullptr);
    recorder(const recorder&) = delete; // the listings hold on to its waveforms
    recorder& operator=(const recorder&) = delete;

    void add_step(step_marker marker);
    /// The number, from 1, of the step that comes next.
    std::size_t step_number() const { return history_.steps() + 1; }

    void add_clash(const check_clash& clash);
    std::size_t clashes() const { return clashes_; }

    void start_trace(const std::vector<traced_name>& names);
    void stop_trace() { tracing_ = false; }
    bool tracing() const { return tracing_; }

    /// Writes the pages that the last steps began, so that the listings are complete. Called once; nothing is recorded
    /// after it.
    void finish();

    trace_history& traces() { return traces_; }

private:
    void finish_trace_page();

    const circuit& model_;
    listing_outputs* outputs_;
    waveform history_;
    std::optional<history_listing> history_listing_;
    std::size_t clashes_ = 0;
    std::optional<waveform> trace_; ///< of the last TRACE_ON
    std::optional<trace_listing> trace_listing_;
    trace_history traces_;
    bool tracing_ = false;
    bool finished_ = false;
};

} // namespace zolt::simulator
