// From cells back to statements.
#pragma once

#include "lib/tree/design.hpp"
#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

namespace zolt::minimiser {

/// Appends a statement for each equation, and a second for one that still has both its forms.
void write_cell(const cell& source, const design_signals& signals, std::vector<tree::node>& statements);

/// One note for each equation, on what became of it.
void report_cell(const cell& source, const stage_context& context);

/// Makes the statements the first section of a block. Without any there is no section: an empty one is no valid tree.
void add_equations_section(tree::block& block, std::vector<tree::node> statements);

} // namespace zolt::minimiser
