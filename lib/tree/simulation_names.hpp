// The names of a SIMULATION section.
//
// A statement's operands are signals, tests of signals against a number and a few prefixes, each statement taking its
// own of them; the condition of an IF or a WHILE is an expression, a test, or a comparison of numbers and FOR
// variables. What the simulator would pass over in silence, a name it cannot compare or a FOR variable it would never
// see, is refused here.
#pragma once

#include "lib/tree/node.hpp"

namespace zolt::tree {

class name_walk;

void simulation_statement(name_walk& walk, const node& statement);

} // namespace zolt::tree
