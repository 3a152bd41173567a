// The names of a STATE section.
//
// A machine's statements give states their codes, transitions and outputs. Every state that they name is one of the
// block's, since the block's states are the names that its STATE sections give; what is checked is that each name
// stands where the language puts a state, a condition or a signal, that a condition is defined under CONDITIONS, and
// that a signal is declared.
#pragma once

#include "lib/tree/node.hpp"

#include <string>
#include <unordered_set>

namespace zolt::tree {

class name_walk;

/// ": M D HIT", the machine's name over its index and the signals that follow it.
void machine_name(name_walk& walk, const node& name);

/// A statement of the machine, before its CONDITIONS; `states_with_outputs` are those whose .OUTF it has read.
void machine_statement(name_walk& walk, const node& item, std::unordered_set<std::string>& states_with_outputs);

/// An item after CONDITIONS.
void condition_definition(name_walk& walk, const node& item);

} // namespace zolt::tree
