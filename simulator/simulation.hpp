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

/// The circuit, and the copy of its fuse map or why there is none. The engine, the recorder and the vectors are made
/// from them: as the base of `simulation` they are made before its members, in whatever order those are declared.
struct built_circuit {
    /// The declarations of `source` move to where the placement file puts them.
    built_circuit(tree::block& source, const support::device_record& device, const file_names& names,
                  const simulation_options& options, support::reporter& log);

    std::unique_ptr<circuit> model;
    std::optional<jedec_copy> map_copy;
    /// Why there is no copy. That is told at the end, where it will be seen.
    std::optional<support::held_message> copy_refusal;

private:
    void open_copy(const file_names& names, logic initial_value, support::reporter& log);
};

class simulation : private built_circuit {
public:
    /// The declarations of `source` move to where the placement file puts them. The listings go into `listings`.
    simulation(tree::block& source, const support::device_record& device, const file_names& names,
               const simulation_options& options, listing_outputs& listings, support::reporter& log);

    void run();

    recorder& recorded() { return recorder_; }
    /// Nothing when the run could make no copy of the fuse map.
    const std::optional<jedec_copy>& copy() const { return map_copy; }
    bool started() const { return interpreter_.started(); }
    bool oscillated() const { return engine_.oscillated(); }

private:
    void run_stimulus_tree();

    const tree::block& source_;
    const file_names& names_;
    simulation_options options_;
    support::reporter& log_;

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
