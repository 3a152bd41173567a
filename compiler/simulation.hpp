// The statements of a SIMULATION section.
#pragma once

#include "compiler/loops.hpp"

namespace zolt::compiler {

// Translates one statement per call of translate, which recurses into nested blocks. Those calls
// share loops_, the FOR variables now open, so an inner statement can tell the variables of the
// loops around it from signals.
class simulation {
public:
    explicit simulation(context& shared) : shared_(shared), operands_(shared, expressions::place::simulation) {}

    tree::node translate(const syntax_node& statement);

private:
    tree::node structured(const syntax_node& statement, tree::node head);
    tree::node signal_statement(const syntax_node& statement);
    tree::node inquiry(const syntax_node& node);
    tree::node comparison(const syntax_node& test);
    tree::node quantity(const syntax_node& node);

    context& shared_;
    expressions operands_;
    loop_variables loops_;
};

} // namespace zolt::compiler
