#pragma once

#include "compiler/diagnostics.hpp"
#include "compiler/scanner.hpp"
#include "compiler/tree_builder.hpp"

namespace zolt::compiler {

/// Reads a whole source and hands over each statement as soon as it is complete. A syntax error is reported and
/// repaired, so that the statements after it are checked too; one that cannot be is fatal.
void parse(scanner& tokens, diagnostics& log, statement_handler handle);

} // namespace zolt::compiler
