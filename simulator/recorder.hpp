// Keeps what the listings will show: every signal at every step, the traced signals, and the check clashes.
#pragma once

#include "simulator/circuit.hpp"
#include "simulator/statement.hpp"
#include "simulator/waveform.hpp"

namespace zolt::simulator {

struct check_clash {
    std::string name;
    bool of_register = false; ///< the register was checked, not the pin
    logic expected = logic::unknown;
    logic actual = logic::unknown;
    std::size_t step = 0; ///< from 1
};

/// What one TRACE_ON statement recorded.
struct trace_block {
    struct entry {
        std::string text;
        std::vector<std::size_t> rows; ///< of its elements, the most significant first
    };

    waveform values;
    std::vector<entry> entries;
};

class recorder {
public:
    explicit recorder(const circuit& design);

    void add_step(step_marker marker);
    /// The number, from 1, of the step that comes next.
    std::size_t step_number() const { return history_.steps() + 1; }

    void add_clash(check_clash clash) { clashes_.push_back(std::move(clash)); }

    void start_trace(const std::vector<traced_name>& names);
    void stop_trace() { tracing_ = false; }
    bool tracing() const { return tracing_; }

    const waveform& history() const { return history_; }
    const std::vector<check_clash>& clashes() const { return clashes_; }
    const std::vector<trace_block>& traces() const { return traces_; }

private:
    const circuit& design_;
    waveform history_;
    std::vector<check_clash> clashes_;
    std::vector<trace_block> traces_;
    bool tracing_ = false;
};

} // namespace zolt::simulator
