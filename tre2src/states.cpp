// STATE: a machine's clauses, state assignments, transitions, outputs and conditions. Each begins with a line end of
// its own, and none ends with one.
#include "lib/tree/state_machine.hpp"
#include "tre2src/expressions.hpp"
#include "tre2src/sections.hpp"

#include <algorithm>

namespace zolt::tre2src {
namespace {

using tree::state_item;
using tree::state_item_kind;
using tree::token;

// How a clause begins: `opening` is written as it stands, and `operand_column` is the count from
// which its operands go on.
struct clause_form {
    token kind;
    std::string_view opening;
    int operand_column;
    bool assigns = false; ///< an "=" stands before the operand
};

// The columns are layout counts, not lengths. OUTPUT_HOLD has margin 5 plus 13 characters, which
// makes 18, yet counts 19; CLKF and NCLKF share 12 although one is longer. Changing a number moves
// line breaks.
constexpr clause_form clauses_with_operands[] = {
    {token::clkf, "CLKF  ", 12, true},
    {token::nclkf, "NCLKF  ", 12, true},
    {token::output_hold, "OUTPUT_HOLD  ", 19},
    {token::default_output, "DEFAULT_OUTPUT  ", 22},
    {token::default_branch, "DEFAULT_BRANCH  ", 22},
    {token::recover, "RECOVER  ", 15},
};

// A clause outside the table is written as its bare keyword, without "=", and its column is exact:
// margin 5 plus the keyword's length.
clause_form form_of(token kind) {
    const auto* form = std::ranges::find(clauses_with_operands, kind, &clause_form::kind);
    if (form != std::end(clauses_with_operands))
        return *form;
    const auto keyword = tree::keyword_of(kind);
    if (keyword.empty())
        throw unprintable(kind);
    return {kind, keyword, margin_step + static_cast<int>(keyword.size())};
}

// The line end comes first, as it closes the item or heading before this one; padding then writes
// the margin and sets the count to it.
line begin_item(page& sheet, int margin) {
    line out{sheet, 0, margin};
    out.end();
    out.pad();
    return out;
}

void write_clause(line& out, const tree::node& clause) {
    const auto form = form_of(clause.token);
    out.sheet.write(form.opening);
    // The opening went straight to the page and was not counted, so the count is set by hand. The
    // same value as indent puts wrapped operands under the first one.
    out.column = out.indent = form.operand_column;
    if (form.assigns) {
        out.keyword(token::equals);
        out.gap();
    }
    for (const auto& operand : clause.children) {
        print_node(out, operand);
        out.gap();
    }
}

/// The branches of a transition or an output, and its default.
void write_branches(line& out, const state_item& item, bool gap_before_each) {
    out.hang();
    const auto branches = item.branches();
    for (const auto& branch : branches) {
        // Compares addresses to find the first branch; every later one is preceded by the OR
        // operator.
        if (&branch != &branches.front()) {
            out.gap();
            out.keyword(token::or_op);
        }
        if (gap_before_each)
            out.gap();
        print_node(out, branch.children.at(0));
        out.spaced(branch.token);
        print_node(out, branch.children.at(1));
    }
    if (const auto* fallback = item.default_target()) {
        // The default arrow only parts the default from branches before it. A default that stands
        // alone follows directly, without an arrow.
        if (!branches.empty())
            out.spaced(token::default_arrow);
        print_node(out, *fallback);
    }
}

void write_item(page& sheet, const state_item& item) {
    auto out = begin_item(sheet, margin_step);
    switch (item.kind) {
    case state_item_kind::clause: return write_clause(out, item.tree);
    case state_item_kind::assignment: return print_node(out, item.tree);
    case state_item_kind::transition:
    case state_item_kind::start_up_transition:
        print_node(out, item.state());
        out.spaced(item.tree.token);
        return write_branches(out, item, false);
    case state_item_kind::output:
    case state_item_kind::start_up_output:
        print_node(out, item.tree.children.front()); // the state with its .OUTF
        // No gap here: `write_branches()` is told to put one before each branch instead, which it
        // does not do for transitions.
        out.keyword(item.tree.token);
        return write_branches(out, item, true);
    }
}

} // namespace

void write_states(page& sheet, const tree::section& states) {
    const auto machine = tree::state_machine_of(states);
    sheet.write("\n\nSTATE");
    sheet.write(machine.name.empty() ? "\n" : section_name(machine.name));
    for (const auto& name : machine.further_names)
        sheet.write(" " + name + " \n");
    for (const auto& item : machine.items)
        write_item(sheet, item);

    // The heading depends on its own flag and not on the list, so it is written even when no
    // condition follows.
    if (machine.has_conditions)
        sheet.write("\n\nCONDITIONS\n");
    for (const auto& condition : machine.conditions) {
        auto out = begin_item(sheet, 2 * margin_step);
        // Conditions stand at margin 10 and are printed as definitions, so the further terms of a
        // sum continue under the operator.
        print_definition(out, condition.children.at(0), condition.token, condition.children.at(1));
    }
}

} // namespace zolt::tre2src
