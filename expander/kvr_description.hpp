// The descriptions of the KVR sequencers, whose registers are each of one fixed type.
#pragma once

#include "expander/register_type.hpp"

#include <iosfwd>
#include <string_view>
#include <vector>

namespace zolt::expander {

/// All numbers are positions: nodes count on from the last pin.
struct kvr_macrocell {
    int position = 0;
    int alternate_position = 0; ///< a second one that stands for the same cell
    register_type type = register_type::d;
    bool offers_register = false;
    bool has_feedback = false;
};

struct kvr_description {
    int pin_count = 0;
    int node_count = 0;
    std::vector<kvr_macrocell> macrocells;
    std::vector<int> default_branch_signals; ///< true while some branch is, so that a default needs a single term
    std::vector<int> auxiliary_inputs;       ///< the first presets all registers, or disables all outputs
};

/// Throws `description_error`, after a word on `console` for some faults.
kvr_description read_kvr_description(std::string_view text, std::string_view part_number, std::ostream& console);

} // namespace zolt::expander
