// One state machine as the passes see it: read from the STATE section, then completed step by step.
#pragma once

#include "expander/signals.hpp"
#include "expander/variables.hpp"

#include <map>
#include <span>
#include <unordered_map>

namespace zolt::expander {

using state_index = std::size_t;

/// POWER_UP is a keyword, but may be a state like any other.
inline bool is_state(const tree::node& name) {
    return name.token == tree::token::state_name || name.token == tree::token::power_up;
}

/// One line of a state's table: when `condition` holds, `result` follows.
template <typename Result>
struct table_entry {
    tree::node test; ///< the condition as written; the default entry, which is the last of its list, has none
    Result result;
    cover condition;
};

/// Leads to a next state, or leaves it open.
using transition = table_entry<std::optional<state_index>>;
/// Gives each output of the machine a field: a level, open, or `held`.
using output_entry = table_entry<cube>;

constexpr field held = field::none;

struct state {
    std::string name;
    cube code; ///< one field for each state bit
    bool has_code = false;
    bool uses_default_signal = false;
    std::vector<transition> transitions;
    std::vector<output_entry> outputs;
};

enum class default_branch_kind { next_state, hold_state, named_state };

struct signal_value {
    signal target;
    field value = field::open;
};

/// An .OUTF statement as it is written.
struct output_statement {
    std::vector<table_entry<std::vector<signal_value>>> branches;
    std::vector<signal_value> defaults;
};

struct machine {
    /// In the order of their transitions, except that POWER_UP is the first.
    std::vector<state> states;
    std::unordered_map<std::string, state_index> state_indices;
    /// The state in which the registers are known to begin.
    std::optional<state_index> power_up_state;

    std::vector<signal> state_bits; ///< those that the design names come first
    std::size_t added_bits = 0;
    bool codes_complete = true; ///< as the design gave them

    std::vector<signal> outputs;
    bool has_outputs = false;
    tree::token output_storage = tree::token::equals; ///< that of the output statements
    cube default_outputs;

    std::map<std::string, tree::node> conditions;
    variable_table transition_variables;
    variable_table output_variables;

    bool moore = false;
    bool mealy = false;
    bool master_reset = false;
    bool output_enable = false;

    std::optional<tree::node> clock;
    bool clock_inverted = false;

    default_branch_kind default_branch = default_branch_kind::named_state;
    std::optional<state_index> default_state;
    std::optional<signal> default_signal;
    /// The state whose default is NEXT_STATE, while no further state has followed.
    std::optional<state_index> awaiting_next_state;

    // The tests of these branches may also be POWER_UP.
    std::vector<table_entry<state_index>> start_up;
    std::optional<output_statement> start_up_outputs;

    std::optional<state_index> find_state(const std::string& name) const {
        const auto found = state_indices.find(name);
        return found == state_indices.end() ? std::nullopt : std::optional(found->second);
    }

    std::span<const signal> added_state_bits() const { return std::span(state_bits).last(added_bits); }

    /// As declared, else as the output statements are written.
    tree::token storage_of(const signal& output) const {
        return output.storage == tree::token::none ? output_storage : output.storage;
    }
};

} // namespace zolt::expander
