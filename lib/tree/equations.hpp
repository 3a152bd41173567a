// The statements of an EQUATIONS section, each with the minimisation state that holds for it.
#pragma once

#include "lib/tree/design.hpp"

#include <vector>

namespace zolt::tree {

struct case_branch;

struct equation_item {
    /// An assignment operator, `if_statement`, `case_statement` or `for_statement`.
    tree::token token = tree::token::equals;
    bool minimize = true;
    /// The target of an assignment, the condition of an IF, the selector of a CASE, or the head of a FOR, which is
    /// ":=" over the variable and a TO node with both bounds.
    node subject;
    node expression;                      ///< of an assignment
    std::vector<equation_item> body;      ///< the THEN part of an IF, or the body of a FOR
    std::vector<equation_item> else_body; ///< of an IF
    std::vector<case_branch> branches;    ///< of a CASE
};

struct case_branch {
    node label; ///< an index list, or `otherwise`
    std::vector<equation_item> body;
};

/// MINIMIZE_ON and MINIMIZE_OFF hold in file order, out of nested statements and from one section and block into the
/// next. So one of these goes through a whole design when reading it, and another when writing it.
struct minimize_state {
    bool on = true;
};

/// Takes a section's items apart; move them in when they are to be replaced. BEGIN ... END groups are dissolved.
std::vector<equation_item> equation_items(std::vector<node> items, minimize_state& state);

/// Appends a finished statement, after a mark when `minimize` differs from the state.
void append_equation(section& equations, node statement, bool minimize, minimize_state& state);

/// What the left side of an equation names: /Q[3].T is {"Q[3]", t_input, inverted}.
struct equation_target {
    std::string signal;
    token suffix = token::none;
    bool inverted = false;

    friend bool operator==(const equation_target&, const equation_target&) = default;
};

/// For the target of a flat equation, whose index, if any, is one literal.
equation_target target_of(const node& target);

/// The inversion stands outermost, then the suffix, then the name.
node target_node(const equation_target& target);

/// "/Q.CLKF", for messages.
std::string target_text(const equation_target& target);

} // namespace zolt::tree
