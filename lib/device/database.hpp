// Which pins and nodes of a device belong together, for pairing them. The 7xx and 8xx route macrocells to pins, so
// their model answers; for every other device the pin map of its record does.
#pragma once

#include "lib/device/model.hpp"
#include "lib/support/device_table.hpp"

namespace zolt::device {

class database {
public:
    /// Loads the model when the record is that of a ZOLT device, which can end in a `msgsys::fatal_stop`.
    database(support::device_record record, msgsys::MsgSys& messages);

    const support::device_record& record() const { return record_; }
    /// Null outside the ZOLT family.
    const model* zolt_model() const { return model_ ? &*model_ : nullptr; }
    /// Whether it is a 7xx or an 8xx.
    bool routes_outputs() const { return model_ && !model_->arch().interleaved(); }

    /// Whether a pin's flip-flop holds the pin's level, whatever the polarity of its equation.
    bool registers_hold_pin_level() const { return model_ && model_->arch().registers_hold_pin_level(); }

    bool pin_map_has_nodes() const;
    bool pin_map_has_buried() const;

    // A number that is no such pin or node gives false, 0 or an empty list, and no message.
    bool is_macrocell_node(int node) const;
    bool is_buried_node(int node) const;
    std::vector<int> pin_nodes(int pin) const;
    std::vector<int> node_pins(int node) const;
    int pin_buried_node(int pin) const;
    int buried_node_pin(int node) const;

private:
    using column = int support::pin_map_entry::*;

    bool is_routed_pin(int pin) const;
    int look_up(column key, int value, column wanted) const;

    support::device_record record_;
    std::optional<model> model_;
};

} // namespace zolt::device
