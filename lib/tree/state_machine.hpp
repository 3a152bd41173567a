// The items of a STATE section, told apart by kind, with the branches of transitions and outputs laid side by side.
#pragma once

#include "lib/tree/design.hpp"

#include <span>
#include <string>
#include <vector>

namespace zolt::tree {

enum class state_item_kind {
    clause,              ///< MOORE_MACHINE, CLKF, DEFAULT_BRANCH, RECOVER and the like, over their arguments
    assignment,          ///< "=" over a state and its code
    transition,          ///< the operator over the state, each "->" branch, and last the default state
    output,              ///< the operator over .OUTF (over the state), the default outputs, and each "->" branch
    start_up_transition, ///< a transition whose state is START_UP
    start_up_output,     ///< an output whose state is START_UP
};

struct state_item {
    state_item_kind kind = state_item_kind::clause;
    /// A transition or an output that has no default ends in a `token::none` node in its place.
    node tree;

    // For transitions and outputs only:

    /// The state, POWER_UP or START_UP; for an output, the one below .OUTF.
    const node& state() const;
    /// "->" nodes, each over a condition and a target.
    std::span<const node> branches() const;
    /// What follows "+->", or stands there without any condition; null when there is none.
    const node* default_target() const;
};

struct state_machine {
    std::string name;                       ///< from ": NAME"; empty when there is none
    std::vector<std::string> further_names; ///< those that follow it, an inverted one with its '/'
    std::vector<state_item> items;          ///< what stands before CONDITIONS, in file order
    bool has_conditions = false;
    std::vector<node> conditions; ///< each is "=" over a condition name and its expression
};

state_machine state_machine_of(const section& states);

} // namespace zolt::tree
