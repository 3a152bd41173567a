// From the statements of a design to cells. The statements are first sorted by signal, and a signal's are multiplied
// out only when its turn comes.
#pragma once

#include "lib/tree/equations.hpp"
#include "zoltmin/stage/context.hpp"
#include "zoltmin/stage/equation.hpp"

#include <map>

namespace zolt::minimiser {

class equation_loader {
public:
    /// Takes the EQUATIONS sections out of the top level of `design`, and notes in `context` what they drive.
    equation_loader(tree::design& design, stage_context& context);

    /// The signals that have equations, in rising order.
    std::vector<int> signals() const;

    /// An empty cell for a signal without equations. An equation with both forms is not yet folded into a constant,
    /// since a paired node may have a say in what it leaves free.
    cell load_signal(int signal) const;

    /// The statements that no cell has a slot for, such as those of .T1 and .CMBF.
    const std::vector<tree::node>& others() const { return others_; }

private:
    struct statement {
        tree::equation_target target;
        tree::token assignment;
        tree::node expression;
        bool minimise;
    };
    /// One form of an equation, or both in the order of the file.
    using forms = std::vector<statement>;

    void register_equation(tree::equation_item item);
    equation build_equation(const forms& given) const;
    void read_one_form(const statement& given, equation& eq) const;
    void read_both_forms(const forms& given, equation& eq) const;
    term_list read_terms(const statement& given, const tree::node& expression, input_table& inputs,
                         bool minimise) const;

    stage_context& context_;
    std::map<int, std::map<slot, forms>> by_signal_;
    std::vector<tree::node> others_;
};

} // namespace zolt::minimiser
