// One design from its tree to its last statement: builds the model, powers it up and runs the SIMULATION sections.
// What was recorded stays here, also when a fatal message has stopped the run.
#pragma once

#include "lib/support/device_table.hpp"
#include "simulator/command_line.hpp"
#include "simulator/statements/interpreter.hpp"

#include <memory>

namespace zolt::simulator {

struct simulation_options {
    logic initial_value = logic::applied_low;
    bool full_history = false;
    bool exchanges_set_and_reset = false;
    vector_options vectors;
};

class simulation {
public:
    /// The declarations of `design` move to where the placement file puts them. The listings go into `listings`.
    simulation(tree::block& design, const support::device_record& device, const file_names& names,
               const simulation_options& options, listing_outputs& listings, support::reporter& log);

    void run();

    recorder& recorded() { return recorder_; }
    /// Nothing when the run could make no copy of the fuse map.
    const std::optional<jedec_copy>& copy() const { return copy_; }
    bool started() const { return interpreter_.started(); }
    bool oscillated() const { return engine_.oscillated(); }

private:
    std::optional<jedec_copy> open_copy();
    void run_stimulus_tree();

    const tree::block& source_;
    const file_names& names_;
    simulation_options options_;
    support::reporter& log_;

    std::unique_ptr<circuit> design_;
    /// Tells why there is no copy. That waits until the end, where it will be seen.
    std::function<void()> copy_refusal_;
    std::optional<jedec_copy> copy_;
    deferred_messages later_;
    engine engine_;
    recorder recorder_;
    test_vectors vectors_;
    test_bench bench_;
    interpreter interpreter_;
};

/// Stops the run with the message for a tree that cannot be read.
[[noreturn]] void refuse_tree(const tree::read_error& failure, const std::string& path, support::reporter& log);

} // namespace zolt::simulator
