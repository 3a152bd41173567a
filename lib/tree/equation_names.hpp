// The names of an EQUATIONS section, and of every expression.
//
// An equation's target must be a declared signal, or a group before the post-processor spells it out, and its operator
// must give the storage that the signal is declared with. An expression reads signals, and in a STATE or SIMULATION
// section also states and conditions; which of them may stand is the place's to say.
#pragma once

#include "lib/tree/node.hpp"

namespace zolt::tree {

class name_walk;

/// Where an expression stands, which decides what its names may be.
enum class place { equations, state, conditions, simulation };

/// An item of an EQUATIONS section, or a statement within one.
void equation(name_walk& walk, const node& statement);

/// What is read.
void expression(name_walk& walk, const node& tree, place where);

/// An expression, or a number that gives each element of the target its bit.
void right_side(name_walk& walk, const node& tree, place where);

} // namespace zolt::tree
